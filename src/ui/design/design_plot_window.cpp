#include "ui/design/design_plot_window.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "core/base/engine_error.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/export/metafile.h"
#include "ui/common/file_dialogs.h"
#include "ui/design/design_plot_view.h"
#include "ui/export/clipboard_export.h"

namespace quendalrix::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::vector<PlotDimension> PlotDimensions(const DesignPlotSource& source) {
  std::vector<PlotDimension> dimensions;
  auto add = [&dimensions](const MonteCarloDimension& dimension, bool smallest) {
    if (dimension.measurement == nullptr) return;
    auto found = std::find_if(dimensions.begin(), dimensions.end(), [&](const PlotDimension& known) {
      return known.measurement->name == dimension.measurement->name;
    });
    if (found == dimensions.end()) {
      dimensions.push_back({dimension.measurement, std::nullopt, std::nullopt});
      found = dimensions.end() - 1;
    }
    (smallest ? found->smallestPercentile : found->largestPercentile) = dimension.percentile;
  };
  for (const MonteCarloDimension& dimension : source.largeList) add(dimension, false);
  for (const MonteCarloDimension& dimension : source.smallList) add(dimension, true);
  return dimensions;
}

std::optional<DesignPlot> PlotOf(const DesignPlotSource& source, const std::string& x, const std::string& y) {
  const std::vector<PlotDimension> dimensions = PlotDimensions(source);
  const auto named = [&dimensions](const std::string& name) -> const PlotDimension* {
    for (const PlotDimension& dimension : dimensions) {
      if (dimension.measurement->name == name) return &dimension;
    }
    return nullptr;
  };
  const PlotDimension* across = named(x);
  const PlotDimension* up = named(y);
  if (across == nullptr || up == nullptr || across == up) return std::nullopt;
  const double correlation = source.correlation ? source.correlation(x, y) : 0.0;
  std::optional<double> smallestCorrelation;
  if (source.smallestCorrelation) smallestCorrelation = source.smallestCorrelation(x, y);
  std::optional<DesignPlot> plot = MakeDesignPlot(*across, *up, correlation, source.smallestGroup,
                                                  source.largestGroup, source.metric, smallestCorrelation);
  if (!plot) return plot;
  plot->caption = PlotCaption(source, x, y);
  if (source.box) {
    const auto at = [&source](const std::string& name) -> std::optional<std::size_t> {
      for (std::size_t i = 0; i < source.box->dimensions.size(); ++i) {
        if (source.box->dimensions[i]->name == name) return i;
      }
      return std::nullopt;
    };
    const std::optional<std::size_t> ix = at(x), iy = at(y);
    const std::vector<DesignBoxReport::GroupCases>& cases = source.box->cases;
    for (std::size_t g = 0; ix && iy && g < cases.size(); ++g) {
      // The groups drawn are the Users', in the box's order (Smallest first); others are drawn grey.
      const int group = cases.size() == plot->groups.size() ? static_cast<int>(g) : -1;
      for (const BoundaryCase& person : cases[g].set.cases) {
        const std::optional<float>& vx = person.values[*ix];
        const std::optional<float>& vy = person.values[*iy];
        if (!vx || !vy) continue;
        plot->cases.push_back({cases[g].group + ": " + person.name,
                               InUnits(*vx, source.metric, !across->measurement->IsMass()),
                               InUnits(*vy, source.metric, !up->measurement->IsMass()), group});
      }
    }
  }
  return plot;
}

