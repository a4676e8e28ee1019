#include "stroke_font.h"

#include <cctype>
#include <map>
#include <sstream>

namespace quendalrix::pictures {

namespace {

// Glyphs on a grid 4 wide and 6 high, baseline at 0; strokes separated by ';'.
const std::map<char, const char*>& Glyphs() {
  static const std::map<char, const char*> glyphs = {
      {'A', "0,0 2,6 4,0;0.7,2 3.3,2"},
      {'B', "0,0 0,6 2.8,6 3.6,5.3 3.6,3.7 2.8,3.1 0,3.1;2.8,3.1 3.8,2.4 3.8,0.8 2.9,0 0,0"},
      {'C', "4,5 3,6 1,6 0,4.8 0,1.2 1,0 3,0 4,1"},
      {'D', "0,0 0,6 2.4,6 3.6,5 4,3.5 4,2.5 3.6,1 2.4,0 0,0"},
      {'E', "4,6 0,6 0,0 4,0;0,3.1 3,3.1"},
      {'F', "4,6 0,6 0,0;0,3.1 3,3.1"},
      {'G', "4,5 3,6 1,6 0,4.8 0,1.2 1,0 3,0 4,1 4,2.7 2.3,2.7"},
      {'H', "0,0 0,6;4,0 4,6;0,3.1 4,3.1"},
      {'I', "1,6 3,6;2,6 2,0;1,0 3,0"},
      {'J', "4,6 4,1.2 3,0 1,0 0,1.2"},
      {'K', "0,0 0,6;4,6 0,2;1.4,3.3 4,0"},
      {'L', "0,6 0,0 4,0"},
      {'M', "0,0 0,6 2,2.6 4,6 4,0"},
      {'N', "0,0 0,6 4,0 4,6"},
      {'O', "1,0 0,1.2 0,4.8 1,6 3,6 4,4.8 4,1.2 3,0 1,0"},
      {'P', "0,0 0,6 3,6 4,5.2 4,3.8 3,3 0,3"},
      {'Q', "1,0 0,1.2 0,4.8 1,6 3,6 4,4.8 4,1.2 3,0 1,0;2.6,1.4 4,-0.3"},
      {'R', "0,0 0,6 3,6 4,5.2 4,3.9 3,3.1 0,3.1;2.2,3.1 4,0"},
      {'S', "4,5 3,6 1,6 0,5 0,4 1,3.2 3,2.8 4,2 4,1 3,0 1,0 0,1"},
      {'T', "0,6 4,6;2,6 2,0"},
      {'U', "0,6 0,1.2 1,0 3,0 4,1.2 4,6"},
      {'V', "0,6 2,0 4,6"},
      {'W', "0,6 1,0 2,4 3,0 4,6"},
      {'X', "0,6 4,0;0,0 4,6"},
      {'Y', "0,6 2,3;4,6 2,3 2,0"},
      {'Z', "0,6 4,6 0,0 4,0"},
      {'0', "1,0 0,1.2 0,4.8 1,6 3,6 4,4.8 4,1.2 3,0 1,0"},
      {'1', "0.8,4.8 2.2,6 2.2,0;0.8,0 3.6,0"},
      {'2', "0,5 1,6 3,6 4,5 4,3.9 0,0 4,0"},
      {'3', "0,5.2 1,6 3,6 4,5.1 4,4 3,3.2 1.5,3.2;3,3.2 4,2.3 4,1 3,0 1,0 0,0.8"},
      {'4', "3,0 3,6 0,1.8 4,1.8"},
      {'5', "4,6 0.4,6 0,3.3 1,3.7 3,3.7 4,2.7 4,1 3,0 1,0 0,0.8"},
      {'6', "3.8,5.4 3,6 1,6 0,4.8 0,1.2 1,0 3,0 4,1 4,2.4 3,3.4 1,3.4 0,2.4"},
      {'7', "0,6 4,6 1.4,0"},
      {'8', "1,3.2 0,4 0,5.1 1,6 3,6 4,5.1 4,4 3,3.2 1,3.2 0,2.3 0,1 1,0 3,0 4,1 4,2.3 3,3.2"},
      {'9', "4,3.6 3,2.6 1,2.6 0,3.6 0,5 1,6 3,6 4,5 4,1.2 3,0 1,0 0.2,0.6"},
      {'.', "1.8,0 2.2,0 2.2,0.4 1.8,0.4 1.8,0"},
      {',', "2.2,0.4 2.2,0 1.6,-1"},
      {'\'', "2,6 2,4.6"},
      {'-', "0.8,2.8 3.2,2.8"},
      {':', "2,0 2,0.3;2,3.4 2,3.7"},
      {'(', "3,6.4 2,5.4 1.6,3 2,0.6 3,-0.4"},
      {')', "1,6.4 2,5.4 2.4,3 2,0.6 1,-0.4"},
      {'/', "0.5,-0.4 3.5,6.4"},
      {'&', "4,0 0.6,4.4 0.6,5.4 1.4,6 2.4,6 3,5.3 3,4.6 0,2 0,0.9 1,0 2.4,0 4,2"},
      {'?', "0,5 1,6 3,6 4,5 4,4 2,2.8 2,1.7;2,0.3 2,0"},
  };
  return glyphs;
}

constexpr double kAdvance = 5.6;  // glyph advance in grid units

}  // namespace

double TextWidth(const std::string& text, double height) {
  if (text.empty()) return 0;
  return (text.size() * kAdvance - (kAdvance - 4)) * height / 6;
}

void DrawText(Canvas& canvas, const std::string& text, double x, double y, double height, double weight,
              std::uint32_t rgb, int align) {
  const double unit = height / 6;
  double left = x;
  if (align == 1) left -= TextWidth(text, height) / 2;
  if (align == 2) left -= TextWidth(text, height);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    const auto glyph = Glyphs().find(c);
    if (glyph != Glyphs().end()) {
      std::stringstream strokes(glyph->second);
      std::string stroke;
      while (std::getline(strokes, stroke, ';')) {
        Polygon line;
        std::stringstream points(stroke);
        std::string point;
        while (points >> point) {
          const std::size_t comma = point.find(',');
          const double gx = std::stod(point.substr(0, comma));
          const double gy = std::stod(point.substr(comma + 1));
          line.push_back({left + gx * unit, y - gy * unit});
        }
        canvas.Stroke(line, false, weight, rgb);
      }
    }
    left += kAdvance * unit;
  }
}

}  // namespace quendalrix::pictures
