/*
 * Runs a data-entry screen whose labels, cells, key order and check buttons come from a layout
 * table while a model holds the figures. The constructor creates the controls, then opens the
 * database, fills the model and draws it. When a cell is left, takeCell() puts its number into the
 * model, has the scores recomputed and redraws the cells from the model. The rule version in GLB
 * decides which items are live, both on the screen and among the codes handed over for saving.
 */
#include "analysis/screens/WItemScreen.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "analysis/screens/KankoView.h"
#include "analysis/screens/PanelToggle.h"
#include "checks/screens/CheckProtocol.h"
#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "platform/Controls.h"
#include "platform/EntryFields.h"
#include "platform/Fonts.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

// Layout places are in twips; geometry set on a widget has to pass through here first.
QRect twips(const Twips& t) { return company::twRect(t.left, t.top, t.width, t.height); }

// Meant for object and screen names, which are plain Latin-1; captions hold Japanese text and go
// through fromUtf8 instead.
QString name(const char* s) { return QString::fromLatin1(s); }

// Hints are known by their object name alone, so a hint label named without this prefix would be
// treated as a caption and keep its overlap.
bool isHint(const QLabel* l) { return l->objectName().startsWith(QLatin1String("Lbl_Hint_")); }

// Whether `text` holds in a label of `width` by `height` pixels at `fm`,
// wrapped at its word ends.
bool holdsWrapped(const QString& text, const QFontMetrics& fm, int width, int height) {
    bool wordsWhole = true;
    const QString lines =
        platform::wrapCaption(text, fm, width, &wordsWhole).join(QLatin1Char('\n'));
    // The rectangle is given a height of 1 << 20 so that the measured height is that of all the
    // lines; the label's real height is compared afterwards.
    const QRect needed = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), 0, lines);
    return wordsWhole && needed.width() <= width && needed.height() <= height;
}

// The largest size, in the steps of the fitting rule from the label's own
// down to the smallest and then narrower, at which its text holds in
// `width` (a narrowed font counts as the smallest size narrowed); 0 when
// none.
double largestHoldingSize(const QLabel* label, int width) {
    // Works on a copy of the font, so the label itself is unchanged. The lambda refers to that
    // copy and therefore measures whichever size or stretch was set last.
    QFont font = label->font();
    const auto holds = [&] {
        return holdsWrapped(label->text(), QFontMetrics(font), width, label->height());
    };
    for (double p = font.pointSizeF(); p >= platform::kSmallestPointSize;
         p -= platform::kPointStep) {
        font.setPointSizeF(p);
        if (holds()) return p;
    }
    font.setPointSizeF(platform::kSmallestPointSize);
    for (int stretch = QFont::Unstretched - platform::kStretchStep;
         stretch >= platform::kNarrowestStretch; stretch -= platform::kStretchStep) {
        font.setStretch(stretch);
        // Unstretched is 100, so a smallest size of 6 narrowed to a stretch of 90 would count as
        // 5.4. A narrowed font thus ranks below every unnarrowed size when splits are compared.
        if (holds()) return platform::kSmallestPointSize * stretch / QFont::Unstretched;
    }
    return 0;
}

// A hint stands on its row's caption, just left of the cell. The two share
// the row so that neither covers the other's text: the caption ends where
// the hint begins, and where the caption's text reaches under the hint, the
// hint starts behind it; when the row does not hold the two texts on one
// line, the row is split where both hold at the largest size, each wrapped
// at its word ends only (a caption such as "女性活躍推進法に基づく認定" has
// no blank to wrap at, and keeps one line), the caption's size first.
int splitRow(const QLabel* caption, const QLabel* hint, int span, int captionText, int hintText) {
    // Where nothing holds both, each takes the part its text needs.
    int best = span * captionText / (captionText + hintText);
    double bestSize = 0;
    double bestCaption = -1;
    // Tries caption widths from one fifth to four fifths of the span in steps of 3 pixels; a span
    // of 300 gives 60, 63 and so on up to 240.
    for (int width = span / 5; width <= span * 4 / 5; width += 3) {
        const double c = largestHoldingSize(caption, width);
        const double h = largestHoldingSize(hint, span - width);
        const double size = std::min(c, h);
        // The smaller of the two sizes ranks a split. Where caption and hint reach 8 and 7 at one
        // width and 9 and 7 at another, both rank as 7 and the second wins by its caption. A width
        // at which either text does not hold has size 0 and is never taken.
        if (size > bestSize || (size > 0 && size == bestSize && c > bestCaption)) {
            best = width;
            bestSize = size;
            bestCaption = c;
        }
    }
    return best;
}

