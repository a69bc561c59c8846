#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRecord {
    QString text;  // with line breaks as "\n"
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;  // 1-based, in the order the buttons are named
    bool beeped = false;    // a beep went just before this box
};

// Shows a modal message box. CR and CR LF in `text` become line breaks.
Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
              int defaultButton = 1, QWidget* parent = nullptr);

// The text a box of msgBox shows on the primary screen, fitted to it as
// msgBox fits it, without a box being shown: its lines as the box keeps
// them (a name or a value cut, lines left out, with what says so),
// separated by "\n". A word the box breaks only to fit its width (a run
// with no place to wrap) is one line here.
QString shownText(const QString& text, Buttons buttons, Icon icon, const QString& title);

// The bell that goes before most refusals.
void beep();

// A failed operation: beep and "エラー:" with the description and, when
// given (a data file's error), its number, critical icon, under `title`.
void showErrorBox(const QString& description, std::optional<int> number, const QString& title);

// A settings file that keeps a use from going on (the text of
// app::readSettings): beep and the box of a start refused on it, 設定エラー.
void showSettingsProblem(const QString& problem, QWidget* parent = nullptr);

// The answer a box gives when nobody is asked: its default button.
Answer defaultAnswer(Buttons buttons, int defaultButton);

// Test hook: while installed, no box is shown; every box is handed to the
// hook, which answers it. Beeps are counted instead of sounded.
using MessageHook = std::function<Answer(const MessageRecord&)>;
void setMessageHook(MessageHook hook);
bool hasMessageHook();

// Records every box and beep while alive and answers from a queue of
// answers (then with the default button). For tests.
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    void answer(Answer a) { answers_.push_back(a); }
    // Called with each box before it is answered: what the user does while
    // it is up.
    void whileUp(std::function<void(const MessageRecord&)> step) { whileUp_ = std::move(step); }
    const std::vector<MessageRecord>& boxes() const { return boxes_; }
    int beeps() const { return beeps_; }
    void clear() {
        boxes_.clear();
        beeps_ = 0;
    }

  private:
    friend void beep();
    friend Answer msgBox(const QString&, Buttons, Icon, const QString&, int, QWidget*);
    std::vector<MessageRecord> boxes_;
    std::vector<Answer> answers_;
    std::function<void(const MessageRecord&)> whileUp_;
    int beeps_ = 0;
    bool pendingBeep_ = false;
};

// Normalises CR and CR LF to "\n".
QString lineBreaks(QString text);

}  // namespace platform
