/*
 * Builds a searchable list of dimensions and turns a choice in it into a signal. ReadEntries
 * collects the entries once, from the people data, the icon list and the triangle files; Refresh
 * then works out for each whether it can be picked and why not, and Fill rebuilds the rows from
 * that. An entry's place in entries_ is its identity throughout: rows carry it, CurrentEntry reads
 * it back through the filter, and Pick takes it. Refresh has to run again when the settings or the
 * select request change, since the rows hold the outcome of the last run.
 */
#include "ui/pictures/dimension_finder.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/engine_error.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_file.h"
#include "core/settings/settings.h"
#include "ui/common/beep.h"
#include "ui/common/correlation_checks.h"
#include "ui/common/select_request.h"
#include "ui/pictures/picture_host.h"

namespace quendalrix::ui {

namespace {

// The order is shared by the header labels and the items of a row in Fill; counting from 0,
// kColumnCount comes out as 4.
enum Column { kNameColumn, kPictureColumn, kDataSetColumn, kDescriptionColumn, kColumnCount };
// The entry's place in entries_, kept on the name's item.
constexpr int kEntryRole = Qt::UserRole + 1;

// The first line of a dimension's notes, as the list's column shows it.
QString FirstLine(const QString& text) {
  // Without a line break indexOf gives -1 and the whole text is used. Trimming also removes a
  // carriage return left before the break.
  const qsizetype end = text.indexOf('\n');
  return (end < 0 ? text : text.left(end)).trimmed();
}

}  // namespace

DimensionFinder::DimensionFinder(PictureHost& host, Settings& settings, QWidget* parent)
    : QDialog(parent),
      host_(host),
      settings_(settings),
      search_(new QLineEdit(this)),
      view_(new QTreeView(this)),
      detail_(new QLabel(this)),
      model_(new QStandardItemModel(0, kColumnCount, this)),
      filter_(new QSortFilterProxyModel(this)) {
  setObjectName("dimensionFinder");
  setWindowTitle(tr("Find a dimension"));
  setAccessibleName(tr("Find a dimension"));
  setAccessibleDescription(
      tr("Type part of a dimension's name, picture or description; "
         "Enter opens the chosen dimension"));

  auto* searchLabel = new QLabel(tr("&Search:"), this);
  searchLabel->setBuddy(search_);
  search_->setObjectName("dimensionSearch");
  search_->setClearButtonEnabled(true);
  search_->setAccessibleName(tr("Search"));
  search_->setAccessibleDescription(
      tr("Filters the list as you type; the arrow keys move in the list, Enter opens the dimension"));
  // The search field keeps the keyboard focus while eventFilter passes the arrow and page keys on
  // to the list.
  search_->installEventFilter(this);

  model_->setHorizontalHeaderLabels({tr("Dimension"), tr("Picture"), tr("Data set"), tr("Description")});
  filter_->setSourceModel(model_);
  filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  // Column -1 makes the filter look in all columns, so a picture title or a word of the
  // description finds the dimension too.
  filter_->setFilterKeyColumn(-1);
  view_->setObjectName("dimensionList");
  view_->setModel(filter_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setAllColumnsShowFocus(true);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setAccessibleName(tr("Dimensions"));
  view_->setAccessibleDescription(
      tr("Every dimension with the pictures it is on; grey ones cannot be chosen now"));
  view_->installEventFilter(this);

  detail_->setObjectName("dimensionDetail");
  detail_->setWordWrap(true);
  detail_->setAccessibleName(tr("About the dimension"));

  auto* layout = new QVBoxLayout(this);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(searchLabel);
  searchRow->addWidget(search_, 1);
  layout->addLayout(searchRow);
  layout->addWidget(view_, 1);
  layout->addWidget(detail_);
  setTabOrder(search_, view_);

  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The text is matched literally, so a bracket or a full stop typed by the user is no pattern.
    // After a search without matches the list has no current row; the first row becomes current as
    // soon as there are rows again, so that Enter has something to pick.
    filter_->setFilterFixedString(text);
    if (!view_->currentIndex().isValid() && filter_->rowCount() > 0)
      view_->setCurrentIndex(filter_->index(0, 0));
    ShowCurrent();
  });
  connect(view_, &QTreeView::activated, this, [this] { PickCurrent(); });
  // The selection model exists only once setModel has run, so this connection has to come after
  // it.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowCurrent(); });

  // Entries first, then their state: Refresh goes through entries_ and ends by filling the list.
  ReadEntries();
  Refresh();
  resize(640, 420);
  view_->header()->resizeSection(kNameColumn, 220);
}

