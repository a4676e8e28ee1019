#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <vector>

namespace quendalrix::ui {

// The item data role that holds whether an entry is drawn in the normal text colour (a bool; an entry
// without it counts as black).
inline constexpr int kBlackRole = Qt::UserRole + 101;

// A list of texts, each shown black or grey (groups and age bands without data for the current
// dimension are grey): the display text, kBlackRole, and ForegroundRole with the grey colour for the
// grey entries. Entries start black.
class GreyableListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  struct Entry {
    QString text;
    bool black = true;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
  bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  // Appends a black entry and returns its row.
  int Append(const QString& text);
  // The row of the entry with exactly this text, ignoring case; -1 when there is none.
  int Find(const QString& text) const;
  // The entry of the row; an empty black one for a row out of range.
  Entry At(int row) const;
  // Sets the entry's colour; rows out of range are ignored.
  void SetBlack(int row, bool black);
  // The colour that ForegroundRole gives the grey entries (the view's grey-text colour).
  void SetGreyColor(const QColor& grey) { grey_ = grey; }

 private:
  bool Valid(int row) const { return row >= 0 && row < static_cast<int>(entries_.size()); }

  std::vector<Entry> entries_;
  QColor grey_ = Qt::gray;
};

}  // namespace quendalrix::ui
