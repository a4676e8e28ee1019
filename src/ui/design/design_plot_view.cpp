#include "ui/design/design_plot_view.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace quendalrix::ui {

namespace {

constexpr double kLeftMargin = 64, kRightMargin = 16, kTopMargin = 40, kBottomMargin = 46;
constexpr double kLegendMargin = 6, kSampleWidth = 18, kSampleGap = 4, kEntryGap = 14;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Tick labels without the locale: a decimal comma would read as two numbers.
QString TickText(double value, double step) {
  int decimals = 0;
  while (decimals < 3 &&
         std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6) {
    ++decimals;
  }
  return QString::number(value, 'f', decimals);
}

const QColor kGroupColours[] = {QColor(0, 70, 170), QColor(190, 60, 0)};
const Qt::PenStyle kContourStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};

}  // namespace

DesignPlotPainter::DesignPlotPainter(const DesignPlot& plot) : plot_(plot), font_(QGuiApplication::font()) {}

std::vector<DesignPlotPainter::LegendEntry> DesignPlotPainter::Legend(const QRectF& bounds) const {
  using Kind = LegendEntry::Kind;
  std::vector<LegendEntry> entries;
  for (std::size_t g = 0; g < plot_.groups.size(); ++g)
    entries.push_back({Kind::Group, g, Q(plot_.groups[g].label), {}, {}});
  for (std::size_t s = 0; s < kPlotContourShares.size(); ++s) {
    entries.push_back(
        {Kind::Share, s, QString::number(std::lround(kPlotContourShares[s] * 100)) + " %", {}, {}});
  }
  entries.push_back({Kind::Limits, 0, DesignPlotView::tr("design limits"), {}, {}});
  entries.push_back({Kind::Accommodated, 0, DesignPlotView::tr("accommodated"), {}, {}});
  if (!plot_.cases.empty()) entries.push_back({Kind::Cases, 0, DesignPlotView::tr("boundary cases"), {}, {}});

  // Left to right, onto a new line where an entry does not fit; the groups and the line styles each
  // start a line of their own.
  const QFontMetricsF metrics(font_);
  const double left = bounds.left() + kLegendMargin, right = bounds.right() - kLegendMargin;
  const double textWidth = std::max(1.0, right - left - kSampleWidth - kSampleGap);
  double x = left, y = bounds.top() + kLegendMargin, lineHeight = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    LegendEntry& entry = entries[i];
    const QRectF text = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, entry.text);
    const double width = kSampleWidth + kSampleGap + text.width();
    const bool startsGroup = i == 0 || (entry.kind == Kind::Share && entry.index == 0);
    if (x > left && (startsGroup || x + width > right)) {
      x = left;
      y += lineHeight + 2;
      lineHeight = 0;
    }
    entry.sample = QRectF(x, y + metrics.ascent() * 0.2, kSampleWidth, metrics.ascent() * 0.8);
    entry.textBox = QRectF(x + kSampleWidth + kSampleGap, y, text.width(), text.height());
    lineHeight = std::max(lineHeight, text.height());
    x += width + kEntryGap;
  }
  return entries;
}

QRectF DesignPlotPainter::PlotArea(const QRectF& bounds) const {
  double legendBottom = bounds.top();
  for (const LegendEntry& entry : Legend(bounds))
    legendBottom = std::max(legendBottom, entry.textBox.bottom());
  const double top = std::max(kTopMargin, legendBottom - bounds.top() + kLegendMargin);
  const QRectF caption = CaptionBox(bounds);
  const double bottom = kBottomMargin + (caption.isEmpty() ? 0.0 : caption.height() + kLegendMargin);
  return bounds.adjusted(kLeftMargin, top, -kRightMargin, -bottom);
}

QRectF DesignPlotPainter::CaptionBox(const QRectF& bounds) const {
  if (plot_.caption.empty()) return {};
  const QFontMetricsF metrics(font_);
  const double width = std::max(1.0, bounds.width() - 2 * kLegendMargin);
  const QRectF text = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, Q(plot_.caption));
  return QRectF(bounds.left() + kLegendMargin, bounds.bottom() - kLegendMargin - text.height(), width,
                text.height());
}

