#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

MessageHook g_hook;
MessageRecorder* g_recorder = nullptr;

struct ButtonSpec {
    QMessageBox::ButtonRole role;
    Answer answer;
    const char* text;
};

std::vector<ButtonSpec> buttonSpecs(Buttons b) {
    switch (b) {
        case Buttons::Ok:
            return {{QMessageBox::AcceptRole, Answer::Ok, "OK"}};
        case Buttons::OkCancel:
            return {{QMessageBox::AcceptRole, Answer::Ok, "OK"},
                    {QMessageBox::RejectRole, Answer::Cancel, "キャンセル"}};
        case Buttons::YesNo:
            return {{QMessageBox::YesRole, Answer::Yes, "はい(&Y)"},
                    {QMessageBox::NoRole, Answer::No, "いいえ(&N)"}};
        case Buttons::YesNoCancel:
            return {{QMessageBox::YesRole, Answer::Yes, "はい(&Y)"},
                    {QMessageBox::NoRole, Answer::No, "いいえ(&N)"},
                    {QMessageBox::RejectRole, Answer::Cancel, "キャンセル"}};
        case Buttons::RetryCancel:
            return {{QMessageBox::AcceptRole, Answer::Retry, "再試行(&R)"},
                    {QMessageBox::RejectRole, Answer::Cancel, "キャンセル"}};
        case Buttons::AbortRetryIgnore:
            return {{QMessageBox::RejectRole, Answer::Abort, "中止(&A)"},
                    {QMessageBox::AcceptRole, Answer::Retry, "再試行(&R)"},
                    {QMessageBox::ActionRole, Answer::Ignore, "無視(&I)"}};
    }
    return {};
}

QMessageBox::Icon qtIcon(Icon i) {
    switch (i) {
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void showErrorBox(const QString& description, std::optional<int> number, const QString& title) {
    const QString text = number ? QStringLiteral("エラー:%1 (%2)").arg(description).arg(*number)
                                : QStringLiteral("エラー:%1").arg(description);
    beep();
    msgBox(text, Buttons::Ok, Icon::Critical, title);
}

void showSettingsProblem(const QString& problem, QWidget* parent) {
    beep();
    msgBox(problem, Buttons::Ok, Icon::Information, QStringLiteral("設定エラー"), 1, parent);
}

QString lineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

Answer defaultAnswer(Buttons buttons, int defaultButton) {
    const auto specs = buttonSpecs(buttons);
    const int i = (defaultButton >= 1 && defaultButton <= static_cast<int>(specs.size()))
                      ? defaultButton - 1
                      : 0;
    return specs[i].answer;
}

void setMessageHook(MessageHook hook) { g_hook = std::move(hook); }
bool hasMessageHook() { return static_cast<bool>(g_hook); }

void beep() {
    if (g_recorder) {
        ++g_recorder->beeps_;
        g_recorder->pendingBeep_ = true;
        return;
    }
    if (g_hook) return;
    QApplication::beep();
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
              int defaultButton, QWidget* parent) {
    MessageRecord rec{lineBreaks(text), title, icon, buttons, defaultButton, false};
    if (g_recorder) {
        rec.beeped = g_recorder->pendingBeep_;
        g_recorder->pendingBeep_ = false;
    }
    if (g_hook) return g_hook(rec);

    QMessageBox box(qtIcon(icon), title, rec.text, QMessageBox::NoButton, parent);
    const auto specs = buttonSpecs(buttons);
    std::vector<QPushButton*> made;
    for (const ButtonSpec& s : specs)
        made.push_back(box.addButton(QString::fromUtf8(s.text), s.role));
    const int d = (defaultButton >= 1 && defaultButton <= static_cast<int>(made.size()))
                      ? defaultButton - 1
                      : 0;
    box.setDefaultButton(made[d]);
    if (buttons == Buttons::Ok) box.setEscapeButton(made[0]);
    box.exec();
    for (size_t i = 0; i < made.size(); ++i) {
        if (box.clickedButton() == made[i]) return specs[i].answer;
    }
    // Closed with Escape or the window button: the cancel-like answer.
    for (const ButtonSpec& s : specs) {
        if (s.answer == Answer::Cancel || s.answer == Answer::No) return s.answer;
    }
    return specs.front().answer;
}

MessageRecorder::MessageRecorder() {
    g_recorder = this;
    setMessageHook([this](const MessageRecord& r) {
        boxes_.push_back(r);
        if (whileUp_) whileUp_(r);
        if (!answers_.empty()) {
            const Answer a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
        }
        return defaultAnswer(r.buttons, r.defaultButton);
    });
}

MessageRecorder::~MessageRecorder() {
    setMessageHook(nullptr);
    g_recorder = nullptr;
}

}  // namespace platform
