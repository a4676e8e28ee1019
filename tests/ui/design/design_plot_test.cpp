#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "core/data/people_data.h"
#include "ui/design/design_plot_view.h"
#include "ui/design/design_plot_window.h"
#include "ui/ui_settings_fixture.h"
#include "ui/ui_test_main.h"

namespace quendalrix::ui {

namespace {

QStringList Entries(const QComboBox* box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

// The Largest User's side of a design in three dimensions, for the group given, the Smallest User's in two.
DesignPlotSource Source(testing::UiSettingsFixture& fixture, const std::string& largestGroup) {
  PeopleData& adults = *fixture.adults;
  DesignPlotSource source;
  source.largeList = {{95.0f, &adults.FindDimension("Stature")},
                      {90.0f, &adults.FindDimension("Sitting height")},
                      {80.0f, &adults.FindDimension("Hand breadth")}};
  source.smallList = {{5.0f, &adults.FindDimension("Stature")},
                      {10.0f, &adults.FindDimension("Hand breadth")}};
  source.smallestGroup = &fixture.Group(false, "UK Female");
  source.largestGroup = &fixture.Group(false, largestGroup);
  return source;
}

// Whether any pixel of the strip is not white.
bool Inked(const QImage& image, const QRect& strip) {
  for (int y = strip.top(); y <= strip.bottom(); ++y) {
    for (int x = strip.left(); x <= strip.right(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    }
  }
  return false;
}

}  // namespace

class DesignPlotTest : public QObject {
  Q_OBJECT

 private slots:
  // A dimension against itself is no plot: the Up list never offers the dimension across.
  void theTwoAxesAlwaysShowDifferentDimensions() {
    testing::UiSettingsFixture fixture;
    DesignPlotWindow window(nullptr, Source(fixture, "UK Male"));
    auto* across = window.findChild<QComboBox*>("xDimension");
    auto* up = window.findChild<QComboBox*>("yDimension");
    const QStringList all = Entries(across);
    QCOMPARE(all.size(), 3);
    for (const QString& name : all) {
      const QString upBefore = up->currentText();
      across->setCurrentText(name);
      QVERIFY2(!Entries(up).contains(name), qPrintable(name));
      QCOMPARE(Entries(up).size(), 2);
      // The Up choice stays where it can.
      if (upBefore != name) QCOMPARE(up->currentText(), upBefore);
      QVERIFY(window.CurrentPlot().has_value());
      QCOMPARE(window.CurrentPlot()->xName, name.toStdString());
      QCOMPARE(window.CurrentPlot()->yName, up->currentText().toStdString());
      QVERIFY(window.findChild<QPushButton*>("copyButton")->isEnabled());
    }
  }

  // Without a plot there is nothing to copy: Copy is disabled, the clipboard keeps what it had and the
  // window says why the picture is empty.
  void withoutAPlotCopyIsDisabledAndTheWindowSaysWhy() {
    testing::UiSettingsFixture fixture;
    // The boys have data for the stature and the weight only.
    DesignPlotSource source = Source(fixture, "UK Boys");
    source.largeList.push_back({95.0f, &fixture.adults->FindDimension("Weight")});
    DesignPlotWindow window(nullptr, source);
    window.show();
    auto* across = window.findChild<QComboBox*>("xDimension");
    auto* up = window.findChild<QComboBox*>("yDimension");
    across->setCurrentText("Stature");
    up->setCurrentText("Weight");
    QVERIFY(window.CurrentPlot().has_value());
    QVERIFY(!window.findChild<QLabel*>("plotMessage")->isVisible());
    up->setCurrentText("Sitting height");
    QVERIFY(!window.CurrentPlot().has_value());
    auto* copy = window.findChild<QPushButton*>("copyButton");
    QVERIFY(!copy->isEnabled());
    auto* message = window.findChild<QLabel*>("plotMessage");
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(),
             QString("No plot of Sitting height against Stature: a User Group has no data for one of them."));
    QGuiApplication::clipboard()->setText("kept");
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
    // Back to a pair with data: Copy again.
    up->setCurrentText("Weight");
    QVERIFY(copy->isEnabled());
    QVERIFY(!message->isVisible());
  }

  // The legend is whole in the picture that is copied and exported and in the window at its smallest:
  // long group names wrap onto lines of their own, above the data, inside the picture.
  void theLegendIsWholeAtEverySize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("copied and exported")
        << QSize(DesignPlotWindow::kPictureWidth, DesignPlotWindow::kPictureHeight);
    QTest::newRow("window at its smallest") << QSize(360, 300);
  }

  void theLegendIsWholeAtEverySize() {
    QFETCH(QSize, size);
    testing::UiSettingsFixture fixture;
    const DesignPlotSource source = Source(fixture, "UK Male");
    std::optional<DesignPlot> plot = PlotOf(source, "Stature", "Hand breadth");
    QVERIFY(plot.has_value());
    QCOMPARE(plot->groups.size(), std::size_t{2});
    // Names as long as those of the shipped data set.
    plot->groups[0].label = "Smallest User: US Army Female 2012 17-58 years";
    plot->groups[1].label = "Largest User: US Army Male 2012 17-58 years";
    const DesignPlotPainter painter(*plot);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    const QRectF area = painter.PlotArea(bounds);
    const auto legend = painter.Legend(bounds);
    QCOMPARE(legend.size(), std::size_t{7});
    for (std::size_t i = 0; i < legend.size(); ++i) {
      const auto& entry = legend[i];
      QVERIFY2(bounds.contains(entry.textBox) && bounds.contains(entry.sample), qPrintable(entry.text));
      QVERIFY2(entry.textBox.bottom() < area.top(), qPrintable(entry.text));
      for (std::size_t j = 0; j < i; ++j) QVERIFY(!legend[j].textBox.intersects(entry.textBox));
    }
    // And in the picture itself: no ink at its right edge above the data, where a cut text would run.
    const QImage image = painter.Render(size);
    QVERIFY(!Inked(image, QRect(size.width() - 3, 0, 3, static_cast<int>(area.top()))));
  }
};

}  // namespace quendalrix::ui

QUENDALRIX_UI_TEST(quendalrix::ui::DesignPlotTest);
#include "design_plot_test.moc"
