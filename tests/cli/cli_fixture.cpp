#include "cli/cli_fixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/base/front_end.h"
#include "core/data/database_writer.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/settings/settings.h"

namespace quendalrix::testing {

namespace {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

CliRun RunCommand(const std::string& prefix, const std::vector<std::string>& args,
                  const std::string& workFolder) {
  TempFolder capture;
  // Appended piece by piece: GCC 12 at -O2 and above sees a false overlap (-Wrestrict) in "literal" + string.
  std::string command = "cd ";
  const auto add = [&command](const std::string& text) { command += text; };
  add(ShellQuoted(workFolder));
  add(" && ");
  add(prefix);
  add(ShellQuoted(QUENDALRIX_CLI));
  for (const std::string& arg : args) {
    add(" ");
    add(ShellQuoted(arg));
  }
  add(" >");
  add(ShellQuoted(capture.File("out")));
  add(" 2>");
  add(ShellQuoted(capture.File("err")));
  add(" </dev/null");
  const int raw = std::system(command.c_str());
  CliRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFile(capture.File("out"));
  run.err = ReadFile(capture.File("err"));
  return run;
}

class SilentFrontEnd : public FrontEnd {
 public:
  void ShowMessage(const std::string& text, const std::string&, MessageIcon) override {
    ADD_FAILURE() << text;
  }
  MessageAnswer Ask(const std::string&, const std::string&, MessageIcon, MessageButtons,
                    MessageAnswer) override {
    return MessageAnswer::No;
  }
  void SetBusy(bool) override {}
  [[noreturn]] void EndProgram(int status) override {
    throw std::runtime_error("ended " + std::to_string(status));
  }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  std::vector<std::map<std::string, std::string>> Rows() {
    std::vector<std::map<std::string, std::string>> rows;
    Expect('[');
    if (!Peek(']')) {
      do {
        rows.emplace_back();
        Object("", rows.back());
      } while (Take(','));
    }
    Expect(']');
    Space();
    if (at_ != text_.size()) throw std::runtime_error("text after the array");
    return rows;
  }

 private:
  // Members of nested arrays of objects are flattened to "key.N.member"; the array itself reads "[N]".
  // Members of a nested object read "key.member".
  void Object(const std::string& prefix, std::map<std::string, std::string>& members) {
    Expect('{');
    if (!Peek('}')) {
      do {
        Space();
        const std::string key = prefix + String();
        if (members.count(key)) throw std::runtime_error("member " + key + " given twice");
        Expect(':');
        if (Take('[')) {
          std::size_t count = 0;
          if (!Peek(']')) {
            do {
              Object(key + "." + std::to_string(count++) + ".", members);
            } while (Take(','));
          }
          Expect(']');
          std::string size = "[";  // appended: see RunCommand
          size += std::to_string(count);
          members[key] = size + "]";
        } else if (Peek('{')) {
          Object(key + ".", members);
        } else {
          members[key] = Value();
        }
      } while (Take(','));
    }
    Expect('}');
  }
  std::string Value() {
    Space();
    if (at_ < text_.size() && text_[at_] == '"') return String();
    for (const char* word : {"null", "true", "false"}) {
      if (text_.compare(at_, std::strlen(word), word) == 0) {
        at_ += std::strlen(word);
        return word;
      }
    }
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) ||
                                  std::strchr(".eE+-", text_[at_]) != nullptr))
      ++at_;
    const std::string number = text_.substr(start, at_ - start);
    if (number.empty() || number == "-" || number.back() == '.' || number.front() == '.') {
      throw std::runtime_error("bad value at " + std::to_string(start));
    }
    return number;
  }
  std::string String() {
    if (at_ >= text_.size() || text_[at_] != '"') throw std::runtime_error("string expected");
    std::string value;
    for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
      if (static_cast<unsigned char>(text_[at_]) < 0x20) throw std::runtime_error("control character");
      if (text_[at_] == '\\') {
        ++at_;
        if (at_ >= text_.size()) break;
        const char c = text_[at_];
        value += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        if (c == 'u') at_ += 4;
      } else {
        value += text_[at_];
      }
    }
    if (at_ >= text_.size()) throw std::runtime_error("unterminated string");
    ++at_;
    return value;
  }
  void Space() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Peek(char c) {
    Space();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  void Expect(char c) {
    if (!Take(c)) throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(at_));
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::string& workFolder) {
  return RunCommand("", args, workFolder);
}

CliRun RunCliInterrupted(const std::vector<std::string>& args, const std::string& workFolder,
                         double seconds) {
  return RunCommand("timeout --preserve-status -s INT " + std::to_string(seconds) + " ", args, workFolder);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "unterminated quote";
  EXPECT_TRUE(row.empty() && field.empty()) << "last line without its line end";
  for (const auto& each : rows) EXPECT_EQ(each.size(), rows.front().size()) << text;
  return rows;
}

std::vector<std::map<std::string, std::string>> ParseJsonRows(const std::string& text) {
  try {
    return JsonReader(text).Rows();
  } catch (const std::exception& error) {
    ADD_FAILURE() << "json does not parse: " << error.what() << "\n" << text;
    return {};
  }
}

