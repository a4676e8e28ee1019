#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QModelIndex;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

namespace quendalrix {
class Settings;
}

namespace quendalrix::ui {

class PictureHost;
struct SelectRequest;

// Every dimension of both data sets in one list, with its description and the pictures it is on, filtered
// as the user types: the way to a dimension without a mouse, a screen reader's way to it, and the way
// forward when the icon picture cannot be read. Enter on an entry does what a pick of its two triangles
// does: outside select mode it becomes the current dimension and its Measurements FROM percentiles window
// opens; in select mode its name goes to the requester. An entry that the triangles would not let the
// user pick is grey and says why.
class DimensionFinder : public QDialog {
  Q_OBJECT

 public:
  // One entry of the list.
  struct Entry {
    std::string name;
    bool infant = false;
    QString description;
    // The titles of the pictures the dimension is drawn on, in the order of the icon list.
    QStringList pictures;
    bool pickable = false;
    // Why the entry cannot be picked, or why a pick ends in advice, empty for neither.
    QString reason;
  };

  DimensionFinder(PictureHost& host, Settings& settings, QWidget* parent = nullptr);

  void SetSelectMode(bool on, SelectRequest* request);
  // Recomputes which entries can be picked (after a change of the settings or of select mode).
  void Refresh();
  // Picks the entry, as Enter on it does; false (with a beep, and the reason shown) when it cannot be.
  bool Pick(int entry);

  const std::vector<Entry>& Entries() const { return entries_; }
  // The entry of the list's current row, or -1.
  int CurrentEntry() const;
  int VisibleCount() const;

 signals:
  // Outside select mode: the entry is now the current dimension; hasData is false for one the group has
  // no figures for (as for a grey triangle).
  void DimensionChosen(bool hasData);
  // In select mode: the dimension picked for the requester.
  void DimensionPicked(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ReadEntries();
  void Fill();
  void ShowCurrent();
  void PickCurrent();

  PictureHost& host_;
  Settings& settings_;
  bool selectMode_ = false;
  SelectRequest* request_ = nullptr;
  std::vector<Entry> entries_;
  QLineEdit* search_;
  QTreeView* view_;
  QLabel* detail_;
  QStandardItemModel* model_;
  QSortFilterProxyModel* filter_;
};

}  // namespace quendalrix::ui
