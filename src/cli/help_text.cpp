#include "cli/help_text.h"

#include <map>
#include <sstream>

namespace quendalrix::cli {

namespace {

constexpr const char* kToolHelp =
    R"(usage: quendalrix-cli [--data DIR] [--settings FILE.qdx] [--units metric|imperial]
                      [--format text|csv|json] [--infant] COMMAND ...

The program's questions answered from the command line, on the same data and settings files.

Commands:
  groups        User Groups of the data set
  dimensions    dimensions in index order, with data availability for the group
  from          measurements FROM percentiles
  to            measurements TO percentiles
  connected     a second dimension among the people of one percentile of the first
  design        design percentiles (exact method, or Monte Carlo), with Auto percentiles searched
  cases         boundary cases of a share of the group in 2 to 5 dimensions
  export        append a from, to, connected or design result to an export file
  summary       the data sets found in the data folder
  import        own populations: import a survey or a summary table, list, remove

Options of every command:
  --data DIR          data folder (default: SYSTEM beside the tool, else the installed
                      share/quendalrix/SYSTEM)
  --settings FILE     settings file (default: "default.qdx" in the working folder, else factory defaults)
  --units U           metric or imperial (default: the settings file's)
  --format F          text (as the windows show the figures), csv or json
  --infant            the infant data set
  --group NAME --age AGE
                      both Users' User Group (a composite group by its name alone)

Exit status: 0 success, 1 data error, 2 usage error, 130 stopped by Ctrl+C.
"quendalrix-cli help COMMAND" or "quendalrix-cli COMMAND --help" describes a command;
"quendalrix-cli --version" gives the version.

Example:
  quendalrix-cli from --dimension Stature --smallest 5 --largest 95
)";

const std::map<std::string, std::string>& CommandHelp() {
  static const std::map<std::string, std::string> help = {
      {"groups", R"(usage: quendalrix-cli groups [--infant]

The User Groups: name, age band, sex code (0 male, 1 female, 2 mixed), child, infant, composite,
and the correlation table each uses.

Example:
  quendalrix-cli --format csv groups --infant
)"},
      {"dimensions", R"(usage: quendalrix-cli dimensions [--infant] [--group NAME --age AGE]

The dimensions in index order, their unit, and whether the group (default: the Largest User's) has data.

Example:
  quendalrix-cli dimensions --group "UK Male" --age "19-65 years"
)"},
      {"from",
       R"(usage: quendalrix-cli from --dimension NAME... [--smallest P] [--largest P] [--group NAME --age AGE]
                          [--optional-name TEXT] [--optional-smallest V] [--optional-largest V]

Measurements FROM percentiles: each User's measurement at the percentile and the TOTAL after slump,
clothing (of the settings file) and the optional item, with the adjustment rows. One row for each
--dimension. P is from 0.001 to 99.999; V is a number in the chosen units (default -0 and +0).

Example:
  quendalrix-cli from --dimension Stature --dimension "Sitting height" --smallest 5 --largest 95
)"},
      {"to",
       R"(usage: quendalrix-cli to --dimension NAME... --value V... [--group NAME --age AGE] [--name PERSON]

Measurements TO percentiles: the percentile of a measurement in the Largest User's group ("<0.01",
">99.99", "n/a" or a tabulated percentile). V is a number above 0 in the chosen units. Give one --value
for all dimensions or one for each.
--name is the person's name an export records.

Example:
  quendalrix-cli --units imperial to --dimension Stature --value 70
)"},
      {"connected",
       R"(usage: quendalrix-cli connected --dimension X --connected Y... --at P1 [--smallest P2] [--largest P2]
                               [--group NAME --age AGE] [--optional-name TEXT] [--optional-smallest V]
                               [--optional-largest V]

The connected dimension Y among the people at percentile P1 of X: raw values and TOTALs of both Users
at their percentiles P2 (default: the Users' percentiles). One row for each --connected.

Example:
  quendalrix-cli connected --dimension Stature --connected "Sitting height" --at 97 --smallest 5 --largest 95
)"},
      {"design", R"(usage: quendalrix-cli design [--smallest NAME=P|auto]... [--largest NAME=P|auto]...
                            [--target-smallest T] [--target-largest T] [--seed N] [--points N]
                            [--samples N] [--consistency C] [--factor F] [--range R] [--max-samples N]
                            [--method exact|monte-carlo] [--group NAME --age AGE]

Design percentiles: the Lower (Smallest User) and Upper (Largest User) Design Percentiles, their errors
and sample counts, and the percentage accommodated altogether. The exact method (the default) computes
them at once, with its own bound on the error; monte-carlo samples them, with a standard error, until
that comes down to the consistency or the run reaches its most samples (then "settled" is no). A side with an auto dimension has
its Auto percentiles searched to meet its target (default: that User's percentile). --seed makes runs
repeatable (otherwise the clock seeds them). Parameters default to the settings file's: points 10000 to
10000000, samples 5 to 1000 (at least 100 are taken), consistency 0.01 to 5, factor 1 to 5, range 3 to 10,
most samples 100 to 10000000 (default 10000). Ctrl+C stops a run.

Example:
  quendalrix-cli design --largest Stature=95 --largest "Sitting height"=95 --seed 7 --points 10000
)"},
      {"cases", R"(usage: quendalrix-cli cases --dimension NAME... [--accommodate P] [--predict NAME]...
                           [--group NAME --age AGE]

Boundary cases: the people at the edge of the share P of the group (default 90) in 2 to 5 dimensions,
to test a design with. They are the centre and both ends of each principal axis of the ellipsoid that
holds P percent of the group in normal scores (radius: the square root of the chi-square quantile with
one degree of freedom for each dimension), 2k + 1 cases for k dimensions, each with its normal scores z
and its measurements in the group's percentile model. Each --predict dimension is carried along as its
mean among the people of that case (the regression on the chosen dimensions). The group's correlation
table needs a coefficient for every pair.

Example:
  quendalrix-cli cases --dimension Stature --dimension "Sitting height" --accommodate 95
)"},
      {"export", R"(usage: quendalrix-cli export [--to FILE | --yes | --no] from|to|connected|design ARGUMENTS

Computes as the command does, prints it, and appends the record to the export file, as the windows'
Export buttons do. The format comes from FILE's extension (.rtf, .txt, .csv), else from the settings
file's export options; without --to the default export file beside the settings file is used. Its
"About to add to" question keeps the old entries unless --yes answers it (--yes and --no answer only
that question, so they do not go with --to). The records of all dimensions go in at once or, after any
failure, none. "--to -" writes the records, as a new export file in the settings' format holds them, to
standard output in place of the answer.

Example:
  quendalrix-cli export --to results.csv from --dimension Stature
)"},
      {"summary", R"(usage: quendalrix-cli [--data DIR] summary

The data sets found in the data folder: their populations and dimension counts, and the files their
figures come from (the optional side files and lists only where present). Text lists the groups of each
data set; csv and json give one row per data set ("groups" lists the groups).

Example:
  quendalrix-cli summary
)"},
      {"import", R"(usage: quendalrix-cli import --individuals FILE.csv --name NAME --age AGE [--sex male|female]
                             [--map FILE.csv]
       quendalrix-cli import --summary FILE.csv [--correlations FILE.csv | --borrow TABLE]
                             --name NAME --age AGE [--sex male|female]
       quendalrix-cli import --list
       quendalrix-cli import --remove NAME --age AGE

A population of your own becomes a User Group of the adult data set, compiled as the shipped groups are.
--individuals: one row a person; headers name a dimension and its unit ("Stature [mm]", "Weight [kg]";
mm, cm, m, in, kg, g, lb), "sex" (male/female) and "weight" (a survey weight) are optional; empty cells
are missing; --map FILE.csv maps column names to dimension names (two columns: column, dimension).
Columns that are no dimension are listed and left out. --summary: one row a dimension with the columns
dimension, unit, mean, sd, n and any of P1, P2, P5, P10, P25, P50, P75, P90, P95, P98, P99;
--correlations gives its correlation matrix (a CSV naming every dimension across and down), else
--borrow names a shipped table (default male.cor, female.cor or mixed.cor by sex). --sex keeps the rows
of that sex and adds "Male" or "Female" to a name without it. Bad input is refused whole, naming the
file, line and column; nothing is written then. The groups live in
$XDG_DATA_HOME/quendalrix/populations (else ~/.local/share/quendalrix/populations) and join the data set
of every command run without --data; --list shows them (also csv and json), --remove takes one out.

Example:
  quendalrix-cli import --individuals staff.csv --name "Plant staff" --age "18-65 years" --sex female
  quendalrix-cli from --group "Plant staff Female" --age "18-65 years" --dimension Stature
)"},
  };
  return help;
}

}  // namespace

std::vector<std::string> HelpCommands() {
  // The command column of the tool's help.
  std::vector<std::string> commands;
  std::istringstream lines(kToolHelp);
  bool inList = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Commands:") {
      inList = true;
    } else if (inList && line.rfind("  ", 0) == 0) {
      commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    } else if (inList) {
      break;
    }
  }
  return commands;
}

namespace {

// Help text as roff lines kept as they are.
std::string Roff(const std::string& text) {
  std::string roff = ".nf\n";
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) roff += "\\&";
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-') {
      roff += "\\-";
    } else {
      roff += c;
    }
    lineStart = c == '\n';
  }
  return roff + ".fi\n";
}

}  // namespace

std::string ManPage(const std::string& version) {
  const std::string help = kToolHelp;
  const std::size_t usageEnd = help.find("\n\n");
  const std::size_t summaryEnd = help.find("\n\n", usageEnd + 2);
  std::string page = ".TH QUENDALRIX\\-CLI 1 \"\" \"Quendalrix " + version + "\" \"User Commands\"\n";
  page += ".SH NAME\nquendalrix\\-cli \\- " + help.substr(usageEnd + 2, summaryEnd - usageEnd - 2) + "\n";
  page += ".SH SYNOPSIS\n" + Roff(help.substr(0, usageEnd + 1));
  page += ".SH DESCRIPTION\n" + Roff(help.substr(summaryEnd + 2));
  page += ".SH COMMANDS\n";
  for (const std::string& command : HelpCommands()) page += ".SS " + command + "\n" + Roff(HelpText(command));
  page += ".SH SEE ALSO\n.BR quendalrix (1)\n";
  return page;
}

std::string HelpText(const std::string& command) {
  if (command.empty()) return kToolHelp;
  const auto found = CommandHelp().find(command);
  return found == CommandHelp().end() ? std::string() : found->second;
}

}  // namespace quendalrix::cli
