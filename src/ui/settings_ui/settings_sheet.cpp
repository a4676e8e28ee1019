#include "ui/settings_ui/settings_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/settings/settings.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"
#include "ui/common/num_validator.h"
#include "ui/common/registered_messages.h"
#include "ui/settings_ui/clothing_page.h"
#include "ui/settings_ui/export_page.h"
#include "ui/settings_ui/people_page.h"

namespace quendalrix::ui {

SettingsSheet::SettingsSheet(QWidget* parent, Settings& settings, ExportWriterOwner* exportOwner,
                             int startPage)
    : CDialog(parent),
      settings_(settings),
      tabs_(new QTabWidget(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                    this)) {
  setObjectName("settingsSheet");
  setModal(true);
  const auto& fileName = settings.SettingsFileName();
  setWindowTitle(fileName.has_value() ? QString("Settings : ") + QString::fromStdString(*fileName)
                                      : QString("Settings"));
  tabs_->setObjectName("settingsTabs");
  buttons_->setObjectName("settingsButtons");
  buttons_->button(QDialogButtonBox::Ok)->setObjectName("okButton");
  buttons_->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
  buttons_->button(QDialogButtonBox::Help)->setObjectName("helpButton");
  SetControlId(buttons_->button(QDialogButtonBox::Help), kHelpControlId);

  const bool all = !settings.CurrentSideOnly();
  if (all || !settings.infantMode) {
    AddPage(adultPeople_ = new PeoplePage(this, settings, false), "User settings");
    AddPage(adultClothing_ = new ClothingPage(this, settings, false), "Adjustments");
  }
  if (all || settings.infantMode) {
    AddPage(infantPeople_ = new PeoplePage(this, settings, true), "Infant settings");
    AddPage(infantClothing_ = new ClothingPage(this, settings, true), "Infant adjustments");
  }
  AddPage(exportPage_ = new ExportPage(this, settings, exportOwner), "Export / View");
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

void SettingsSheet::AddPage(SettingsPage* page, const QString& title) { tabs_->addTab(page, title); }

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
    tabs_->setCurrentIndex(i);
    ReportInvalidInput(refusal.message);
    refusal.field->setFocus(Qt::OtherFocusReason);
    return;
  }
  for (int i = 0; i < tabs_->count(); ++i) {
    if (auto* page = qobject_cast<SettingsPage*>(tabs_->widget(i))) page->Apply();
  }
  emit SettingsApplied();
  CDialog::accept();
}

bool SettingsSheet::event(QEvent* event) {
  // Looked up here, not kept in a member: events arrive while the sheet is still being built.
  static const QEvent::Type delayedClose = MessageRegistry::Register(kDelayedCloseWindow);
  if (AsMessage(event, delayedClose) != nullptr) {
    // A page runs another window: the sheet makes way for it until the page shows it again.
    hide();
    return true;
  }
  return CDialog::event(event);
}

}  // namespace quendalrix::ui
