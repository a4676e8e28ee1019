#include "ui/design/design_parameters_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/settings.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"
#include "ui/common/num_validator.h"
#include "ui/common/people_edit.h"

namespace quendalrix::ui {

DesignParametersDialog::DesignParametersDialog(QWidget* parent, Settings& settings)
    : DialogBase(parent), settings_(settings) {
  setObjectName("monteCarloPage");
  setWindowTitle(tr("Advanced Monte-Carlo Modelling parameters"));
  auto field = [this]<typename Edit, typename T>(Edit* edit, int id, const char* name, T lower, T upper) {
    edit->setObjectName(name);
    edit->setMaxLength(31);
    edit->SetValidator(new NumValidator<T>(lower, upper));
    SetControlId(edit, id);
    return edit;
  };
  points_ = field(new IntegerEdit(this), 101, "dataPointsPerSample", 10000L, 10000000L);
  samples_ = field(new IntegerEdit(this), 102, "numberOfSamples", 5L, 1000L);
  consistency_ = field(new DoubleEdit(this), 103, "consistency", 0.01, 5.0);
  factor_ = field(new DoubleEdit(this), 104, "sampleSizeFactor", 1.0, 5.0);
  range_ = field(new IntegerEdit(this), 105, "sampleRange", 3L, 10L);
  most_ = field(new IntegerEdit(this), 108, "maximumSamples", static_cast<long>(kMinMaximumSamples),
                static_cast<long>(kMaxMaximumSamples));
  method_ = new QComboBox(this);
  method_->setObjectName("method");
  SetControlId(method_, 107);
  // In the order of the method codes.
  method_->addItem(tr("Exact (computed at once)"));
  method_->addItem(tr("Monte Carlo (sampled)"));
  connect(method_, &QComboBox::currentIndexChanged, this, &DesignParametersDialog::EnableSamplingFields);

  auto* form = new QFormLayout;
  form->addRow(tr("Method"), method_);
  form->addRow(tr("Data points per sample"), points_);
  form->addRow(tr("No. of samples"), samples_);
  form->addRow(tr("Consistency"), consistency_);
  form->addRow(tr("Sample size factor"), factor_);
  form->addRow(new QLabel(tr("Minimum 2."), this));
  form->addRow(tr("Sample range"), range_);
  form->addRow(new QLabel(tr("Min 5, max 10."), this));
  form->addRow(tr("Most samples"), most_);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("cancelButton");
  auto* help = new QPushButton(tr("Help"), this);
  help->setObjectName("helpButton");
  auto* reset = new QPushButton(tr("&Reset to defaults"), this);
  reset->setObjectName("resetButton");
  SetControlId(ok, 1);
  SetControlId(cancel, 2);
  SetControlId(help, 9);
  SetControlId(reset, 106);
  for (QPushButton* b : {cancel, help, reset}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &DesignParametersDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &DesignParametersDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "monteparameters.htm"); });
  connect(reset, &QPushButton::clicked, this, [this] {
    settings_.ResetMonteCarloParameters();
    ShowValues();
  });

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ok, cancel, help, reset}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  ShowValues();
}

void DesignParametersDialog::ShowValues() {
  points_->SetValue(static_cast<long>(settings_.dataPointsPerSample));
  samples_->SetValue(settings_.numberOfSamples);
  consistency_->SetValue(settings_.consistency);
  factor_->SetValue(settings_.sampleSizeFactor);
  range_->SetValue(settings_.sampleRange);
  most_->SetValue(static_cast<long>(settings_.maximumSamples));
  method_->setCurrentIndex(static_cast<int>(settings_.designMethod));
  EnableSamplingFields();
}

void DesignParametersDialog::EnableSamplingFields() {
  // The Monte Carlo fields matter only to that method.
  const bool sampling = method_->currentIndex() == static_cast<int>(DesignMethod::MonteCarlo);
  for (QWidget* edit :
       std::initializer_list<QWidget*>{points_, samples_, consistency_, factor_, range_, most_}) {
    edit->setEnabled(sampling);
  }
}

void DesignParametersDialog::accept() {
  // The first field out of its range is reported with its range and keeps the focus; nothing is stored.
  if (!ValidateEdits(this)) return;
  settings_.dataPointsPerSample = static_cast<std::uint32_t>(points_->GetValue());
  settings_.numberOfSamples = static_cast<std::int16_t>(samples_->GetValue());
  settings_.consistency = static_cast<float>(consistency_->GetValue());
  settings_.sampleSizeFactor = static_cast<float>(factor_->GetValue());
  settings_.sampleRange = static_cast<std::int16_t>(range_->GetValue());
  settings_.maximumSamples = static_cast<std::int32_t>(most_->GetValue());
  settings_.designMethod = static_cast<DesignMethod>(method_->currentIndex());
  DialogBase::accept();
}

}  // namespace quendalrix::ui
