#include "platform/TextFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// QLineEdit keeps two pixels between its contents rectangle and its text on
// either side (QLineEditPrivate::horizontalMargin), and one pixel for the
// cursor behind the text.
constexpr int kLineEditPadding = 2;
constexpr int kCursorWidth = 1;

// How a widget is laid out for one try of the rule.
struct Layout {
    QFont font;
    bool trimmed = false;  // the inner margins taken away
    bool wrap = false;     // a label's word wrap
};

struct State {
    FitKind kind = FitKind::None;
    QFont design;
    QMargins designTextMargins;  // a text box
    int designMargin = 0;        // a label
    int designIndent = -1;
    bool designWrap = false;
    bool applying = false;  // the rule is setting the widget's font
    bool shrunk = false;    // the font is a step of the rule's
    double appliedSize = 0;
};

QString textOf(const QWidget* w) {
    if (auto* box = qobject_cast<const QLineEdit*>(w)) return box->displayText();
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    return QString();
}

// QLineEdit::initStyleOption, which is protected.
QStyleOptionFrame frameOption(const QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->contentsRect();
    opt.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    return opt;
}

// The rectangle a text box lays its text out in, before the padding.
QRect lineEditRect(const QLineEdit* box, const QMargins& textMargins) {
    const QStyleOptionFrame opt = frameOption(box);
    return box->style()
        ->subElementRect(QStyle::SE_LineEditContents, &opt, box)
        .marginsRemoved(textMargins);
}

// The text margins that take the padding away. A right-aligned text that
// just fits starts a pixel left of its rectangle (QLineEdit keeps the
// cursor's pixel behind it), so that side keeps one pixel off the frame.
QMargins trimmedTextMargins(const QLineEdit* box) {
    const Qt::Alignment align = QStyle::visualAlignment(box->layoutDirection(), box->alignment());
    const int left = (align & Qt::AlignRight) ? kLineEditPadding - 1 : kLineEditPadding;
    return QMargins(-left, 0, -kLineEditPadding, 0);
}

int lineEditRoom(const QLineEdit* box, const QMargins& textMargins) {
    return lineEditRect(box, textMargins).width() - 2 * kLineEditPadding - kCursorWidth;
}

// QLabelPrivate::documentRect: the contents without the margin and, on the
// side the text is aligned to, the indent (half an "x" for a framed label
// that sets none).
QRect labelRect(const QLabel* label, const QFont& font, int margin, int indent) {
    QRect cr = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int m = indent;
    if (m < 0 && label->frameWidth() > 0) {
        m = QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    }
    if (m > 0) {
        const Qt::Alignment align =
            QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (align & Qt::AlignLeft) cr.setLeft(cr.left() + m);
        if (align & Qt::AlignRight) cr.setRight(cr.right() - m);
        if (align & Qt::AlignTop) cr.setTop(cr.top() + m);
        if (align & Qt::AlignBottom) cr.setBottom(cr.bottom() - m);
    }
    return cr;
}

// The style of the fitted captions: the application's, except that a
// wrapped text breaks where wrapCaption says, not between any two
// ideographs as Qt's line breaking does (QLabel paints its plain text
// through QStyle::drawItemText).
class CaptionStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override {
        if (!(flags & Qt::TextWordWrap)) {
            QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
            return;
        }
        const QString lines =
            wrapCaption(text, painter->fontMetrics(), rect.width()).join(QLatin1Char('\n'));
        QProxyStyle::drawItemText(painter, rect, flags & ~Qt::TextWordWrap, pal, enabled, lines,
                                  textRole);
    }
};

bool labelFits(const QLabel* label, const QString& text, const QFont& font, int margin, int indent,
               bool wrap) {
    const QRect cr = labelRect(label, font, margin, indent);
    const QFontMetrics fm(font);
    const bool lines = text.contains(QLatin1Char('\n'));
    if (!wrap && !lines) return fm.horizontalAdvance(text) <= cr.width();
    // The way QLabel draws it: QPainter::drawText over the rectangle, on the
    // lines the caption style breaks it into where the label has that style.
    QString shown = text;
    int flags = int(label->alignment()) & ~Qt::TextWordWrap;
    if (wrap && dynamic_cast<const CaptionStyle*>(label->style())) {
        bool wordsWhole = true;
        shown = wrapCaption(text, fm, cr.width(), &wordsWhole).join(QLatin1Char('\n'));
        if (!wordsWhole) return false;
    } else if (wrap) {
        flags |= Qt::TextWordWrap;  // a sentence, wrapped as Qt breaks lines
    }
    const QRect needed =
        fm.boundingRect(QRect(0, 0, std::max(cr.width(), 1), 1 << 20), flags, shown);
    return needed.width() <= cr.width() && needed.height() <= cr.height();
}

bool lineEditFits(const QLineEdit* box, const QString& text, const QFont& font,
                  const QMargins& textMargins) {
    // QLineEdit lays its text out with QTextLayout and scrolls it once the
    // rounded advance and the cursor are wider than its text rectangle.
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) <= lineEditRoom(box, textMargins);
}

