#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "ui/common/app_folders.h"
#include "ui/common/help_page.h"

namespace quendalrix::testing {

// A help folder holding the given pages, and an opener and a help viewer that record the pages instead
// of showing them.
class HelpPages : public ui::FileOpener, public ui::HelpViewer {
 public:
  explicit HelpPages(const QStringList& pages) {
    ui::AppFolders::SetProgramFolder(folder_.path());
    QDir(folder_.path()).mkpath("html");
    for (const QString& page : pages) {
      QFile file(ui::AppFolders::HelpFolder() + page);
      file.open(QIODevice::WriteOnly);
    }
    ui::FileOpener::Replace(this);
    ui::HelpViewer::Replace(this);
  }
  ~HelpPages() override {
    ui::HelpViewer::Replace(nullptr);
    ui::FileOpener::Replace(nullptr);
    ui::AppFolders::SetProgramFolder({});
  }

  bool Open(const QString& path) override {
    opened << QFileInfo(path).fileName();
    return true;
  }
  void Show(QWidget*, const QString& path) override { opened << QFileInfo(path).fileName(); }

  QStringList opened;

 private:
  QTemporaryDir folder_;
};

}  // namespace quendalrix::testing
