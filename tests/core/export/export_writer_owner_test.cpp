#include "core/export/export_writer_owner.h"

#include <gtest/gtest.h>

#include "core/base/engine_error.h"
#include "core/settings/settings.h"
#include "export/export_fixture.h"

namespace quendalrix::testing {
namespace {

using ExportWriterOwnerTest = ExportTest;

TEST_F(ExportWriterOwnerTest, MakesTheDefaultLogOnFirstUseAndKeepsIt) {
  ExportWriterOwner owner(*settings);
  EXPECT_FALSE(owner.HasLog());
  Log& first = owner.GetLog();
  EXPECT_TRUE(owner.HasLog());
  EXPECT_EQ(&owner.GetLog(), &first);
  EXPECT_TRUE(first.IsDefaultFile());
  EXPECT_EQ(first.FileName(), settings->SettingsFolder() + "Quendalrix exported data.rtf");
}

TEST_F(ExportWriterOwnerTest, SetExportFileReplacesOrDropsTheLog) {
  ExportWriterOwner owner(*settings);
  settings->exportOptions.format = kFormatCsv | kFormatMultiline;
  owner.SetExportFile(start.File("results.txt"));
  ASSERT_TRUE(owner.HasLog());
  EXPECT_EQ(owner.GetLog().FileName(), start.File("results.csv"));
  EXPECT_FALSE(owner.GetLog().IsDefaultFile());

  owner.SetExportFile(std::nullopt);
  EXPECT_FALSE(owner.HasLog());
  EXPECT_EQ(owner.GetLog().FileName(), settings->SettingsFolder() + "Quendalrix exported data.csv");
}

TEST_F(ExportWriterOwnerTest, SettingsResetReevaluatesTheExportFile) {
  ExportWriterOwner owner(*settings);
  owner.InstallExportFileReevaluation(*settings);
  settings->exportOptions.format = kFormatTxt | kFormatOneLine;
  owner.SetExportFile(start.File("results.txt"));
  settings->ResetToFactoryDefaults(false);
  EXPECT_FALSE(owner.HasLog());
  EXPECT_TRUE(owner.GetLog().IsRtf());
}

TEST_F(ExportWriterOwnerTest, NeedsSettingsToMakeALog) {
  ExportWriterOwner owner([]() -> Settings* { return nullptr; });
  EXPECT_THROW(owner.GetLog(), EngineError);
  EXPECT_FALSE(owner.HasLog());
}

}  // namespace
}  // namespace quendalrix::testing