void shareRowsWithHints(const std::vector<QLabel*>& labels) {
    for (QLabel* hint : labels) {
        if (!isHint(hint)) continue;
        for (QLabel* caption : labels) {
            if (caption == hint || isHint(caption)) continue;
            const QRect c = caption->geometry();
            const QRect h = hint->geometry();
            // Only a caption in the same row that starts left of the hint and reaches into it is
            // adjusted; labels that merely share the row are left alone.
            if (c.top() != h.top() || c.left() >= h.left() || c.right() < h.left()) continue;
            const int captionText =
                QFontMetrics(caption->font()).horizontalAdvance(caption->text());
            const int hintText = QFontMetrics(hint->font()).horizontalAdvance(hint->text());
            // QRect::right() is the last pixel inside the rectangle, hence the + 1 here and in the
            // new hint width.
            const int span = h.right() + 1 - c.left();
            int split = h.left();
            if (c.left() + captionText > h.left()) {
                // With a caption at 10 and a hint from 100 to 199, the span is 190. Texts of 120
                // and 60 fit on one line, so the hint moves to 130 and is 70 wide. A caption text
                // of 80 ends at 90 and leaves the split at 100.
                split = captionText + hintText <= span
                            ? c.left() + captionText
                            : c.left() + splitRow(caption, hint, span, captionText, hintText);
            }
            caption->setGeometry(c.left(), c.top(), split - c.left(), c.height());
            hint->setGeometry(split, h.top(), h.right() + 1 - split, h.height());
        }
    }
}

// Sets both roles because a QLineEdit draws its text with Text and a QLabel with WindowText.
void paintText(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, platform::vbColor(bgr));
    p.setColor(QPalette::WindowText, platform::vbColor(bgr));
    w->setPalette(p);
}

QString plain(std::int64_t v) { return QString::number(v); }

}  // namespace

// build() has to come first: open() fills the model by walking inputs_ and then draws into the
// boxes created there.
WItemScreen::WItemScreen(const WItemLayout& layout, QWidget* parent)
    : EditingScreen(name(layout.screenName), parent), layout_(layout) {
    build();
    open();
}

WItemScreen::~WItemScreen() = default;

// Items marked rule4Only live only under the 2015 rules. The global version is read at each call,
// whereas build() sets the enabled states and the key order just once.
bool WItemScreen::active(bool rule4Only) const {
    return !rule4Only || wItemRules(GLB.GLB_RuleVersion) == codes::kRule2015;
}