bool fitsWith(const QWidget* w, const State& s, const QString& text, const Layout& l) {
    if (auto* box = qobject_cast<const QLineEdit*>(w)) {
        return lineEditFits(box, text, l.font,
                            l.trimmed ? trimmedTextMargins(box) : s.designTextMargins);
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return labelFits(label, text, l.font, l.trimmed ? 0 : s.designMargin,
                         l.trimmed ? 0 : s.designIndent, l.wrap);
    }
    return true;
}

double pointSizeOf(const QWidget* w, const QFont& f) {
    if (f.pointSizeF() > 0) return f.pointSizeF();
    return QFontInfo(f).pointSizeF() > 0 ? QFontInfo(f).pointSizeF() : w->font().pointSizeF();
}

class Fitter : public QObject {
  public:
    using QObject::QObject;

    static Fitter& instance() {
        static QPointer<Fitter> fitter;
        if (!fitter) fitter = new Fitter(QCoreApplication::instance());
        return *fitter;
    }

    void take(QWidget* w, FitKind kind) {
        const bool added = !states_.contains(w);
        State& s = states_[w];
        s.kind = kind;
        if (added) {
            recordDesign(w, s);
            w->installEventFilter(this);
            connect(w, &QObject::destroyed, this, [this, w] { states_.remove(w); });
        }
        if (kind == FitKind::Caption) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                s.designWrap = label->wordWrap();
                if (label->style() != captionStyle()) label->setStyle(captionStyle());
            }
        }
        if (kind == FitKind::Heading) {
            s.designWrap = false;
            if (auto* label = qobject_cast<QLabel*>(w)) label->setWordWrap(false);
        }
    }

    State* state(const QWidget* w) {
        const auto it = states_.find(w);
        return it == states_.end() ? nullptr : &it.value();
    }

    void fit(QWidget* w, State& s) {
        const QString text = textOf(w);
        const Layout design{s.design, false, s.designWrap};
        Layout chosen = design;
        if (!text.isEmpty() && !fitsWith(w, s, text, design)) {
            chosen = Layout{s.design, true, s.kind == FitKind::Caption};
            const double size = pointSizeOf(w, s.design);
            // Steps of the design size downwards, the design size itself first.
            for (double p = size; !fitsWith(w, s, text, chosen);) {
                p = std::floor((p - 1e-6) / kPointStep) * kPointStep;
                if (p < kSmallestPointSize) break;
                chosen.font = s.design;
                chosen.font.setPointSizeF(p);
            }
            // Then narrower glyphs at the smallest size.
            for (int stretch = QFont::Unstretched - kStretchStep;
                 stretch >= kNarrowestStretch && !fitsWith(w, s, text, chosen);
                 stretch -= kStretchStep) {
                chosen.font.setStretch(stretch);
            }
        }
        apply(w, s, chosen);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
            case QEvent::Paint:
                if (State* s = state(w)) {
                    fit(w, *s);
                    if (s->kind == FitKind::Start) showStartOf(static_cast<QLineEdit*>(w));
                }
                break;
            case QEvent::FocusOut:
                if (State* s = state(w); s && s->kind == FitKind::Start) {
                    showStartOf(static_cast<QLineEdit*>(w));
                }
                break;
            case QEvent::FontChange:
                if (State* s = state(w); s && !s->applying) designFontChanged(w, *s);
                break;
            default:
                break;
        }
        return QObject::eventFilter(o, e);
    }

  private:
    // One for every caption, kept as long as the fitter; built on the
    // application's style as it is when the first caption is taken.
    QStyle* captionStyle() {
        if (!captionStyle_) {
            captionStyle_ = new CaptionStyle(QStyleFactory::create(QApplication::style()->name()));
            captionStyle_->setParent(this);
        }
        return captionStyle_;
    }

    static void showStartOf(QLineEdit* box) {
        if (!box->hasFocus() && box->cursorPosition() != 0) box->setCursorPosition(0);
    }

    static void recordDesign(QWidget* w, State& s) {
        s.design = w->font();
        if (auto* box = qobject_cast<QLineEdit*>(w)) s.designTextMargins = box->textMargins();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            s.designMargin = label->margin();
            s.designIndent = label->indent();
            s.designWrap = label->wordWrap();
        }
    }

    // Someone else set the widget's font: it is the design font from now
    // on. A change that left the size the rule had chosen (a bold face, a
    // colour of the parent's) keeps the design size.
    static void designFontChanged(QWidget* w, State& s) {
        QFont f = w->font();
        if (s.shrunk && std::abs(f.pointSizeF() - s.appliedSize) < 1e-6) {
            f.setPointSizeF(pointSizeOf(w, s.design));
            f.setStretch(s.design.stretch());
        }
        s.design = f;
        s.shrunk = false;
    }

    static void apply(QWidget* w, State& s, const Layout& l) {
        s.applying = true;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            const QMargins m = l.trimmed ? trimmedTextMargins(box) : s.designTextMargins;
            if (box->textMargins() != m) box->setTextMargins(m);
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const int margin = l.trimmed ? 0 : s.designMargin;
            const int indent = l.trimmed ? 0 : s.designIndent;
            if (label->margin() != margin) label->setMargin(margin);
            if (label->indent() != indent) label->setIndent(indent);
            if (label->wordWrap() != l.wrap) label->setWordWrap(l.wrap);
        }
        if (w->font() != l.font) w->setFont(l.font);
        s.shrunk = !(l.font == s.design);
        s.appliedSize = l.font.pointSizeF();
        s.applying = false;
    }

    QHash<const QWidget*, State> states_;
    QPointer<QStyle> captionStyle_;
};

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