QPointF DesignPlotPainter::ToPixel(const QRectF& area, double x, double y) const {
  return {ValueToPixel(x, plot_.x, area.left(), area.right()),
          ValueToPixel(y, plot_.y, area.bottom(), area.top())};
}

void DesignPlotPainter::Paint(QPainter& painter, const QRectF& bounds) const {
  painter.save();
  painter.setFont(font_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(bounds, Qt::white);
  const QRectF area = PlotArea(bounds);
  const QFontMetricsF metrics(painter.font());

  // The accommodated region: between the Smallest User's lower limits and the Largest User's upper ones.
  const double left = plot_.xLower ? ToPixel(area, *plot_.xLower, 0).x() : area.left();
  const double right = plot_.xUpper ? ToPixel(area, *plot_.xUpper, 0).x() : area.right();
  const double bottom = plot_.yLower ? ToPixel(area, 0, *plot_.yLower).y() : area.bottom();
  const double top = plot_.yUpper ? ToPixel(area, 0, *plot_.yUpper).y() : area.top();
  if (right > left && bottom > top) {
    painter.fillRect(QRectF(QPointF(left, top), QPointF(right, bottom)).intersected(area),
                     QColor(120, 200, 120, 90));
  }

  // Grid, ticks and their labels.
  const std::vector<double> xTicks = RangeTicks(plot_.x), yTicks = RangeTicks(plot_.y);
  const double xStep = xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1.0;
  const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1.0;
  painter.setPen(QPen(QColor(225, 225, 225), 1));
  for (double tick : xTicks) {
    const double px = ToPixel(area, tick, 0).x();
    painter.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
  }
  for (double tick : yTicks) {
    const double py = ToPixel(area, 0, tick).y();
    painter.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
  }
  painter.setPen(Qt::black);
  for (double tick : xTicks) {
    const double px = ToPixel(area, tick, 0).x();
    painter.drawLine(QPointF(px, area.bottom()), QPointF(px, area.bottom() + 4));
    const QString text = TickText(tick, xStep);
    painter.drawText(QPointF(px - metrics.horizontalAdvance(text) / 2, area.bottom() + 6 + metrics.ascent()),
                     text);
  }
  for (double tick : yTicks) {
    const double py = ToPixel(area, 0, tick).y();
    painter.drawLine(QPointF(area.left() - 4, py), QPointF(area.left(), py));
    const QString text = TickText(tick, yStep);
    painter.drawText(
        QPointF(area.left() - 6 - metrics.horizontalAdvance(text), py + metrics.ascent() / 2 - 1), text);
  }
  painter.drawRect(area);

  // Axis titles: the dimensions and their units.
  const QString xTitle = Q(plot_.xName) + " (" + Q(plot_.xUnit) + ")";
  const QRectF caption = CaptionBox(bounds);
  const double titleBase = caption.isEmpty() ? bounds.bottom() - 6 : caption.top() - kLegendMargin;
  painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(xTitle) / 2, titleBase), xTitle);
  if (!caption.isEmpty()) painter.drawText(caption, Qt::TextWordWrap, Q(plot_.caption));
  const QString yTitle = Q(plot_.yName) + " (" + Q(plot_.yUnit) + ")";
  painter.save();
  painter.translate(bounds.left() + metrics.ascent() + 2,
                    area.center().y() + metrics.horizontalAdvance(yTitle) / 2);
  painter.rotate(-90);
  painter.drawText(QPointF(0, 0), yTitle);
  painter.restore();

  // Contour ellipses of each group, clipped to the data area.
  painter.save();
  painter.setClipRect(area);
  for (std::size_t g = 0; g < plot_.groups.size(); ++g) {
    const QColor colour = kGroupColours[g % 2];
    for (std::size_t s = 0; s < kPlotContourShares.size(); ++s) {
      QPainterPath path;
      const auto points = ContourEllipse(plot_.groups[g], kPlotContourShares[s]);
      for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF p = ToPixel(area, points[i][0], points[i][1]);
        i == 0 ? path.moveTo(p) : path.lineTo(p);
      }
      painter.setPen(QPen(colour, 1.5, kContourStyles[s]));
      painter.drawPath(path);
    }
  }

  // Limit lines.
  painter.setPen(QPen(QColor(200, 0, 0), 2));
  for (const std::optional<double>& value : {plot_.xLower, plot_.xUpper}) {
    if (!value) continue;
    const double px = ToPixel(area, *value, 0).x();
    painter.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
  }
  for (const std::optional<double>& value : {plot_.yLower, plot_.yUpper}) {
    if (!value) continue;
    const double py = ToPixel(area, 0, *value).y();
    painter.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
  }
  // Each limit's value on its line: up the vertical ones near the top, along the horizontal ones at the
  // right.
  painter.setPen(QColor(160, 0, 0));
  for (const std::optional<double>& value : {plot_.xLower, plot_.xUpper}) {
    if (!value) continue;
    const QString text = Q(PlotLimitText(*value, plot_.xUnit));
    const double px = ToPixel(area, *value, 0).x();
    painter.save();
    painter.translate(px - 3, area.top() + 4 + metrics.horizontalAdvance(text));
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
  }
  for (const std::optional<double>& value : {plot_.yLower, plot_.yUpper}) {
    if (!value) continue;
    const QString text = Q(PlotLimitText(*value, plot_.yUnit));
    const double py = ToPixel(area, 0, *value).y();
    painter.drawText(QPointF(area.right() - 4 - metrics.horizontalAdvance(text), py - 3), text);
  }
  // The boundary cases: people on the group's ellipsoid to test the design with.
  for (const DesignPlot::Point& point : plot_.cases) {
    const QColor colour = point.group >= 0 ? kGroupColours[point.group % 2] : QColor(60, 60, 60);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour);
    painter.drawEllipse(ToPixel(area, point.x, point.y), 3.5, 3.5);
  }
  painter.setBrush(Qt::NoBrush);
  painter.restore();

  // Legend above the data area: the groups' colours and the contour shares' line styles.
  for (const LegendEntry& entry : Legend(bounds)) {
    const double middle = entry.sample.center().y();
    switch (entry.kind) {
      case LegendEntry::Kind::Group:
        painter.setPen(QPen(kGroupColours[entry.index % 2], 2));
        break;
      case LegendEntry::Kind::Share:
        painter.setPen(QPen(Qt::black, 1.5, kContourStyles[entry.index]));
        break;
      case LegendEntry::Kind::Limits:
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        break;
      case LegendEntry::Kind::Accommodated:
        painter.fillRect(entry.sample, QColor(120, 200, 120, 90));
        break;
      case LegendEntry::Kind::Cases:
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(60, 60, 60));
        painter.drawEllipse(entry.sample.center(), 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
        break;
    }
    if (entry.kind != LegendEntry::Kind::Accommodated && entry.kind != LegendEntry::Kind::Cases) {
      painter.drawLine(QPointF(entry.sample.left(), middle), QPointF(entry.sample.right(), middle));
    }
    painter.setPen(Qt::black);
    painter.drawText(entry.textBox, Qt::TextWordWrap, entry.text);
  }
  painter.restore();
}

QImage DesignPlotPainter::Render(const QSize& size) const {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

QByteArray DesignPlotPainter::Svg(const QSize& size) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(Q(plot_.yName + " against " + plot_.xName));
  generator.setDescription(Q(plot_.caption));
  {
    QPainter painter(&generator);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return buffer.data();
}

QByteArray DesignPlotPainter::Pdf(const QSize& size) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(Q(plot_.yName + " against " + plot_.xName));
    QPainter painter(&writer);
    // The picture keeps its proportions on the page, drawn in the same pixel units as on screen.
    const QRect page = painter.viewport();
    const double scale = std::min(page.width() / static_cast<double>(size.width()),
                                  page.height() / static_cast<double>(size.height()));
    painter.scale(scale, scale);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return buffer.data();
}

DesignPlotView::DesignPlotView(QWidget* parent) : QWidget(parent) {
  setObjectName("designPlot");
  setMinimumSize(360, 300);
}

void DesignPlotView::SetPlot(std::optional<DesignPlot> plot) {
  plot_ = std::move(plot);
  update();
}

void DesignPlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!plot_) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  DesignPlotPainter(*plot_).Paint(painter, QRectF(rect()));
}

}  // namespace quendalrix::ui
