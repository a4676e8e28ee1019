#include "ui/app/about_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/base/front_end.h"
#include "ui/common/control_id.h"

namespace quendalrix::ui {

AboutDialog::AboutDialog(QWidget* parent) : DialogBase(parent, kPlaceCentred) {
  setWindowTitle(tr("About %1").arg(kProductName));

  auto* icon = new QLabel(this);
  icon->setObjectName("programIcon");
  QIcon programIcon = QApplication::windowIcon();
  if (programIcon.isNull()) programIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  icon->setPixmap(programIcon.pixmap(48, 48));

  auto* name = new QLabel(kProductName, this);
  name->setObjectName("productName");
  QFont nameFont = name->font();
  nameFont.setBold(true);
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
  name->setFont(nameFont);

  auto* version = new QLabel(VersionText(), this);
  version->setObjectName("versionText");

  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName("okButton");
  SetControlId(ok, kOkControlId);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  texts->addWidget(name);
  texts->addWidget(version);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(texts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString AboutDialog::VersionText() { return tr("Version %1").arg(QStringLiteral(QUENDALRIX_VERSION)); }

}  // namespace quendalrix::ui