// Marks after which, or brackets before which, a long word breaks best.
bool goodBreak(const QString& word, qsizetype at) {
    static const QString kAfter = QStringLiteral("、。，．・･）)」』］】｝");
    static const QString kBefore = QStringLiteral("（(「『［【｛");
    return kAfter.contains(word.at(at - 1)) || kBefore.contains(word.at(at));
}

int advance(const QFontMetrics& fm, const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && isBlank(line.at(end - 1))) --end;
    return fm.horizontalAdvance(line.left(end));
}

// How many characters of `line` (wider than `width`) stay on this line: at
// a break that the line-breaking rules allow (not before ー, a small kana,
// a sound mark or a closing mark), the last good one in the later half of
// the line, else the last that fits; the first piece when none fits.
qsizetype breakInside(const QString& line, const QFontMetrics& fm, int width) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Line, line);
    qsizetype first = -1;
    qsizetype last = -1;
    qsizetype good = -1;
    for (qsizetype at = f.toNextBoundary(); at > 0 && at < line.size(); at = f.toNextBoundary()) {
        if (line.left(at).trimmed().isEmpty()) continue;  // the blanks that open the text
        if (first < 0) first = at;
        const int taken = advance(fm, line.left(at));
        if (taken > width) break;
        last = at;
        if (goodBreak(line, at) && 2 * taken >= width) good = at;
    }
    if (good > 0) return good;
    if (last > 0) return last;
    return first > 0 ? first : line.size();
}

void wrapParagraph(const QString& text, const QFontMetrics& fm, int width, QStringList& lines,
                   bool& wordsWhole) {
    QString line;
    bool first = true;
    for (qsizetype i = 0; i < text.size() || first;) {
        const qsizetype blanksAt = i;
        while (i < text.size() && isBlank(text.at(i))) ++i;
        const qsizetype wordAt = i;
        while (i < text.size() && !isBlank(text.at(i))) ++i;
        const QString blanks = text.mid(blanksAt, wordAt - blanksAt);
        const QString word = text.mid(wordAt, i - wordAt);
        if (first) {
            line = blanks + word;
            first = false;
        } else if (word.isEmpty() || advance(fm, line + blanks + word) <= width) {
            line += blanks + word;
        } else {
            lines << line;
            line = word;
        }
        while (advance(fm, line) > width) {
            const qsizetype keep = breakInside(line, fm, width);
            if (keep >= line.size()) break;
            wordsWhole = false;
            lines << line.left(keep);
            line = line.mid(keep);
        }
    }
    lines << line;
}

}  // namespace

QStringList wrapCaption(const QString& text, const QFontMetrics& fm, int width, bool* wordsWhole) {
    QStringList lines;
    bool whole = true;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        wrapParagraph(paragraph, fm, width, lines, whole);
    }
    if (wordsWhole) *wordsWhole = whole;
    return lines;
}

void fitNumber(QLineEdit* box) { Fitter::instance().take(box, FitKind::Number); }
void fitNumber(QLabel* label) { Fitter::instance().take(label, FitKind::Number); }
void fitCaption(QLabel* label) { Fitter::instance().take(label, FitKind::Caption); }
void fitHeading(QLabel* label) { Fitter::instance().take(label, FitKind::Heading); }

void showStart(QLineEdit* box) { Fitter::instance().take(box, FitKind::Start); }

FitKind fitKind(const QWidget* w) {
    const State* s = Fitter::instance().state(w);
    return s ? s->kind : FitKind::None;
}

int textRoom(const QWidget* w) {
    if (auto* box = qobject_cast<const QLineEdit*>(w)) {
        return lineEditRoom(box, box->textMargins());
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return labelRect(label, label->font(), label->margin(), label->indent()).width();
    }
    return w->contentsRect().width();
}

bool textFits(const QWidget* w, const QString& text) {
    if (auto* box = qobject_cast<const QLineEdit*>(w)) {
        return lineEditFits(box, text, box->font(), box->textMargins());
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return labelFits(label, text, label->font(), label->margin(), label->indent(),
                         label->wordWrap());
    }
    return true;
}

void fitNow(QWidget* w) {
    Fitter& f = Fitter::instance();
    if (State* s = f.state(w)) f.fit(w, *s);
}

}  // namespace platform
