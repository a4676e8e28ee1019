#include "core/settings/settings_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/design/monte_carlo_parameters.h"

namespace quendalrix {

namespace {

constexpr std::size_t kReservedSize = 4;
constexpr std::size_t kHeaderLimit = 100;
// Composite names in messages are cut to the length of the program's text buffers.
constexpr std::size_t kMaxShownName = 255;
constexpr int kMaxProportion = 1000;

// ---- reading ----

bool IsBlankOrLineEnd(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Whether the reader takes a composite line starting with this byte. Bytes above 127 count as letters, so
// that a group named in a non-English script is not dropped without a word.
bool StartsComposite(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || std::isalnum(byte) != 0;
}

std::int16_t Int16At(std::string_view bytes, std::size_t offset) {
  const auto low = static_cast<unsigned char>(bytes[offset]);
  const auto high = static_cast<unsigned char>(bytes[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

float FloatAt(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  float real = 0.0f;
  std::memcpy(&real, &value, sizeof real);
  return real;
}

// A NUL-terminated text field of fixed size; nothing when its NUL is missing.
std::optional<std::string> TextField(std::string_view bytes, std::size_t offset, std::size_t size) {
  const std::string_view field = bytes.substr(offset, size);
  const auto end = field.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(field.substr(0, end));
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const char* last = text.data() + text.size();
  if constexpr (std::is_floating_point_v<Number>) {
    const auto [end, error] = ReadReal(text.data(), last, value);
    if (error != std::errc() || end != last) return std::nullopt;
  } else {
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last) return std::nullopt;
  }
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// Walks the text part of the file and keeps the first problem it meets.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}

  bool Failed() const { return !problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  std::string_view Rest() const { return text_.substr(position_); }

  // The next blank-separated word; line ends count as blanks.
  std::string_view Word(const char* what) {
    if (Failed()) return {};
    while (position_ < text_.size() && IsBlankOrLineEnd(text_[position_])) ++position_;
    const std::size_t start = position_;
    while (position_ < text_.size() && !IsBlankOrLineEnd(text_[position_])) ++position_;
    if (start == position_) Fail(std::string("it ends before ") + what);
    return text_.substr(start, position_ - start);
  }

  template <typename Number>
  Number Read(const char* what) {
    const std::string_view word = Word(what);
    if (Failed()) return Number{};
    const std::optional<Number> value = ParseNumber<Number>(word);
    if (!value) {
      Fail(std::string(what) + " is not a number");
      return Number{};
    }
    return *value;
  }

  // The next word when one follows on the current line, else nothing (the cursor stays at the line end).
  std::optional<std::string_view> WordOnLine() {
    if (Failed()) return std::nullopt;
    std::size_t at = position_;
    while (at < text_.size() && text_[at] != '\n' && IsBlankOrLineEnd(text_[at])) ++at;
    if (at >= text_.size() || text_[at] == '\n') return std::nullopt;
    position_ = at;
    while (position_ < text_.size() && !IsBlankOrLineEnd(text_[position_])) ++position_;
    return text_.substr(at, position_ - at);
  }

  // The rest of the current line and its LF; the end of the file ends it too when allowed.
  void SkipRestOfLine(const char* what, bool endMayFollow = false) {
    if (Failed()) return;
    const std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) {
      if (endMayFollow && text_.size() - position_ <= kMaxSkippedLineRest) {
        position_ = text_.size();
        return;
      }
      Fail(std::string("the line after ") + what + " has no end");
      return;
    }
    if (end - position_ > kMaxSkippedLineRest) {
      Fail(std::string("the line after ") + what + " is too long");
      return;
    }
    position_ = end + 1;
  }

  // One whole line of at most `limit` characters, without its LF.
  std::string_view Line(const char* what, std::size_t limit) {
    if (Failed()) return {};
    if (position_ >= text_.size()) {
      Fail(std::string("it ends before ") + what);
      return {};
    }
    std::size_t end = text_.find('\n', position_);
    const std::size_t next = end == std::string_view::npos ? text_.size() : end + 1;
    if (end == std::string_view::npos) end = text_.size();
    if (end - position_ > limit) {
      Fail(std::string(what) + " is longer than " + std::to_string(limit) + " characters");
      return {};
    }
    const std::string_view line = text_.substr(position_, end - position_);
    position_ = next;
    return line;
  }

  float LineReal(const char* what) {
    std::string_view line = Line(what, kMaxBlockLineLength);
    if (Failed()) return 0.0f;
    while (!line.empty() && IsBlankOrLineEnd(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlankOrLineEnd(line.back())) line.remove_suffix(1);
    const std::optional<float> value = ParseNumber<float>(line);
    if (!value) Fail(std::string(what) + " is not a number");
    return value.value_or(0.0f);
  }

  void Fail(std::string problem) {
    if (!Failed()) problem_ = std::move(problem);
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::string problem_;
};

// A proportion as a decimal integer: leading blanks skipped, 0 without digits, text after the digits ignored.
int ParseProportion(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = std::min(kMaxProportion, value * 10 + (text[i] - '0'));
  }
  return negative ? -value : value;
}

std::vector<std::string_view> SplitAtNul(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto end = line.find('\0');
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

CompositeRecord ParseCompositeLine(std::string_view line) {
  CompositeRecord record;
  const std::vector<std::string_view> fields = SplitAtNul(line);
  record.name = std::string(fields[0].substr(0, kMaxShownName));
  if (line.size() > kMaxCompositeLineLength || fields.size() < 4) {
    record.readable = false;
    return record;
  }
  record.age = std::string(fields[1]);
  record.infant = fields[2] == kInfantCompositeMarker;
  record.correlationFile = fields[3].empty() ? std::string("Default") : std::string(fields[3]);
  for (std::size_t i = 4; i < fields.size() && !fields[i].empty(); i += 3) {
    if (i + 2 >= fields.size()) {
      record.readable = false;
      return record;
    }
    record.constituents.push_back(
        {std::string(fields[i]), std::string(fields[i + 1]), ParseProportion(fields[i + 2])});
  }
  return record;
}

std::vector<CompositeRecord> ParseCompositeLines(std::string_view text) {
  std::vector<CompositeRecord> composites;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || !StartsComposite(line.front())) continue;
    composites.push_back(ParseCompositeLine(line));
  }
  return composites;
}

void ReadMonteCarloBlock(TextCursor& cursor, MonteCarloSettings& block) {
  block.smallestCount = cursor.Read<std::int32_t>("the count of Smallest User dimensions");
  block.largestCount = cursor.Read<std::int32_t>("the count of Largest User dimensions");
  if (cursor.Failed()) return;
  if (block.smallestCount < 0 || block.smallestCount > kMaxDesignDimensions || block.largestCount < 0 ||
      block.largestCount > kMaxDesignDimensions) {
    cursor.Fail("a Design percentiles dimension count is outside 0 to " +
                std::to_string(kMaxDesignDimensions));
    return;
  }
  cursor.SkipRestOfLine("the dimension counts");
  const std::array<std::int32_t, 2> counts = {block.smallestCount, block.largestCount};
  for (int row : {kSmallestRow, kLargestRow}) {
    for (int i = 0; i < counts[row]; ++i) {
      block.dimensionNames[row][i] =
          std::string(cursor.Line("a Design percentiles dimension name", kMaxBlockLineLength));
      block.dimensionPercentiles[row][i] = cursor.LineReal("a Design percentiles dimension percentile");
    }
  }
  block.adjustAuto = cursor.Read<std::int32_t>("the Auto adjustment flag") != 0;
  block.targetFrom = cursor.Read<float>("the first target percentile");
  block.targetTo = cursor.Read<float>("the second target percentile");
  cursor.SkipRestOfLine("the target percentiles");
  block.largestGroupName = std::string(cursor.Line("the Largest User's group name", kMaxBlockLineLength));
  block.smallestGroupName = std::string(cursor.Line("the Smallest User's group name", kMaxBlockLineLength));
  block.largestPercentile = cursor.Read<float>("the Largest User's percentile");
  block.smallestPercentile = cursor.Read<float>("the Smallest User's percentile");
  cursor.SkipRestOfLine("the group percentiles", true);
}

// ---- writing ----

void AppendInt16(std::string& out, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<char>(bits & 0xFF));
  out.push_back(static_cast<char>(bits >> 8));
}

void AppendFloat(std::string& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\0\n", 2)) != std::string_view::npos;
}

void CheckText(std::string_view text, const std::string& what) {
  if (HoldsLineBreakOrNul(text)) {
    throw EngineError(what + " \"" + std::string(text.substr(0, kMaxShownName)) +
                      "\" contains a line break, which a settings file cannot hold.");
  }
}

void AppendTextField(std::string& out, const std::string& text, std::size_t size, const std::string& what) {
  CheckText(text, what);
  if (text.size() >= size) {
    throw EngineError(what + " \"" + text.substr(0, kMaxShownName) + "\" is longer than " +
                      std::to_string(size - 1) + " characters, which a settings file cannot hold.");
  }
  out += text;
  out.append(size - text.size(), '\0');
}

void AppendSideRecord(std::string& out, const SideRecord& side) {
  const std::size_t start = out.size();
  out.append(kReservedSize, '\0');
  AppendInt16(out, side.slumped);
  AppendInt16(out, side.slumpValue);
  AppendFloat(out, side.percentile);
  for (float adjustment : side.adjustments) AppendFloat(out, adjustment);
  AppendTextField(out, side.groupName, kRecordNameSize, "The User Group name");
  AppendTextField(out, side.groupAge, kRecordAgeSize, "The age band");
  if (out.size() - start != kSideRecordSize) throw EngineError("Internal error: side record size");
}

void AppendBlockLine(std::string& out, std::string_view text, const std::string& what) {
  CheckText(text, what);
  // Group names here only remember what the Design percentiles window last showed; a cut name merely
  // makes that window start from Auto.
  out += text.substr(0, kMaxBlockLineLength);
  out += '\n';
}

std::string FormatBlockPercentile(float percentile) {
  return percentile < 0.0f ? std::string("-1") : FormatSettingsReal(percentile);
}

void AppendMonteCarloBlock(std::string& out, const MonteCarloSettings& block) {
  const std::array<std::int32_t, 2> counts = {std::clamp(block.smallestCount, 0, kMaxDesignDimensions),
                                              std::clamp(block.largestCount, 0, kMaxDesignDimensions)};
  out += std::to_string(counts[kSmallestRow]) + ' ' + std::to_string(counts[kLargestRow]) + '\n';
  for (int row : {kSmallestRow, kLargestRow}) {
    for (int i = 0; i < counts[row]; ++i) {
      const std::string& name = block.dimensionNames[row][i];
      if (name.size() > kMaxBlockLineLength) {
        throw EngineError("The dimension name \"" + name.substr(0, kMaxShownName) +
                          "\" is too long for a settings file.");
      }
      AppendBlockLine(out, name, "The dimension name");
      out += FormatBlockPercentile(block.dimensionPercentiles[row][i]) + '\n';
    }
  }
  out += std::string(block.adjustAuto ? "1" : "0") + ' ' + FormatSettingsReal(block.targetFrom) + ' ' +
         FormatSettingsReal(block.targetTo) + '\n';
  AppendBlockLine(out, block.largestGroupName, "The User Group name");
  AppendBlockLine(out, block.smallestGroupName, "The User Group name");
  out +=
      FormatSettingsReal(block.largestPercentile) + ' ' + FormatSettingsReal(block.smallestPercentile) + '\n';
}

void AppendCompositeField(std::string& line, const std::string& text, const std::string& what) {
  CheckText(text, what);
  line += text;
  line += '\0';
}

void AppendCompositeLine(std::string& out, const CompositeRecord& composite) {
  if (composite.name.empty() || !StartsComposite(composite.name.front())) {
    throw EngineError("The User Group name \"" + composite.name.substr(0, kMaxShownName) +
                      "\" does not begin with a letter or a digit, so a settings file cannot keep it.\n"
                      "Please define the group again under a new name.");
  }
  std::string line;
  AppendCompositeField(line, composite.name, "The User Group name");
  AppendCompositeField(line, composite.age, "The age band");
  AppendCompositeField(line, composite.infant ? kInfantCompositeMarker : kAdultCompositeMarker, "The marker");
  AppendCompositeField(line, composite.correlationFile, "The correlation file name");
  for (const ConstituentRecord& constituent : composite.constituents) {
    AppendCompositeField(line, constituent.name, "The population name");
    AppendCompositeField(line, constituent.age, "The age band");
    AppendCompositeField(line, std::to_string(constituent.proportion), "The proportion");
  }
  if (line.size() > kMaxCompositeLineLength) {
    throw EngineError("The definition of the User Group \"" + composite.name.substr(0, kMaxShownName) +
                      "\" is too long for a settings file.");
  }
  out += line;
  out += '\n';
}

}  // namespace

std::string FormatSettingsReal(float value) { return GeneralText(value, 6); }

std::optional<SettingsFileContent> ParseSettingsFile(std::string_view bytes, std::string& problem) {
  // Header: the word, then the version (any) and whatever else the line holds.
  const std::size_t headerEnd = bytes.substr(0, kHeaderLimit).find('\n');
  const std::size_t wordEnd = bytes.substr(0, headerEnd).find_first_of(" \t\r\n");
  const std::string_view word = bytes.substr(0, std::min(wordEnd, headerEnd));
  if (word != kSettingsHeaderWord) {
    problem = "it does not begin with the word " + std::string(kSettingsHeaderWord);
    return std::nullopt;
  }
  if (headerEnd == std::string_view::npos || headerEnd - word.size() > kMaxSkippedLineRest + 1) {
    problem = "its first line has no end";
    return std::nullopt;
  }

  SettingsFileContent content;
  std::size_t offset = headerEnd + 1;
  constexpr std::size_t kBinaryPart = 4 * kSideRecordSize + 4;
  if (bytes.size() - offset < kBinaryPart) {
    problem = "it ends inside the User side records";
    return std::nullopt;
  }
  for (SideRecord& side : content.sides) {
    side.slumped = Int16At(bytes, offset + 4);
    side.slumpValue = Int16At(bytes, offset + 6);
    side.percentile = FloatAt(bytes, offset + 8);
    for (int i = 0; i < kAdjustmentCount; ++i) side.adjustments[i] = FloatAt(bytes, offset + 12 + 4 * i);
    const std::optional<std::string> name = TextField(bytes, offset + kRecordNameOffset, kRecordNameSize);
    const std::optional<std::string> age = TextField(bytes, offset + kRecordAgeOffset, kRecordAgeSize);
    if (!name || !age) {
      problem = "a User side record holds a name without its end";
      return std::nullopt;
    }
    side.groupName = *name;
    side.groupAge = *age;
    offset += kSideRecordSize;
  }
  content.metricUnits = Int16At(bytes, offset);
  content.illustrationStyle = Int16At(bytes, offset + 2);
  offset += 4;

  TextCursor cursor(bytes.substr(offset));
  content.exportContent = cursor.Read<std::int32_t>("the export content");
  content.exportIncludeAdjustments = cursor.Read<std::int32_t>("the export adjustments flag");
  content.exportFormat = cursor.Read<std::int32_t>("the export format");
  content.exportToFile = cursor.Read<std::int32_t>("the export destination");
  content.exportAccumulateClipboard = cursor.Read<std::int32_t>("the clipboard flag");
  content.dataPointsPerSample = cursor.Read<std::uint32_t>("the data points per sample");
  content.numberOfSamples = cursor.Read<std::int16_t>("the number of samples");
  content.consistency = cursor.Read<float>("the consistency");
  content.sampleSizeFactor = cursor.Read<float>("the sample size factor");
  content.sampleRange = cursor.Read<std::int16_t>("the sample range");
  // Words that are no numbers are left to the skip, as older programs leave the whole rest of the line.
  if (const auto method = cursor.WordOnLine()) {
    content.designMethod = ParseNumber<std::int32_t>(*method);
    if (const auto most = cursor.WordOnLine()) content.maximumSamples = ParseNumber<std::int32_t>(*most);
  }
  cursor.SkipRestOfLine("the Monte Carlo parameters");
  ReadMonteCarloBlock(cursor, content.monteCarlo);
  if (cursor.Failed()) {
    problem = cursor.Problem();
    return std::nullopt;
  }
  content.composites = ParseCompositeLines(cursor.Rest());
  return content;
}

std::string EncodeSettingsFile(const SettingsFileContent& content) {
  std::string out = std::string(kSettingsHeaderWord) + ' ' + std::to_string(kSettingsFormatVersion) + '\n';
  for (const SideRecord& side : content.sides) AppendSideRecord(out, side);
  AppendInt16(out, content.metricUnits);
  AppendInt16(out, content.illustrationStyle);
  for (std::int32_t option : {content.exportContent, content.exportIncludeAdjustments, content.exportFormat,
                              content.exportToFile, content.exportAccumulateClipboard}) {
    out += ' ' + std::to_string(option);
  }
  out += ' ';
  out += ' ' + std::to_string(content.dataPointsPerSample);
  out += ' ' + std::to_string(content.numberOfSamples);
  out += ' ' + FormatSettingsReal(content.consistency);
  out += ' ' + FormatSettingsReal(content.sampleSizeFactor);
  out += ' ' + std::to_string(content.sampleRange);
  if (content.designMethod || content.maximumSamples) {
    out += ' ' + std::to_string(
                     content.designMethod.value_or(static_cast<std::int32_t>(MonteCarloParameters{}.method)));
    out += ' ' + std::to_string(content.maximumSamples.value_or(MonteCarloParameters{}.maximumSamples));
  }
  out += '\n';
  AppendMonteCarloBlock(out, content.monteCarlo);
  for (const CompositeRecord& composite : content.composites) AppendCompositeLine(out, composite);
  return out;
}

}  // namespace quendalrix
