#include "platform/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QWindow>
#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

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

// A character that parts the runs of a line a box may shorten: a blank, a
// bracket, a mark that ends a clause or a sentence, the "=" after a key.
// What lies between is a name or a value (a file's path, a setting's
// value); the sentence around it is made of short runs, never shortened,
// so that its end, its numbers and its negation stay.
bool partsRuns(char16_t c) {
    if (c < 0x80)
        return c == u' ' || c == u'\t' || c == u'=' || c == u'(' || c == u')' || c == u'[' ||
               c == u']';
    static constexpr std::u16string_view kMarks = u"\u3000、。，．：＝…・！？「」『』（）［］【】";
    return kMarks.find(c) != std::u16string_view::npos;
}

// The first `chars` characters of `text` (a pair such as 𠮷 counts one).
QStringView firstChars(QStringView text, qsizetype chars) {
    qsizetype at = 0;
    for (; chars > 0 && at < text.size(); --chars)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    return text.left(at);
}

// A box's text as a box may shorten it, read once: its lines, its steps
// (the lines in a row that begin with 「・」, each something to do or to
// answer, after the instruction that says how to read them) and in each
// line the runs (see partsRuns) too long to be worth showing whole once a
// box is too large for its screen. Each way of shortening keeps what a
// reader needs most, and none changes what a sentence shown says: a run is
// cut to its start, "…", how many characters it has and, for a file's
// path, its last part (the file's name); steps are left out whole from the
// end of the list, the first always kept, and of the lines after them only
// the last paragraph (what to do next) is kept, each with a line saying how
// many; in a text with no steps, lines are left out from the middle, the
// first (what is wrong) and the last two (what to do) kept. A line is never
// cut in its middle: where the least of the text is more than a box could
// show at all, its longest lines keep the sentences they start with.
class ShortText {
  public:
    // A run of more than this many characters is one a box may cut (a
    // setting's value is shown to eighty characters by the settings boxes).
    static constexpr qsizetype kLongRun = 80;

    // How far the text is shortened: a run longer than `run` is cut to it,
    // a line longer than `line` to its first sentences; `first` steps are
    // kept (in a text with none, lines before the last); `closing`: all the
    // lines after the steps, not only their last paragraph.
    struct Cuts {
        qsizetype run = std::numeric_limits<qsizetype>::max();
        qsizetype line = std::numeric_limits<qsizetype>::max();
        qsizetype first = std::numeric_limits<qsizetype>::max();
        bool closing = true;
    };

    explicit ShortText(const QString& text) : text_(text) {
        const auto* units = reinterpret_cast<const char16_t*>(text_.constData());
        const qsizetype size = text_.size();
        Line line;
        Run run;
        qsizetype lows = 0;     // in the line
        qsizetype runLows = 0;  // in the run
        qsizetype stepsFrom = -1;
        qsizetype stepsTo = -1;
        // Once over every character: a line of a megabyte is read here and
        // nowhere else.
        for (qsizetype i = 0; i <= size; ++i) {
            const char16_t c = i < size ? units[i] : u'\n';
            const bool low = (c & 0xFC00) == 0xDC00;
            if (c == u'\n' || partsRuns(c)) {
                if (i - run.from - runLows > kLongRun) {
                    run.to = i;
                    run.chars = i - run.from - runLows;
                    run.last = lastPart(run.from, i);
                    line.runs.push_back(run);
                }
                run.from = i + 1;
                runLows = 0;
            } else {
                runLows += low;
            }
            if (c == u'\n') {
                line.to = i;
                line.chars = i - line.from - lows;
                // The steps are the first lines in a row that begin with 「・」.
                if (i > line.from && units[line.from] == u'・') {
                    if (stepsFrom < 0) stepsFrom = lineCount();
                } else if (stepsFrom >= 0 && stepsTo < 0) {
                    stepsTo = lineCount();
                }
                lines_.push_back(std::move(line));
                line = Line{};
                line.from = i + 1;
                lows = 0;
            } else {
                lows += low;
            }
        }
        stepsFrom_ = stepsFrom;
        stepsTo_ = stepsFrom >= 0 && stepsTo < 0 ? lineCount() : stepsTo;
        auto blank = [&](qsizetype i) { return lines_[i].to == lines_[i].from; };
        lastParagraph_ = stepsTo_;
        for (qsizetype i = lineCount() - 2; i >= stepsTo_ && stepsTo_ >= 0; --i) {
            if (blank(i) && !blank(i + 1)) {
                lastParagraph_ = i;
                break;
            }
        }
    }

    qsizetype lineCount() const { return qsizetype(lines_.size()); }
    qsizetype longestRun() const {
        qsizetype longest = 0;
        for (const Line& l : lines_)
            for (const Run& r : l.runs) longest = std::max(longest, r.chars);
        return longest;
    }
    // Fits a text whose lines around its steps are more than `lines` as
    // one with no steps: its lines are left out from the middle, as those
    // of any text of thousands of lines.
    void stepsWithin(qsizetype lines) {
        if (stepsTo_ >= 0 && lineCount() - (stepsTo_ - stepsFrom_) > lines)
            stepsFrom_ = stepsTo_ = lastParagraph_ = -1;
    }

    // Whether lines after the steps, before their last paragraph, may be
    // left out.
    bool closingCut() const { return lastParagraph_ > stepsTo_; }

    // The lines shown under `cuts`.
    QStringList shown(const Cuts& cuts) const {
        QStringList out;
        for (const qsizetype i : kept(cuts))
            out << (i < 0 ? leftOut(cuts) : lineShown(lines_[i], cuts));
        return out;
    }

    // How many steps (in a text with none, lines before the last) are kept
    // under `cuts`.
    qsizetype firstKept(const Cuts& cuts) const {
        return stepsTo_ < 0 ? std::min(cuts.first, lineCount())
                            : std::clamp<qsizetype>(cuts.first, 1, stepsTo_ - stepsFrom_);
    }

    // The longest a line is shown whole under `cuts` (lines of more keep
    // their first sentences) that keeps the text within `chars` units, or
    // no bound where it is within them anyway.
    qsizetype lineBound(const Cuts& cuts, qsizetype chars) const {
        std::vector<qsizetype> sizes;
        for (const qsizetype i : kept(cuts))
            sizes.push_back(i < 0 ? 0 : unitsShown(lines_[i], cuts.run));
        std::sort(sizes.begin(), sizes.end());
        qsizetype below = 0;  // the units of the shorter lines
        for (size_t k = 0; k < sizes.size(); ++k) {
            const auto rest = qsizetype(sizes.size() - k);
            if (below + sizes[k] * rest > chars)
                return std::max<qsizetype>(kLongRun, (chars - below) / rest);
            below += sizes[k];
        }
        return std::numeric_limits<qsizetype>::max();
    }

    // About how many steps (in a text with none, lines before the last)
    // are kept once `share` of the height of the text shown under `cuts` is
    // left out, in a label `width` pixels wide: the last steps kept, each
    // as high as the rows its letters fill; lines before the last, each as
    // high as the lines kept are on average.
    qsizetype fewer(const Cuts& cuts, double share, const QFontMetricsF& fm, qreal width) const {
        qsizetype k = firstKept(cuts);
        if (stepsTo_ < 0) return k - qsizetype(std::ceil(share * double(k)));
        qsizetype rows = 0;
        for (const qsizetype i : kept(cuts)) rows += i < 0 ? 1 : rowsOf(lines_[i], cuts, fm, width);
        for (double over = share * double(rows); k > 1 && over > 0; --k)
            over -= double(rowsOf(lines_[stepsFrom_ + k - 1], cuts, fm, width));
        return k;
    }

