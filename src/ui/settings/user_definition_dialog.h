#pragma once

#include <QString>
#include <array>
#include <deque>
#include <optional>

#include "core/data/population.h"
#include "core/settings/user_group_rules.h"
#include "ui/common/dialog_base.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quendalrix {
class PeopleData;
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

class GreyableComboBox;

// "User Definition": creates, redefines or deletes one composite User Group of a data set at a time. Each
// of the eight rows names a measured group, its age band and its share in percent; groups and age bands
// without data for the current dimension show grey. Saving opens the Correlation Table dialog for the
// group and ends with 1 (SavedGroupName() then names it); Cancel and "Delete Group and Close" end with 2.
//
// Construction: parent window; settings; infant = the data set whose groups are edited; firstGroup = the
// composite to show first (the first one when it is not a composite). Run it modally.
class UserDefinitionDialog : public DialogBase {
  Q_OBJECT

 public:
  UserDefinitionDialog(QWidget* parent, Settings& settings, bool infant, const QString& firstGroup);

  const QString& SavedGroupName() const { return savedName_; }
  bool CreatingNew() const { return creatingNew_; }

  // Tests answer the name question without showing it: each queued answer serves one question;
  // QueueNameCancel answers Cancel.
  static void QueueNameAnswer(const QString& name) { nameAnswers_.push_back({true, name}); }
  static void QueueNameCancel() { nameAnswers_.push_back({false, QString()}); }
  static void ClearNameAnswers() { nameAnswers_.clear(); }

  // The row check; runs after every change of a row.
  void CheckRows();

 private:
  void FillGroupBoxes();
  void ShowChosenGroup();
  void LoadComposite(const MultiplePopulation& composite);
  void FillAgeBox(int row, const QString& name);
  void GroupPicked(int row);
  void ClearRow(int row);
  void ClearRows();
  void CreateNew();
  void SaveAndProceed();
  void DeleteGroup();
  std::optional<QString> AskName();
  ConstituentRows RowTexts() const;
  MultiplePopulation* FindComposite(const QString& name) const;
  // The current dimension of the data set; null when there is none or it belongs to the other data set.
  const Measurement* CurrentDimension() const;

  Settings& settings_;
  const bool infant_;
  PeopleData& data_;
  QString savedName_;
  bool loading_ = false;
  bool creatingNew_ = false;

  QComboBox* groupList_;
  std::array<GreyableComboBox*, kMaxConstituents> groupBoxes_{};
  std::array<GreyableComboBox*, kMaxConstituents> ageBoxes_{};
  std::array<QLineEdit*, kMaxConstituents> proportions_{};
  QPushButton* createNew_;
  QPushButton* delete_;
  QPushButton* save_;

  struct NameAnswer {
    bool given;
    QString name;
  };
  static std::deque<NameAnswer> nameAnswers_;
};

}  // namespace quendalrix::ui
