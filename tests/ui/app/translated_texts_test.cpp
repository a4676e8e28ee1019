#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include "ui/app/about_dialog.h"
#include "ui/app/main_window.h"
#include "ui/app/select_mode_dialogs.h"
#include "ui/common/help_window.h"
#include "ui/main_window_fixture.h"
#include "ui/settings/settings_sheet.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Marks every text it is asked for, so that a text shown unmarked did not go through tr().
class MarkingTranslator : public QTranslator {
 public:
  QString translate(const char*, const char* source, const char*, int) const override {
    return QString::fromUtf8(source).isEmpty() ? QString() : "\u00ab" + QString::fromUtf8(source);
  }
  bool isEmpty() const override { return false; }
};

bool Marked(const QString& text) {
  const QString plain = QString(text).remove('&').trimmed();
  // Texts made of figures and signs alone say nothing to translate.
  static const QRegularExpression nothingToSay("^[^A-Za-z]*$");
  return plain.isEmpty() || nothingToSay.match(plain).hasMatch() || text.contains("\u00ab");
}

// The visible texts of a window's own labels, buttons, group boxes and tabs that were not translated.
QStringList Unmarked(QWidget& window) {
  QStringList found;
  auto check = [&found](const QString& where, const QString& text) {
    if (!Marked(text)) found << where + ": " + text;
  };
  check("title", window.windowTitle());
  for (QLabel* label : window.findChildren<QLabel*>()) {
    // A label with a name of its own shows a name or figures of the data set, which stay as they are.
    if (label->isVisibleTo(&window) && (label->objectName().isEmpty() || label->buddy() != nullptr))
      check("label", label->text());
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(&window)) check("button " + button->objectName(), button->text());
  }
  for (QGroupBox* box : window.findChildren<QGroupBox*>()) check("group", box->title());
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) check("tab", tabs->tabText(i));
  }
  return found;
}

}  // namespace

// Every text the windows show of their own goes through tr(), so that a translation reaches it.
class TranslatedTextsTest : public QObject {
  Q_OBJECT

  MarkingTranslator translator_;

 private slots:
  void initTestCase() { QCoreApplication::installTranslator(&translator_); }
  void cleanupTestCase() { QCoreApplication::removeTranslator(&translator_); }

  void theMainWindowsMenus() {
    testing::MainWindowFixture fixture;
    MainWindow& window = fixture.Start();
    QStringList found;
    for (QAction* menu : window.menuBar()->actions()) {
      if (!Marked(menu->text())) found << menu->text();
      for (QAction* action : menu->menu()->actions()) {
        if (!action->isSeparator() && !Marked(action->text())) found << action->text();
      }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(" | ")));
  }

  void theSettingsSheetAndTheSmallWindows() {
    testing::MainWindowFixture fixture;
    MainWindow& window = fixture.Start();
    SettingsSheet sheet(&window, window.MainSettings(), nullptr);
    SelectModeCancelWindow cancel(&window);
    NoDataAdviceDialog grey(&window);
    HelpWindow help(QStringLiteral(QUENDALRIX_SOURCE_DIR "/share/html"));
    AboutDialog about(&window);
    QStringList found;
    for (QWidget* shown : std::initializer_list<QWidget*>{&sheet, &cancel, &grey, &help, &about}) {
      shown->show();
      found << Unmarked(*shown);
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(" | ")));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::TranslatedTextsTest);
#include "translated_texts_test.moc"