    // The most steps (in a text with none, lines before the last) `cuts`
    // may keep with no more than `lines` lines of no more than `units`
    // units in all; one at least.
    qsizetype mostKept(const Cuts& cuts, qsizetype lines, qsizetype units) const {
        const qsizetype n = lineCount();
        const qsizetype from = stepsTo_ < 0 ? 0 : stepsFrom_;
        const qsizetype to = stepsTo_ < 0 ? n - lastKept() : stepsTo_;
        // The lines kept whatever is left out, and the line that says so.
        qsizetype count = n - (to - from) + 1;
        qsizetype total = 0;
        for (qsizetype i = 0; i < from; ++i) total += unitsKept(lines_[i], cuts);
        for (qsizetype i = to; i < n; ++i) total += unitsKept(lines_[i], cuts);
        qsizetype k = 0;
        for (; from + k < to; ++k) {
            const qsizetype more = unitsKept(lines_[from + k], cuts);
            if (k > 0 && (count + 1 > lines || total + more > units)) break;
            ++count;
            total += more;
        }
        return std::max<qsizetype>(1, k);
    }

    // The fewest rows the lines shown under `cuts` take in a label `width`
    // pixels wide: a row each, or as many as their letters fill.
    qsizetype fewestRows(const Cuts& cuts, const QFontMetricsF& fm, qreal width) const {
        qsizetype rows = 0;
        for (const qsizetype i : kept(cuts)) {
            const bool whole = i >= 0 && unitsShown(lines_[i], cuts.run) <= cuts.line;
            const qreal filled =
                whole ? fm.horizontalAdvance(lineShown(lines_[i], cuts)) / width : 0;
            rows += std::max<qsizetype>(1, qsizetype(filled));
        }
        return rows;
    }

  private:
    struct Run {
        qsizetype from = 0, to = 0, chars = 0;
        qsizetype last = 0;  // where the part kept at its end starts (`to`: none)
    };
    struct Line {
        qsizetype from = 0, to = 0, chars = 0;
        std::vector<Run> runs;
    };

    // A path keeps its last part, the file's name, where that is short.
    qsizetype lastPart(qsizetype from, qsizetype to) const {
        const QStringView run = QStringView(text_).mid(from, to - from);
        const qsizetype slash = std::max(run.lastIndexOf(u'/'), run.lastIndexOf(u'\\'));
        const qsizetype part = run.size() - slash;
        return slash > 0 && part >= 2 && part <= kLongRun / 2 ? from + slash : to;
    }

    QString runShown(const Run& r, qsizetype cap) const {
        const QStringView view(text_);
        QString out =
            firstChars(view.mid(r.from, r.last - r.from), cap - (r.to - r.last)).toString() +
            app::cutMark(r.chars);
        if (r.last < r.to) {
            out += QChar(u'…');
            out += view.mid(r.last, r.to - r.last);
        }
        return out;
    }

    qsizetype unitsShown(const Line& l, qsizetype cap) const {
        qsizetype units = l.to - l.from;
        for (const Run& r : l.runs)
            if (r.chars > cap) units -= (r.to - r.from) - runShown(r, cap).size();
        return units;
    }

    // The rows the line shown under `cuts` fills in a label `width` pixels
    // wide, a row at least.
    qsizetype rowsOf(const Line& l, const Cuts& cuts, const QFontMetricsF& fm, qreal width) const {
        return std::max<qsizetype>(
            1, qsizetype(std::ceil(fm.horizontalAdvance(lineShown(l, cuts)) / width)));
    }

    // About the units of the line shown under `cuts`, not laid out.
    qsizetype unitsKept(const Line& l, const Cuts& cuts) const {
        const qsizetype units = unitsShown(l, cuts.run);
        return units <= cuts.line ? units : cuts.line + 12;
    }

