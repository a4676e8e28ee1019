// The windows, the tool and the export record answer the same question with the same figures.
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/measurement_format.h"
#include "core/export/record_format.h"
#include "core/settings/export_options.h"
#include "ui/calc/connected_dimension_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/calc/measurements_to_window.h"
#include "ui/common/qt_front_end.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Selects the window to drive and, with it, the tool command: from, to or connected.
enum class Question { From, To, Connected };

// The cases fill this by position, so adding or moving a member means changing every row of the
// table below.
struct Case {
  const char* what;
  Question question;
  bool infant;
  bool metric;
  const char* dimension;
  const char* connected;  // Connected: the second dimension
  bool composite;         // both Users are "Mixed UK" (half men, half women)
  bool clothing;          // thicknesses on both Users
  bool largestSlumped;    // the Smallest User sits slumped by 40 mm (factory default); the Largest too
  OptionalItem optional;  // as typed in the window and given to the tool
  const char* value;      // TO: the measurement typed
};

// A correlation table over the dimensions of one data set of the fixture.
void WriteTable(const std::string& path, const std::vector<std::string>& names,
                const std::vector<std::vector<double>>& r) {
  // Binary mode keeps the line ends as plain \n on every platform.
  std::ofstream out(path, std::ios::binary);
  // The header starts with a tab, which leaves an empty cell above the column of row names.
  for (const std::string& name : names) out << '\t' << name;
  out << '\n';
  for (std::size_t i = 0; i < names.size(); ++i) {
    out << names[i];
    // r needs one row for each name, in the same order; its size is not checked. The file is
    // closed when out goes out of scope, before anything can read it.
    for (double value : r[i]) out << '\t' << value;
    out << '\n';
  }
}

// The fixture's data set with correlation tables for every group, settings of the case, and the same
// settings in a file for the tool.
struct Setup {
  // Everything is set before the settings are saved at the end, so a window on these settings and
  // a tool run on the file start from the same state.
  explicit Setup(const Case& c) : fixture(testing::UseNormalPercentiles) {
    const std::string folder = fixture.data.folder.Path();
    const std::vector<std::string> adults = {"Stature", "Sitting height", "Weight", "Hand breadth"};
    // Symmetric with 1 on the diagonal, in the order of the names: Stature with Sitting height is
    // 0.8 in both places.
    const std::vector<std::vector<double>> adultR = {
        {1, 0.8, 0.5, 0.4}, {0.8, 1, 0.4, 0.3}, {0.5, 0.4, 1, 0.3}, {0.4, 0.3, 0.3, 1}};
    // The adult and child groups share one table, so their correlations cannot differ. The names
    // are joined without a separator, so the folder path must already end in one.
    for (const char* file : {"male.cor", "female.cor", "ukfemale.cor", "child.cor"})
      WriteTable(folder + file, adults, adultR);
    WriteTable(folder + "infUS.cor", {"Recumbent length", "Weight", "Head circumference"},
               {{1, 0.7, 0.6}, {0.7, 1, 0.5}, {0.6, 0.5, 1}});

    Settings& s = *fixture.settings;
    // The mode comes first because the lines below work on the current side and pick the dimension
    // by name, and Recumbent length is only in the infant table.
    s.infantMode = c.infant;
    s.metricUnits = c.metric;
    if (c.composite) {
      MultiplePopulation& mixed =
          fixture.AddComposite(false, "Mixed UK", {{"UK Male", 50}, {"UK Female", 50}});
      // Both Users point at the same object, which the fixture owns. It is added as an adult
      // group, and the cases use it only outside infant mode.
      s.CurrentSmallest().population = &mixed;
      s.CurrentLargest().population = &mixed;
    }
    // The two sides get different percentiles, so an answer with the sides exchanged cannot pass.
    s.CurrentSmallest().percentile = 5.0f;
    s.CurrentLargest().percentile = 95.0f;
    if (c.clothing) {
      // Each thickness differs between the Users, so taking one from the wrong side changes a
      // total.
      s.CurrentSmallest().adjustments = {10.0f, 25.0f, 2.0f, 0.0f, 3.0f};
      s.CurrentLargest().adjustments = {30.0f, 35.0f, 4.0f, 8.0f, 6.0f};
    }
    if (c.largestSlumped) {
      s.CurrentLargest().slumped = 1;
      // Differs from the 40 mm of the Smallest User, so the two slumps cannot be mistaken for each
      // other.
      s.CurrentLargest().slumpValue = 25;
    }
    // The format is a set of flags: plain text combined with the multi-line layout.
    s.exportOptions.format = kFormatTxt | kFormatMultiline;
    s.SelectDimension(c.dimension);
    settingsFile = fixture.start.File("case.qdx");
    // Stops the run, since the tool could not answer from the case's settings without this file.
    if (!s.SaveTo(settingsFile)) qFatal("the settings file of the case cannot be written");
  }

