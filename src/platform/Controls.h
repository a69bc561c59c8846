#pragma once

#include <QPushButton>

#include "platform/Busy.h"

namespace platform {

// A command button as the screens are designed with: its caption wraps onto
// several lines within the button at the blanks that place its words
// (platform::wrapCaption), and its face has a colour of its own (&HBBGGRR),
// painted flat so that it reads exactly as given.
class CommandButton : public QPushButton {
    Q_OBJECT
  public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

    void setFaceColor(unsigned bgr);
    unsigned faceColor() const { return face_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    unsigned face_ = 0xE0E0E0;
};

// Makes platform::WaitCursor (platform/Busy.h) show the hourglass pointer
// over every window of the program: the window layer's part of it, called
// once as a program with windows starts.
void showWaitAsHourglass();

// Qt's own dialogs (the print dialog, the folder picker) in Japanese: the
// distribution's translations of Qt, loaded once as a program with windows
// starts. Without them installed the dialogs stay as Qt ships them.
void speakJapaneseInQtDialogs();

}  // namespace platform
