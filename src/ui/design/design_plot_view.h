#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/design/design_plot.h"

namespace quendalrix::ui {

// Draws a design over two dimensions: axes in the dimensions' units, each group's contour ellipses
// (50, 90 and 99 % of its people), the limit lines of the Smallest and the Largest User and the
// accommodated region between them, shaded.
class DesignPlotPainter {
 public:
  explicit DesignPlotPainter(const DesignPlot& plot);

  // One entry of the legend: its sample (a line or a patch) and its text, whole, wrapped onto more
  // lines when the picture is narrower than the text.
  struct LegendEntry {
    enum class Kind { Group, Share, Limits, Accommodated, Cases } kind;
    std::size_t index = 0;  // of the group or the share
    QString text;
    QRectF sample;
    QRectF textBox;
  };
  // The legend laid out above the data area of a picture with these bounds.
  std::vector<LegendEntry> Legend(const QRectF& bounds) const;
  // The rectangle of the data inside a picture with these bounds: below the legend, with margins for
  // ticks and labels.
  QRectF PlotArea(const QRectF& bounds) const;
  // The caption's box under the axis title, wrapped to the picture's width; empty without a caption.
  QRectF CaptionBox(const QRectF& bounds) const;
  // Where a point in the dimensions' units lies in the picture.
  QPointF ToPixel(const QRectF& area, double x, double y) const;
  void Paint(QPainter& painter, const QRectF& bounds) const;
  // The picture alone, for the clipboard and the export file.
  QImage Render(const QSize& size) const;
  // The picture as scalable vector graphics and as a one-page PDF, for reports.
  QByteArray Svg(const QSize& size) const;
  QByteArray Pdf(const QSize& size) const;

 private:
  const DesignPlot& plot_;
  QFont font_;
};

// The plot as a widget; empty until a plot is set.
class DesignPlotView : public QWidget {
  Q_OBJECT

 public:
  explicit DesignPlotView(QWidget* parent = nullptr);

  void SetPlot(std::optional<DesignPlot> plot);
  const std::optional<DesignPlot>& Plot() const { return plot_; }
  QSize sizeHint() const override { return {520, 420}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<DesignPlot> plot_;
};

}  // namespace quendalrix::ui
