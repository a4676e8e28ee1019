#include "ui/settings_ui/own_list_box.h"

#include <QImage>
#include <QStyle>
#include <QTest>

#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

int Distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// How many pixels of the area are drawn in about the given colour.
int PixelsNear(const QImage& image, const QRect& area, QColor color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (Distance(image.pixelColor(x, y), color) < 24) ++count;
    }
  }
  return count;
}

// Large bold letters with upright stems, so that the text's own colour shows in whole pixels.
QFont StemFont() {
  QFont font;
  font.setPixelSize(28);
  font.setBold(true);
  return font;
}

}  // namespace

class OwnListBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void greyEntriesStayGreyWhenSelected() {
    OwnListBox list;
    list.setFont(StemFont());
    list.resize(240, 120);
    QCOMPARE(list.AddString("HHIIHH"), 0);
    QCOMPARE(list.AddString("HHIIHH"), 1);
    QVERIFY(list.ItemData(1).black);
    list.SetBlack(1, false);
    list.setCurrentRow(1);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QImage image = list.viewport()->grab().toImage();
    const QRect row = list.visualItemRect(list.item(1));
    const QPalette palette = list.palette();
    QVERIFY(PixelsNear(image, row, GreyTextColor(palette)) > 20);
    QCOMPARE(PixelsNear(image, row, palette.color(QPalette::HighlightedText)), 0);
    // The black entry keeps the normal text colour.
    QVERIFY(PixelsNear(image, list.visualItemRect(list.item(0)), palette.color(QPalette::Text)) > 20);
  }

  void theClosedComboShowsItsSelectedEntryInItsColour() {
    OwnComboBox combo;
    combo.setFont(StemFont());
    combo.resize(240, 40);
    combo.AddString("HHIIHH");
    combo.AddString("HHIIHH");
    combo.SetBlack(1, false);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const QColor text = combo.palette().color(QPalette::Text);
    const QColor grey = GreyTextColor(combo.palette());

    combo.setCurrentIndex(0);
    QImage image = combo.grab().toImage();
    QVERIFY(PixelsNear(image, field, text) > 20);
    combo.setCurrentIndex(1);
    image = combo.grab().toImage();
    QCOMPARE(PixelsNear(image, field, text), 0);
    QVERIFY(PixelsNear(image, field, grey) > 20);
  }

  void entriesAreFoundIgnoringCaseAndAreAsHighAsTheFont() {
    OwnComboBox combo;
    combo.AddString("Adults");
    combo.AddString("Infants");
    QCOMPARE(combo.FindExactString("INFANTS"), 1);
    QCOMPARE(combo.FindExactString("Infant"), -1);
    QCOMPARE(combo.ItemData(5).text, QString());

    OwnListBox list;
    list.AddString("Adults");
    QCOMPARE(list.FindExactString("adults"), 0);
    const QFontMetrics metrics(list.font());
    QCOMPARE(list.sizeHintForRow(0), metrics.height() + 2 * metrics.leading());
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::OwnListBoxTest);
#include "own_list_box_test.moc"