  // The tool's answer on the same data folder and settings.
  QByteArray Tool(const QStringList& command) const {
    // Units and mode go on the command line as well, taken from the same settings object the
    // window uses.
    QStringList args = {"--data",     QString::fromStdString(fixture.data.folder.Path()),
                        "--settings", QString::fromStdString(settingsFile),
                        "--units",    fixture.settings->metricUnits ? "metric" : "imperial"};
    if (fixture.settings->infantMode) args << "--infant";
    QProcess tool;
    tool.setWorkingDirectory(QString::fromStdString(fixture.start.Path()));
    tool.start(QUENDALRIX_CLI, args + command);
    // A timeout or a non-zero exit code gives an empty answer with the tool's error output as a
    // warning; callers then fail on the empty row or text.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
      qWarning("%s", tool.readAllStandardError().constData());
      return {};
    }
    return tool.readAllStandardOutput();
  }
  QJsonObject ToolRow(const QStringList& command) const {
    const QJsonArray rows = QJsonDocument::fromJson(Tool(QStringList{"--format", "json"} + command)).array();
    // Anything other than exactly one row counts as no answer, and so does output that is not
    // JSON, because it parses to an empty array.
    return rows.size() == 1 ? rows[0].toObject() : QJsonObject{};
  }
  // The record of the tool's export, as a new export file holds it.
  std::string ToolRecord(const QStringList& command) const {
    // "-" sends the export to standard output, where Tool() collects it.
    return Tool(QStringList{"export", "--to", "-"} + command).toStdString();
  }
  // The window's record as the export writer adds it to a new file.
  std::string FileText(const ExportRecord& record) const {
    // Puts the heading of a new file before the record, so the result can be compared with the
    // tool's whole export and not just a part of it.
    std::string text =
        "Quendalrix Data:\n\n" + FormatRecordText(*fixture.settings, record, TxtRecordStyle(), true);
    std::string crlf;
    // Each \n becomes \r\n, so "a\nb" turns into "a\r\nb". The formatted text must hold plain \n
    // only, or the \r would be doubled.
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return crlf;
  }

  testing::UiSettingsFixture fixture;
  std::string settingsFile;
};

void Retype(QLineEdit* edit, const std::string& text) {
  // Replaces whatever the window had put into the box; an empty text leaves it empty.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// The name must be that of an existing line edit, since the result of the search is not checked.
QString Text(QWidget* window, const char* name) { return window->findChild<QLineEdit*>(name)->text(); }

// The written record shows the window's figure as a field of its own.
void CompareWritten(const std::string& written, const QString& shown) {
  // The tabs on both sides demand a whole field: a shown 174 is not found inside 1740.
  QVERIFY2(written.find("\t" + shown.toStdString() + "\t") != std::string::npos,
           qPrintable("\"" + shown + "\" is not in the record:\n" + QString::fromStdString(written)));
}

QStringList OptionalArguments(const OptionalItem& item) {
  // Passes the texts exactly as they are typed into the window, signs included, so both sides have
  // to parse the same input.
  return {"--optional-name",     QString::fromStdString(item.name),
          "--optional-smallest", QString::fromStdString(item.smallest),
          "--optional-largest",  QString::fromStdString(item.largest)};
}

// A figure of the tool's json against the window's text and the record's number (in millimetres or
// kilograms): the same text three times, and the same number.
void CompareFigure(const QJsonObject& row, const char* member, const QString& shown,
                   const std::optional<float>& recorded, const RecordUnits& units) {
  const QString key = QString::fromLatin1(member);
  QCOMPARE(row[key + "_text"].toString(), shown);
  // The JSON number is null exactly when the record has no figure, so a missing value must be
  // missing on both sides.
  QCOMPARE(recorded.has_value(), !row[key].isNull());
  // With no figure there is only the text to compare, and that was done above.
  if (!recorded) return;
  QCOMPARE(QString::fromStdString(FormatMeasurement(*recorded, units.metric, units.isLength, units.infant)),
           shown);
  // JSON numbers are doubles, so the value is cast back to float. The record stays in mm or kg and
  // is converted here to the unit of the tool's answer.
  QCOMPARE(static_cast<float>(row[key].toDouble()), InUnits(*recorded, units.metric, units.isLength));
}

}  // namespace