void DimensionFinder::ReadEntries() {
  entries_.clear();
  IconList icons;
  try {
    // A throw leaves the list empty, so the loop over the names below does nothing and the entries
    // get no picture titles.
    icons = ReadIconList(settings_.SystemFolder() + kIconListFile);
  } catch (const EngineError&) {
    // Without the icon list the pictures are unknown; the dimensions can still be chosen.
  }
  // The triangle files are read once here and kept for the whole search, instead of once for each
  // dimension.
  std::vector<std::pair<std::string, TriangleFile>> pictures;
  for (const std::string& name : icons.names) {
    if (name.empty()) continue;
    try {
      pictures.emplace_back(name, ReadTriangleFile(TriangleFilePath(settings_.SystemFolder(), name)));
    } catch (const EngineError&) {
      // A picture whose triangles cannot be read is told when it is opened.
    }
  }
  // Adults come first, then infants. The order fixes the entry numbers that the rows and Pick use.
  for (const bool infant : {false, true}) {
    PeopleData& data = settings_.Data(infant);
    // The bound i + 1 < size also copes with an empty list, where size() - 1 would wrap round to a
    // huge number.
    const auto& dimensions = data.Dimensions();
    // The last record is the placeholder for missing dimensions.
    for (std::size_t i = 0; i + 1 < dimensions.size(); ++i) {
      Entry entry;
      entry.name = dimensions[i]->name;
      entry.infant = infant;
      entry.description = FirstLine(QString::fromStdString(data.FindDimension(entry.name).notes));
      for (const auto& [picture, file] : pictures) {
        // Names are compared only within one data set, so a dimension is not credited with a
        // picture of the other set that links the same name.
        if (IsInfantPicture(picture) != infant) continue;
        // One matching link is enough: a picture that links the dimension several times is still
        // listed once.
        const bool drawn = std::any_of(file.links.begin(), file.links.end(),
                                       [&](const DimensionLink& link) { return link.name == entry.name; });
        if (drawn) entry.pictures << QString::fromStdString(picture);
      }
      entries_.push_back(std::move(entry));
    }
  }
}

// The request is kept as a pointer, not copied, so it has to outlive select mode: Refresh reads
// its list of names again each time the dialog is shown.
void DimensionFinder::SetSelectMode(bool on, SelectRequest* request) {
  selectMode_ = on;
  request_ = on ? request : nullptr;
  Refresh();
}

// Tests run from the broadest to the narrowest and the first that applies gives the reason. A
// dimension without figures that is also among the chosen ones therefore reports the missing
// figures.
void DimensionFinder::Refresh() {
  for (Entry& entry : entries_) {
    PeopleData& data = settings_.Data(entry.infant);
    const Population* group = settings_.LargestSide(entry.infant).population;
    // Without a Largest User group no entry has data; the null test also guards the dereference.
    const bool hasData = group != nullptr && IsDimensionAvailable(data.FindDimension(entry.name), *group);
    const QString noData = tr("The Largest User group has no figures for this dimension.");
    entry.reason.clear();
    if (!selectMode_ || request_ == nullptr) {
      // As a grey triangle: the pick ends in the advice about the missing figures.
      entry.pickable = true;
      if (!hasData) entry.reason = noData;
    } else if (entry.infant != settings_.infantMode) {
      // A request is served from the data set in use, so entries of the other one are barred
      // before their figures are looked at.
      entry.pickable = false;
      entry.reason = entry.infant ? tr("An infant dimension: only adult dimensions can be chosen now.")
                                  : tr("An adult dimension: only infant dimensions can be chosen now.");
    } else if (request_->restrictToList != 0) {
      // A request restricted to a list takes an entry without figures as well, and no reason is
      // set, so the row is not grey.
      entry.pickable = true;
    } else {
      const auto& chosen = request_->names;
      entry.pickable = false;
      if (!hasData) {
        entry.reason = noData;
      } else if (std::find(chosen.begin(), chosen.end(), entry.name) != chosen.end()) {
        entry.reason = tr("This dimension has been chosen already.");
      } else if (!AcceptsInSelectMode(settings_, entry.name, chosen)) {
        entry.reason = tr("This dimension has no correlation with the dimensions chosen.");
      } else {
        entry.pickable = true;
      }
    }
  }
  // The rows are rebuilt even if no entry changed, because colour, tooltip and spoken text are
  // fixed when a row is made.
  Fill();
}

