#include "platform/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

#include "state/SettingsFile.h"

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

// `line` with a line break wherever it has no place to wrap for more than
// `longest` characters (a value of one word): Qt makes a box as wide as its
// longest such word, wider than the screen.
QString wrappedAnywhere(const QString& line, qsizetype longest) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
    QString out;
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        for (qsizetype run = at - from; run > longest; run = at - from) {
            qsizetype cut = from + longest;
            if (line.at(cut).isLowSurrogate()) --cut;
            out += line.mid(from, cut - from) + QLatin1Char('\n');
            from = cut;
        }
        out += line.mid(from, at - from);
        from = at;
    }
    return out;
}

// Qt lays out the whole text of a box before it draws it, and the box grows
// with its text: a line of a megabyte was laid out for minutes before
// anything was drawn, and a text of thousands of lines, or of a few
// thousand characters with no blank to wrap at, made a box higher than the
// screen, its buttons below it. The text as it fits `room` (the screen's
// free area) in `font`: each line cut to what the screen holds, then lines
// left out from the middle, with how many (the first say what is wrong,
// the last what to do), until the text leaves room for the title, the
// margins and the buttons. Every box's text is its callers' to keep short;
// this is the last guard.
QString textWithin(const QString& text, const QSize& room, const QFont& font) {
    const QFontMetrics fm(font);
    const int row = std::max(1, fm.lineSpacing());
    // The narrowest a box wraps its text at, and the height its text may take.
    const int width = std::clamp(room.width() / 2, 200, 500);
    const int height = std::max(3 * row, room.height() - 8 * row);
    const qsizetype perRow = std::max(10, width / std::max(1, fm.horizontalAdvance(QChar(u'あ'))));
    const qsizetype rows = height / row;
    const qsizetype word =
        std::max(10, width / std::max(1, fm.horizontalAdvance(QLatin1Char('W'))));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << wrappedAnywhere(app::cutText(line, perRow * rows / 2, perRow * rows / 2), word)
                     .split(QLatin1Char('\n'));
    const qsizetype last = std::min<qsizetype>(2, lines.size() - 1);
    auto firstAndLast = [&](qsizetype first) {
        if (first + last >= lines.size()) return lines;
        QStringList shown = lines.mid(0, first);
        shown << QStringLiteral("…（ここまでの後の%1行を省きました）")
                     .arg(lines.size() - first - last)
              << lines.mid(lines.size() - last);
        return shown;
    };
    auto tall = [&](const QStringList& shown) {
        return fm.boundingRect(QRect(0, 0, width, INT_MAX / 2),
                               Qt::TextWordWrap | Qt::TextWrapAnywhere,
                               shown.join(QLatin1Char('\n')))
                   .height() > height;
    };
    // No more lines than the screen has rows, then as many of them as fit.
    qsizetype over = std::min(lines.size() - last, std::max<qsizetype>(1, rows));
    QStringList shown = firstAndLast(over);
    if (tall(shown)) {
        qsizetype fits = 1;
        while (fits + 1 < over) {
            const qsizetype mid = (fits + over) / 2;
            (tall(firstAndLast(mid)) ? over : fits) = mid;
        }
        shown = firstAndLast(fits);
        // Lines that alone are higher than the room: each to a few rows.
        if (tall(shown)) {
            for (QString& line : shown) line = app::cutText(line, perRow * 2, perRow * 2);
        }
    }
    return shown.join(QLatin1Char('\n'));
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

    QMessageBox box(qtIcon(icon), title, QString(), QMessageBox::NoButton, parent);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    box.setText(screen ? textWithin(rec.text, screen->availableGeometry().size(),
                                    label ? label->font() : box.font())
                       : rec.text);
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
