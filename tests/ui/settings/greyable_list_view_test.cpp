/*
 * Checks a list view, a combo box and their item model, whose entries can be turned grey one by
 * one. The two drawing tests grab the widget as an image and count pixels close to a palette
 * colour within one row or field, because the colour on screen is what matters there. The other
 * tests ask the model and the widgets directly, with nothing painted.
 */
#include "ui/settings/greyable_list_view.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QStyle>
#include <QTest>

#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

// Sums the differences of the three channels, from 0 to 765, and ignores alpha.
int Distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// How many pixels of the area are drawn in about the given colour.
int PixelsNear(const QImage& image, const QRect& area, QColor color) {
  // QRect's bottom and right are inside the area, hence <=. The limit of 24 takes in slightly
  // blended pixels: (10, 10, 3) is 23 from black and counts.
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

class GreyableListViewTest : public QObject {
  Q_OBJECT

 private slots:
  void greyEntriesStayGreyWhenSelected() {
    GreyableListView list;
    list.setFont(StemFont());
    list.resize(240, 120);
    QCOMPARE(list.Append("HHIIHH"), 0);
    QCOMPARE(list.Append("HHIIHH"), 1);
    QVERIFY(list.EntryAt(1).black);
    list.SetBlack(1, false);
    list.setCurrentRow(1);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // visualRect gives viewport coordinates, so the viewport is grabbed; a grab of the whole list
    // would shift the rows by its frame.
    const QImage image = list.viewport()->grab().toImage();
    const QRect row = list.visualRect(list.Entries().index(1));
    const QPalette palette = list.palette();
    QVERIFY(PixelsNear(image, row, GreyTextColor(palette)) > 20);
    // HighlightedText is the usual colour of selected text, so one such pixel would mean that the
    // selection had overridden the grey.
    QCOMPARE(PixelsNear(image, row, palette.color(QPalette::HighlightedText)), 0);
    // The black entry keeps the normal text colour.
    QVERIFY(PixelsNear(image, list.visualRect(list.Entries().index(0)), palette.color(QPalette::Text)) > 20);
  }

  void theClosedComboShowsItsSelectedEntryInItsColour() {
    GreyableComboBox combo;
    combo.setFont(StemFont());
    combo.resize(240, 40);
    combo.Append("HHIIHH");
    combo.Append("HHIIHH");
    combo.SetBlack(1, false);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // Limits the count to the text field, leaving out the arrow and the frame.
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

  // The model keeps to the rules of item models through appends, colour changes and clearing, and gives
  // grey entries their colour as the foreground.
  void theModelKeepsTheItemModelRules() {
    GreyableListModel model;
    // Attached while the model is empty, so that it watches every later change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetGreyColor(Qt::darkGray);
    QCOMPARE(model.Append("UK Male"), 0);
    QCOMPARE(model.Append("UK Boys"), 1);
    model.SetBlack(1, false);
    // There is no row 7: the call must leave the model as it is.
    model.SetBlack(7, false);
    QCOMPARE(model.data(model.index(0), Qt::ForegroundRole), QVariant());
    QCOMPARE(model.data(model.index(1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkGray));
    QCOMPARE(model.data(model.index(1), kBlackRole).toBool(), false);
    QVERIFY(model.removeRows(0, 2));
    QCOMPARE(model.rowCount(), 0);
    // Reading a row of the emptied model gives a blank entry.
    QCOMPARE(model.At(0).text, QString());
  }

  void entriesAreFoundIgnoringCaseAndAreAsHighAsTheFont() {
    GreyableComboBox combo;
    combo.Append("Adults");
    combo.Append("Infants");
    QCOMPARE(combo.Find("INFANTS"), 1);
    // A prefix is no match.
    QCOMPARE(combo.Find("Infant"), -1);
    QCOMPARE(combo.EntryAt(5).text, QString());

    GreyableListView list;
    list.Append("Adults");
    QCOMPARE(list.Find("adults"), 0);
    const QFontMetrics metrics(list.font());
    QCOMPARE(list.sizeHintForRow(0), metrics.height() + 2 * metrics.leading());
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::GreyableListViewTest);
#include "greyable_list_view_test.moc"
