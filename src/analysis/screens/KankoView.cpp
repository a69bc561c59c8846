#include "analysis/screens/KankoView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>

#include "analysis/screens/PanelToggle.h"
#include "checks/screens/CheckProtocol.h"
#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

constexpr int kFirstLineTop = 1530;
constexpr int kOtherLineTop = 9225;  // "その他" sits a little apart

// Dynamic properties tie a box to its place in the model, since a focus event brings only the box.
// Amount cells carry line and column, staff cells line and staff class; amountCell and
// applyStaffCell tell the two apart by which properties are present.
const char* const kLineProperty = "kankoLine";
const char* const kColumnProperty = "kankoColumn";
const char* const kStaffProperty = "kankoStaff";  // 技術者 class 0..5

// The caption and the digits of 工種CD of lines 0 to 31; each screen gives
// the caption of line 32, "その他", its own spacing.
struct LineCaption {
    const char* code;
    const char* caption;
};
constexpr std::array<LineCaption, kKankoLines - 1> kCaptions{{
    {"010", " 010  土木一式"},     {"011", " 011　ﾌﾟﾚｽﾄﾚｽﾄｺﾝｸﾘｰﾄ"},
    {"020", " 020　建築一式"},     {"030", " 030　大工"},
    {"040", " 040　左官"},         {"050", " 050　とび･土工･ｺﾝｸﾘｰﾄ"},
    {"051", " 051　法面処理"},     {"060", " 060　石"},
    {"070", " 070　屋根"},         {"080", " 080　電気"},
    {"090", " 090　管"},           {"100", " 100　ﾀｲﾙ･れんが･ﾌﾞﾛｯｸ"},
    {"110", " 110　鋼構造物"},     {"111", " 111　鋼橋上部"},
    {"120", " 120　鉄筋"},         {"130", " 130　ほ装"},
    {"140", " 140　しゅんせつ"},   {"150", " 150　板金"},
    {"160", " 160　ガラス"},       {"170", " 170　塗装"},
    {"180", " 180　防水"},         {"190", " 190　内装仕上"},
    {"200", " 200　機械器具設置"}, {"210", " 210　熱絶縁"},
    {"220", " 220　電気通信"},     {"230", " 230　造園"},
    {"240", " 240　さく井"},       {"250", " 250　建具"},
    {"260", " 260　水道施設"},     {"270", " 270　消防施設"},
    {"280", " 280　清掃施設"},     {"290", " 290  解体"},
}};

const QString kCommandPanel = QStringLiteral("Frm_Command");

}  // namespace

// Sets both roles because a QLineEdit fills itself with Base and a QLabel with Window. A label
// shows the colour only with autoFillBackground on, which is left to the caller.
void paintBackground(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, platform::vbColor(bgr));
    p.setColor(QPalette::Window, platform::vbColor(bgr));
    w->setPalette(p);
}

QPushButton* addHelpButton(QWidget* window, const QRect& r) {
    QPushButton* b = company::makeButton(window, "Cmd_help", QStringLiteral("？"), r);
    b->setAutoFillBackground(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, platform::vbColor(kKankoHelpColour));
    b->setPalette(p);
    QObject::connect(b, &QPushButton::clicked, window, [window] { company::sendHelpKey(window); });
    return b;
}

int kankoLineTop(int line) {
    return line >= kKankoLines - 1 ? kOtherLineTop : kFirstLineTop + kKankoLineHeight * line;
}

QRect kankoRect(int left, int top, int width, int height) {
    return company::twRect(left, top, width, height);
}

void setTextIfChanged(QLineEdit* box, const QString& text) {
    // A redraw passes over many boxes of which few have changed. Skipping equal texts leaves the
    // cursor and selection of the others alone.
    if (box->text() != text) platform::setWholeText(box, text);
}

void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

QString kankoNumber(std::optional<qint64> v) { return v ? FormatComma(QVariant(*v)) : QString(); }

