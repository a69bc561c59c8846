#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

class QLabel;
class QWidget;

namespace platform {

// The status lines and the buttons of a window that updates a file from
// the service (the grading database update, the program updater): the
// first line says what is under way, the second that the connection
// failed; the buttons are those that could start a second update or leave
// the first one half done.
class UpdateLines {
  public:
    UpdateLines() = default;
    UpdateLines(QWidget* window, QLabel* status, QLabel* failed,
                std::initializer_list<QWidget*> buttons);

    // The first line with `text`, the second hidden, painted at once: the
    // next step may keep the event loop waiting.
    void show(const QString& text);
    void hide();
    // A beep; the first line gives way to the second.
    void connectionFailed();
    void lockButtons(bool locked);
    // The wait cursor while a step runs.
    void setWaiting(bool waiting);

  private:
    QWidget* window_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* failed_ = nullptr;
    std::vector<QWidget*> buttons_;
};

}  // namespace platform
