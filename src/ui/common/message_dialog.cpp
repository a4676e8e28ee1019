#include "ui/common/message_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/control_id.h"
#include "ui/common/help_page.h"

namespace quendalrix::ui {

bool MessageDialog::answerNext_ = false;
QString MessageDialog::lastTitle_;
QString MessageDialog::lastText_;
int MessageDialog::runCount_ = 0;

MessageDialog::MessageDialog(QWidget* parent, const QString& title, const QString& text)
    : DialogBase(parent, kPlaceCentred),
      text_(new QLabel(text, this)),
      help_(new QPushButton(tr("Help"), this)) {
  setWindowTitle(title);
  text_->setObjectName("messageText");
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_->setMinimumWidth(480);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("okButton");
  SetControlId(ok, kOkControlId);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  help_->setObjectName("helpButton");
  SetControlId(help_, kHelpControlId);
  connect(help_, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "intro.htm"); });
  SetHelpEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(help_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
}

void MessageDialog::SetHelpEnabled(bool enabled) { help_->setEnabled(enabled); }

void MessageDialog::Run(QWidget* parent, const QString& title, const QString& text) {
  lastTitle_ = title;
  lastText_ = text;
  ++runCount_;
  if (answerNext_) {
    answerNext_ = false;
    return;
  }
  MessageDialog dialog(parent, title, text);
  dialog.exec();
}

}  // namespace quendalrix::ui