// Reads a cell back, with or without the thousands commas: "1,234" gives 1234. Blank text, a lone
// comma, a negative number and one too large for qint64 all give nullopt, so 0 is the result only
// when a zero was typed.
std::optional<qint64> kankoValue(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(','));
    digits = digits.trimmed();
    if (digits.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    // The cells let only digits through; anything else counts as blank
    // rather than as a number nobody typed.
    if (!ok || v < 0) return std::nullopt;
    return v;
}

// --- the screen ----------------------------------------------------------

KankoScreen::KankoScreen(const QString& name, KankoModel::Half half, QWidget* parent, int caseCode)
    : EditingScreen(name, parent), half_(half), caseCode_(caseCode) {}

KankoScreen::~KankoScreen() = default;

void KankoScreen::loadModel() {
    bool qanda = false;
    try {
        db::Connection c = db::OpenMainDatabase();
        beforeLoad(c);
        model_ = readModel(c);
        loaded_ = true;
        // Still inside the try block: if this query throws, the model just read is thrown away as
        // well and loaded_ goes back to false.
        qanda = QandA_Exists(c, qNo_) != app::kFalse;
    } catch (const std::exception& e) {
        // Nothing half-read is shown, and nothing is written back.
        loaded_ = false;
        model_ = KankoModel();
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
    }
    platform::setQandAPicture(this, qanda);
    redraw();
}

KankoModel KankoScreen::readModel(db::Connection& c) { return KankoModel::load(c, caseCode_); }

// Returns the boxes in line order, so the index in the vector is the line number; the screen owns
// them as parent. Cells of kind Shown cannot take the focus and are left out of inputs_, which
// keeps them out of setupEntry and of every commit.
std::vector<QLineEdit*> KankoScreen::addColumn(const KankoColumn& column) {
    std::vector<QLineEdit*> cells;
    cells.reserve(size_t(column.lines));
    for (int i = 0; i < column.lines; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(platform::gridCellName(QString::fromLatin1(column.name), i));
        box->setGeometry(kankoRect(column.left, kankoLineTop(i), column.width, kKankoLineHeight));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        platform::fitNumber(box);
        if (column.kind == KankoCell::Shown) {
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
            paintBackground(box, kKankoLockedColour);
        } else {
            inputs_.emplace_back(box, column.kind);
        }
        cells.push_back(box);
    }
    return cells;
}

void KankoScreen::finishOpening() {
    setWindowTitle(QStringLiteral(" "));
    Title->setText(GLB.GLB_GamenTitle);
    // Kept for the life of the window, because GLB_QNo can change while it is open. It must be set
    // before loadModel, which looks up the question with it.
    qNo_ = GLB.GLB_QNo;
    platform::WaitCursor wait;
    loadModel();
}

QLabel* KankoScreen::addTitle(const QString& caption, const QRect& twips) {
    Title = addLabel(QStringLiteral("Title"), caption, twips);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    platform::fitHeading(Title);
    return Title;
}

QLabel* KankoScreen::addHeading(const char* name, const QString& caption, int left, int top,
                                int width, int height) {
    QLabel* l = addLabel(QString::fromLatin1(name), caption, kankoRect(left, top, width, height),
                         kKankoCaptionColour);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    // A heading keeps the lines its caption gives it: it grows smaller
    // rather than break a word.
    platform::fitHeading(l);
    return l;
}

// Fits a box into the gap between "（" and "年" of a centred heading; both must share one parent, as
// heading->x() is used for the box. Suppose the text starts at pixel 40, "（" ends 50 pixels into
// it and "年" begins at 74: the gap runs from 90 to 114. A box 30 wide shrinks to 24 - 2 = 22 and
// goes to 91, one pixel clear on each side. Without either character the box stays put.
void KankoScreen::placeInBlank(QWidget* box, QLabel* heading) {
    // The blank as the heading is drawn: at the size its fit gives it.
    platform::fitNow(heading);
    const QString text = heading->text();
    const qsizetype open = text.indexOf(QStringLiteral("（"));
    const qsizetype year = text.indexOf(QStringLiteral("年"), open + 1);
    if (open < 0 || year < 0) return;
    const QFontMetrics fm(heading->font());
    const QRect area = heading->contentsRect();
    const int textLeft =
        heading->x() + area.left() + (area.width() - fm.horizontalAdvance(text)) / 2;
    const int blankLeft = textLeft + fm.horizontalAdvance(text.left(open + 1));
    const int blankRight = textLeft + fm.horizontalAdvance(text.left(year));
    const int width = std::min(box->width(), blankRight - blankLeft - 2);
    box->setGeometry(blankLeft + (blankRight - blankLeft - width) / 2, box->y(), width,
                     box->height());
}