void WItemScreen::build() {
    setWindowTitle(QStringLiteral(" "));
    setClientSizeTwips(layout_.clientWidth, layout_.clientHeight);
    setHelpTopic(layout_.helpTopic);

    Tojiru = company::makeButton(this, "Tojiru", QStringLiteral("閉じる"), twips(layout_.tojiru));
    Cmd_help = addHelpButton(this, twips(layout_.help));
    Cmd_Mnu = company::makeButton(this, "Cmd_Mnu", QString(), twips(layout_.mnu));
    platform::setButtonPicture(Cmd_Mnu, platform::appBitmap(platform::kMnuCls));
    connect(Tojiru, &QPushButton::clicked, this, &WItemScreen::closeByUser);
    connect(Cmd_Mnu, &QPushButton::clicked, this, &WItemScreen::toggleCommandPanel);
    // A layout without this place gets no Q&A button, which is why open() tests the pointer before
    // it queries or sets the picture.
    if (layout_.qanda) {
        Cmd_QandA = company::makeButton(this, "Cmd_QandA", QString(), twips(*layout_.qanda));
        connect(Cmd_QandA, &QPushButton::clicked, this, [this] { openQandA(); });
    }

    // This design caption stands only until open() replaces it with GLB_GamenTitle.
    Lbl_SubTitle =
        new QLabel(QStringLiteral("自己資本額・利益額・従業職員数・その他（Ｘ２，Ｗ）"), this);
    Lbl_SubTitle->setObjectName(QStringLiteral("Lbl_SubTitle"));
    Lbl_SubTitle->setGeometry(twips(layout_.title));
    {
        QFont bold = Lbl_SubTitle->font();
        bold.setBold(true);
        Lbl_SubTitle->setFont(bold);
    }
    platform::fitHeading(Lbl_SubTitle);

    std::vector<QLabel*> labels;
    for (const WLabel& l : layout_.labels) {
        auto* label = new QLabel(QString::fromUtf8(l.caption), this);
        labels.push_back(label);
        label->setObjectName(name(l.name));
        label->setGeometry(twips(l.place));
        if (l.background != kWItemNone) {
            label->setAutoFillBackground(true);
            paintBackground(label, l.background);
        }
        if (l.foreground != kWItemNone) paintText(label, l.foreground);
        label->setEnabled(active(l.rule4Only));
        if (l.look == WLabelLook::Centred) label->setAlignment(Qt::AlignCenter);
        // A frame is drawn around other controls, so it goes to the bottom of the stacking order
        // and lets mouse clicks through; otherwise it could cover the cells inside it. It has no
        // caption to fit.
        if (l.look == WLabelLook::Frame) {
            label->setFrameShape(QFrame::Box);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->lower();
            continue;
        }
        // The code-meaning hints wrap within their height where one line
        // does not hold them.
        platform::fitCaption(label);
    }
    // Runs after the loop because it compares labels in pairs and a hint may stand before or after
    // its caption in the table.
    shareRowsWithHints(labels);

    const QFont cellFont(platform::substituteFamily(QString::fromUtf8(platform::kPGothic)), 10);
    for (const WShownCell& c : layout_.shown) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name(c.name));
        box->setGeometry(twips(c.place));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFont(cellFont);
        paintBackground(box, kWItemShownColour);
        if (layout_.shownForeground != kWItemNone) paintText(box, layout_.shownForeground);
        box->setEnabled(active(c.rule4Only));
        platform::fitNumber(box);
        // Keeps a pointer to the layout's cell, as inputs_ does below, so the cell tables must
        // live as long as the screen.
        shown_.push_back({box, &c});
    }

    std::vector<platform::NavigationRow> ring = keyMoves();
    std::vector<QString> order;
    // The order comes from the ring list and not from the inputs table. Names are compared as
    // strings, not as pointers, and cells the rules switch off are left out, so the ring closes
    // over the gap.
    for (const char* n : layout_.ring) {
        for (const WInputCell& c : layout_.inputs) {
            if (name(c.name) == name(n) && active(c.rule4Only)) order.push_back(name(n));
        }
    }
    // The modulo joins the ends: with A, B and C, the previous cell of A is index (0 + 3 - 1) % 3
    // = 2, which is C. Adding the size first keeps the unsigned index from wrapping below zero.
    for (std::size_t i = 0; i < order.size(); ++i) {
        ring.push_back({.field = order[i],
                        .next = order[(i + 1) % order.size()],
                        .previous = order[(i + order.size() - 1) % order.size()]});
    }
    // The entry cell leads into the ring at its first or last cell, but the ring's own rows never
    // lead back to it.
    if (layout_.ringEntry && !order.empty() && !layout_.readOnly) {
        ring.push_back(
            {.field = name(layout_.ringEntry), .next = order.front(), .previous = order.back()});
    }
    fields_ = new platform::EntryFields(this, ring);
    for (const WInputCell& c : layout_.inputs) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name(c.name));
        box->setGeometry(twips(c.place));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFont(cellFont);
        paintText(box, kWItemInputText);
        if (c.maxLength > 0) box->setMaxLength(c.maxLength);
        platform::fitNumber(box);
        // Recorded before the test for disabled cells, so that those are still found by cell() and
        // filled by redraw().
        inputs_.push_back({box, &c});
        if (!active(c.rule4Only) || layout_.readOnly) {
            // Items the period's rules do not have, and every item of a
            // read-only screen: no input.
            box->setEnabled(false);
            box->setFocusPolicy(Qt::NoFocus);
            paintBackground(box, kWItemShownColour);
            continue;
        }
        switch (c.key) {
            case WItemKey::Code:
                fields_->addCode(box, QString::fromLatin1(c.digits));
                break;
            case WItemKey::Digits:
                fields_->addDigits(box, QString::fromLatin1(c.digits));
                break;
            case WItemKey::Count:
                fields_->add(box, platform::KeyFilter::Count, false);
                break;
            case WItemKey::Amount:
                fields_->add(box, platform::KeyFilter::Amount, false);
                // Reached by the key ring or the mouse, not by Tab.
                box->setFocusPolicy(Qt::ClickFocus);
                break;
        }
    }
    // An entered cell gets its text from the model without separators, so 1,234 becomes 1234 for
    // editing; redraw() keeps it that way while the focus stays.
    connect(fields_, &platform::EntryFields::entered, this, [this](QLineEdit* box) {
        if (unloading_) return;
        if (const Input* in = input(box))
            setTextIfChanged(box, inputText(*in).remove(QLatin1Char(',')));
    });
    connect(fields_, &platform::EntryFields::left, this, [this](QLineEdit* box) {
        if (!unloading_ && input(box)) takeCell(box, false);
    });

    for (const WCheckButton& b : layout_.checks) {
        auto* label = new QLabel(QString::fromUtf8(b.label), this);
        label->setObjectName(QStringLiteral("Lbl_W2X_%1").arg(b.index));
        label->setGeometry(twips(b.labelPlace));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setEnabled(active(b.rule4Only));
        platform::fitCaption(label);
        auto* button = new QPushButton(checks::W2XCaption(b.index), this);
        button->setObjectName(QStringLiteral("Cmd_W2X_%1").arg(b.index));
        button->setGeometry(twips(b.place));
        button->setEnabled(active(b.rule4Only));
        // The number is copied for the handler, which runs long after the loop's reference b has
        // gone.
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { Cmd_W2X_Click(index); });
        checkButtons_[b.index] = button;
    }
}

