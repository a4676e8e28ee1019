/*
 * Edits the clothing allowances and sitting posture of two users on a working copy: the
 * constructor fills the controls from Settings, the handlers change only sides_, and Apply writes
 * back. An edit of a cell is checked at once, and Apply reads lastValid, not the cell. A slump
 * list is filled only while its user sits slumped, but its value outlives a switch to upright. The
 * handlers and Apply read metricUnits afresh, so it must not change while the page is open: the
 * texts are in the units of construction.
 */
#include "ui/settings/clothing_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/measurement_format.h"
#include "core/data/people_data.h"
#include "core/settings/clothing_input.h"
#include "core/settings/settings.h"
#include "ui/common/beep.h"
#include "ui/common/control_id.h"

namespace quendalrix::ui {

namespace {

// Indexes of sides_, stored and edited; the loops over both users count from one to the other.
constexpr int kSmallest = 0;
constexpr int kLargest = 1;

// In row order, like the captions and adjustmentLimits. The macro only marks the texts for
// translation; tr() looks them up when the labels are made.
const char* const kExplanations[kAdjustmentCount] = {
    QT_TRANSLATE_NOOP("quendalrix::ui::ClothingPage",
                      "add up to 400 mm / 15.7 in for the thickness of a hat or helmet above the ears"),
    QT_TRANSLATE_NOOP("quendalrix::ui::ClothingPage", "add up to 150 mm / 5.9 in for heel / sole thickness"),
    QT_TRANSLATE_NOOP("quendalrix::ui::ClothingPage",
                      "enter the thickness of the material, up to 9mm / 0.4 in"),
    QT_TRANSLATE_NOOP("quendalrix::ui::ClothingPage",
                      "enter the thickness of the material, up to 120 mm / 4.7 in"),
    QT_TRANSLATE_NOOP("quendalrix::ui::ClothingPage",
                      "enter the thickness of the material, up to 20 mm / 0.8 in"),
};

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ClothingPage::ClothingPage(QWidget* parent, Settings& settings, bool infant)
    : SettingsPage(parent), settings_(settings), infant_(infant) {
  setObjectName(infant ? "infantClothingPage" : "adultClothingPage");
  const bool metric = settings.metricUnits;
  const QString units = UnitName(metric, true);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Smallest User"), this), 0, 1);
  grid->addWidget(new QLabel(tr("Largest User"), this), 0, 3);
  auto* smallestUnits = new QLabel(units, this);
  smallestUnits->setObjectName("smallestUnits");
  SetControlId(smallestUnits, 199);
  auto* largestUnits = new QLabel(units, this);
  largestUnits->setObjectName("largestUnits");
  SetControlId(largestUnits, 198);
  grid->addWidget(smallestUnits, 0, 2);
  grid->addWidget(largestUnits, 0, 4);

  const UserSide* stored[2] = {&settings.SmallestSide(infant), &settings.LargestSide(infant)};
  // Has to hold at least kAdjustmentCount captions, since the loop indexes it without a check.
  const auto& captions = settings.Data(infant).AdjustmentCaptions();
  for (int item = 0; item < kAdjustmentCount; ++item) {
    auto* caption = new QLineEdit(Text(captions[static_cast<std::size_t>(item)]), this);
    caption->setReadOnly(true);
    caption->setFocusPolicy(Qt::NoFocus);
    caption->setObjectName(QString("caption%1").arg(item));
    SetControlId(caption, 201 + item);
    grid->addWidget(caption, item + 1, 0);
    for (int side = kSmallest; side <= kLargest; ++side) {
      auto* cell = new QLineEdit(this);
      cell->setMaxLength(metric ? 4 : 5);
      cell->setMaximumWidth(70);
      cell->setObjectName(QString(side == kSmallest ? "smallestItem%1" : "largestItem%1").arg(item));
      // 102, 104, ... for the Smallest User; 101, 103, ... for the Largest.
      SetControlId(cell, 101 + 2 * item + (side == kSmallest ? 1 : 0));
      const QString text =
          Text(FormatMeasurement(stored[side]->adjustments[static_cast<std::size_t>(item)], metric, true));
      cell->setText(text);
      sides_[side].cells[static_cast<std::size_t>(item)] = cell;
      // Both copies start equal, so Apply skips this cell until an accepted edit changes
      // lastValid.
      sides_[side].lastValid[static_cast<std::size_t>(item)] = text;
      sides_[side].shown[static_cast<std::size_t>(item)] = text;
      // Two columns wide, to lie under both the heading and its units: columns 1 and 2 for the
      // smallest user, 3 and 4 for the largest.
      grid->addWidget(cell, item + 1, side == kSmallest ? 1 : 3, 1, 2);
      // textEdited reports only the user's own editing, so setText() here and in CellEdited does
      // not run the check again.
      connect(cell, &QLineEdit::textEdited, this, [this, side, item] { CellEdited(side, item); });
    }
    auto* explanation = new QLabel(tr(kExplanations[item]), this);
    explanation->setWordWrap(true);
    grid->addWidget(explanation, item + 1, 5);
  }

  auto* postures = new QHBoxLayout;
  for (int side = kSmallest; side <= kLargest; ++side) {
    Side& s = sides_[side];
    auto* box = new QGroupBox(side == kSmallest ? tr("Smallest User") : tr("Largest User"), this);
    auto* layout = new QVBoxLayout(box);
    s.upright = new QRadioButton(tr("sits Upright"), box);
    s.slumpedButton = new QRadioButton(tr("sits Slumped"), box);
    s.slumpList = new QListWidget(box);
    const char* prefix = side == kSmallest ? "smallest" : "largest";
    s.upright->setObjectName(QString(prefix) + "Upright");
    s.slumpedButton->setObjectName(QString(prefix) + "Slumped");
    s.slumpList->setObjectName(QString(prefix) + "SlumpList");
    SetControlId(s.upright, side == kSmallest ? 123 : 913);
    SetControlId(s.slumpedButton, side == kSmallest ? 124 : 914);
    SetControlId(s.slumpList, side == kSmallest ? 125 : 115);
    auto* group = new QButtonGroup(box);
    group->addButton(s.upright);
    group->addButton(s.slumpedButton);
    layout->addWidget(s.upright);
    layout->addWidget(s.slumpedButton);
    layout->addWidget(new QLabel(tr("Slump from upright (%1):").arg(units), box));
    layout->addWidget(s.slumpList);
    s.slumpList->setMaximumHeight(90);
    postures->addWidget(box);

    // Any non-zero stored flag becomes 1, which is also what Apply writes back.
    s.slumped = stored[side]->slumped != 0 ? 1 : 0;
    s.slumpValue = stored[side]->slumpValue;
    // For an upright user the list stays empty and disabled; FillSlumpList enables it.
    s.slumpList->setEnabled(false);
    if (s.slumped != 0) FillSlumpList(side);
    (s.slumped != 0 ? s.slumpedButton : s.upright)->setChecked(true);
    // Connected after the first fill and check, so building the page runs none of these handlers.
    connect(s.upright, &QRadioButton::clicked, this, [this, side] { UprightClicked(side); });
    connect(s.slumpedButton, &QRadioButton::clicked, this, [this, side] { SlumpedClicked(side); });
    connect(s.slumpList, &QListWidget::currentRowChanged, this,
            [this, side](int row) { SlumpPicked(side, row); });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(postures);
}

// Keeps the text that AcceptClothingText gives back, or beeps and restores the last one kept. It
// runs at each edit, so partly typed numbers go through the same check. The limit belongs to the
// row and is the same for both users.
void ClothingPage::CellEdited(int side, int item) {
  Side& s = sides_[side];
  QLineEdit* cell = s.cells[static_cast<std::size_t>(item)];
  const int limit = settings_.adjustmentLimits[static_cast<std::size_t>(item)];
  const auto accepted = AcceptClothingText(cell->text().toStdString(), settings_.metricUnits, limit);
  if (accepted.has_value()) {
    s.lastValid[static_cast<std::size_t>(item)] = Text(*accepted);
    return;
  }
  Beep();
  cell->setText(s.lastValid[static_cast<std::size_t>(item)]);
}

// Rebuilds the entries in the units in use and selects the one ChooseSlumpEntry picks for the
// current value. slumpValue takes the value returned with that entry, so list and value agree from
// the start.
void ClothingPage::FillSlumpList(int side) {
  Side& s = sides_[side];
  const bool metric = settings_.metricUnits;
  // Without the blocker, setCurrentRow() would emit currentRowChanged and SlumpPicked would work
  // the value out again from the entry's text.
  const QSignalBlocker blocker(s.slumpList);
  s.slumpList->clear();
  for (const std::string& entry : SlumpListEntries(metric)) s.slumpList->addItem(Text(entry));
  const SlumpChoice choice = ChooseSlumpEntry(s.slumpValue, metric);
  s.slumpValue = choice.slumpValue;
  s.slumpList->setCurrentRow(choice.entry);
  s.slumpList->setEnabled(true);
}

// Empties the list but leaves slumpValue alone, so a later click on Slumped starts from it again,
// and Apply stores it even for an upright user.
void ClothingPage::UprightClicked(int side) {
  Side& s = sides_[side];
  if (!s.upright->isChecked()) return;
  s.slumped = 0;
  const QSignalBlocker blocker(s.slumpList);
  s.slumpList->clear();
  s.slumpList->setEnabled(false);
}

void ClothingPage::SlumpedClicked(int side) {
  Side& s = sides_[side];
  // The old flag is tested before it is set: a click on Slumped when it is already chosen must not
  // rebuild the list.
  if (s.slumped == 0) FillSlumpList(side);
  s.slumped = 1;
}

void ClothingPage::SlumpPicked(int side, int row) {
  Side& s = sides_[side];
  // Row -1 means that no entry is current, and item() would give a null pointer for it.
  if (row < 0) return;
  s.slumpValue = SlumpFromEntry(s.slumpList->item(row)->text().toStdString(), settings_.metricUnits);
}

// Posture and slump are stored at each call, touched or not; a thickness only when its accepted
// text differs from the first one.
void ClothingPage::Apply() {
  UserSide* edited[2] = {&settings_.SmallestSideForEdit(infant_), &settings_.LargestSideForEdit(infant_)};
  for (int side = kSmallest; side <= kLargest; ++side) {
    for (int item = 0; item < kAdjustmentCount; ++item) {
      const auto i = static_cast<std::size_t>(item);
      // When the accepted text is the first one again, the stored millimetres stay as they were.
      if (sides_[side].lastValid[i] == sides_[side].shown[i]) continue;
      edited[side]->adjustments[i] = ClothingTextToMillimetres(
          sides_[side].lastValid[i].toStdString(), settings_.metricUnits, settings_.adjustmentLimits[i]);
    }
    edited[side]->slumped = static_cast<std::int16_t>(sides_[side].slumped);
    edited[side]->slumpValue = static_cast<std::int16_t>(sides_[side].slumpValue);
  }
}

}  // namespace quendalrix::ui