void DimensionFinder::Fill() {
  // Taken before the rows go, since removing them invalidates the current index; the entry number
  // survives the rebuild.
  const int current = CurrentEntry();
  model_->removeRows(0, model_->rowCount());
  const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    const QString pictures = entry.pictures.isEmpty() ? tr("(on no picture)") : entry.pictures.join(", ");
    const QString dataSet = entry.infant ? tr("Infants") : tr("Adults");
    QList<QStandardItem*> row = {new QStandardItem(QString::fromStdString(entry.name)),
                                 new QStandardItem(pictures), new QStandardItem(dataSet),
                                 new QStandardItem(entry.description)};
    QString spoken = tr("On %1, %2 data set.").arg(pictures, dataSet);
    if (!entry.description.isEmpty()) spoken += ' ' + entry.description;
    if (!entry.reason.isEmpty()) spoken += ' ' + entry.reason;
    for (QStandardItem* item : row) {
      // Each cell gets the number, though CurrentEntry reads it from the first column.
      item->setData(static_cast<int>(i), kEntryRole);
      item->setToolTip(spoken);
      item->setAccessibleDescription(spoken);
      // A reason alone makes a row grey: outside select mode an entry without figures is pickable
      // and still grey.
      if (!entry.pickable || !entry.reason.isEmpty()) item->setForeground(grey);
    }
    // The model takes ownership of the items here and deletes them when the rows are removed.
    model_->appendRow(row);
  }
  // The search goes through the filtered rows, so an entry that the search text hides is not found
  // and the first visible row takes its place.
  QModelIndex restored;
  for (int r = 0; r < filter_->rowCount(); ++r) {
    const QModelIndex index = filter_->index(r, 0);
    if (index.data(kEntryRole).toInt() == current) restored = index;
  }
  if (!restored.isValid() && filter_->rowCount() > 0) restored = filter_->index(0, 0);
  if (restored.isValid()) view_->setCurrentIndex(restored);
  ShowCurrent();
}

// The view's index belongs to the filter model, whose row numbers shift with the search text; the
// number stored in the first column does not.
int DimensionFinder::CurrentEntry() const {
  const QModelIndex index = view_->currentIndex();
  return index.isValid() ? index.siblingAtColumn(0).data(kEntryRole).toInt() : -1;
}

int DimensionFinder::VisibleCount() const { return filter_->rowCount(); }

void DimensionFinder::ShowCurrent() {
  const int current = CurrentEntry();
  // No visible rows brings the message; visible rows without a current one leave the text blank.
  if (current < 0 || filter_->rowCount() == 0) {
    detail_->setText(filter_->rowCount() == 0 ? tr("No dimension matches.") : QString());
    return;
  }
  const Entry& entry = entries_[static_cast<std::size_t>(current)];
  QString text = QString::fromStdString(entry.name);
  if (!entry.description.isEmpty()) text += QStringLiteral(": ") + entry.description;
  if (!entry.reason.isEmpty()) text += '\n' + entry.reason;
  detail_->setText(text);
  detail_->setAccessibleDescription(text);
}

void DimensionFinder::PickCurrent() {
  const QModelIndex index = view_->currentIndex();
  // Enter in the search field with nothing found picks nothing.
  if (!index.isValid() || filter_->rowCount() == 0) {
    Beep();
    return;
  }
  Pick(CurrentEntry());
}

// Works by entry number, so an entry hidden by the search text can be picked as well. A number out
// of range returns false without a beep.
bool DimensionFinder::Pick(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return false;
  // A copy, because Refresh below rewrites the reason of the entries while the reason at the time
  // of the pick decides the signal.
  const Entry entry = entries_[static_cast<std::size_t>(index)];
  if (!entry.pickable) {
    Beep();
    ShowCurrent();
    return false;
  }
  if (selectMode_ && request_ != nullptr) {
    // Select mode ends here: the requester gets the name, and neither the current dimension nor
    // the data set changes.
    emit DimensionPicked(QString::fromStdString(entry.name));
    return true;
  }
  if (entry.infant != settings_.infantMode) {
    // As a click on an icon of the other data set: its windows and the picture of the other data set go.
    settings_.infantMode = entry.infant;
    // The data set is switched first, so Refresh and SelectDimension below already work with the
    // entry's own one.
    host_.CloseCalculationWindows();
    host_.ClosePictures();
    Refresh();
  }
  settings_.SelectDimension(entry.name);
  // In this branch the only reason an entry can carry is the one about missing figures, so an
  // empty reason means there is data.
  emit DimensionChosen(entry.reason.isEmpty());
  return true;
}

bool DimensionFinder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == search_) {
      // The list's keys work from the search field, so that the user types, moves and picks in one place.
      if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // sendEvent delivers at once and does not take ownership, so an event on the stack will
        // do. The copy passes through this filter again with view_ as its target, where these keys
        // go on to the list.
        QKeyEvent copy(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
        QCoreApplication::sendEvent(view_, &copy);
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        PickCurrent();
        return true;
      }
    } else if (watched == view_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      // Enter must not fall through to the dialog's default button handling and close it.
      PickCurrent();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Settings may have changed while the dialog was hidden, so the state is worked out anew before it
// appears. The old search text stays in force but is selected, so typing replaces it.
void DimensionFinder::showEvent(QShowEvent* event) {
  Refresh();
  QDialog::showEvent(event);
  search_->setFocus();
  search_->selectAll();
}

}  // namespace quendalrix::ui