void WItemScreen::open() {
    Lbl_SubTitle->setText(GLB.GLB_GamenTitle);
    // Applies only when the layout asks for this look and the global state is 2; the title and
    // background then differ from those build() set.
    if (layout_.improvementLook && GLB.GLB_GenjoKaizen == 2) {
        setWindowTitle(QStringLiteral("  "));
        setAutoFillBackground(true);
        paintBackground(this, kWItemImprovementBack);
    }
    platform::WaitCursor wait;
    bool qanda = false;
    try {
        db::Connection c = db::OpenMainDatabase();
        // The layout's own preparation and the Y score run on this connection before the model is
        // loaded from it.
        if (layout_.prepare) layout_.prepare(c);
        CalcYScore(c, layout_.yScenario);
        // The comparison side is optional; without it the model's before() is tested for emptiness
        // wherever a before cell is drawn.
        const std::optional<WItemSide> before =
            layout_.withBefore
                ? std::optional<WItemSide>(
                      WItemSide{GLB.GLB_Kessanki + layout_.beforeOffset, layout_.beforeCase, false})
                : std::nullopt;
        model_ = WItemModel::load(
            c, WItemSide{GLB.GLB_Kessanki, layout_.caseCode, !layout_.readOnly, layout_.recomputed},
            before);
        // Each input is set to its stored value, read with the cell's width and rule flag, before
        // the scores are computed. The equity basis is skipped because the model keeps it apart
        // from the items, behind basis() and setBasis().
        for (const Input& in : inputs_) {
            const WInputCell& cell = *in.cell;
            if (cell.code == codes::kEquityBasis) continue;
            model_.setValue(cell.code, model_.storedItem(cell.code, cell.width, cell.rule4Only));
        }
        model_.recompute(c);
        // Set once loading and computing have succeeded. An exception from the Q&A query below
        // still reaches the handler, which clears it again.
        loaded_ = true;
        if (Cmd_QandA) qanda = QandA_Exists(c, GLB.GLB_QNo) != app::kFalse;
    } catch (const std::exception& e) {
        // Nothing half-read is shown, and nothing is written back.
        loaded_ = false;
        model_ = WItemModel();
        model_.recomputePoints();
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
    }
    // Stands outside the try block, so after a failure the button still gets its picture, for no
    // Q&A.
    if (Cmd_QandA) platform::setQandAPicture(this, qanda);
    redraw();
}

