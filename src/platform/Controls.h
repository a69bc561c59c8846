#pragma once

#include <QGuiApplication>
#include <QPushButton>

namespace platform {

// A command button as the screens are designed with: its caption wraps onto
// several lines within the button (the captions carry the blanks that
// place their words), and its face has a colour of its own (&HBBGGRR),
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

// Hourglass pointer for the length of an operation.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform
