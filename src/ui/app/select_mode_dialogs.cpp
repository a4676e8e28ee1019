#include "ui/app/select_mode_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/control_id.h"

namespace quendalrix::ui {

std::optional<int> NoDataAdviceDialog::nextAnswer_;
int NoDataAdviceDialog::runCount_ = 0;

SelectModeCancelWindow::SelectModeCancelWindow(QWidget* parent)
    : DialogBase(parent, kPlaceBottom | kPlaceRight) {
  setObjectName("cancelWindow");
  setWindowTitle(tr("Select dimension or..."));
  setModal(false);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  cancel->setObjectName("cancelButton");
  SetControlId(cancel, 500);
  connect(cancel, &QPushButton::clicked, this, &SelectModeCancelWindow::PickCancelled);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cancel);
  // Narrower, the title bar would cut its caption.
  setMinimumWidth(std::max(200, TitleBarWidth(this)));
}

void SelectModeCancelWindow::reject() {
  // Hiding the window alone would leave select mode running with no way out.
  emit PickCancelled();
}

NoDataAdviceDialog::NoDataAdviceDialog(QWidget* parent) : DialogBase(parent, kPlaceCentred) {
  setObjectName("greyClickDialog");
  setWindowTitle(tr("No data"));
  auto text = [this](const QString& content, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(content, this);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
  };
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  auto* cont = new QPushButton(tr("&Continue"), this);
  cont->setObjectName("continueButton");
  SetControlId(cont, kContinue);
  connect(cont, &QPushButton::clicked, this, [this] { done(kContinue); });
  userGroup_ = new QPushButton(tr("&User Group"), this);
  userGroup_->setObjectName("userGroupButton");
  SetControlId(userGroup_, kUserGroup);
  userGroup_->setDefault(true);
  connect(userGroup_, &QPushButton::clicked, this, [this] { done(kUserGroup); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(icon, 0, 0, Qt::AlignTop);
  grid->addWidget(
      text(
          tr("A Grey triangle means that there are no data for this dimension, for the current User Group.")),
      0, 1, 1, 3);
  grid->addWidget(text(tr("You can...")), 1, 1, Qt::AlignRight);
  grid->addWidget(cont, 1, 2);
  grid->addWidget(text(tr("without data\nfor this dimension")), 1, 3);
  grid->addWidget(text(tr("Or select a different"), Qt::AlignRight | Qt::AlignVCenter), 2, 0, 1, 2);
  grid->addWidget(userGroup_, 2, 2);
  auto* haveData = text(tr("that does have data"));
  SetControlId(haveData, 101);
  grid->addWidget(haveData, 2, 3);
  auto* tip = text(tr(
      "TIP:  if you click User Group, the Settings dialog will open.  To identify User Groups that do have  "
      "data "
      "available, look for BLACK text in the name and AGE lists."));
  tip->setObjectName("tipText");
  SetControlId(tip, 102);
  grid->addWidget(tip, 3, 0, 1, 4);
  grid->setColumnStretch(3, 1);
  setFixedWidth(440);
}

void NoDataAdviceDialog::SetUserGroupEnabled(bool enabled) { userGroup_->setEnabled(enabled); }

int NoDataAdviceDialog::Run(QWidget* parent, bool userGroupEnabled) {
  ++runCount_;
  if (nextAnswer_) {
    const int answer = *nextAnswer_;
    nextAnswer_.reset();
    return answer;
  }
  NoDataAdviceDialog dialog(parent);
  dialog.SetUserGroupEnabled(userGroupEnabled);
  const int answer = dialog.exec();
  return answer == kUserGroup || answer == kContinue ? answer : 0;
}

}  // namespace quendalrix::ui