bool WItemScreen::takesInput(const QString& cellName) const {
    if (layout_.readOnly) return false;
    for (const WInputCell& c : layout_.inputs) {
        if (name(c.name) == cellName) return active(c.rule4Only);
    }
    return false;
}

// Adapts the layout's key table to the cells that take input now. If Enter goes A, B, C and B is
// switched off, A leads to C, and Up from C returns to A. A read-only layout yields no rows.
std::vector<platform::NavigationRow> WItemScreen::keyMoves() const {
    const std::span<const platform::NavigationRow> keys = layout_.keys;
    const auto row = [keys](const QString& field) -> const platform::NavigationRow* {
        for (const platform::NavigationRow& r : keys) {
            if (r.field == field) return &r;
        }
        return nullptr;
    };
    // Along one key until a cell that takes input; nothing when the chain
    // finds none.
    const auto follow = [&](QString to, QString platform::NavigationRow::*key) {
        // The step limit ends a chain that circles among cells without input; a name with no row
        // of its own ends it too.
        for (std::size_t steps = 0; steps <= keys.size() && !to.isEmpty(); ++steps) {
            if (takesInput(to)) return to;
            const platform::NavigationRow* r = row(to);
            to = r ? r->*key : QString();
        }
        return QString();
    };
    std::vector<platform::NavigationRow> moves;
    for (const platform::NavigationRow& r : keys) {
        if (!takesInput(r.field)) continue;
        moves.push_back({.field = r.field, .next = follow(r.next, &platform::NavigationRow::next)});
    }
    for (platform::NavigationRow& m : moves) {
        // Never null here, since each field in moves was taken from a row of the same table.
        const platform::NavigationRow* r = row(m.field);
        if (takesInput(r->previous)) {
            m.previous = r->previous;
            continue;
        }
        // Up retraces the Enter that leads here past the cells passed by.
        for (const platform::NavigationRow& from : moves) {
            if (from.next == m.field && from.field != m.field) {
                m.previous = from.field;
                break;
            }
        }
        if (m.previous.isEmpty())
            m.previous = follow(r->previous, &platform::NavigationRow::previous);
    }
    return moves;
}

// Returns null for a box that is not an input cell, which the callers use as their test.
const WItemScreen::Input* WItemScreen::input(QLineEdit* box) const {
    for (const Input& in : inputs_) {
        if (in.box == box) return &in;
    }
    return nullptr;
}

// Finds input cells before shown ones and disabled cells as well; an unknown name gives null.
QLineEdit* WItemScreen::cell(const QString& n) const {
    for (const Input& in : inputs_) {
        if (in.box->objectName() == n) return in.box;
    }
    for (const Shown& s : shown_) {
        if (s.box->objectName() == n) return s.box;
    }
    return nullptr;
}

