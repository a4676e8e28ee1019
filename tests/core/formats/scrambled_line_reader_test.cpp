#include "core/formats/scrambled_line_reader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quendalrix {
namespace {

std::string Stored(const std::string& clear) {
  std::string stored;
  for (const char c : clear)
    stored.push_back(static_cast<char>(static_cast<unsigned char>(c) + kScrambleOffset));
  return stored;
}

// The texts of the lines that count, in order, read from the given clear bytes.
std::vector<std::string> CountingLines(const std::string& clear) {
  std::istringstream in(Stored(clear));
  ScrambledLineReader reader(in);
  std::vector<std::string> lines;
  int reads = 0;
  while (reader.ReadNextCountingLine()) {
    lines.emplace_back(reader.Fields().Text());
    if (++reads > 1000) break;  // a reader that stalls fails here instead of hanging
  }
  return lines;
}

TEST(ScrambledLineReader, CountsOnlyLinesOfAtLeastNineContentBytes) {
  struct Case {
    const char* name;
    std::string clear;
    std::vector<std::string> expected;
  };
  const std::string longLine(kMaxLineBytes + 500, 'x');
  const std::string longestLine(kMaxLineBytes - 1, 'y');
  const std::vector<Case> cases = {
      {"eight bytes skipped, nine read", "12345678\n123456789\n", {"123456789"}},
      {"blank lines skipped", "\n\n\nabcdefghij\n\n", {"abcdefghij"}},
      {"unterminated last line kept whole", "first line\nlast line!", {"first line", "last line!"}},
      {"over-long line passed over", longLine + "\nafter the long one\n", {"after the long one"}},
      {"longest line read", longestLine + "\nnext line ok\n", {longestLine, "next line ok"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CountingLines(c.clear), c.expected) << c.name;
}

TEST(ScrambledLineReader, ShortLineReadsAsFalseButIsConsumed) {
  std::istringstream in(Stored("short\nlong enough\n"));
  ScrambledLineReader reader(in);
  EXPECT_FALSE(reader.ReadDataLine());
  EXPECT_TRUE(reader.ReadDataLine());
  EXPECT_EQ(reader.Fields().Text(), "long enough");
  EXPECT_FALSE(reader.ReadDataLine());
  EXPECT_TRUE(reader.AtEnd());
}

TEST(ScrambledLineReader, FieldsAreNulSeparatedAndEmptyPastTheEnd) {
  std::istringstream in(EncodeDataLine({"12", "", "-3.5e1", "Stature", "notes here"}));
  ScrambledLineReader reader(in);
  ASSERT_TRUE(reader.ReadDataLine());
  FieldCursor field = reader.Fields();
  EXPECT_EQ(field.Integer(), 12);
  ASSERT_TRUE(field.NextField());
  EXPECT_EQ(field.Text(), "");
  EXPECT_EQ(field.Real(), 0.0f);
  ASSERT_TRUE(field.NextField());
  EXPECT_EQ(field.Real(), -35.0f);
  ASSERT_TRUE(field.NextField());
  EXPECT_EQ(field.Text(), "Stature");
  ASSERT_TRUE(field.NextField());
  EXPECT_EQ(field.Text(), "notes here");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(field.NextField());
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(field.Real(), 0.0f);
  }
}

TEST(ScrambledLineReader, NumbersReadAsTheLongestNumberAtTheStart) {
  const std::vector<std::pair<const char*, float>> reals = {
      {"12.5", 12.5f}, {"  7", 7.0f}, {"+3.25", 3.25f}, {"-0.5x", -0.5f}, {"1e3", 1000.0f},
      {"", 0.0f},      {"abc", 0.0f}, {"4.5 mm", 4.5f}, {"nan", 0.0f},    {"+-2", 0.0f},
  };
  for (const auto& [text, value] : reals) EXPECT_EQ(ParseReal(text), value) << text;
  const std::vector<std::pair<const char*, int>> integers = {
      {"42", 42}, {" -7", -7}, {"+5", 5}, {"3.9", 3}, {"", 0}, {"x1", 0}, {"99999999999", 2147483647},
  };
  for (const auto& [text, value] : integers) EXPECT_EQ(ParseInteger(text), value) << text;
}

}  // namespace
}  // namespace quendalrix
