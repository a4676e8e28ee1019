#include "ui/common/greyable_list_model.h"

#include <QBrush>

namespace quendalrix::ui {

int GreyableListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant GreyableListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !Valid(index.row())) return {};
  const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return entry.text;
    case kBlackRole:
      return entry.black;
    case Qt::ForegroundRole:
      return entry.black ? QVariant() : QVariant(QBrush(grey_));
    default:
      return {};
  }
}

bool GreyableListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !Valid(index.row())) return false;
  Entry& entry = entries_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    entry.text = value.toString();
  } else if (role == kBlackRole) {
    entry.black = value.toBool();
  } else {
    return false;
  }
  emit dataChanged(index, index, {role});
  return true;
}

Qt::ItemFlags GreyableListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool GreyableListModel::insertRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || row > rowCount() || count < 0) return false;
  if (count == 0) return true;
  beginInsertRows(parent, row, row + count - 1);
  entries_.insert(entries_.begin() + row, static_cast<std::size_t>(count), Entry{});
  endInsertRows();
  return true;
}

bool GreyableListModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count < 0 || row + count > rowCount()) return false;
  if (count == 0) return true;
  beginRemoveRows(parent, row, row + count - 1);
  entries_.erase(entries_.begin() + row, entries_.begin() + row + count);
  endRemoveRows();
  return true;
}

int GreyableListModel::Append(const QString& text) {
  const int row = rowCount();
  beginInsertRows({}, row, row);
  entries_.push_back({text, true});
  endInsertRows();
  return row;
}

int GreyableListModel::Find(const QString& text) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].text.compare(text, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

GreyableListModel::Entry GreyableListModel::At(int row) const {
  return Valid(row) ? entries_[static_cast<std::size_t>(row)] : Entry{};
}

void GreyableListModel::SetBlack(int row, bool black) {
  if (!Valid(row)) return;
  setData(index(row), black, kBlackRole);
}

}  // namespace quendalrix::ui
