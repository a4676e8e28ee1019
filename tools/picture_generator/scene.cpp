#include "scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/pictures/triangle_geometry.h"

namespace quendalrix::pictures {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Style {
  bool fill = false;
  std::uint32_t fillColour = 0xFFFFFF;
  bool stroke = false;
  std::uint32_t strokeColour = 0;
  double width = 1;
  double dash = 0;
  double opacity = 1;
};

std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) throw std::runtime_error("unclosed quote");
      tokens.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
      tokens.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

std::uint32_t ParseColour(const std::string& text) {
  if (text.size() != 6) throw std::runtime_error("colour \"" + text + "\" is not RRGGBB");
  return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

class Interpreter {
 public:
  Interpreter(RenderMode mode, const std::map<std::string, const Canvas*>& thumbnails)
      : mode_(mode), thumbnails_(thumbnails) {}

  SceneOutput Run(const std::string& path, const std::string& styleFile) {
    RunFile(styleFile);
    RunFile(path);
    if (!out_.canvas) throw std::runtime_error(path + ": no picture statement");
    return std::move(out_);
  }

 private:
  void RunFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      try {
        std::vector<std::string> tokens = Tokenize(line);
        if (!tokens.empty()) Statement(tokens, folder);
      } catch (const std::exception& error) {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": " + error.what());
      }
    }
  }

  // --- expressions ---------------------------------------------------------------------------------
  double Evaluate(const std::string& text) {
    expression_ = text;
    at_ = 0;
    const double value = Sum();
    if (at_ != expression_.size()) throw std::runtime_error("cannot read expression \"" + text + "\"");
    return value;
  }
  double Sum() {
    double value = Product();
    while (at_ < expression_.size() && (expression_[at_] == '+' || expression_[at_] == '-')) {
      const char op = expression_[at_++];
      const double right = Product();
      value = op == '+' ? value + right : value - right;
    }
    return value;
  }
  double Product() {
    double value = Factor();
    while (at_ < expression_.size() && (expression_[at_] == '*' || expression_[at_] == '/')) {
      const char op = expression_[at_++];
      const double right = Factor();
      value = op == '*' ? value * right : value / right;
    }
    return value;
  }
  double Factor() {
    if (at_ >= expression_.size()) throw std::runtime_error("expression \"" + expression_ + "\" ends early");
    const char c = expression_[at_];
    if (c == '-') {
      ++at_;
      return -Factor();
    }
    if (c == '(') {
      ++at_;
      const double value = Sum();
      Expect(')');
      return value;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      std::size_t used = 0;
      const double value = std::stod(expression_.substr(at_), &used);
      at_ += used;
      return value;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t end = at_;
      while (end < expression_.size() && (std::isalnum(static_cast<unsigned char>(expression_[end])) ||
                                          expression_[end] == '_' || expression_[end] == '.')) {
        ++end;
      }
      const std::string name = expression_.substr(at_, end - at_);
      at_ = end;
      if (at_ < expression_.size() && expression_[at_] == '(') {
        ++at_;
        const double argument = Sum();
        Expect(')');
        if (name == "sin") return std::sin(argument * kPi / 180);
        if (name == "cos") return std::cos(argument * kPi / 180);
        if (name == "sqrt") return std::sqrt(argument);
        if (name == "abs") return std::abs(argument);
        throw std::runtime_error("unknown function " + name);
      }
      const auto found = values_.find(name);
      if (found == values_.end()) throw std::runtime_error("unknown value " + name);
      return found->second;
    }
    throw std::runtime_error("cannot read expression \"" + expression_ + "\"");
  }
  void Expect(char c) {
    if (at_ >= expression_.size() || expression_[at_] != c) {
      throw std::runtime_error(std::string("expected '") + c + "' in \"" + expression_ + "\"");
    }
    ++at_;
  }

  // A point token: a point name or "x,y" in drawing units; a leading '^' marks a sharp corner.
  Vec2 PointValue(std::string token, bool* corner = nullptr) {
    if (corner) *corner = false;
    if (!token.empty() && token[0] == '^') {
      if (corner) *corner = true;
      token.erase(0, 1);
    }
    int depth = 0;
    for (std::size_t i = 0; i < token.size(); ++i) {
      if (token[i] == '(') ++depth;
      if (token[i] == ')') --depth;
      if (token[i] == ',' && depth == 0)
        return InFrame({Evaluate(token.substr(0, i)), Evaluate(token.substr(i + 1))});
    }
    const auto x = values_.find(token + ".x");
    if (x == values_.end()) throw std::runtime_error("unknown point " + token);
    return {x->second, values_.at(token + ".y")};
  }

  // Inline points may be given in a local frame: moved to an origin and turned by an angle.
  Vec2 InFrame(Vec2 p) const {
    if (!frameOn_) return p;
    const double c = std::cos(frameAngle_ * kPi / 180);
    const double s = std::sin(frameAngle_ * kPi / 180);
    return {frameX_ + p.x * c - p.y * s, frameY_ + p.x * s + p.y * c};
  }

  Vec2 ToPixel(Vec2 p) const {
    const double x = mirror_ ? -p.x : p.x;
    const double y = mirrorY_ ? -p.y : p.y;
    return {originX_ + x * scale_, yUp_ ? originY_ - y * scale_ : originY_ + y * scale_};
  }

  const Style& StyleNamed(const std::string& name) const {
    const auto found = styles_.find(name);
    if (found == styles_.end()) throw std::runtime_error("unknown style " + name);
    return found->second;
  }

  void Paint(const std::string& styleName, const Polygon& outline, bool closed) {
    const Style& style = StyleNamed(styleName);
    if (styleName == "tape") out_.tapes.push_back(outline);
    out_.shapes.push_back({styleName, outline, closed, scale_});
    if (style.fill && closed) canvas().Fill({outline}, style.fillColour, style.opacity);
    if (style.stroke)
      canvas().Stroke(outline, closed, style.width, style.strokeColour, style.dash, style.opacity);
  }

  Canvas& canvas() {
    if (!out_.canvas) throw std::runtime_error("drawing before the picture statement");
    return *out_.canvas;
  }

  static std::string Unquote(const std::string& token) {
    if (token.size() < 2 || token.front() != '"' || token.back() != '"') {
      throw std::runtime_error("expected a quoted text, found " + token);
    }
    return token.substr(1, token.size() - 2);
  }

  void Need(const std::vector<std::string>& t, std::size_t count) {
    if (t.size() < count) throw std::runtime_error("too few arguments for " + t[0]);
  }

  int TriangleNumber(const std::string& name) {
    const auto found = triangleNames_.find(name);
    if (found == triangleNames_.end()) throw std::runtime_error("unknown triangle " + name);
    return found->second;
  }

  void Statement(std::vector<std::string> t, const std::string& folder) {
    // Prefixes limit a statement to one figure or one style, or repeat it mirrored left to right.
    bool mirrored = false;
    bool mirroredY = false;
    while (!t.empty() && t[0].back() == ':') {
      const std::string prefix = t[0];
      t.erase(t.begin());
      if (prefix == "female:" || prefix == "male:") {
        out_.hasVariants = true;
        const bool male = mode_ == RenderMode::Male;
        if ((prefix == "male:") != male) return;
      } else if (prefix == "colour:") {
        if (mode_ != RenderMode::Colour) return;
      } else if (prefix == "line:") {
        if (mode_ == RenderMode::Colour) return;
      } else if (prefix.rfind("when=", 0) == 0) {
        // when=NAME: only while the value NAME is not zero.
        if (Evaluate(prefix.substr(5, prefix.size() - 6)) == 0) return;
      } else if (prefix == "mirror:") {
        mirrored = true;
      } else if (prefix == "mirror=y:") {
        mirroredY = true;
      } else {
        throw std::runtime_error("unknown prefix " + prefix);
      }
    }
    if (t.empty()) return;
    Draw(t, folder);
    if (mirrored) {
      mirror_ = true;
      Draw(t, folder);
      mirror_ = false;
    }
    if (mirroredY) {
      mirrorY_ = true;
      Draw(t, folder);
      mirrorY_ = false;
    }
  }

  void Draw(const std::vector<std::string>& t, const std::string& folder) {
    const std::string& word = t[0];
    if (word == "include") {
      Need(t, 2);
      RunFile(folder + t[1]);
    } else if (word == "values") {
      Need(t, 2);
      std::ifstream in(folder + t[1]);
      if (!in) throw std::runtime_error("cannot open " + folder + t[1]);
      std::string line;
      while (std::getline(in, line)) {
        const std::vector<std::string> v = Tokenize(line);
        if (v.size() >= 2) values_[v[0]] = Evaluate(v[1]);
      }
    } else if (word == "style") {
      Need(t, 3);
      const bool colour = t[2] == "colour";
      if (!colour && t[2] != "line") throw std::runtime_error("style mode must be colour or line");
      if (colour != (mode_ == RenderMode::Colour)) return;
      Style style;
      for (std::size_t i = 3; i < t.size(); ++i) {
        const std::size_t eq = t[i].find('=');
        if (eq == std::string::npos) throw std::runtime_error("style setting " + t[i] + " has no '='");
        const std::string key = t[i].substr(0, eq);
        const std::string value = t[i].substr(eq + 1);
        if (key == "fill") {
          style.fill = value != "none";
          if (style.fill) style.fillColour = ParseColour(value);
        } else if (key == "stroke") {
          style.stroke = value != "none";
          if (style.stroke) style.strokeColour = ParseColour(value);
        } else if (key == "width") {
          style.width = std::stod(value);
        } else if (key == "dash") {
          style.dash = std::stod(value);
        } else if (key == "opacity") {
          style.opacity = std::stod(value);
        } else {
          throw std::runtime_error("unknown style setting " + key);
        }
      }
      styles_[t[1]] = style;
    } else if (word == "picture") {
      Need(t, 5);
      out_.name = t[1];
      out_.database = t[2] == "none" ? "" : t[2];
      out_.triangles.title = t[1].substr(0, kMaxTitleLength);
      out_.canvas = std::make_unique<Canvas>(std::stoi(t[3]), std::stoi(t[4]), 0xFFFFFF);
    } else if (word == "background") {
      Need(t, 2);
      const std::uint32_t colour = ParseColour(t[1]);
      for (int y = 0; y < canvas().Height(); ++y) {
        for (int x = 0; x < canvas().Width(); ++x) canvas().SetPixel(x, y, colour);
      }
    } else if (word == "scale") {
      Need(t, 2);
      scale_ = Evaluate(t[1]);
    } else if (word == "origin") {
      Need(t, 3);
      originX_ = Evaluate(t[1]);
      originY_ = Evaluate(t[2]);
      yUp_ = true;
    } else if (word == "pixels") {
      scale_ = 1;
      originX_ = 0;
      originY_ = 0;
      yUp_ = false;
    } else if (word == "frame") {
      // frame POINT ANGLE: later inline points are relative to POINT, turned counter-clockwise; frame off.
      Need(t, 2);
      if (t[1] == "off") {
        frameOn_ = false;
      } else {
        Need(t, 3);
        frameOn_ = false;
        const Vec2 origin = PointValue(t[1]);
        frameX_ = origin.x;
        frameY_ = origin.y;
        frameAngle_ = Evaluate(t[2]);
        frameOn_ = true;
      }
    } else if (word == "default") {
      // default NAME EXPR: like let, unless the value is set already.
      Need(t, 3);
      if (!values_.count(t[1])) values_[t[1]] = Evaluate(t[2]);
    } else if (word == "let") {
      Need(t, 3);
      values_[t[1]] = Evaluate(t[2]);
    } else if (word == "point") {
      Need(t, 3);
      const Vec2 p = t.size() >= 4 ? InFrame(Vec2{Evaluate(t[2]), Evaluate(t[3])}) : PointValue(t[2]);
      values_[t[1] + ".x"] = p.x;
      values_[t[1] + ".y"] = p.y;
    } else if (word == "shape" || word == "mshape" || word == "line") {
      Need(t, 4);
      const bool closed = word == "line" ? false : t[2] == "closed";
      if (word != "line" && !closed && t[2] != "open")
        throw std::runtime_error("shape must be closed or open");
      std::vector<Vec2> points;
      std::vector<bool> corners;
      for (std::size_t i = word == "line" ? 2 : 3; i < t.size(); ++i) {
        bool corner = false;
        const Vec2 p = PointValue(t[i], &corner);
        points.push_back(ToPixel(p));
        corners.push_back(corner);
      }
      if (word == "mshape") {
        // The given points are one half; the other half follows mirrored, in reverse.
        const std::size_t half = points.size();
        for (std::size_t i = half; i-- > 0;) {
          bool corner = false;
          const Vec2 p = PointValue(t[3 + i], &corner);
          if (p.x == 0) continue;
          points.push_back(ToPixel({-p.x, p.y}));
          corners.push_back(corner);
        }
      }
      const Polygon outline = word == "line" ? Polygon(points) : SmoothCurve(points, corners, closed);
      Paint(t[1], outline, closed);
    } else if (word == "ellipse" || word == "arc") {
      // ellipse STYLE CENTRE RX RY [ROTATION]; arc STYLE CENTRE RX RY FROM TO [ROTATION]
      Need(t, word == "arc" ? 7 : 5);
      const Vec2 centre = ToPixel(PointValue(t[2]));
      const double rx = Evaluate(t[3]) * scale_;
      const double ry = Evaluate(t[4]) * scale_;
      double from = 0;
      double to = 360;
      std::size_t next = 5;
      if (word == "arc") {
        from = Evaluate(t[5]);
        to = Evaluate(t[6]);
        next = 7;
      }
      double rotation = next < t.size() ? Evaluate(t[next]) : 0;
      if (mirror_ != mirrorY_) rotation = -rotation;
      // Angles run counter-clockwise in drawing units (y up), as the figures are described.
      Polygon outline = EllipsePolygon(centre, mirror_ ? -rx : rx, (yUp_ != mirrorY_) ? -ry : ry,
                                       yUp_ ? -rotation : rotation, from, to);
      Paint(t[1], outline, word == "ellipse");
    } else if (word == "mark") {
      // mark POINT: a landmark inside the figure, a small ring of the style "mark" that a triangle points at.
      Need(t, 2);
      Paint("mark", EllipsePolygon(ToPixel(PointValue(t[1])), 2.2, 2.2, 0), true);
    } else if (word == "text") {
      // text STYLE POINT SIZE ALIGN "TEXT"
      Need(t, 6);
      const Style& style = StyleNamed(t[1]);
      const Vec2 p = ToPixel(PointValue(t[2]));
      const int align = t[4] == "left" ? 0 : t[4] == "centre" ? 1 : 2;
      // Heavier text styles take the bold face.
      canvas().Text(Unquote(t[5]), p.x, p.y, Evaluate(t[3]), style.width >= 1.5, style.strokeColour, align);
    } else if (word == "thumb") {
      // thumb PICTURE POINT WIDTH HEIGHT: the point is the top left corner.
      Need(t, 5);
      const auto found = thumbnails_.find(t[1]);
      if (found == thumbnails_.end()) throw std::runtime_error("no picture " + t[1] + " drawn before");
      const Vec2 p = ToPixel(PointValue(t[2]));
      DrawThumbnail(canvas(), *found->second, static_cast<int>(std::lround(p.x)),
                    static_cast<int>(std::lround(p.y)), static_cast<int>(Evaluate(t[3])),
                    static_cast<int>(Evaluate(t[4])));
    } else if (word == "tri") {
      // tri NAME POINT DIRECTION [DX DY]: a triangle whose tip sits on the point, moved by DX, DY pixels.
      Need(t, 4);
      if (triangleNames_.count(t[1])) throw std::runtime_error("triangle " + t[1] + " defined twice");
      Vec2 tip = ToPixel(PointValue(t[2]));
      if (t.size() >= 6) {
        tip.x += Evaluate(t[4]);
        tip.y += Evaluate(t[5]);
      }
      TriangleSpot spot;
      spot.x = static_cast<int>(std::lround(tip.x));
      spot.y = static_cast<int>(std::lround(tip.y));
      spot.direction = static_cast<int>(std::lround(Evaluate(t[3])));
      spot.state = 0;
      triangleNames_[t[1]] = static_cast<int>(out_.triangles.triangles.size());
      out_.triangles.triangles.push_back(spot);
    } else if (word == "link") {
      Need(t, 4);
      DimensionLink link;
      link.first = TriangleNumber(t[1]);
      link.second = TriangleNumber(t[2]);
      link.name = Unquote(t[3]);
      out_.triangles.links.push_back(link);
    } else if (word == "pair") {
      Need(t, 3);
      out_.triangles.pairs.push_back({TriangleNumber(t[1]), TriangleNumber(t[2])});
    } else {
      throw std::runtime_error("unknown statement " + word);
    }
  }

  RenderMode mode_;
  const std::map<std::string, const Canvas*>& thumbnails_;
  SceneOutput out_;
  std::map<std::string, double> values_;
  std::map<std::string, Style> styles_;
  std::map<std::string, int> triangleNames_;
  double scale_ = 1;
  double originX_ = 0;
  double originY_ = 0;
  bool yUp_ = false;
  bool mirror_ = false;
  bool mirrorY_ = false;
  bool frameOn_ = false;
  double frameX_ = 0;
  double frameY_ = 0;
  double frameAngle_ = 0;
  std::string expression_;
  std::size_t at_ = 0;
};

}  // namespace