CliDataFixture::CliDataFixture() {
  DatabaseSource adults;
  adults.columns = {{"UK Male", "19-65 years", ""},
                    {"UK Female", "19-65 years", ""},
                    {"UK Boys", "8 years", ""},
                    {"UK Boys", "10 years", ""}};
  adults.adjustmentCaptions = {"Headwear", "Shoes", "Thin clothing", "Thick clothing", "Gloves"};
  adults.dimensions = {
      {"Stature",
       1,
       0.0f,
       0.0f,
       0,
       {"1", "1", "", "", ""},
       {1740.0f, 1610.0f, 1280.0f, 1390.0f},
       {70.0f, 62.0f, 55.0f, 60.0f},
       "Standing height, \xB1 1 mm."},
      {"Sitting height",
       2,
       0.0f,
       0.0f,
       1,
       {"1", "", "", "", ""},
       {910.0f, 850.0f, 0.0f, 0.0f},
       {36.0f, 35.0f, 0.0f, 0.0f},
       "Seated height."},
      {"Weight",
       3,
       0.0f,
       0.0f,
       0,
       {"n/a", "", "", "", ""},
       {80.0f, 65.0f, 27.0f, 32.0f},
       {12.0f, 11.0f, 5.0f, 6.0f},
       "Body mass."},
      {"Hand breadth",
       4,
       0.0f,
       0.0f,
       0,
       {"", "", "", "", "2"},
       {87.0f, 76.0f, 0.0f, 0.0f},
       {4.5f, 4.0f, 0.0f, 0.0f},
       ""},
  };
  DatabaseSource infants;
  infants.columns = {{"US Infants", "0-2 months", ""}, {"US Infants", "3-5 months", ""}};
  infants.adjustmentCaptions = {"Bonnet", "Bootees", "Vest", "Romper", "Mittens"};
  infants.dimensions = {
      {"Recumbent length", 1, 0.0f, 0.0f, 0, {"", "1", "", "", ""}, {560.0f, 640.0f}, {24.0f, 25.0f}, ""},
      {"Weight", 2, 0.0f, 0.0f, 0, {"n/a", "", "", "", ""}, {4.5f, 7.0f}, {0.6f, 0.8f}, ""},
  };
  const std::vector<PercentileTable::Row> percentiles = {
      {0.001f, {-4.265f, -4.265f, -4.265f}}, {0.01f, {-3.719f, -3.719f, -3.719f}},
      {0.1f, {-3.090f, -3.090f, -3.090f}},   {0.5f, {-2.576f, -2.576f, -2.576f}},
      {1.0f, {-2.326f, -2.326f, -2.326f}},   {2.0f, {-2.054f, -2.054f, -2.054f}},
      {2.5f, {-1.960f, -1.960f, -1.960f}},   {5.0f, {-1.645f, -1.645f, -1.645f}},
      {10.0f, {-1.282f, -1.282f, -1.282f}},  {20.0f, {-0.842f, -0.842f, -0.842f}},
      {50.0f, {0.0f, -0.1f, -0.15f}},        {80.0f, {0.842f, 0.842f, 0.842f}},
      {90.0f, {1.282f, 1.282f, 1.282f}},     {95.0f, {1.645f, 1.645f, 1.645f}},
      {97.5f, {1.960f, 1.960f, 1.960f}},     {98.0f, {2.054f, 2.054f, 2.054f}},
      {99.0f, {2.326f, 2.326f, 2.326f}},     {99.5f, {2.576f, 2.576f, 2.576f}},
      {99.9f, {3.090f, 3.090f, 3.090f}},     {99.99f, {3.719f, 3.719f, 3.719f}},
      {99.999f, {4.265f, 4.265f, 4.265f}},
  };
  WriteDatabase(data.Path(), false, adults);
  WriteDatabase(data.Path(), true, infants);
  WritePercentileTable(data.Path(), percentiles);
  std::ofstream defaults(data.File("defaults.txt"), std::ios::binary);
  defaults << "adult-smallest\tUK Female\t19-65 years\nadult-largest\tUK Male\t19-65 years\n"
              "infant-smallest\tUS Infants\t0-2 months\ninfant-largest\tUS Infants\t3-5 months\n";
  // One correlation table serves both sexes; the infant data set has none.
  const std::string table =
      "\tStature\tSitting height\tWeight\n"
      "Stature\t1\t0.8\t0.5\n"
      "Sitting height\t0.8\t1\t0.4\n"
      "Weight\t0.5\t0.4\t1\n";
  for (const char* name : {"male.cor", "female.cor"})
    std::ofstream(data.File(name), std::ios::binary) << table;
  std::ofstream(data.File("correlat.dat"), std::ios::binary)
      << "Test Males\tmale.cor\nTest Females\tfemale.cor\n";
}

std::string CliDataFixture::WriteCompositeSettings(const std::string& fileName) {
  SilentFrontEnd frontEnd;
  PeopleData adults(data.Path(), false);
  PeopleData infants(data.Path(), true);
  SettingsEnvironment environment;
  environment.systemFolder = data.Path();
  environment.startFolder = work.Path();
  Settings settings(adults, infants, environment);
  MultiplePopulation& mixed = adults.CreateComposite("Mixed UK");
  mixed.AddConstituent("UK Male", "19-65 years", 50);
  mixed.AddConstituent("UK Female", "19-65 years", 50);
  settings.SmallestSideForEdit(false).population = &mixed;
  settings.LargestSideForEdit(false).population = &mixed;
  const std::string path = work.File(fileName);
  EXPECT_TRUE(settings.SaveTo(path));
  return path;
}

}  // namespace quendalrix::testing
