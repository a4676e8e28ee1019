#pragma once

#include <QString>

#include "ui/settings/settings_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quendalrix {
class Population;
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

class GreyableComboBox;
class GreyableListView;

// "User settings" / "Infant settings": the User Group, its age band and the Smallest and Largest Users'
// dimension percentiles of one data set. Groups and age bands without data for the current dimension show
// grey. On OK both Users get the chosen group.
//
// Construction: parent = the sheet; settings = the main window's Settings; infant = the data set it edits.
// "&Define User Group ..." opens the User Definition dialog; "&Auto..." the automatic Design percentiles
// window, whose percentiles the page shows afterwards.
class PeoplePage : public SettingsPage {
  Q_OBJECT

 public:
  PeoplePage(QWidget* parent, Settings& settings, bool infant);

  Refusal Refused() const override;
  void Apply() override;
  QString HelpPageName() const override { return "settings.htm"; }

  bool IsInfant() const { return infant_; }
  const QString& GroupName() const { return groupName_; }
  int AgeIndex() const { return ageIndex_; }
  float SmallestPercentile() const { return smallest_; }
  float LargestPercentile() const { return largest_; }

  // Refills the group and age lists (box 104 decides which groups are listed).
  void FillLists();
  // Marks groups and age bands without data for the current dimension grey; queued after each change.
  void RefreshGreyMarks();

 signals:
  // "&Auto..." was pressed: the automatic Design percentiles window for this page's data set is to run
  // (modally, before the signal returns).
  void AutomaticPercentilesRequested(bool infant);

 private:
  void QueueGreyMarks();
  void FillAgeList();
  void GroupChosen(int index);
  // Takes the percentile box's text when it is a percentile a user may ask for, else puts back the
  // previous one.
  void CheckPercentileBox(bool largest);
  // The list entry the group name and the age index stand for; -1 when there is none.
  int ChosenEntry() const;

  Settings& settings_;
  const bool infant_;
  QString groupName_;
  int ageIndex_ = 0;
  float smallest_ = 0.0f;
  float largest_ = 0.0f;
  bool greyMarksQueued_ = false;

  GreyableComboBox* groups_;
  GreyableListView* ages_;
  QCheckBox* showAll_;
  QPushButton* define_;
  QComboBox* smallestBox_;
  QComboBox* largestBox_;
  QPushButton* auto_;
  QLabel* dimension_;
};

}  // namespace quendalrix::ui