// One test slot walks through a table of cases, and a static method for each question builds the
// setup, drives the window and runs the tool twice, once for JSON and once for the export text.
class SameFiguresTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowTheToolAndTheRecordAgree() {
    const OptionalItem none;
    const OptionalItem helmet{"Helmet", "-5", "+15"};
    // For the imperial cases, where the thicknesses are typed in inches; the other two items are
    // used with metric units only.
    const OptionalItem inches{"Helmet", "-0.5", "1.5"};
    const OptionalItem mittens{"Mittens", "0", "+1"};
    // The rows mix data set, units, clothing, slump and composite groups. TO is also asked for
    // 2400 mm, beyond the table, to cover an answer that is a limit and not a figure.
    const std::vector<Case> cases = {
        {"FROM, clothing and the optional item", Question::From, false, true, "Stature", "", false, true,
         false, helmet, ""},
        {"FROM, slump on both Users, in inches", Question::From, false, false, "Sitting height", "", false,
         true, true, inches, ""},
        {"FROM, a composite's Weight in pounds", Question::From, false, false, "Weight", "", true, false,
         false, none, ""},
        {"FROM, an infant's weight to a tenth", Question::From, true, true, "Weight", "", false, true, false,
         mittens, ""},
        {"FROM, an infant's length in inches", Question::From, true, false, "Recumbent length", "", false,
         true, false, inches, ""},
        {"TO, metric", Question::To, false, true, "Stature", "", false, false, false, none, "1802"},
        {"TO, a composite in inches", Question::To, false, false, "Sitting height", "", true, false, false,
         none, "35.5"},
        {"TO, an infant's weight in pounds", Question::To, true, false, "Weight", "", false, false, false,
         none, "15.2"},
        {"TO, beyond the table", Question::To, false, true, "Stature", "", false, false, false, none, "2400"},
        {"Connected, clothing, slump and the optional item", Question::Connected, false, true, "Stature",
         "Sitting height", false, true, true, helmet, ""},
        {"Connected, a composite in inches", Question::Connected, false, false, "Sitting height", "Stature",
         true, true, false, inches, ""},
        {"Connected, Weight", Question::Connected, false, true, "Stature", "Weight", false, false, false,
         none, ""},
        {"Connected, an infant's weight", Question::Connected, true, true, "Recumbent length", "Weight",
         false, true, false, mittens, ""},
    };
    for (const Case& c : cases) {
      qInfo("%s", c.what);
      switch (c.question) {
        case Question::From:
          From(c);
          break;
        case Question::To:
          To(c);
          break;
        case Question::Connected:
          Connected(c);
          break;
      }
      // A failing check inside From(), To() or Connected() returns from that method only, so the
      // loop has to ask. It stops at the first failing case and names it.
      if (QTest::currentTestFailed()) {
        qWarning("case \"%s\" failed", c.what);
        return;
      }
    }
  }

 private:
  static void From(const Case& c) {
    Setup setup(c);
    QWidget mainWindow;
    QtFrontEnd frontEnd;
    // Declared before the window because its callback writes here; it stays empty if the click
    // exports nothing, which the check after the click catches.
    std::optional<FromRecord> record;
    MeasurementsFromWindow window(
        mainWindow, frontEnd, *setup.fixture.settings,
        [&record](QWidget*, const ExportRecord& exported, bool) {
          record = std::get<FromRecord>(exported);
          return true;
        },
        nullptr);
    // Comes before the first search for a box.
    window.Create();
    Retype(window.findChild<QLineEdit*>("optionalItemName"), c.optional.name);
    Retype(window.findChild<QLineEdit*>("optionalSmallest"), c.optional.smallest);
    Retype(window.findChild<QLineEdit*>("optionalLargest"), c.optional.largest);
    // Clicked after the optional item is typed, so the record and the texts read below include it.
    QTest::mouseClick(window.findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QVERIFY(record.has_value());

    const QStringList command =
        QStringList{"from", "--dimension", c.dimension} + OptionalArguments(c.optional);
    const QJsonObject row = setup.ToolRow(command);
    QVERIFY(!row.isEmpty());
    QCOMPARE(row["smallest_percentile_text"].toString(), Text(&window, "smallestPercentile"));
    QCOMPARE(row["largest_percentile_text"].toString(), Text(&window, "largestPercentile"));
    // 95 is exact as a float, so the two can be compared as doubles without a cast back.
    QCOMPARE(row["largest_percentile"].toDouble(), static_cast<double>(record->largest.percentile));
    QCOMPARE(row["smallest_group"].toString().toStdString(), record->smallest.group);
    CompareFigure(row, "smallest_total", Text(&window, "smallestTotal"), record->smallest.total,
                  record->units);
    CompareFigure(row, "largest_total", Text(&window, "largestTotal"), record->largest.total, record->units);
    QCOMPARE(row["smallest_measurement_text"].toString(), Text(&window, "smallestMeasurement"));
    QCOMPARE(row["largest_measurement_text"].toString(), Text(&window, "largestMeasurement"));
    QCOMPARE(row["optional_name"].toString().toStdString(), record->optionalItem);
    // The record keeps the optional thickness in mm while the tool answers in the chosen unit,
    // hence the conversion before the comparison.
    QCOMPARE(static_cast<float>(row["largest_optional"].toDouble()),
             InUnits(record->largest.optionalValue, record->units.metric, record->units.isLength));
    QCOMPARE(row["largest_optional_text"].toString(), Text(&window, "optionalLargest"));
    const std::string written = setup.FileText(*record);
    // Compares the complete text, so a difference in wording, order or line ends fails too, not
    // just one in a figure.
    QCOMPARE(setup.ToolRecord(command), written);
    CompareWritten(written, Text(&window, "smallestTotal"));
    CompareWritten(written, Text(&window, "largestTotal"));
  }

  static void To(const Case& c) {
    Setup setup(c);
    QWidget mainWindow;
    std::optional<ToRecord> record;
    auto* window = new MeasurementsToWindow(&mainWindow, *setup.fixture.settings, nullptr);
    // Declared after the setup and the main window, so the window is deleted before both of them.
    const std::unique_ptr<MeasurementsToWindow> owner(window);
    window->SetResultExport([&record](QWidget*, const ExportRecord& exported, bool) {
      record = std::get<ToRecord>(exported);
      return true;
    });
    // The value is typed in the units of the case, which were set before the window was built, so
    // no Refresh() is needed.
    Retype(window->findChild<QLineEdit*>("measurementBox"), c.value);
    Retype(window->findChild<QLineEdit*>("personName"), "Ann");
    QTest::mouseClick(window->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QVERIFY(record.has_value());

    const QStringList command = {"to", "--dimension", c.dimension, "--value", c.value, "--name", "Ann"};
    const QJsonObject row = setup.ToolRow(command);
    QVERIFY(!row.isEmpty());
    const QString shown = Text(window, "percentileResult");
    QCOMPARE(row["percentile_text"].toString(), shown);
    QVERIFY(record->percentile.has_value());
    QCOMPARE(QString::fromStdString(FormatFoundPercentile(*record->percentile)), shown);
    // Splits the percentile into a figure and a bound sign. The tool gives its number as this
    // tabulated figure, not as the raw percentile in the record.
    const FoundPercentile found = TabulateFoundPercentile(*record->percentile);
    QCOMPARE(static_cast<float>(row["percentile"].toDouble()), found.figure);
    // A bound of 0 means the measurement lies within the table, and the tool's text for it must
    // then be empty.
    QCOMPARE(row["bound"].toString(), found.bound != 0 ? QString(QChar(found.bound)) : QString());
    QCOMPARE(row["value_text"].toString().toStdString(), record->measurement);
    QCOMPARE(row["group"].toString().toStdString(), record->group);
    const std::string written = setup.FileText(*record);
    QCOMPARE(setup.ToolRecord(command), written);
    // In the record the percentile has an ordinal ending and "%ile" with a blank before the
    // closing tab, so the window's bare text would not be found as a field.
    CompareWritten(written, QString::fromStdString(OrdinalSuffix(shown.toStdString())) + " %ile ");
  }

  static void Connected(const Case& c) {
    Setup setup(c);
    std::optional<ConnectedRecord> record;
    ConnectedDimensionWindow window(nullptr, *setup.fixture.settings, c.connected, MonteCarloCorrelations(),
                                    nullptr);
    window.SetResultExport([&record](QWidget*, const ExportRecord& exported, bool) {
      record = std::get<ConnectedRecord>(exported);
      return true;
    });
    Retype(window.findChild<QLineEdit*>("optionalCaption"), c.optional.name);
    Retype(window.findChild<QLineEdit*>("smallestOptional"), c.optional.smallest);
    Retype(window.findChild<QLineEdit*>("largestOptional"), c.optional.largest);
    // The boxes are read after the optional item is typed, so the totals contain it, and before
    // the click, because that button also closes the window.
    const QString smallestValue = Text(&window, "smallestValue");
    const QString largestValue = Text(&window, "largestValue");
    const QString smallestTotal = Text(&window, "smallestTotal");
    const QString largestTotal = Text(&window, "largestTotal");
    QTest::mouseClick(window.findChild<QPushButton*>("exportCloseButton"), Qt::LeftButton);
    QVERIFY(record.has_value());

    // No percentile is typed into the window, so 97 has to match the one it starts with; the
    // checks on the primary percentile below confirm that.
    const QStringList command =
        QStringList{"connected", "--dimension", c.dimension, "--connected", c.connected, "--at", "97"} +
        OptionalArguments(c.optional);
    const QJsonObject row = setup.ToolRow(command);
    QVERIFY(!row.isEmpty());
    // Without this the case could pass with both sides agreeing on "n/a", and no figures would
    // have been compared.
    QVERIFY(largestTotal != "n/a");
    QCOMPARE(row["percentile_text"].toString(), QString("97th"));
    QCOMPARE(row["percentile"].toDouble(), static_cast<double>(record->primaryPercentile));
    QCOMPARE(row["largest_percentile"].toDouble(), static_cast<double>(record->largest.percentile));
    QCOMPARE(row["group"].toString().toStdString(), record->largest.group);
    QCOMPARE(row["smallest_value_text"].toString(), smallestValue);
    QCOMPARE(row["largest_value_text"].toString(), largestValue);
    CompareFigure(row, "smallest_total", smallestTotal, record->smallest.total, record->units);
    CompareFigure(row, "largest_total", largestTotal, record->largest.total, record->units);
    // The optional thickness is compared on the Smallest side here, while the FROM cases compare
    // the Largest.
    QCOMPARE(static_cast<float>(row["smallest_optional"].toDouble()),
             InUnits(record->smallest.optionalValue, record->units.metric, record->units.isLength));
    const std::string written = setup.FileText(*record);
    QCOMPARE(setup.ToolRecord(command), written);
    // The totals saved before the click are searched for in the record, which ties the written
    // text to what the user last saw.
    CompareWritten(written, smallestTotal);
    CompareWritten(written, largestTotal);
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::SameFiguresTest);
#include "same_figures_test.moc"
