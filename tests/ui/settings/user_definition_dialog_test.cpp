#include "ui/settings/user_definition_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/data/monte_carlo_matrix.h"
#include "core/data/population.h"
#include "ui/common/message_box.h"
#include "ui/help_pages.h"
#include "ui/settings/correlation_table_dialog.h"
#include "ui/settings/greyable_list_view.h"
#include "ui/settings/people_page.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

template <typename T>
T* Find(QWidget* parent, const QString& name) {
  T* widget = parent->findChild<T*>(name);
  if (widget == nullptr) qFatal("no widget %s", qPrintable(name));
  return widget;
}

QStringList Entries(const QComboBox* box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

// A second age band of UK Male, without Stature, so that rows can differ by age alone and an age shows grey.
void AddOlderMen(testing::DataFixture& data) {
  data.adults.columns.push_back({"UK Male", "66-90 years", ""});
  for (auto& dimension : data.adults.dimensions) {
    dimension.means.push_back(dimension.name == "Stature" ? 0.0f : dimension.means[0]);
    dimension.sds.push_back(dimension.name == "Stature" ? 0.0f : dimension.sds[0]);
  }
}

// The correlation table list of the tests: three good tables and one that is missing.
void WriteTables(testing::DataFixture& data) {
  WriteBinaryFile(data.folder.File(kCorrelationListFile),
                  "Male Adults\tmale.cor\nFemale Adults\tfemale.cor\nMixed Adults\tmixed.cor\n"
                  "Lost\tlost.cor\nInfants 3-5 months\tinf35.cor\n");
  const std::string two = "\tStature\tWeight\nStature\t1\t0.5\nWeight\t0.5\t1\n";
  for (const char* table : {"male.cor", "female.cor", "inf35.cor"}) {
    WriteBinaryFile(data.folder.File(table), two);
  }
  WriteBinaryFile(data.folder.File("mixed.cor"), "\tA\tB\tC\nA\t1\t0\t0\nB\t0\t1\t0\nC\t0\t0\t1\n");
  ReleaseCorrelationTableList();
}

struct Fixture {
  Fixture() : ui([](testing::DataFixture& data) { AddOlderMen(data); }) { WriteTables(ui.data); }
  ~Fixture() {
    ReleaseCorrelationTableList();
    UserDefinitionDialog::ClearNameAnswers();
  }
  testing::UiSettingsFixture ui;
};

// Picks the entry as a user does: the box's selection changes and it reports the pick.
void Pick(QComboBox* box, const QString& text) {
  const int index = box->findText(text, Qt::MatchExactly);
  if (index < 0) qFatal("no entry %s", qPrintable(text));
  box->setCurrentIndex(index);
  emit box->activated(index);
}

void Type(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->textEdited(text);
}

QComboBox* GroupBox(QWidget* dialog, int row) {
  return Find<QComboBox>(dialog, QString("groupBox%1").arg(row));
}
QComboBox* AgeBox(QWidget* dialog, int row) { return Find<QComboBox>(dialog, QString("ageBox%1").arg(row)); }
QLineEdit* Share(QWidget* dialog, int row) {
  return Find<QLineEdit>(dialog, QString("proportionEdit%1").arg(row));
}
QPushButton* SaveButton(QWidget* dialog) { return Find<QPushButton>(dialog, "saveButton"); }

// Accepts (or rejects) the next modal dialog as soon as it runs.
void AnswerNextModal(bool accept) {
  QTimer::singleShot(0, [accept] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) qFatal("no modal dialog");
    accept ? dialog->accept() : dialog->reject();
  });
}

}  // namespace

class UserDefinitionDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void opensOnTheGivenGroupWithItsRows() {
    Fixture f;
    f.ui.AddComposite(false, "Shoppers", {{"UK Female", 70}, {"UK Male", 30}});
    f.ui.AddComposite(false, "Drivers", {{"UK Male", 100}});
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "Shoppers");
    QCOMPARE(dialog.windowTitle(), QString("User Definition"));
    auto* list = Find<QComboBox>(&dialog, "groupList");
    QCOMPARE(Entries(list), QStringList({"", "Drivers", "Shoppers"}));
    QCOMPARE(list->currentText(), QString("Shoppers"));
    QCOMPARE(Entries(GroupBox(&dialog, 0)), QStringList({"", "UK Boys", "UK Female", "UK Male"}));
    QCOMPARE(GroupBox(&dialog, 0)->currentText(), QString("UK Female"));
    QCOMPARE(Share(&dialog, 0)->text(), QString("70"));
    QCOMPARE(GroupBox(&dialog, 1)->currentText(), QString("UK Male"));
    QCOMPARE(AgeBox(&dialog, 1)->currentText(), QString("19-65 years"));
    QCOMPARE(Share(&dialog, 1)->text(), QString("30"));
    QCOMPARE(GroupBox(&dialog, 2)->currentText(), QString());
    QVERIFY(SaveButton(&dialog)->isEnabled());
    QVERIFY(Find<QPushButton>(&dialog, "deleteGroupButton")->isEnabled());

    // A name that is not a composite shows the first one.
    UserDefinitionDialog other(nullptr, *f.ui.settings, false, "UK Male");
    QCOMPARE(Find<QComboBox>(&other, "groupList")->currentText(), QString("Drivers"));
  }

  void groupsAndAgesWithoutDataShowGrey() {
    Fixture f;
    f.ui.AddComposite(false, "Shoppers", {{"UK Female", 50}, {"UK Male", 50}});
    f.ui.settings->SelectDimension("Sitting height");  // UK Boys were not measured
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "Shoppers");
    auto* groups = Find<GreyableComboBox>(&dialog, "groupBox3");
    QVERIFY(!groups->EntryAt(groups->findText("UK Boys")).black);
    QVERIFY(groups->EntryAt(groups->findText("UK Male")).black);

    f.ui.settings->SelectDimension("Stature");  // measured for the younger men only
    UserDefinitionDialog stature(nullptr, *f.ui.settings, false, "Shoppers");
    Pick(GroupBox(&stature, 2), "UK Male");
    auto* ages = Find<GreyableComboBox>(&stature, "ageBox2");
    QCOMPARE(Entries(ages), QStringList({"19-65 years", "66-90 years"}));
    QCOMPARE(ages->currentIndex(), 0);
    QVERIFY(ages->EntryAt(0).black);
    QVERIFY(!ages->EntryAt(1).black);
    // One age band with data keeps the name black.
    auto* names = Find<GreyableComboBox>(&stature, "groupBox2");
    QVERIFY(names->EntryAt(names->findText("UK Male")).black);
  }

  void theLastRowIsCompletedToAHundred() {
    Fixture f;
    UserDefinitionDialog::QueueNameAnswer("Drivers");
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "");
    QVERIFY(dialog.CreatingNew());
    QCOMPARE(Find<QComboBox>(&dialog, "groupList")->currentText(), QString("Drivers"));
    QVERIFY(!SaveButton(&dialog)->isEnabled());
    Pick(GroupBox(&dialog, 0), "UK Male");
    Type(Share(&dialog, 0), "60");
    QCOMPARE(Share(&dialog, 0)->text(), QString("60"));  // row 0 is never completed
    Pick(GroupBox(&dialog, 1), "UK Female");
    QCOMPARE(Share(&dialog, 1)->text(), QString("40"));
    QVERIFY(SaveButton(&dialog)->isEnabled());
    // Emptying a row's group clears its share.
    Pick(GroupBox(&dialog, 1), "");
    QCOMPARE(Share(&dialog, 1)->text(), QString());
    QCOMPARE(AgeBox(&dialog, 1)->count(), 0);
    QVERIFY(!SaveButton(&dialog)->isEnabled());
  }

  void theEditWithTheFocusIsLeftAlone() {
    Fixture f;
    f.ui.AddComposite(false, "Shoppers", {{"UK Female", 50}, {"UK Male", 50}});
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "Shoppers");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Share(&dialog, 1)->setFocus();
    QTest::keyClick(Share(&dialog, 1), Qt::Key_Backspace);
    QTest::keyClick(Share(&dialog, 1), Qt::Key_Backspace);
    QTest::keyClicks(Share(&dialog, 1), "30");
    QCOMPARE(Share(&dialog, 1)->text(), QString("30"));
    QVERIFY(!SaveButton(&dialog)->isEnabled());
    // Leaving the edit lets the completion in.
    Share(&dialog, 0)->setFocus();
    QCOMPARE(Share(&dialog, 1)->text(), QString("50"));
    QVERIFY(SaveButton(&dialog)->isEnabled());
  }

  void saveNeedsTwoDistinctRowsWithoutNegativeShares() {
    struct Row {
      QString group, age, share;
    };
    struct Case {
      const char* what;
      QList<Row> rows;
      bool enabled;
    };
    const QList<Case> cases = {
        {"same group and age", {{"UK Male", "19-65 years", "60"}, {"UK Male", "19-65 years", "40"}}, false},
        {"same group, other age", {{"UK Male", "19-65 years", "60"}, {"UK Male", "66-90 years", "40"}}, true},
        {"one row of 100", {{"UK Male", "19-65 years", "100"}}, false},
        {"negative share",
         {{"UK Male", "19-65 years", "60"},
          {"UK Female", "19-65 years", "50"},
          {"UK Boys", "8 years", "-10"}},
         false},
    };
    for (const Case& c : cases) {
      Fixture f;
      UserDefinitionDialog::QueueNameAnswer("New");
      UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "");
      // The shares are typed first so that no completion steps in.
      for (int row = 0; row < c.rows.size(); ++row) Share(&dialog, row)->setText(c.rows[row].share);
      for (int row = 0; row < c.rows.size(); ++row) {
        Pick(GroupBox(&dialog, row), c.rows[row].group);
        Pick(AgeBox(&dialog, row), c.rows[row].age);
        Share(&dialog, row)->setText(c.rows[row].share);
      }
      dialog.CheckRows();
      QVERIFY2(SaveButton(&dialog)->isEnabled() == c.enabled, c.what);
    }
  }

  void nameProblemsAskAgain() {
    const QList<std::pair<QString, QString>> cases = {
        {"", "The group has to have a name"},
        {"UK Male", "That name already exists, please enter a new one"},
        {"Shoppers", "That name already exists, please enter a new one"},
    };
    for (const auto& [bad, message] : cases) {
      Fixture f;
      f.ui.AddComposite(false, "Shoppers", {{"UK Female", 50}, {"UK Male", 50}});
      UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "Shoppers");
      const int shown = MessageBox::ShownCount();
      MessageBox::SetNextAnswer(MessageAnswer::Ok);
      UserDefinitionDialog::QueueNameAnswer(bad);
      UserDefinitionDialog::QueueNameAnswer("Cyclists");
      QTest::mouseClick(Find<QPushButton>(&dialog, "createNewButton"), Qt::LeftButton);
      QCOMPARE(MessageBox::ShownCount(), shown + 1);
      QCOMPARE(MessageBox::LastText(), message);
      QCOMPARE(MessageBox::LastCaption(), QString("Quendalrix"));
      QCOMPARE(Find<QComboBox>(&dialog, "groupList")->currentText(), QString("Cyclists"));
      QCOMPARE(GroupBox(&dialog, 0)->currentText(), QString());
      QVERIFY(!Find<QPushButton>(&dialog, "deleteGroupButton")->isEnabled());
    }
  }

  void choosingAnotherGroupDropsTheUnsavedName() {
    Fixture f;
    f.ui.AddComposite(false, "Shoppers", {{"UK Female", 50}, {"UK Male", 50}});
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "Shoppers");
    auto* list = Find<QComboBox>(&dialog, "groupList");
    UserDefinitionDialog::QueueNameAnswer("Cyclists");
    QTest::mouseClick(Find<QPushButton>(&dialog, "createNewButton"), Qt::LeftButton);
    QCOMPARE(Entries(list), QStringList({"Cyclists", "", "Shoppers"}));
    // Cancelling a second name keeps the first.
    UserDefinitionDialog::QueueNameCancel();
    QTest::mouseClick(Find<QPushButton>(&dialog, "createNewButton"), Qt::LeftButton);
    QCOMPARE(Entries(list), QStringList({"Cyclists", "", "Shoppers"}));
    Pick(list, "Shoppers");
    QVERIFY(!dialog.CreatingNew());
    QCOMPARE(Entries(list), QStringList({"", "Shoppers"}));
    QCOMPARE(GroupBox(&dialog, 0)->currentText(), QString("UK Female"));
  }

  void savingANewGroupAddsItAndChoosesItsTable() {
    Fixture f;
    UserDefinitionDialog::QueueNameAnswer("Drivers");
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "");
    Pick(GroupBox(&dialog, 0), "UK Male");
    Type(Share(&dialog, 0), "60");
    Pick(GroupBox(&dialog, 1), "UK Female");
    AnswerNextModal(true);
    QTest::mouseClick(SaveButton(&dialog), Qt::LeftButton);
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(dialog.SavedGroupName(), QString("Drivers"));
    const auto* drivers = AsComposite(f.ui.Group(false, "Drivers"));
    QVERIFY(drivers != nullptr);
    QCOMPARE(drivers->Constituents().size(), std::size_t{2});
    QCOMPARE(drivers->Constituents()[1].proportion, 40);
    QCOMPARE(drivers->sexCode, kSexMixed);
    // The table the group's kind suggests was selected and kept.
    QCOMPARE(QString::fromStdString(drivers->correlationFile), QString("mixed.cor"));
    QVERIFY(f.ui.settings->IsModified());
  }

  void redefiningKeepsTheGroupObject() {
    Fixture f;
    MultiplePopulation& shoppers = f.ui.AddComposite(false, "Shoppers", {{"UK Female", 50}, {"UK Male", 50}});
    f.ui.settings->LargestSide(false).population = &shoppers;
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "Shoppers");
    Pick(GroupBox(&dialog, 1), "UK Boys");
    Type(Share(&dialog, 0), "25");
    Share(&dialog, 1)->setText("75");
    dialog.CheckRows();
    AnswerNextModal(false);
    QTest::mouseClick(SaveButton(&dialog), Qt::LeftButton);
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(f.ui.settings->LargestSide(false).population, static_cast<Population*>(&shoppers));
    QCOMPARE(shoppers.Constituents().size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(shoppers.Constituents()[1].name), QString("UK Boys"));
    QCOMPARE(shoppers.Constituents()[1].proportion, 75);
    QCOMPARE(shoppers.sexCode, kSexMixed);
    // Cancel in the table dialog left the table as it was.
    QCOMPARE(QString::fromStdString(shoppers.correlationFile), QString("Default"));
  }

  void aGroupGoneFromTheListStopsTheSave() {
    Fixture f;
    MultiplePopulation& shoppers = f.ui.AddComposite(false, "Shoppers", {{"UK Female", 50}, {"UK Male", 50}});
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "Shoppers");
    f.ui.adults->RemoveComposite(shoppers);
    MessageBox::SetNextAnswer(MessageAnswer::Ok);
    QTest::mouseClick(SaveButton(&dialog), Qt::LeftButton);
    QCOMPARE(MessageBox::LastText(),
             QString("Unable to find this composite population.\n\nTry a new settings "
                     "file, or\ntry re-installing Quendalrix "));
    QCOMPARE(dialog.result(), 0);
    QVERIFY(dialog.SavedGroupName().isEmpty());
  }

  void deletingMovesTheSidesOffTheGroup() {
    Fixture f;
    MultiplePopulation& shoppers = f.ui.AddComposite(false, "Shoppers", {{"UK Female", 50}, {"UK Male", 50}});
    f.ui.settings->SmallestSide(false).population = &shoppers;
    f.ui.settings->LargestSide(false).population = &shoppers;
    UserDefinitionDialog dialog(nullptr, *f.ui.settings, false, "Shoppers");
    QTest::mouseClick(Find<QPushButton>(&dialog, "deleteGroupButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), 2);
    for (const auto& p : f.ui.adults->Populations()) QVERIFY(p->name != "Shoppers");
    QCOMPARE(f.ui.settings->SmallestSide(false).population, &f.ui.Group(false, "UK Female"));
    QCOMPARE(f.ui.settings->LargestSide(false).population, &f.ui.Group(false, "UK Male", "19-65 years"));
  }

  void theDefineButtonOpensTheDialogAndTakesTheSavedGroup() {
    Fixture f;
    f.ui.AddComposite(false, "Shoppers", {{"UK Female", 50}, {"UK Male", 50}});
    PeoplePage page(nullptr, *f.ui.settings, false);
    auto* define = Find<QPushButton>(&page, "defineUserGroupButton");
    QVERIFY(define->isEnabled());
    QString caption;
    QTimer::singleShot(0, [&caption] {
      auto* dialog = qobject_cast<UserDefinitionDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) qFatal("no User Definition dialog");
      caption = dialog->windowTitle();
      AnswerNextModal(true);
      QTest::mouseClick(Find<QPushButton>(dialog, "saveButton"), Qt::LeftButton);
    });
    QTest::mouseClick(define, Qt::LeftButton);
    QCOMPARE(caption, QString("User Definition"));
    QCOMPARE(page.GroupName(), QString("Shoppers"));
    QCOMPARE(page.AgeIndex(), 0);
  }
};

class CorrelationTableDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTablesWithTheirSizes() {
    Fixture f;
    MultiplePopulation& men = f.ui.AddComposite(false, "Men", {{"UK Male", 100}});
    CorrelationTableDialog dialog(nullptr, *f.ui.settings, men);
    QCOMPARE(dialog.windowTitle(), QString("Correlation Table"));
    auto* list = Find<QListWidget>(&dialog, "tableList");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    QCOMPARE(texts, QStringList({"Male Adults (2)", "Female Adults (2)", "Mixed Adults (3)", "Lost (error)",
                                 "Infants 3-5 months (2)"}));
  }

  void selectsTheGroupsTableOrTheOneItsKindSuggests() {
    struct Case {
      const char* what;
      bool infant;
      std::vector<std::pair<std::string, int>> constituents;
      std::string correlationFile;
      QString selected;
    };
    const std::vector<Case> cases = {
        {"own table", false, {{"UK Male", 100}}, "female.cor", "Female Adults"},
        {"male", false, {{"UK Male", 100}}, "Default", "Male Adults"},
        {"unlisted file", false, {{"UK Female", 100}}, "other.cor", "Female Adults"},
        {"infant", true, {{"US Infants", 50}, {"US Infant Boys", 50}}, "Default", "Infants 3-5 months"},
        {"child without table", false, {{"UK Boys", 100}}, "Default", ""},
    };
    for (const Case& c : cases) {
      Fixture f;
      MultiplePopulation& group = f.ui.AddComposite(c.infant, "Group", c.constituents);
      group.correlationFile = c.correlationFile;
      CorrelationTableDialog dialog(nullptr, *f.ui.settings, group);
      QVERIFY2(dialog.SelectedDescription() == c.selected, c.what);
    }
  }

  void okSetsTheTableAndCancelLeavesIt() {
    Fixture f;
    MultiplePopulation& men = f.ui.AddComposite(false, "Men", {{"UK Male", 100}});
    {
      CorrelationTableDialog dialog(nullptr, *f.ui.settings, men);
      Find<QListWidget>(&dialog, "tableList")->setCurrentRow(2);
      Find<QPushButton>(&dialog, "cancelButton")->click();
      QCOMPARE(QString::fromStdString(men.correlationFile), QString("Default"));
    }
    {
      CorrelationTableDialog dialog(nullptr, *f.ui.settings, men);
      Find<QListWidget>(&dialog, "tableList")->setCurrentRow(2);
      Find<QPushButton>(&dialog, "okButton")->click();
      QCOMPARE(QString::fromStdString(men.correlationFile), QString("mixed.cor"));
    }
    {
      // No selection gives the default table.
      CorrelationTableDialog dialog(nullptr, *f.ui.settings, men);
      Find<QListWidget>(&dialog, "tableList")->setCurrentRow(-1);
      Find<QPushButton>(&dialog, "okButton")->click();
      QCOMPARE(QString::fromStdString(men.correlationFile), QString("Default"));
    }
  }

  void helpOpensTheTablesPage() {
    Fixture f;
    testing::HelpPages help({"correlationtables.htm"});
    MultiplePopulation& men = f.ui.AddComposite(false, "Men", {{"UK Male", 100}});
    CorrelationTableDialog dialog(nullptr, *f.ui.settings, men);
    Find<QPushButton>(&dialog, "helpButton")->click();
    QCOMPARE(help.opened, QStringList({"correlationtables.htm"}));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::UserDefinitionDialogTest);
QUENDALRIX_UI_TEST(quendalrix::ui::CorrelationTableDialogTest);
#include "user_definition_dialog_test.moc"