    // The line with its long runs cut. One longer than `cuts.line` keeps
    // the sentences it starts with that end within that many units (where
    // none does, up to its last blank or mark there), with how many
    // characters it has: what is shown reads as written, never a sentence's
    // start joined to another's end. A cut run is kept whole or left out
    // there, never split from its mark.
    QString lineShown(const Line& l, const Cuts& cuts) const {
        const QStringView view(text_);
        const bool whole = unitsShown(l, cuts.run) <= cuts.line;
        QString head;
        qsizetype sentenceEnd = 0;  // in `head`, after the last sentence
        qsizetype partEnd = 0;      // after the last mark or cut run
        bool full = false;
        auto append = [&](QStringView part, bool plain) {
            if (full) return;
            qsizetype take = part.size();
            if (!whole && head.size() + take > cuts.line) {
                full = true;
                if (!plain) return;
                take = cuts.line - head.size();
            }
            if (!whole && !plain) partEnd = head.size() + take;
            for (qsizetype i = 0; !whole && plain && i < take; ++i) {
                const char16_t c = part.at(i).unicode();
                if (c == u'。' || c == u'！' || c == u'？') sentenceEnd = head.size() + i + 1;
                if (QChar::isSpace(c) || QChar::isPunct(c)) partEnd = head.size() + i + 1;
            }
            head += part.left(take);
        };
        qsizetype at = l.from;
        for (auto r = l.runs.begin(); r != l.runs.end() && !full; ++r) {
            if (r->chars <= cuts.run) continue;
            append(view.mid(at, r->from - at), true);
            append(runShown(*r, cuts.run), false);
            at = r->to;
        }
        append(view.mid(at, l.to - at), true);
        if (whole) return head;
        head.truncate(sentenceEnd ? sentenceEnd : partEnd ? partEnd : head.size());
        // Never half of a pair such as 𠮷.
        if (!head.isEmpty() && head.back().isHighSurrogate()) head.chop(1);
        return head + app::cutMark(l.chars);
    }

    // The line that says what is left out under `cuts`.
    QString leftOut(const Cuts& cuts) const {
        if (stepsTo_ < 0)
            return QStringLiteral("…（ここまでの後の%1行を省きました）")
                .arg(lineCount() - std::min(cuts.first, lineCount()) - lastKept());
        const qsizetype steps = stepsTo_ - stepsFrom_ - firstKept(cuts);
        const qsizetype lines = cuts.closing ? 0 : lastParagraph_ - stepsTo_;
        if (!lines) return QStringLiteral("…（この後の%1件を省きました）").arg(steps);
        if (!steps) return QStringLiteral("…（ここまでの後の%1行を省きました）").arg(lines);
        return QStringLiteral("…（この後の%1件と、その後の%2行を省きました）")
            .arg(steps)
            .arg(lines);
    }

    // How many of the last lines of a text with no steps stay (what to
    // do), and the lines kept under `cuts` in their order, -1 for the line
    // that says what is left out: with steps, the lines before them, the
    // first steps, and the lines after them or their last paragraph; with
    // none, the first `cuts.first` lines and the last.
    qsizetype lastKept() const { return std::min<qsizetype>(2, lineCount() - 1); }
    std::vector<qsizetype> kept(const Cuts& cuts) const {
        std::vector<qsizetype> lines;
        const qsizetype n = lineCount();
        auto add = [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) lines.push_back(i);
        };
        if (stepsTo_ >= 0) {
            const qsizetype steps = stepsFrom_ + firstKept(cuts);
            const qsizetype after = cuts.closing ? stepsTo_ : lastParagraph_;
            add(0, steps);
            if (steps < stepsTo_ || after > stepsTo_) lines.push_back(-1);
            add(after, n);
            return lines;
        }
        const qsizetype last = lastKept();
        const qsizetype first = std::max<qsizetype>(1, cuts.first);
        if (first + last >= n) {
            add(0, n);
            return lines;
        }
        add(0, first);
        lines.push_back(-1);
        add(n - last, n);
        return lines;
    }

    const QString text_;
    std::vector<Line> lines_;
    // The steps, [stepsFrom_, stepsTo_) (-1: none), and where the last
    // paragraph after them begins (its blank line; stepsTo_: no paragraph
    // before it).
    qsizetype stepsFrom_ = -1, stepsTo_ = -1;
    qsizetype lastParagraph_ = -1;
};

