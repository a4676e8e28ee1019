#include "cli/run_tool.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/table_output.h"
#include "core/base/engine_error.h"
#include "core/base/folders.h"
#include "core/data/data_set_version.h"
#include "core/design/monte_carlo_model.h"
#include "core/export/log.h"
#include "core/settings/export_options.h"
#include "data_compiler/own_population.h"

namespace {

using namespace quendalrix;
using namespace quendalrix::cli;

constexpr int kDataErrorStatus = 1;
constexpr int kUsageErrorStatus = 2;
constexpr int kStoppedStatus = 130;

const std::set<std::string> kFlags = {"--help", "--version", "--infant", "--yes", "--no", "--list"};
const std::set<std::string> kCommonOptions = {"--help",  "--version", "--data",  "--settings",
                                              "--units", "--format",  "--infant"};
const std::set<std::string> kGroupOptions = {"--group", "--age"};
const std::set<std::string> kOptionalItemOptions = {"--optional-name", "--optional-smallest",
                                                    "--optional-largest"};

std::set<std::string> OptionsOf(const std::string& command) {
  std::set<std::string> options = kCommonOptions;
  const auto add = [&options](const std::set<std::string>& more) {
    options.insert(more.begin(), more.end());
  };
  if (command == "import") {
    return {"--help",   "--version", "--data", "--format", "--individuals", "--summary", "--correlations",
            "--borrow", "--map",     "--name", "--age",    "--sex",         "--list",    "--remove"};
  }
  if (command != "groups" && command != "summary") add(kGroupOptions);
  if (command == "from") {
    add({"--dimension", "--smallest", "--largest"});
    add(kOptionalItemOptions);
  } else if (command == "to") {
    add({"--dimension", "--value", "--name"});
  } else if (command == "connected") {
    add({"--dimension", "--connected", "--at", "--smallest", "--largest"});
    add(kOptionalItemOptions);
  } else if (command == "cases") {
    add({"--dimension", "--accommodate", "--predict"});
  } else if (command == "design") {
    add({"--smallest", "--largest", "--target-smallest", "--target-largest", "--seed", "--points",
         "--samples", "--consistency", "--factor", "--range", "--method", "--max-samples"});
  }
  return options;
}

OutputFormat ReadFormat(const Arguments& args) {
  const std::string format = args.Value("--format").value_or("text");
  if (format == "text") return OutputFormat::Text;
  if (format == "csv") return OutputFormat::Csv;
  if (format == "json") return OutputFormat::Json;
  throw UsageError("--format is text, csv or json, not \"" + format + "\"");
}

std::string LowerExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto separator = path.find_last_of(kPathSeparator);
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return {};
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// The export format of the file's extension, keeping the settings' one-line choice; the settings' own
// format for any other name.
void ChooseExportFormat(Settings& settings, const std::string& path) {
  const std::string extension = LowerExtension(path);
  std::int32_t kind = 0;
  if (extension == "rtf") kind = kFormatRtf;
  if (extension == "csv") kind = kFormatCsv;
  if (extension == "txt") kind = kFormatTxt;
  if (kind == 0) return;
  const std::int32_t layout = settings.exportOptions.format & (kFormatMultiline | kFormatOneLine);
  settings.exportOptions.format = kind | (layout == 0 ? kFormatMultiline : layout);
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("quendalrix-cli-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The default export file's question about its old entries, asked on standard error and answered by
// --yes or --no, else by its default button (No: the old entries stay).
OldEntries AnswerOldEntriesQuestion(const Log& log, CliFrontEnd::Answer given) {
  const std::optional<Question> question = log.OldEntriesQuestion();
  if (!question) return OldEntries::Keep;
  const bool yes = given == CliFrontEnd::Answer::Yes;
  PrintToStandardError(question->notice.caption + " " + question->notice.text + "\n(answered " +
                       (yes ? "Yes" : "No") + ")\n");
  return yes ? OldEntries::Delete : OldEntries::Keep;
}

int Run(const std::vector<std::string>& argv, const std::string& defaultDataFolder, std::ostream& out) {
  const Arguments args(argv, kFlags);
  const auto& words = args.Words();
  std::string command = words.empty() ? "" : words[0];
  const bool exporting = command == "export";
  std::string subcommand = exporting && words.size() > 1 ? words[1] : "";

  if (args.Has("--version")) {
    out << "quendalrix-cli " << QUENDALRIX_VERSION << '\n';
    return 0;
  }
  // "help COMMAND" is "COMMAND --help".
  const bool helpWord = command == "help";
  if (helpWord) {
    if (words.size() > 2) throw UsageError("unexpected argument \"" + words[2] + "\"");
    command = words.size() > 1 ? words[1] : "";
  }
  if (helpWord || args.Has("--help")) {
    const std::string help = HelpText(command);
    if (help.empty()) throw UsageError("unknown command \"" + command + "\"");
    out << help;
    return 0;
  }
  if (command.empty()) throw UsageError("no command given");
  const std::string computing = exporting ? subcommand : command;
  static const std::set<std::string> kCommands = {"groups", "dimensions", "from",  "to",    "connected",
                                                  "design", "summary",    "cases", "import"};
  static const std::set<std::string> kExportable = {"from", "to", "connected", "design"};
  if (exporting && !kExportable.count(computing)) {
    throw UsageError(computing.empty()
                         ? "export needs from, to, connected or design"
                         : "export takes from, to, connected or design, not \"" + computing + "\"");
  }
  if (!kCommands.count(computing)) throw UsageError("unknown command \"" + command + "\"");
  if (words.size() > (exporting ? 2u : 1u)) {
    throw UsageError("unexpected argument \"" + words[exporting ? 2 : 1] + "\"");
  }
  std::set<std::string> allowed = OptionsOf(computing);
  if (exporting) allowed.insert({"--to", "--yes", "--no"});
  args.CheckAllowed(allowed, exporting ? "export " + computing : computing);
  const OutputFormat format = ReadFormat(args);

  if (computing == "import") {
    const std::string shipped =
        args.Value("--data") ? WithTrailingSeparator(*args.Value("--data")) : defaultDataFolder;
    const Table table = ImportCommand(args, shipped, out);
    if (!table.columns.empty()) WriteTable(out, table, format);
    return 0;
  }
  // The user's own populations join the installed data set; --data names a data folder as it is.
  std::string dataFolder = defaultDataFolder;
  if (!args.Value("--data")) {
    try {
      dataFolder = data_compiler::OwnPopulations(data_compiler::DefaultPopulationsFolder(), defaultDataFolder)
                       .Refresh();
    } catch (const data_compiler::ImportError& error) {
      throw DataError(std::string("the own populations cannot join the data set: ") + error.what());
    }
  }
  Session session(args, dataFolder);
  if (computing == "summary") {
    if (format == OutputFormat::Text) {
      WriteSummaryText(out, session);
    } else {
      WriteTable(out, SummaryCommand(session), format);
    }
    return 0;
  }

  std::unique_ptr<Log> log;
  // Every record of the command, written at its end in one all-or-nothing write: all dimensions or none.
  ExportBatch batch;
  RecordSink sink;
  // "--to -": the record, as a new export file in the settings' format would hold it, goes to standard
  // output in place of the answer.
  std::optional<ScratchFolder> scratch;
  if (exporting) {
    auto file = args.Value("--to");
    if (file && (args.Has("--yes") || args.Has("--no"))) {
      throw UsageError(std::string(args.Has("--yes") ? "--yes" : "--no") +
                       " answers the question about the old entries of the default export file: it does "
                       "not go with --to");
    }
    if (file && *file == "-") {
      scratch.emplace();
      file = scratch->File("export");
    } else if (file) {
      ChooseExportFormat(session.Options(), *file);
    }
    log = std::make_unique<Log>(session.Options(), file);
    sink = [&log, &batch](const ExportRecord& record) { log->AddRecord(batch, record); };
  }

  Table table;
  if (computing == "groups") {
    table = GroupsCommand(session);
  } else if (computing == "dimensions") {
    table = DimensionsCommand(session, args);
  } else if (computing == "from") {
    table = FromCommand(session, args, sink);
  } else if (computing == "to") {
    table = ToCommand(session, args, sink);
  } else if (computing == "connected") {
    table = ConnectedCommand(session, args, sink);
  } else if (computing == "cases") {
    table = CasesCommand(session, args);
  } else {
    bool stopped = false;
    table = DesignCommand(session, args, sink, stopped);
    if (stopped) {
      PrintToStandardError("quendalrix-cli: design calculation stopped\n");
      return kStoppedStatus;
    }
  }
  if (log) {
    const OldEntries oldEntries = AnswerOldEntriesQuestion(*log, session.Front().GivenAnswer());
    const ExportOutcome outcome = log->Write(batch, oldEntries);
    if (!outcome.written) throw DataError(outcome.warning.text);
  }
  if (scratch) {
    out << std::ifstream(log->FileName(), std::ios::binary).rdbuf();
    return 0;
  }
  WriteTable(out, table, format);
  if (log) {
    const std::size_t count = batch.RecordCount();
    PrintToStandardError("Added " + std::to_string(count) + (count == 1 ? " record" : " records") + " to " +
                         log->FileName() + "\n");
  }
  return 0;
}

}  // namespace

namespace quendalrix::cli {

int RunTool(const std::vector<std::string>& args, const std::string& dataFolder, std::ostream& out) {
  int status = 0;
  try {
    status = Run(args, dataFolder, out);
  } catch (const UsageError& error) {
    PrintToStandardError("quendalrix-cli: " + std::string(error.what()) +
                         "\nTry \"quendalrix-cli --help\".\n");
    status = kUsageErrorStatus;
  } catch (const DataError& error) {
    PrintToStandardError("quendalrix-cli: " + std::string(error.what()) + "\n");
    status = kDataErrorStatus;
  } catch (const EngineError& error) {
    PrintToStandardError("quendalrix-cli: " + std::string(error.what()) + "\n");
    status = kDataErrorStatus;
  } catch (const std::exception& error) {
    PrintToStandardError("quendalrix-cli: internal error: " + std::string(error.what()) + "\n");
    status = kDataErrorStatus;
  }
  out.flush();
  return status;
}

}  // namespace quendalrix::cli