std::string PlotCaption(const DesignPlotSource& source, const std::string& x, const std::string& y) {
  std::string caption;
  for (const auto& [user, list, group] :
       {std::tuple{DesignPlotWindow::tr("Smallest User").toStdString(), &source.smallList, &source.smallestGroupName},
        std::tuple{DesignPlotWindow::tr("Largest User").toStdString(), &source.largeList, &source.largestGroupName}}) {
    std::string limits;
    for (const MonteCarloDimension& dimension : *list) {
      if (dimension.measurement == nullptr) continue;
      if (dimension.measurement->name != x && dimension.measurement->name != y) continue;
      limits += (limits.empty() ? "" : ", ") + dimension.measurement->name + " " +
                OrdinalSuffix(FormatPercentile(dimension.percentile));
    }
    if (limits.empty()) continue;
    caption += (caption.empty() ? "" : "; ") + std::string(user) +
               (group->empty() ? std::string() : " (" + *group + ")") + ": " + limits;
  }
  if (source.box) {
    caption += (caption.empty() ? "" : ". ") + DesignPlotWindow::tr("Inside the design's box (all its limits): ").toStdString() +
               source.box->SharesText();
  }
  return caption.empty() ? caption : caption + ".";
}

DibImage DibFromImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  DibImage dib;
  dib.width = rgb.width();
  dib.height = rgb.height();
  dib.bitCount = 24;
  dib.bottomUp = true;
  const int rowBytes = dib.RowBytes();
  dib.bits.assign(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(dib.height), 0);
  for (int y = 0; y < dib.height; ++y) {
    const uchar* source = rgb.constScanLine(y);
    std::uint8_t* target = dib.bits.data() + static_cast<std::size_t>(dib.height - 1 - y) * rowBytes;
    for (int x = 0; x < dib.width; ++x) {
      // Stored blue, green, red.
      target[3 * x] = source[3 * x + 2];
      target[3 * x + 1] = source[3 * x + 1];
      target[3 * x + 2] = source[3 * x];
    }
  }
  return dib;
}