// `line` with a line break wherever a word (a run with no place to wrap)
// is wider than `width` pixels: Qt makes a box as wide as its widest word,
// wider than the screen.
QString wrappedAnywhere(const QString& line, const QFontMetricsF& fm, qreal width) {
    // Letters are measured one by one, without what joins them: a letter's
    // width to spare.
    width -= fm.averageCharWidth();
    // Each letter asked of the font once (a long word repeats its letters).
    std::array<std::pair<char16_t, qreal>, 128> seen;
    seen.fill({0, -1});
    auto advance = [&](QChar c) {
        auto& slot = seen[c.unicode() % seen.size()];
        if (slot.first != c.unicode() || slot.second < 0)
            slot = {c.unicode(), fm.horizontalAdvance(c)};
        return slot.second;
    };
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
    QString out;
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        // A word this short is narrower than the line, whatever its letters.
        if (qreal(at - from) * fm.maxWidth() > width) {
            qreal taken = 0;
            for (qsizetype i = from; i < at;) {
                const qsizetype n = line.at(i).isHighSurrogate() && i + 1 < at ? 2 : 1;
                const qreal w = n == 2 ? fm.horizontalAdvance(line.mid(i, 2)) : advance(line.at(i));
                if (taken + w > width && i > from) {
                    out += QStringView(line).mid(from, i - from);
                    out += QLatin1Char('\n');
                    from = i;
                    taken = 0;
                }
                taken += w;
                i += n;
            }
        }
        out += QStringView(line).mid(from, at - from);
        from = at;
    }
    return out;
}

// The frame the window system puts around a window, known once a window
// of the program is shown; before that, room for a title bar, as Qt
// leaves when it places a dialog.
QMargins windowFrame(const QWidget* box) {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == box || !w->isVisible() || !w->windowHandle()) continue;
        const QMargins m = w->windowHandle()->frameMargins();
        if (!m.isNull()) return m;
    }
    return QMargins(10, 40, 10, 10);
}

// A message box fitted to the screen's free area with its buttons. Qt lays
// out a box's whole text before it draws it, and the box grows with its
// text: a line of a megabyte was laid out for minutes before anything was
// drawn, and a text of thousands of lines, or of a few thousand characters
// with no blank to wrap at, made a box higher than the screen, its buttons
// below it. The box's first text holds no more than its screen could show
// (a run longer than all of it is cut at once). Qt sizes the box to it as
// the box is shown; where the box with its frame is then larger than the
// screen's free area, its long runs are cut; then the box is made wider,
// up to two thirds of the screen; then steps are left out from the end of
// their list, down to the first (in a text with none, lines from the
// middle); then the lines after the steps but their last paragraph; each
// step only where the one before is not enough, each measured as the box
// lays its text out, at the width its label gets. Where even the least of
// the text, the instruction and its first step, is higher than the box may
// be, the box is as high as the screen's free area and its text scrolls
// above its buttons: no sentence of it is cut, and OK stays in reach.
// Every box's text is its callers' to keep short; this is the last guard.
class FittedBox final : public QMessageBox {
  public:
    FittedBox(QMessageBox::Icon icon, const QString& title, const QString& text,
              const QScreen* screen, QWidget* parent)
        : QMessageBox(icon, title, QString(), QMessageBox::NoButton, parent),
          text_(text),
          label_(findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // Every text is shown as written (a settings line that begins as a
        // tag would be taken for a page's markup), and measured so.
        setTextFormat(Qt::PlainText);
        if (!label_ || !screen) {
            label_ = nullptr;
            setText(text);
            return;
        }
        const QRect room = screen->availableGeometry();
        const QFontMetrics fm(label_->font());
        // No more lines than the screen has rows, less those of the title,
        // the margins and the buttons, and no more characters than a box as
        // wide as it may be shows in every row, in letters of the font's
        // average width (each is laid out several times over while the box
        // is fitted): steps or lines are left out to that, then the longest
        // lines keep their first sentences. A run longer than that is cut at
        // once.
        const int row = std::max(1, fm.lineSpacing());
        const qsizetype rows = std::max(3, room.height() / row);
        const qsizetype most = std::max<qsizetype>(
            1000, room.width() * 2 / 3 / std::max(1, fm.averageCharWidth()) * rows);
        if (text_.longestRun() > most) cuts_.run = ShortText::kLongRun;
        // A box's instruction and closing are a few paragraphs: a text with
        // more lines around its steps than the screen has rows twice over is
        // no such text.
        text_.stepsWithin(2 * rows);
        cuts_.first = text_.mostKept(cuts_, rows - 7, most);
        cuts_.line = text_.lineBound(cuts_, most);
        // Its words broken for a label as narrow as Qt makes a box's, until
        // the box's own label is known.
        setText(textAt(cuts_, std::clamp(room.width() / 2, 200, 500) - 100));
        shownCuts_ = cuts_;
    }