void KankoScreen::addLineCaptions(const QString& otherCaption) {
    for (int i = 0; i < kKankoLines; ++i) {
        const bool other = i == kKankoLines - 1;
        addLabel(
            QStringLiteral("Koshu_%1").arg(i),
            other ? otherCaption : QString::fromUtf8(kCaptions[size_t(i)].caption),
            kankoRect(kKankoCaptionLeft, kankoLineTop(i), kKankoCaptionWidth, kKankoLineHeight),
            kKankoCaptionColour);
    }
}

void KankoScreen::addAmountHeadings(const KankoAmountColumns& at) {
    const std::array<std::pair<const char*, QString>, 5> heads{{
        {"Lbl_Zzki", QStringLiteral("前々期")},
        {"Lbl_Zki", QStringLiteral("前期")},
        {"Lbl_Zheikin", QStringLiteral("前平均")},
        {"Lbl_Kijun", QStringLiteral("基準決算")},
        {"Lbl_Nheikin", QStringLiteral("年平均")},
    }};
    // Runs parallel to heads: both arrays must keep the same order, or a heading lands over
    // another column.
    const std::array<int, 5> lefts{at.zzki, at.zki, at.zheikin, at.kijun, at.nheikin};
    for (size_t c = 0; c < heads.size(); ++c) {
        addHeading(heads[c].first, heads[c].second, lefts[c], kKankoSubHeadTop, kKankoAmountWidth,
                   kKankoHeadHeight);
    }
}

// Locking turns the three input columns into shown ones, so they are never registered as inputs.
// The two averages are computed and stay read-only either way.
void KankoScreen::addAmountColumns(const KankoAmountColumns& at, bool locked) {
    const KankoCell input = locked ? KankoCell::Shown : KankoCell::Amount;
    Zzki = addColumn({"Zzki", at.zzki, kKankoAmountWidth, input});
    Zki = addColumn({"Zki", at.zki, kKankoAmountWidth, input});
    Zheikin = addColumn({"Zheikin", at.zheikin, kKankoAmountWidth, KankoCell::Shown});
    Kijun = addColumn({"Kijun", at.kijun, kKankoAmountWidth, input});
    Nheikin = addColumn({"Nheikin", at.nheikin, kKankoAmountWidth, KankoCell::Shown});
    for (int i = 0; i < kKankoLines; ++i) {
        const std::array<QLineEdit*, 3> row{Zzki[size_t(i)], Zki[size_t(i)], Kijun[size_t(i)]};
        for (int c = 0; c < 3; ++c) {
            row[size_t(c)]->setProperty(kLineProperty, i);
            // amountCell casts this number to AmountColumn, so the order of the boxes in row
            // decides which figure of the model a cell edits.
            row[size_t(c)]->setProperty(kColumnProperty, c);
        }
    }
}

std::optional<std::pair<int, AmountColumn>> KankoScreen::amountCell(QLineEdit* box) {
    const QVariant line = box->property(kLineProperty);
    const QVariant column = box->property(kColumnProperty);
    if (!line.isValid() || !column.isValid()) return std::nullopt;
    return std::pair{line.toInt(), AmountColumn(column.toInt())};
}

// Stores the class that kStaffClass gives for the column, not the column number itself;
// applyStaffCell hands that class on to the model.
void KankoScreen::markStaffColumn(const std::vector<QLineEdit*>& cells, int column) {
    for (int i = 0; i < int(cells.size()); ++i) {
        cells[size_t(i)]->setProperty(kLineProperty, i);
        cells[size_t(i)]->setProperty(kStaffProperty, kStaffClass[size_t(column)]);
    }
}