QPushButton* WItemScreen::checkButton(int index) const {
    const auto it = checkButtons_.find(index);
    return it == checkButtons_.end() ? nullptr : it->second;
}

// The basis has its own accessor in the model. A cell the rules switch off is blank, whatever
// value the model holds.
QString WItemScreen::inputText(const Input& in) const {
    if (!active(in.cell->rule4Only)) return QString();
    const std::int64_t v =
        in.cell->code == codes::kEquityBasis ? model_.basis() : model_.value(in.cell->code);
    return in.cell->comma ? kankoNumber(v) : plain(v);
}

QString WItemScreen::shownText(const WShownCell& c) const {
    // Has to precede the next test, which would blank a rule4Only cell instead of showing 0.
    if (c.zeroBelowRule4 && !active(true)) return QStringLiteral("0");
    if (!active(c.rule4Only)) return QString();
    const std::optional<WItemBefore>& before = model_.before();
    // From here on a cell marked before can rely on that side being present, and the later cases
    // read it without testing again.
    if (c.before && !before) return QString();
    if (c.before && c.beforeNeeds && !before->stored.contains(c.beforeNeeds)) return QString();
    // Judges by the rule version stored with the cell's own side, not by the global one, so the
    // two sides of one row may differ.
    if (c.ownRule4) {
        const int rule = c.before ? before->ruleVersion() : model_.storedRuleVersion();
        if (wItemRules(rule) != codes::kRule2015) return QString();
    }
    switch (c.source) {
        case WShown::StoredItem: {
            if (!before) return QString();
            const int rule = before->ruleVersion();
            // Under the 2008 and 2011 rules the item is looked up by its old code where the cell
            // names one, otherwise by its usual code.
            const bool older = rule == codes::kRule2008 || rule == codes::kRule2011;
            return before->text(c.beforeOldCode && older ? c.beforeOldCode : c.code, false);
        }
        case WShown::StoredYoungPoints:
            if (!c.before) return plain(model_.storedYoungPoints());
            return before ? plain(before->youngPoints()) : QString();
        case WShown::StoredAmount:
            return before ? before->text(c.code, true) : QString();
        case WShown::StoredAverage:
            return before ? before->averageText() : QString();
        case WShown::EquityBasis:
            return plain(c.before ? before->basis : model_.basis());
        default:
            break;
    }
    const WItemX2& x2 = c.before ? before->x2 : model_.x2();
    const WItemScores& s = model_.scores();
    switch (c.source) {
        case WShown::EquityPrevious:
            return kankoNumber(x2.equityPrevious);
        case WShown::Equity:
            return kankoNumber(x2.equity);
        case WShown::ProfitPrevious:
            return kankoNumber(x2.profitPrevious);
        case WShown::Profit:
            return kankoNumber(x2.profit);
        case WShown::X21:
            return kankoNumber(x2.x21);
        case WShown::X22:
            return kankoNumber(x2.x22);
        case WShown::X2:
            return plain(x2.x2);
        case WShown::Point:
            // A side that was not recomputed shows its points as stored; a computed side shows 0
            // where there is no score for the code.
            if (!model_.recomputed()) return model_.storedText(c.code, false);
            return plain(s.storedPoint(c.code).value_or(0));
        case WShown::SocialInsurance:
            if (c.before)
                return plain(socialInsurance(before->stored, model_.ruleVersion()).points);
            return plain(s.socialInsurance.points);
        case WShown::YoungPoints:
            return plain(s.young.points());
        case WShown::AllStaff:
            return plain(model_.value(codes::kAllTechnicalStaff));
        case WShown::AverageCompleted:
            return kankoNumber(model_.averageCompleted());
        case WShown::Fixed:
            return QString::fromLatin1(c.fixed);
        default:
            break;
    }
    return QString();
}