    // The box's lines as it shows them, once it has been shown.
    QString shownLines() const {
        return label_ ? text_.shown(shownCuts_).join(QLatin1Char('\n')) : text();
    }

  protected:
    bool event(QEvent* e) override {
        // Qt sizes a box again to its text, at its own width, whenever its
        // layout asks (as the window system shows it): a fitted box keeps
        // the size it was fitted to.
        if (fitted_ && e->type() == QEvent::LayoutRequest) return QDialog::event(e);
        return QMessageBox::event(e);
    }

    void showEvent(QShowEvent* e) override {
        // Qt lays a box's whole text out several times over to choose the
        // box's width, which is the same for any text it wraps (one with a
        // line wider than half the screen) whose words fit its label (they
        // are broken to fit): it is chosen for one such line, and fit()
        // lays the text out at it once.
        const bool wraps = label_ && screen() && widerThanHalf(label_->text());
        if (wraps) {
            const QFontMetrics fm(label_->font());
            const int room = screen()->availableGeometry().width();
            label_->setText(
                QString(room / std::max(1, fm.horizontalAdvance(QChar(u'あ'))) + 1, QChar(u'あ')));
        }
        QMessageBox::showEvent(e);  // sizes the box to its text, and places it
        fitted_ = fit(wraps);
        if (fitted_) QDialog::showEvent(e);  // placed again, at its new size
    }

  private:
    QString textAt(const ShortText::Cuts& cuts, int labelWidth) const {
        const QFontMetricsF fm(label_->font());
        QStringList lines = text_.shown(cuts);
        for (QString& line : lines) line = wrappedAnywhere(line, fm, labelWidth);
        return lines.join(QLatin1Char('\n'));
    }

