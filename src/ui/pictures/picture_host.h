#pragma once

#include <QString>
#include <string>

class QWidget;

namespace quendalrix {
class FrontEnd;
}

namespace quendalrix::ui {

// What the picture windows need from the main window: the chosen picture and the child-window
// operations. What happens in a picture (a pick, a click) goes out by the pictures' signals.
class PictureHost {
 public:
  virtual ~PictureHost() = default;

  // The window that the picture windows' messages are centred over.
  virtual QWidget* MessageParent() = 0;
  virtual FrontEnd& Front() = 0;
  virtual void SetPictureName(const std::string& name) = 0;
  virtual std::string PictureName() const = 0;
  virtual void OpenIllustration() = 0;
  virtual void OpenMap() = 0;
  virtual void ClosePictures() = 0;
  virtual void CloseIntro() = 0;
  virtual void CloseCalculationWindows() = 0;
  // The title of the picture's child frame (a status line where the frame shows no caption).
  virtual void SetFrameTitle(QWidget* picture, const QString& title) = 0;
};

}  // namespace quendalrix::ui