// Returns false for a box that markStaffColumn has not marked, and then changes nothing. A blank
// value clears the figure in the model. Neither recompute nor redraw happens here.
bool KankoScreen::applyStaffCell(QLineEdit* box, std::optional<qint64> value) {
    const QVariant line = box->property(kLineProperty);
    const QVariant staffClass = box->property(kStaffProperty);
    if (!line.isValid() || !staffClass.isValid()) return false;
    model_.setStaff(line.toInt(), staffClass.toInt(),
                    value ? std::optional<int>(int(*value)) : std::nullopt);
    return true;
}

bool KankoScreen::showAmounts(int line, const std::array<std::optional<engine::Amount>, 3>& amounts,
                              const engine::KandakaAverage& average) {
    const size_t k = size_t(line);
    setTextIfChanged(Zzki[k], kankoNumber(amounts[kZenzenki]));
    setTextIfChanged(Zki[k], kankoNumber(amounts[kZenki]));
    setTextIfChanged(Kijun[k], kankoNumber(amounts[kKijun]));
    // Tests whether values are present, not their size: a single typed 0 counts as entered and
    // shows the averages, while three blanks leave them blank.
    const bool entered = amounts[0] || amounts[1] || amounts[2];
    setTextIfChanged(Zheikin[k], entered ? kankoNumber(average.prevPart) : QString());
    setTextIfChanged(Nheikin[k], entered ? kankoNumber(average.average) : QString());
    return entered;
}

// The result is indexed by column first, then by line.
std::vector<std::vector<QPushButton*>> KankoScreen::addCheckButtons(
    std::span<const CheckColumn> columns, int width) {
    std::vector<std::vector<QPushButton*>> buttons(columns.size());
    for (int i = 0; i < kKankoCheckLines; ++i) {
        const QString code = QString::fromLatin1(kCaptions[size_t(i)].code);
        for (size_t c = 0; c < columns.size(); ++c) {
            const CheckColumn& column = columns[c];
            auto* b = company::makeButton(
                this, "", column.prefix + code,
                kankoRect(column.left, kankoLineTop(i), width, kKankoLineHeight));
            b->setObjectName(platform::gridCellName(QString::fromLatin1(column.name), i));
            // Copies the handler and the line number, so the caller's column table need not
            // outlive this call.
            connect(b, &QPushButton::clicked, this, [click = column.click, i] { click(i); });
            buttons[c].push_back(b);
        }
    }
    return buttons;
}

// Each amount column gets two boxes in the same place. The _waku_ boxes are created first and
// therefore lie beneath the _Kei boxes, which are the ones kept in members and filled by
// showTotals. sougou_32 has no total over it. showTotals must not run before this.
void KankoScreen::addTotalsRow(const QString& caption, int pWidth, const KankoAmountColumns& c) {
    addLabel(QStringLiteral("Lbl_Kei"), caption,
             kankoRect(kKankoCaptionLeft, kKankoTotalsTop, kKankoCaptionWidth, kKankoLineHeight),
             kKankoCaptionColour);
    auto at = [](int left, int width = kKankoAmountWidth) {
        return kankoRect(left, kKankoTotalsTop, width, kKankoLineHeight);
    };
    addShownBox(QStringLiteral("sougou_32"), at(kKankoPLeft, pWidth));
    addShownBox(QStringLiteral("Zzki_waku_32"), at(c.zzki));
    addShownBox(QStringLiteral("Zki_waku_32"), at(c.zki));
    addShownBox(QStringLiteral("Zheikin_waku_32"), at(c.zheikin));
    addShownBox(QStringLiteral("Kijun_waku_32"), at(c.kijun));
    addShownBox(QStringLiteral("Nheikin_waku_32"), at(c.nheikin));
    Zzki_Kei = addShownBox(QStringLiteral("Zzki_Kei"), at(c.zzki));
    Zki_Kei = addShownBox(QStringLiteral("Zki_Kei"), at(c.zki));
    Zheikin_Kei = addShownBox(QStringLiteral("Zheikin_Kei"), at(c.zheikin));
    Kijun_Kei = addShownBox(QStringLiteral("Kijun_Kei"), at(c.kijun));
    Nheikin_Kei = addShownBox(QStringLiteral("Nheikin_Kei"), at(c.nheikin));
}