    bool widerThanHalf(const QString& text) const {
        const QFontMetrics fm(label_->font());
        const int half = screen()->availableGeometry().width() / 2;
        // A long line is measured by its start first, as wide as half the
        // screen in letters of twice the average width.
        const qsizetype start = 2 * half / std::max(1, fm.averageCharWidth()) + 1;
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
            if (fm.horizontalAdvance(line.left(start).toString()) > half ||
                (line.size() > start && fm.horizontalAdvance(line.toString()) > half))
                return true;
        }
        return false;
    }

    // Shortens its text and widens the box until it is within the screen's
    // free area with its frame. False where the box was as Qt made it and
    // within it; `resize`: Qt sized the box for a line of its own, not the
    // box's text.
    bool fit(bool resize) {
        if (!label_ || !layout() || !screen()) return false;
        const QSize room = screen()->availableGeometry().size().shrunkBy(windowFrame(this));
        const int narrow = width();                  // as Qt made it
        const int sides = narrow - label_->width();  // the icon and the margins
        const int wide = std::max(narrow, room.width() * 2 / 3);
        if (!resize && height() <= room.height() && narrow <= room.width() &&
            label_->text() == textAt(cuts_, narrow - sides))
            return false;
        label_->setWordWrap(true);
        // A box is as high as its label, or as its icon beside it where that
        // is higher, and what its layout adds (its margins, its buttons):
        // each text tried is laid out once, by the label alone, at the width
        // the label gets. (The box's layout would also lay it out at every
        // width it might take, a line for each letter at the narrowest.)
        const auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        const int iconHeight = icon && !icon->isHidden() ? icon->sizeHint().height() : 0;
        int around = height() - std::max(iconHeight, label_->heightForWidth(label_->width()));
        std::map<std::tuple<qsizetype, qsizetype, qsizetype, bool, int>, int> measured;
        auto heightAt = [&](const ShortText::Cuts& c, int w) {
            int& high = measured[{c.run, c.line, c.first, c.closing, w}];
            if (!high) {
                const QString text = textAt(c, w - sides);
                if (label_->text() != text) label_->setText(text);
                high = std::max(1, label_->heightForWidth(w - sides));
            }
            return around + std::max(iconHeight, high);
        };
        ShortText::Cuts cuts = cuts_;
        std::optional<QSize> size;
        // Twice at most: the box as laid out whole is higher than reckoned
        // where the icon or the buttons take more room for another text.
        for (int pass = 0; pass < 2; ++pass) {
            cuts = cuts_;
            size = chosen(cuts, room, narrow, wide, sides, around, heightAt);
            if (!size) break;
            label_->setText(textAt(cuts, size->width() - sides));
            // Its words are broken to its label's width, letter by letter: a
            // word a pixel wider widens the box by that pixel.
            size->setWidth(std::max(size->width(), layout()->totalMinimumSize().width()));
            const int high = layout()->totalHeightForWidth(size->width());
            if (high <= room.height()) {
                size->setHeight(high);
                break;
            }
            around += high - size->height();
            size.reset();
        }
        if (size)
            setFixedSize(*size);
        else
            scrolls(cuts, QSize(wide, room.height()), sides);
        shownCuts_ = cuts;
        // Qt would size the box again to its text, at its own width.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        return true;
    }

    // The least of the text, the box `size` and its text scrolling above
    // its buttons, its label beside the scroll bar.
    void scrolls(ShortText::Cuts& cuts, const QSize& size, int sides) {
        cuts.first = 1;
        cuts.closing = false;
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setWidgetResizable(true);
        delete layout()->replaceWidget(label_, area);
        area->setWidget(label_);
        const int bar = area->verticalScrollBar()->sizeHint().width();
        label_->setText(textAt(cuts, size.width() - sides - bar));
        setFixedSize(size);
    }

    // How far the text is cut (`cuts`, from the first text's) and how large
    // the box is: at Qt's width `narrow`, the text, then its long runs cut
    // (a name or a value is known by its start, its length and its end; a
    // step or a line left out is not known at all); then at a width up to
    // `wide`; then with steps or lines left out; then with the lines after
    // the steps but their last paragraph left out, as many steps again as
    // then fit. None where the least of the text is higher than the box
    // may be. `heightAt` measures the box, `around` of it is not its text's.
    template <class Measure>
    std::optional<QSize> chosen(ShortText::Cuts& cuts, const QSize& room, int narrow, int wide,
                                int sides, int around, const Measure& heightAt) const {
        auto atNarrow = [&](const ShortText::Cuts& c) -> std::optional<QSize> {
            const int h = heightAt(c, narrow);
            return h <= room.height() ? std::optional(QSize(narrow, h)) : std::nullopt;
        };
        // About the narrowest width up to `wide` at which the text of `c`
        // fits, and the box's height there; none where none does. The
        // text's rows are fewer the wider its label, as about a + b / (the
        // label's width): the width where it would just fit is reckoned
        // from its height at the narrowest width that does not fit and at
        // the widest, and tried, a few times over.
        auto sizeFor = [&](const ShortText::Cuts& c) -> std::optional<QSize> {
            const QSize widest(wide, heightAt(c, wide));
            if (widest.height() > room.height()) return std::nullopt;
            QSize over(narrow, heightAt(c, narrow));
            if (over.height() <= room.height()) return over;
            for (int tries = 0; tries < 4 && widest.width() - over.width() > 16; ++tries) {
                const double x1 = 1.0 / (over.width() - sides);
                const double x2 = 1.0 / (widest.width() - sides);
                const double b = (over.height() - widest.height()) / (x1 - x2);
                const double a = widest.height() - b * x2;
                const int w = room.height() > a ? sides + int(std::ceil(b / (room.height() - a)))
                                                : widest.width();
                const int at = std::clamp(w, over.width() + 8, widest.width() - 1);
                const QSize tried(at, heightAt(c, at));
                if (tried.height() <= room.height()) return tried;
                over = tried;
            }
            return widest;
        };
        auto fits = [&](qsizetype first) {
            ShortText::Cuts c = cuts;
            c.first = first;
            return heightAt(c, wide) <= room.height();
        };
        // The most steps (or lines before the last) from `least` up to
        // `most` (which do not fit) the box shows at its widest, `least`
        // where none fits; tried first at `guess`, as many fewer than
        // `most` as the text shown at `most` is too high (see
        // ShortText::fewer), and next to it.
        auto largest = [&](qsizetype least, qsizetype most) {
            const int high = heightAt(cuts, wide);
            const qsizetype guess = std::clamp<qsizetype>(
                text_.fewer(cuts, double(high - room.height()) / std::max(1, high - around),
                            QFontMetricsF(label_->font()), wide - sides),
                least, most - 1);
            if (fits(guess)) {
                least = guess;
                if (guess + 1 < most && !fits(guess + 1)) most = guess + 1;
            } else {
                if (guess == least) return least;
                most = guess;
                if (guess - 1 > least && fits(guess - 1)) least = guess - 1;
            }
            while (most - least > 1) {
                const qsizetype mid = least + (most - least) / 2;
                (fits(mid) ? least : most) = mid;
            }
            return least;
        };
        // A text whose long runs alone are higher than the box may be is not
        // laid out whole: they are cut at once.
        const bool longRuns =
            cuts.run > ShortText::kLongRun && text_.longestRun() > ShortText::kLongRun;
        const int row = std::max(1, QFontMetrics(label_->font()).lineSpacing());
        std::optional<QSize> size;
        if (!longRuns ||
            text_.fewestRows(cuts, QFontMetricsF(label_->font()), narrow - sides) * row <=
                room.height() - around)
            size = atNarrow(cuts);
        if (!size && longRuns) {
            cuts.run = ShortText::kLongRun;
            size = atNarrow(cuts);
        }
        if (!size) size = sizeFor(cuts);
        const qsizetype shown = text_.firstKept(cuts);
        if (!size && shown > 1) {
            cuts.first = largest(1, shown);
            size = sizeFor(cuts);
        }
        if (!size && cuts.closing && text_.closingCut()) {
            cuts.closing = false;
            cuts.first = 1;
            if (fits(1)) {
                cuts.first = shown;
                if (!fits(shown)) cuts.first = largest(1, shown);
                size = sizeFor(cuts);
            }
        }
        return size;
    }

    ShortText text_;
    QLabel* label_;
    ShortText::Cuts cuts_;
    ShortText::Cuts shownCuts_;  // those of the text the box shows
    bool fitted_ = false;
};

// Gives `box` the buttons of `buttons`, `defaultButton` (1-based) the
// default.
std::vector<QPushButton*> addButtons(QMessageBox& box, Buttons buttons, int defaultButton) {
    std::vector<QPushButton*> made;
    for (const ButtonSpec& s : buttonSpecs(buttons))
        made.push_back(box.addButton(QString::fromUtf8(s.text), s.role));
    const int d = (defaultButton >= 1 && defaultButton <= static_cast<int>(made.size()))
                      ? defaultButton - 1
                      : 0;
    box.setDefaultButton(made[d]);
    if (buttons == Buttons::Ok) box.setEscapeButton(made[0]);
    return made;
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

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    FittedBox box(qtIcon(icon), title, rec.text, screen, parent);
    const auto specs = buttonSpecs(buttons);
    const std::vector<QPushButton*> made = addButtons(box, buttons, defaultButton);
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

QString shownText(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    FittedBox box(qtIcon(icon), title, lineBreaks(text), QGuiApplication::primaryScreen(), nullptr);
    addButtons(box, buttons, 1);
    // Sized and fitted as it is shown, but never on the screen.
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    const QString shown = box.shownLines();
    box.hide();
    return shown;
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
