#pragma once

#include <QComboBox>
#include <QListView>
#include <QStyledItemDelegate>

#include "ui/common/greyable_list_model.h"

namespace quendalrix::ui {

// Draws entries whose `black` is false in the grey-text colour, selected or not, on one line, vertically
// centred, at most 511 characters; every entry is as high as the font plus twice its external leading.
class GreyItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QString displayText(const QVariant& value, const QLocale& locale) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// A list box on a GreyableListModel: groups and age bands without data show grey.
class GreyableListView : public QListView {
  Q_OBJECT

 public:
  explicit GreyableListView(QWidget* parent = nullptr);

  GreyableListModel& Entries() const { return *model_; }
  // Appends a black entry and returns its row.
  int Append(const QString& text) { return model_->Append(text); }
  // The row of the entry with exactly this text, ignoring case; -1 when there is none.
  int Find(const QString& text) const { return model_->Find(text); }
  GreyableListModel::Entry EntryAt(int row) const { return model_->At(row); }
  // Sets the entry's colour; the list redraws it. Rows out of range are ignored.
  void SetBlack(int row, bool black) { model_->SetBlack(row, black); }
  int count() const { return model_->rowCount(); }
  void clear() { model_->removeRows(0, model_->rowCount()); }
  int currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
  void setCurrentRow(int row) { setCurrentIndex(model_->index(row)); }

 signals:
  void CurrentRowChanged(int row);

 private:
  GreyableListModel* model_;
};

// A drop-down list on a GreyableListModel; the closed box shows its selected entry in its colour too.
class GreyableComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit GreyableComboBox(QWidget* parent = nullptr);

  GreyableListModel& Entries() const { return *model_; }
  int Append(const QString& text) { return model_->Append(text); }
  int Find(const QString& text) const { return model_->Find(text); }
  GreyableListModel::Entry EntryAt(int row) const { return model_->At(row); }
  void SetBlack(int row, bool black);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  GreyableListModel* model_;
};

// The grey-text colour of a palette.
QColor GreyTextColor(const QPalette& palette);

}  // namespace quendalrix::ui
