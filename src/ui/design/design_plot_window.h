#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/design/design_plot.h"
#include "core/design/monte_carlo_model.h"
#include "core/pictures/dib_file.h"
#include "core/study/design_study.h"
#include "ui/common/dialog_base.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quendalrix::ui {

class DesignPlotView;

// What the plot window needs of a finished design.
struct DesignPlotSource {
  std::vector<MonteCarloDimension> smallList;
  std::vector<MonteCarloDimension> largeList;
  const Population* smallestGroup = nullptr;
  const Population* largestGroup = nullptr;
  bool metric = true;
  // The coefficient of two dimensions in the design's table (0 when it has none).
  std::function<double(const std::string&, const std::string&)> correlation;
  // The coefficient in the Smallest User's own table; the design's table's when unset.
  std::function<double(const std::string&, const std::string&)> smallestCorrelation;
  // The dimensions shown first (the two most binding); the first two of the design when empty.
  std::vector<std::string> firstPair;
  // The design's box: its share goes in the caption, its boundary cases on the picture.
  std::optional<DesignBoxReport> box;
  std::string smallestGroupName;  // "name age", for the caption
  std::string largestGroupName;
};

// The caption under a plot of two dimensions: each User's group and percentiles, and the box's share.
std::string PlotCaption(const DesignPlotSource& source, const std::string& x, const std::string& y);

// The dimensions of a design that the plot can show, each once, with the percentiles of both sides.
std::vector<PlotDimension> PlotDimensions(const DesignPlotSource& source);
// The plot of two of them (by name); nothing when a group lacks data.
std::optional<DesignPlot> PlotOf(const DesignPlotSource& source, const std::string& x, const std::string& y);

// A picture as a 24-bit device-independent bitmap, for the metafile of the clipboard and the export file.
DibImage DibFromImage(const QImage& image);

// "Design plot": the design over any two of its dimensions, chosen in two lists (the Up list offers
// every dimension but the one across), with Copy (as an image, a metafile picture, SVG and PDF; only
// while a plot is shown), Save (SVG, PDF or PNG by the name's extension) and Close. Object names:
// "xDimension", "yDimension", "designPlot", "plotMessage", "copyButton", "saveButton", "closeButton".
class DesignPlotWindow : public DialogBase {
  Q_OBJECT

 public:
  DesignPlotWindow(QWidget* parent, DesignPlotSource source);

  const std::optional<DesignPlot>& CurrentPlot() const;
  // The picture as copied and exported.
  QImage Picture() const;
  void Copy() const;
  // Writes the picture to the file as its extension says (.svg, .pdf, else PNG), whole or not at all;
  // the reason when it could not.
  std::optional<QString> SaveAs(const QString& path) const;
  void Save();

  static constexpr int kPictureWidth = 560;
  static constexpr int kPictureHeight = 440;

 private:
  void FillUpList();
  void Replot();

  DesignPlotSource source_;
  QComboBox* x_ = nullptr;
  QComboBox* y_ = nullptr;
  DesignPlotView* view_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace quendalrix::ui