int DimensionList::IndexOf(const std::string& name) const {
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

DimensionList ReadDimensionList(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open the dimension list " + path);
  DimensionList list;
  std::string line;
  if (!std::getline(in, line) || line.rfind("name", 0) != 0) {
    throw std::runtime_error(path + ": the first column must be headed \"name\"");
  }
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::string name;
    if (line[0] == '"') {
      const std::size_t end = line.find('"', 1);
      name = line.substr(1, end - 1);
    } else {
      name = line.substr(0, line.find(','));
    }
    list.names.push_back(name);
  }
  return list;
}

SceneOutput RenderScene(const std::string& path, RenderMode mode, const std::string& styleFile,
                        const std::map<std::string, const Canvas*>& thumbnails) {
  Interpreter interpreter(mode, thumbnails);
  return interpreter.Run(path, styleFile);
}

void DrawThumbnail(Canvas& target, const Canvas& source, int left, int top, int width, int height) {
  // Crop to the drawing (anything not white), keeping a small margin.
  int x0 = source.Width();
  int y0 = source.Height();
  int x1 = -1;
  int y1 = -1;
  const std::uint32_t background = source.Pixel(0, 0);
  for (int y = 0; y < source.Height(); ++y) {
    for (int x = 0; x < source.Width(); ++x) {
      if (source.Pixel(x, y) != background) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return;
  const double factor =
      std::min(static_cast<double>(width) / (x1 - x0 + 1), static_cast<double>(height) / (y1 - y0 + 1));
  const double shownWidth = (x1 - x0 + 1) * factor;
  const double shownHeight = (y1 - y0 + 1) * factor;
  const double offsetX = left + (width - shownWidth) / 2;
  const double offsetY = top + (height - shownHeight) / 2;
  for (int ty = 0; ty < height; ++ty) {
    for (int tx = 0; tx < width; ++tx) {
      const int px = left + tx;
      const int py = top + ty;
      if (px < 0 || py < 0 || px >= target.Width() || py >= target.Height()) continue;
      // The source rectangle under this target pixel, averaged.
      const double sx0 = x0 + (px - offsetX) / factor;
      const double sy0 = y0 + (py - offsetY) / factor;
      const double sx1 = sx0 + 1 / factor;
      const double sy1 = sy0 + 1 / factor;
      if (sx1 <= x0 || sy1 <= y0 || sx0 > x1 + 1 || sy0 > y1 + 1) continue;
      double r = 0, g = 0, b = 0, weight = 0;
      for (int sy = static_cast<int>(std::floor(sy0)); sy < static_cast<int>(std::ceil(sy1)); ++sy) {
        for (int sx = static_cast<int>(std::floor(sx0)); sx < static_cast<int>(std::ceil(sx1)); ++sx) {
          if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
          const double w = (std::min<double>(sx + 1, sx1) - std::max<double>(sx, sx0)) *
                           (std::min<double>(sy + 1, sy1) - std::max<double>(sy, sy0));
          const std::uint32_t c = source.Pixel(sx, sy);
          r += w * ((c >> 16) & 0xFF);
          g += w * ((c >> 8) & 0xFF);
          b += w * (c & 0xFF);
          weight += w;
        }
      }
      if (weight <= 0) continue;
      const std::uint32_t under = target.Pixel(px, py);
      // Where the source is its own background, let the target show through.
      auto channel = [&](double sum, int shift) {
        return static_cast<std::uint32_t>(std::lround(sum / weight)) << shift;
      };
      const std::uint32_t colour = channel(r, 16) | channel(g, 8) | channel(b, 0);
      target.SetPixel(px, py, colour == background ? under : colour);
    }
  }
}

std::vector<std::string> CheckTriangles(const TriangleFile& file, int width, int height,
                                        const DimensionList& dimensions) {
  std::vector<std::string> problems;
  const auto& spots = file.triangles;
  if (static_cast<int>(spots.size()) > kMaxTriangles) problems.push_back("more than 100 triangles");
  if (static_cast<int>(file.links.size()) > kMaxLinks) problems.push_back("more than 100 links");
  if (static_cast<int>(file.pairs.size()) > kMaxPairs) problems.push_back("more than 50 pairs");
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const Triangle triangle = TriangleCorners(spots[i].x, spots[i].y, spots[i].direction);
    for (const PicturePoint& corner : triangle.corners) {
      if (corner.x < 0 || corner.y < 0 || corner.x >= width || corner.y >= height) {
        problems.push_back("triangle " + std::to_string(i) + " reaches outside the picture");
        break;
      }
    }
    for (std::size_t j = i + 1; j < spots.size(); ++j) {
      const int dx = spots[i].x - spots[j].x;
      const int dy = spots[i].y - spots[j].y;
      if (dx * dx + dy * dy < kMinimumTipDistance * kMinimumTipDistance) {
        problems.push_back("triangles " + std::to_string(i) + " and " + std::to_string(j) + " at (" +
                           std::to_string(spots[i].x) + ", " + std::to_string(spots[i].y) +
                           ") are closer than " + std::to_string(kMinimumTipDistance) + " pixels");
      }
    }
  }
  std::vector<int> used(spots.size(), 0);
  for (std::size_t i = 0; i < file.links.size(); ++i) {
    const DimensionLink& link = file.links[i];
    if (link.first == link.second) problems.push_back("link " + link.name + " joins a triangle to itself");
    if (link.first >= 0 && link.first < static_cast<int>(used.size())) ++used[link.first];
    if (link.second >= 0 && link.second < static_cast<int>(used.size())) ++used[link.second];
    const int index = dimensions.IndexOf(link.name);
    if (index < 0) {
      problems.push_back("\"" + link.name + "\" is not a dimension of the database");
    } else if (link.index != index) {
      problems.push_back("\"" + link.name + "\" stands at another index");
    }
    for (std::size_t j = 0; j < i; ++j) {
      const DimensionLink& other = file.links[j];
      if ((other.first == link.first && other.second == link.second) ||
          (other.first == link.second && other.second == link.first)) {
        problems.push_back("links " + other.name + " and " + link.name + " join the same triangles");
      }
    }
    for (const TrianglePair& pair : file.pairs) {
      if ((pair.a == link.first && pair.b == link.second) ||
          (pair.a == link.second && pair.b == link.first)) {
        problems.push_back("a pair joins the two ends of " + link.name + ", which could then not be picked");
      }
    }
  }
  for (const TrianglePair& pair : file.pairs) {
    for (int end : {pair.a, pair.b}) {
      if (end >= 0 && end < static_cast<int>(used.size()) && used[end] == 0) used[end] = -1;
    }
  }
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (used[i] == 0) problems.push_back("triangle " + std::to_string(i) + " belongs to no link");
    if (used[i] > kMaxPartners)
      problems.push_back("triangle " + std::to_string(i) + " has more than 50 partners");
  }
  return problems;
}

}  // namespace quendalrix::pictures