DesignPlotWindow::DesignPlotWindow(QWidget* parent, DesignPlotSource source)
    : DialogBase(parent, kPlaceCentred), source_(std::move(source)) {
  setObjectName("designPlotWindow");
  setWindowTitle(tr("Design plot"));
  setModal(false);

  x_ = new QComboBox(this);
  x_->setObjectName("xDimension");
  y_ = new QComboBox(this);
  y_->setObjectName("yDimension");
  for (const PlotDimension& dimension : PlotDimensions(source_)) x_->addItem(Q(dimension.measurement->name));
  std::vector<std::string> first = source_.firstPair;
  if (first.size() < 2 && x_->count() >= 2)
    first = {x_->itemText(0).toStdString(), x_->itemText(1).toStdString()};
  if (first.size() >= 2) x_->setCurrentText(Q(first[0]));
  FillUpList();
  if (first.size() >= 2) y_->setCurrentText(Q(first[1]));

  view_ = new DesignPlotView(this);
  view_->setMinimumSize(kPictureWidth, kPictureHeight);
  message_ = new QLabel(this);
  message_->setObjectName("plotMessage");
  message_->setWordWrap(true);
  message_->hide();

  auto* copy = copy_ = new QPushButton(tr("&Copy"), this);
  copy->setObjectName("copyButton");
  copy->setAutoDefault(false);
  auto* save = save_ = new QPushButton(tr("&Save..."), this);
  save->setObjectName("saveButton");
  save->setAutoDefault(false);
  auto* close = new QPushButton(tr("&Close"), this);
  close->setObjectName("closeButton");
  close->setAutoDefault(false);

  auto* choices = new QGridLayout;
  choices->addWidget(new QLabel(tr("Across:"), this), 0, 0);
  choices->addWidget(x_, 0, 1);
  choices->addWidget(new QLabel(tr("Up:"), this), 0, 2);
  choices->addWidget(y_, 0, 3);
  choices->setColumnStretch(1, 1);
  choices->setColumnStretch(3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(save);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(view_, 1);
  layout->addWidget(message_);
  layout->addLayout(buttons);

  connect(x_, &QComboBox::currentIndexChanged, this, [this] {
    FillUpList();
    Replot();
  });
  connect(y_, &QComboBox::currentIndexChanged, this, &DesignPlotWindow::Replot);
  connect(copy, &QPushButton::clicked, this, &DesignPlotWindow::Copy);
  connect(save, &QPushButton::clicked, this, &DesignPlotWindow::Save);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  Replot();
}

const std::optional<DesignPlot>& DesignPlotWindow::CurrentPlot() const { return view_->Plot(); }

void DesignPlotWindow::FillUpList() {
  // A dimension against itself is no plot: Up offers the others, keeping its choice where it can.
  const QString across = x_->currentText();
  const QString up = y_->currentText();
  const QSignalBlocker blocker(y_);
  y_->clear();
  for (int i = 0; i < x_->count(); ++i) {
    if (x_->itemText(i) != across) y_->addItem(x_->itemText(i));
  }
  y_->setCurrentIndex(std::max(0, y_->findText(up)));
}

void DesignPlotWindow::Replot() {
  view_->SetPlot(PlotOf(source_, x_->currentText().toStdString(), y_->currentText().toStdString()));
  // Without a plot there is nothing to copy, and the window says why.
  const bool shown = view_->Plot().has_value();
  copy_->setEnabled(shown);
  save_->setEnabled(shown);
  message_->setText(shown ? QString()
                          : tr("No plot of %1 against %2: a User Group has no data for one of them.")
                                .arg(y_->currentText(), x_->currentText()));
  message_->setVisible(!shown);
}

QImage DesignPlotWindow::Picture() const {
  if (!CurrentPlot()) return {};
  return DesignPlotPainter(*CurrentPlot()).Render(QSize(kPictureWidth, kPictureHeight));
}

void DesignPlotWindow::Copy() const {
  const QImage image = Picture();
  if (image.isNull()) return;
  auto* data = new QMimeData;
  data->setImageData(image);
  try {
    const DibImage dib = DibFromImage(image);
    const std::vector<std::uint8_t> metafile =
        WithPlaceableHeader(MakeMetafile(dib, nullptr), dib.width, dib.height, 96);
    data->setData(kMetafileMimeType, QByteArray(reinterpret_cast<const char*>(metafile.data()),
                                                static_cast<qsizetype>(metafile.size())));
  } catch (const EngineError&) {
    // Too large for a metafile: the image alone goes.
  }
  // For reports: the picture as vectors too.
  const DesignPlotPainter painter(*CurrentPlot());
  const QSize size(kPictureWidth, kPictureHeight);
  data->setData("image/svg+xml", painter.Svg(size));
  data->setData("application/pdf", painter.Pdf(size));
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<QString> DesignPlotWindow::SaveAs(const QString& path) const {
  if (!CurrentPlot()) return tr("There is no plot to save.");
  const DesignPlotPainter painter(*CurrentPlot());
  const QSize size(kPictureWidth, kPictureHeight);
  const QString suffix = QFileInfo(path).suffix().toLower();
  QByteArray bytes;
  if (suffix == "svg") {
    bytes = painter.Svg(size);
  } else if (suffix == "pdf") {
    bytes = painter.Pdf(size);
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!painter.Render(size).save(&buffer, "PNG")) return tr("The picture could not be made.");
  }
  // Through a temporary file in the same folder: an old file stays whole until the new one is complete.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return tr("Cannot save the plot to %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
  return std::nullopt;
}

void DesignPlotWindow::Save() {
  FileDialogData data;
  data.filter = tr("SVG picture (*.svg)|*.svg|PDF document (*.pdf)|*.pdf|PNG picture (*.png)|*.png|");
  data.defaultExtension = "svg";
  data.purpose = "plot";
  OverrideSaveDialog dialog(this, data, tr("Save the plot as"));
  if (!dialog.Execute()) return;
  if (const std::optional<QString> failure = SaveAs(data.fileName))
    QMessageBox::warning(this, tr("Save the plot"), *failure);
}

}  // namespace quendalrix::ui
