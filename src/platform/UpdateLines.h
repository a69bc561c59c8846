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
    // Puts the two lines, hidden, under the steps of `webPanel`.
    UpdateLines(QWidget* window, QWidget* webPanel, std::initializer_list<QWidget*> buttons);

    // The first line with `text`, the second hidden, painted at once: the
    // next step may keep the event loop waiting.
    void show(const QString& text);
    void hide();
    // A beep; the first line gives way to the second, which says under
    // its design text why the transfer failed (`reason`, one sentence).
    void connectionFailed(const QString& reason);
    // The same for a file that came over a connection that worked and was
    // not taken: the second line says so, with `reason` under it.
    void transferRefused(const QString& reason);
    void lockButtons(bool locked);
    // Says, below the lines and whichever panel shows, that the window
    // closes once the update under way has ended.
    void closeWaits();

  private:
    QWidget* window_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* failed_ = nullptr;
    QLabel* closeWaits_ = nullptr;
    std::vector<QWidget*> buttons_;
};

// A text of an update window, wrapped, from its top left; at twips.
QLabel* updateText(QWidget* parent, const char* name, const QString& text, int left, int top,
                   int width, int height);
void colorText(QLabel* label, unsigned bgr);

// The steps of web mode that both update windows show ("手順は次の通りです。",
// ① to ③ but the line on what is downloaded).
void addWebSteps(QWidget* webPanel);

// [参照]: the folder the user picks into `path` (and its tooltip); `path`
// stays as it was when the user cancels.
void pickFolderInto(QWidget* parent, QLabel* path);

}  // namespace platform
