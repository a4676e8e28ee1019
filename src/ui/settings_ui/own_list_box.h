#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>

namespace quendalrix::ui {

// The item record of OwnListBox and OwnComboBox: the entry's text and whether it is drawn in the normal
// text colour (black) or in grey. Entries start black.
struct OwnListBoxData {
  QString text;
  bool black = true;
};
using OwnComboBoxData = OwnListBoxData;

// The item data role that holds `black` (a bool; an entry without it counts as black).
inline constexpr int kBlackRole = Qt::UserRole + 101;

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

// A list box whose entries show black or grey (groups and age bands without data show grey).
class OwnListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit OwnListBox(QWidget* parent = nullptr);

  // Appends an entry (black) and returns its index.
  int AddString(const QString& text);
  // The index of the entry with exactly this text, ignoring case; -1 when there is none.
  int FindExactString(const QString& text) const;
  OwnListBoxData ItemData(int index) const;
  // Sets the entry's colour; the list redraws it. Indexes out of range are ignored.
  void SetBlack(int index, bool black);
};

// A drop-down list whose entries show black or grey; the closed box shows its selected entry the same way.
class OwnComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit OwnComboBox(QWidget* parent = nullptr);

  int AddString(const QString& text);
  int FindExactString(const QString& text) const;
  OwnComboBoxData ItemData(int index) const;
  void SetBlack(int index, bool black);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The grey-text colour of a palette.
QColor GreyTextColor(const QPalette& palette);

}  // namespace quendalrix::ui