void WItemScreen::redraw() {
    for (const Input& in : inputs_) {
        QString text = inputText(in);
        // The focused cell goes on showing its plain number.
        if (in.box->hasFocus()) text.remove(QLatin1Char(','));
        setTextIfChanged(in.box, text);
    }
    for (const Shown& s : shown_) setTextIfChanged(s.box, shownText(*s.cell));
}

void WItemScreen::recompute() {
    // Without a loaded model no database is opened, and the points alone follow the entry.
    if (!loaded_) {
        model_.recomputePoints();
        return;
    }
    try {
        db::Connection c = db::OpenMainDatabase();
        model_.recompute(c);
    } catch (const std::exception& e) {
        // The points still follow the entry; X2 keeps the last figures.
        model_.recomputePoints();
        company::showErrorBox(e, QStringLiteral("データ保存エラー"));
    }
}

void WItemScreen::takeCell(QLineEdit* box, bool keepFocus) {
    const Input* in = input(box);
    if (!in || !active(in->cell->rule4Only)) return;
    QString digits = box->text();
    digits.remove(QLatin1Char(','));
    bool ok = false;
    // Separators are removed first because toLongLong() does not accept them here: "1,234" is read
    // as 1234.
    const qint64 typed = digits.trimmed().toLongLong(&ok);
    // An empty cell counts as 0; the filters let nothing else but digits in.
    const std::int64_t v = ok ? typed : 0;
    // A new basis goes through recompute(), which opens the database; the other items need only
    // the model's own recomputation.
    if (in->cell->code == codes::kEquityBasis) {
        model_.setBasis(static_cast<int>(v));
        recompute();
    } else {
        // A negative number is raised to 0 before it is limited to the item's width.
        model_.setValue(in->cell->code, withinWidth(std::max<std::int64_t>(v, 0), in->cell->width));
        model_.recomputeItems();
    }
    redraw();
    if (keepFocus && box->hasFocus()) setTextIfChanged(box, box->text().remove(QLatin1Char(',')));
}

void WItemScreen::commitPendingEdit() {
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The focused widget may belong to another window, so it must lie within this screen and be
    // one of its input cells; otherwise there is nothing to apply.
    if (!box || unloading_ || !isAncestorOf(box) || !input(box)) return;
    takeCell(box, true);
}

// Lists the item codes a layout is responsible for under the given rules: its inputs and the
// points it shows. The equity basis is excluded, and so are 2015-only items under other rules, so
// their codes are not passed to save().
std::vector<int> ownedCodes(const WItemLayout& layout, int ruleVersion) {
    const bool rules2015 = wItemRules(ruleVersion) == codes::kRule2015;
    std::vector<int> owned;
    for (const WInputCell& c : layout.inputs) {
        if (c.code != codes::kEquityBasis && (rules2015 || !c.rule4Only)) owned.push_back(c.code);
    }
    for (const WShownCell& c : layout.shown) {
        if (c.source == WShown::Point && (rules2015 || !c.rule4Only)) owned.push_back(c.code);
    }
    std::sort(owned.begin(), owned.end());
    // unique() drops only neighbouring duplicates, so the sort must come before it. Codes 5, 3, 5
    // become 3, 5, 5 and then 3, 5.
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    return owned;
}

std::vector<int> WItemScreen::ownedCodes() const {
    // The namespace is required, because the member of the same name hides the free function.
    return analysis::ownedCodes(layout_, GLB.GLB_RuleVersion);
}

void WItemScreen::writeModel() { model_.save(ownedCodes()); }

void WItemScreen::Cmd_W2X_Click(int index) {
    // The save is handed over as a callback, so the opening routine decides whether and when it
    // runs.
    checks::OpenW2XCheckWindow(index, layout_.family, [this] { saveForCheckWindow(); });
}

void WItemScreen::toggleCommandPanel() { analysis::toggleCommandPanel(this, Tojiru, Cmd_Mnu); }

}  // namespace analysis
