/*
 * Builds the modal settings dialog with one tab per page and, on OK, has each page write its
 * values into the shared Settings object. The constructor picks the pages from the side options of
 * the settings and passes each through AddPage, which also hooks up the automatic-percentiles
 * request of a people page. Help and OK reach the pages through the tabs by casting to
 * SettingsPage, so a further page type needs no extra code there. accept goes over the tabs twice,
 * first asking for refusals and then applying, and announces the change before the dialog closes.
 */
#include "ui/settings/settings_sheet.h"

#include <QDialogButtonBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/settings/settings.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"
#include "ui/common/num_validator.h"
#include "ui/settings/clothing_page.h"
#include "ui/settings/export_page.h"
#include "ui/settings/people_page.h"

namespace quendalrix::ui {

SettingsSheet::SettingsSheet(QWidget* parent, Settings& settings, ExportWriterOwner* exportOwner,
                             int startPage)
    : DialogBase(parent),
      settings_(settings),
      tabs_(new QTabWidget(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                    this)) {
  setObjectName("settingsSheet");
  setModal(true);
  const auto& fileName = settings.SettingsFileName();
  setWindowTitle(fileName.has_value() ? tr("Settings : ") + QString::fromStdString(*fileName)
                                      : tr("Settings"));
  tabs_->setObjectName("settingsTabs");
  buttons_->setObjectName("settingsButtons");
  buttons_->button(QDialogButtonBox::Ok)->setObjectName("okButton");
  buttons_->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
  buttons_->button(QDialogButtonBox::Help)->setObjectName("helpButton");
  SetControlId(buttons_->button(QDialogButtonBox::Help), kHelpControlId);

  const bool all = !settings.CurrentSideOnly();
  if (all || !settings.infantMode) {
    AddPage(adultPeople_ = new PeoplePage(this, settings, false), tr("User settings"));
    AddPage(adultClothing_ = new ClothingPage(this, settings, false), tr("Adjustments"));
  }
  if (all || settings.infantMode) {
    AddPage(infantPeople_ = new PeoplePage(this, settings, true), tr("Infant settings"));
    AddPage(infantClothing_ = new ClothingPage(this, settings, true), tr("Infant adjustments"));
  }
  AddPage(exportPage_ = new ExportPage(this, settings, exportOwner), tr("Export / View"));
  // startPage counts the tabs the sheet really holds: index 2 is the infant people page when both
  // sides are shown, but the export page when only one side is. An index outside the tabs, such as
  // 3 with three of them, leaves the first tab in front.
  if (startPage >= 0 && startPage < tabs_->count()) tabs_->setCurrentIndex(startPage);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &SettingsSheet::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &SettingsSheet::reject);
  connect(buttons_, &QDialogButtonBox::helpRequested, this, &SettingsSheet::OpenHelp);
  // Wide enough for its widest page from the start, whichever pages it holds.
  setMinimumWidth(sizeHint().width());
}

bool SettingsSheet::Run(QWidget* parent, Settings& settings, ExportWriterOwner* exportOwner, int startPage) {
  SettingsSheet sheet(parent, settings, exportOwner, startPage);
  return sheet.RunModal() == QDialog::Accepted;
}

void SettingsSheet::AddPage(SettingsPage* page, const QString& title) {
  tabs_->addTab(page, title);
  auto* people = qobject_cast<PeoplePage*>(page);
  if (people == nullptr) return;
  connect(people, &PeoplePage::AutomaticPercentilesRequested, this, [this](bool infant) {
    if (!isSignalConnected(QMetaMethod::fromSignal(&SettingsSheet::AutomaticPercentilesRequested))) return;
    // The sheet makes way for the Automatic window (and the illustration a pick there uses).
    QTimer::singleShot(0, this, &QWidget::hide);
    // The emit returns only after the receiver has finished, so show() then brings the sheet back.
    // The hide above is queued and runs in the receiver's own event loop, which the receiver must
    // therefore enter before it returns.
    emit AutomaticPercentilesRequested(infant);
    show();
  });
}

void SettingsSheet::OpenHelp() {
  if (auto* page = qobject_cast<SettingsPage*>(tabs_->currentWidget()))
    OpenHelpPage(this, page->HelpPageName());
}

void SettingsSheet::accept() {
  // A typed value is applied as typed or not at all: the first refused one is shown and named.
  for (int i = 0; i < tabs_->count(); ++i) {
    auto* page = qobject_cast<SettingsPage*>(tabs_->widget(i));
    if (page == nullptr) continue;
    const SettingsPage::Refusal refusal = page->Refused();
    if (refusal.field == nullptr) continue;
    // The tab is switched first because a field on a hidden tab could not show the focus it is
    // given below.
    tabs_->setCurrentIndex(i);
    ReportInvalidInput(refusal.message);
    refusal.field->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Reached only when no page refused, so a bad value on the last tab also keeps the values of the
  // earlier tabs out of Settings.
  for (int i = 0; i < tabs_->count(); ++i) {
    if (auto* page = qobject_cast<SettingsPage*>(tabs_->widget(i))) page->Apply();
  }
  emit SettingsApplied();
  DialogBase::accept();
}

}  // namespace quendalrix::ui