void KankoScreen::showTotals(const KankoTotals& t) {
    setTextIfChanged(Zzki_Kei, kankoNumber(t.zenzenki));
    setTextIfChanged(Zki_Kei, kankoNumber(t.zenki));
    setTextIfChanged(Zheikin_Kei, kankoNumber(t.maeHeikin));
    setTextIfChanged(Kijun_Kei, kankoNumber(t.kijun));
    setTextIfChanged(Nheikin_Kei, kankoNumber(t.heikin));
}

// Despite its name the rectangle goes to setGeometry unchanged, so callers convert it with
// kankoRect first. The box is not added to inputs_, so its text is never read back.
QLineEdit* KankoScreen::addShownBox(const QString& name, const QRect& twips) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setGeometry(twips);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    paintBackground(box, kKankoLockedColour);
    platform::fitNumber(box);
    return box;
}

QLabel* KankoScreen::addLabel(const QString& name, const QString& caption, const QRect& twips,
                              std::optional<unsigned> background) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setGeometry(twips);
    platform::fitCaption(label);
    if (background) {
        label->setAutoFillBackground(true);
        paintBackground(label, *background);
    }
    return label;
}

void KankoScreen::addCommonButtons(int tojiruLeft, int helpLeft, int mnuLeft, int qandaLeft) {
    Tojiru = company::makeButton(this, "Tojiru", QStringLiteral("閉じる"),
                                 kankoRect(tojiruLeft, 30, 900, 375));
    Cmd_help = addHelpButton(this, kankoRect(helpLeft, 30, 375, 375));
    Cmd_Mnu = company::makeButton(this, "Cmd_Mnu", QString(), kankoRect(mnuLeft, 30, 480, 375));
    Cmd_QandA =
        company::makeButton(this, "Cmd_QandA", QString(), kankoRect(qandaLeft, 30, 480, 375));
    platform::setButtonPicture(Cmd_Mnu, platform::appBitmap(platform::kMnuCls));
    connect(Tojiru, &QPushButton::clicked, this, &KankoScreen::closeByUser);
    connect(Cmd_Mnu, &QPushButton::clicked, this, &KankoScreen::toggleCommandPanel);
    connect(Cmd_QandA, &QPushButton::clicked, this, [this] {
        // The dialog reads and writes the row of GLB_QNo; the number goes
        // back to the one in force once it has closed.
        const uint8_t inForce = GLB.GLB_QNo;
        // qNo_ is read at the click, not when the button is made, so finishOpening may set it
        // later.
        GLB.GLB_QNo = qNo_;
        openQandA();
        GLB.GLB_QNo = inForce;
    });
}

platform::EntryFields* KankoScreen::setupEntry(std::span<const platform::NavigationRow> order) {
    fields_ = new platform::EntryFields(this, order);
    for (const auto& [box, kind] : inputs_) {
        fields_->add(
            box,
            kind == KankoCell::Amount ? platform::KeyFilter::Amount : platform::KeyFilter::Count,
            false);
    }
    // Both handlers stay quiet once unloading has begun: focus still moves while a window closes,
    // and leaving a cell would otherwise change the model and redraw.
    connect(fields_, &platform::EntryFields::entered, this, [this](QLineEdit* box) {
        if (!unloading_) enterCell(box);
    });
    connect(fields_, &platform::EntryFields::left, this, [this](QLineEdit* box) {
        if (!unloading_) leaveCell(box);
    });
    return fields_;
}

bool KankoScreen::isNumberCell(QLineEdit* box) const {
    for (const auto& input : inputs_) {
        if (input.first == box) return true;
    }
    return false;
}

