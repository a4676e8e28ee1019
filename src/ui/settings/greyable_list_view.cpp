/*
 * Shows list entries in normal or grey text according to a flag that each entry carries in its
 * model. The list and the drop-down each own a model and install the same delegate, which reads
 * the flag when an entry is drawn and swaps the palette's text colours. The closed drop-down box
 * is not drawn by the delegate, so its paint method repeats the colour and length rules itself.
 */
#include "ui/settings/greyable_list_view.h"

#include <QStylePainter>

namespace quendalrix::ui {

namespace {

constexpr int kMaxDrawnCharacters = 511;

// A model that supplies no value for the role counts as black, so the delegate greys an entry just
// on an explicit false.
bool IsBlack(const QModelIndex& index) {
  const QVariant black = index.data(kBlackRole);
  return !black.isValid() || black.toBool();
}

}  // namespace

QColor GreyTextColor(const QPalette& palette) { return palette.color(QPalette::Disabled, QPalette::Text); }

QSize GreyItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QFontMetrics metrics(option.font);
  // With a font height of 16 and a leading of 1, the entry is 18 pixels high. The width stays as
  // the base class computed it.
  size.setHeight(metrics.height() + 2 * metrics.leading());
  return size;
}

// The base initStyleOption gets its text through this method, so the limit covers measuring as
// well as drawing.
QString GreyItemDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  return QStyledItemDelegate::displayText(value, locale).left(kMaxDrawnCharacters);
}

void GreyItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  // The base call fills the option from the model and has to come first, or it would overwrite the
  // changes below.
  QStyledItemDelegate::initStyleOption(option, index);
  option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option->features &= ~QStyleOptionViewItem::WrapText;
  if (!IsBlack(index)) {
    const QColor grey = GreyTextColor(option->palette);
    // The style picks a colour group by window and widget state, so grey is set in all three.
    // Otherwise the entry would turn dark when the window gains or loses focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      option->palette.setColor(group, QPalette::Text, grey);
      option->palette.setColor(group, QPalette::HighlightedText, grey);
      option->palette.setColor(group, QPalette::WindowText, grey);
    }
  }
}

GreyableListView::GreyableListView(QWidget* parent) : QListView(parent), model_(new GreyableListModel(this)) {
  model_->SetGreyColor(GreyTextColor(palette()));
  setModel(model_);
  setItemDelegate(new GreyItemDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Connected after setModel, because setModel gives the view a new selection model and a
  // connection to the earlier one would not fire. Losing the current entry is reported as -1.
  connect(
      selectionModel(), &QItemSelectionModel::currentRowChanged, this,
      [this](const QModelIndex& current) { emit CurrentRowChanged(current.isValid() ? current.row() : -1); });
}

GreyableComboBox::GreyableComboBox(QWidget* parent) : QComboBox(parent), model_(new GreyableListModel(this)) {
  model_->SetGreyColor(GreyTextColor(palette()));
  setModel(model_);
  setEditable(false);
  setItemDelegate(new GreyItemDelegate(this));
}

void GreyableComboBox::SetBlack(int row, bool black) {
  model_->SetBlack(row, black);
  // The closed box has its own painting, so it is asked to redraw in case the changed row is the
  // selected one.
  update();
}

void GreyableComboBox::paintEvent(QPaintEvent*) {
  // As QComboBox paints itself; only the text of the closed box takes the selected entry's colour.
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() >= 0 && !EntryAt(currentIndex()).black) {
    const QColor grey = GreyTextColor(palette());
    // Styles differ in the role they use for the label, so each likely one is set, besides the
    // painter's pen.
    for (const auto role :
         {QPalette::Text, QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText}) {
      option.palette.setColor(role, grey);
    }
    painter.setPen(grey);
  }
  option.currentText = option.currentText.left(kMaxDrawnCharacters);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace quendalrix::ui