// Swaps the formatted figure for plain digits while it is edited, "1,234" becoming "1234". Leaving
// the cell redraws it from the model.
void KankoScreen::enterCell(QLineEdit* box) {
    if (!isNumberCell(box)) return;
    const std::optional<qint64> v = kankoValue(box->text());
    setTextIfChanged(box, v ? QString::number(*v) : QString());
}

void KankoScreen::leaveCell(QLineEdit* box) {
    if (isNumberCell(box)) takeCell(box, false);
}

void KankoScreen::takeCell(QLineEdit* box, bool keepFocusText) {
    // Read before redraw, which may rewrite this very box. The model must take the value before
    // recompute, and redraw comes last so that it shows the new averages and totals.
    const std::optional<qint64> v = kankoValue(box->text());
    applyCell(box, v);
    model_.recompute();
    redraw();
    // A cell that keeps the focus goes on showing its plain number.
    if (keepFocusText && box->hasFocus())
        setTextIfChanged(box, v ? QString::number(*v) : QString());
}

// Takes over what is typed in the focused box without waiting for the focus to leave it. Focus in
// another window, or on something other than a line edit, is ignored. The cell keeps its plain
// digits, so typing can go on.
void KankoScreen::commitPendingEdit() {
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || unloading_ || !isAncestorOf(box)) return;
    if (isNumberCell(box)) {
        takeCell(box, true);
    } else {
        commitOther(box);
    }
}

void KankoScreen::commitOther(QLineEdit*) {}

void KankoScreen::leaveBasisBox(QLineEdit* box) {
    if (box->text().isEmpty()) {
        // The basis must be given: the focus goes back once the move that
        // left the box is over.
        platform::beep();
        // The box may be destroyed or hidden before the timer fires; the guarded pointer turns
        // null in the first case and isVisible covers the second.
        QPointer<QLineEdit> avg = box;
        QTimer::singleShot(0, this, [avg] {
            if (avg && avg->isVisible()) avg->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    commitBasisBox(box);
}

// Only "2" and "3" reach the model. Any other text leaves the basis in force, and the box is not
// corrected here; an empty one is dealt with by leaveBasisBox.
void KankoScreen::commitBasisBox(QLineEdit* box) {
    const QString text = box->text();
    if (text != QLatin1String("2") && text != QLatin1String("3")) return;
    model_.setBasis(text.toInt());
    model_.recompute();
    redraw();
}

void KankoScreen::writeModel() { model_.save(half_); }

void KankoScreen::switchTo(const QString& other) {
    QWidget* panel = platform::screens::find(kCommandPanel);
    // Noted before anything closes, so that the twin can open in the same arrangement. A panel
    // that is not open at all counts as not hidden.
    const bool panelHidden = panel && !panel->isVisible();
    // The twin opens only once this half has saved and gone.
    if (!platform::screens::unload(objectName())) return;
    // After the unload only the parameter and locals are used, no members, because this screen may
    // already be gone.
    platform::screens::show(other, 0, panelHidden ? 0 : kPanelLeft,
                            platform::screens::Modality::Modeless);
    if (auto* next = qobject_cast<KankoScreen*>(platform::screens::find(other))) {
        next->applyPanelState(panelHidden);
    }
}

void KankoScreen::applyPanelState(bool panelHidden) {
    // The qualifier is needed: inside the class the plain name would find this member function
    // instead of the free one.
    analysis::applyPanelState(this, Tojiru, Cmd_Mnu, panelHidden);
}

void KankoScreen::toggleCommandPanel() { analysis::toggleCommandPanel(this, Tojiru, Cmd_Mnu); }

void KankoScreen::openCheck(const QString& window, const QString& kind, int line) {
    // The callback saves first and sets the globals afterwards, so the check window finds the
    // figures on screen already stored when it looks up the kind and line. Line numbers end at 32,
    // so the cast to int16_t loses nothing.
    checks::OpenCheckWindow(window, [&] {
        saveForCheckWindow();
        GLB.GLB_CheckKind = kind;
        GLB.GLB_KoshuIndex = static_cast<int16_t>(line);
    });
}

}  // namespace analysis
