/*
 * Builds a read-only window that sets the figures before and after improvement side by side, in
 * one of two layouts chosen by `corporation_`. The constructor runs build() first: it places the
 * headings from fixed tables, makes a label and two boxes for each row of checkRows() and
 * registers the boxes by name in `boxes_`. Form_Load() then reads the current period through
 * loadBalanceCheck() and writes the amounts into those boxes, so it cannot run before build().
 * Both walk the same checkRows() list, and the result's `before` and `after` arrays run parallel
 * to it.
 */
#include "statements/improvement/screens/Frm_UPCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"
#include "statements/SheetModel.h"
#include "statements/StatementTotals.h"
#include "statements/improvement/BalanceCheck.h"

namespace statements::improvement {

namespace {

// Colours in this window are written blue first: 0xC79C38 is blue C7, green 9C, red 38.
// platform::vbColor() turns them into Qt colours.
constexpr unsigned kGround = 0xC79C38;
constexpr unsigned kHeadGround = 0xE0E0E0;
constexpr unsigned kSubtitleGround = 0x80FFFF;
constexpr int kBoxWidth = 1455;
constexpr int kBoxHeight = 300;
constexpr int kHeadHeight = 270;
// Above the first row of a section: its column heads, and above them its
// section label (the income statement's is its subtitle).
constexpr int kHeadRise = 270;
// Measured from the heads, not from the first row. With a first row at 1515 the heads stand at
// 1245 and the section label at 945; being 270 high, the label ends at 1215 and leaves 30 twips
// free.
constexpr int kSectionRise = 300;
constexpr int kSubtitleWidth = 1275;

// Where the rows of a section stand (twips): the left edges of the label,
// the before and the after box, the label's width, and the tops of the
// first and the last row; the rows between stand evenly apart.
struct SectionPlace {
    int label;
    int labelWidth;
    int before;
    int after;
    int first;
    int last;
};

// The rows inside the check panel, by their own tops; a label starts
// `labelRise` above its boxes.
struct PanelPlace {
    int label;
    int labelWidth;
    int before;
    int after;
    // For the corporation's first row the box top is 510, so the label starts at 330 and, 420
    // high, ends at 750, while the box runs from 510 to 810. A rise of 0 puts label and box on one
    // line.
    int labelRise;
    int labelHeight;
    int boxHeight;
    int headTop;
    int headHeight;
    // Tops of the boxes, in the order the panel rows come in checkRows(). The individual's layout
    // fills three of the five slots and leaves the rest 0.
    std::array<int, 5> tops;
    std::array<int, 3> signTops;  // "＋", "＝", "＋" between the rows; none: 0
};

// All numbers are twips, also those in the two QRects, which only carry them until twRect()
// converts them. `clientHeight` has to clear the last income row: the corporation's stands at 8910
// and its box of 300 ends at 9210, within 9315.
struct Places {
    int clientHeight;
    SectionPlace assets, liabilities, income;
    QRect check;
    QRect panel;
    unsigned panelGround;
    PanelPlace panelRows;
};

// clang-format off
// The corporation's panel: two-line labels starting 180 above their boxes,
// the heads over the two columns, a sign between each two rows.
const Places kCorporationPlaces{
    9315,
    {135, 1770, 1890, 3330, 1515, 2370},
    {4770, 1770, 6525, 7965, 1515, 4590},
    {120, 1770, 1875, 3315, 5550, 8910},
    QRect(5700, 4935, 2790, 345),
    QRect(4815, 5280, 4605, 3060),
    0xC0C0C0,
    {30, 1545, 1560, 3030, 180, 420, kBoxHeight, 150, kHeadHeight,
     {510, 1065, 1620, 2160, 2595}, {840, 1395, 1935}},
};
// The individual's panel: a header row and three rows, labels beside their
// boxes.
const Places kIndividualPlaces{
    6585,
    {135, 1770, 1890, 3330, 1470, 2025},
    {4770, 1770, 6525, 7965, 1470, 3120},
    {135, 1770, 1890, 3330, 4035, 6000},
    QRect(5925, 3795, 2790, 345),
    QRect(4905, 4155, 4560, 1215),
    kGround,
    {90, 1425, 1500, 2955, 0, 255, 255, 45, 255, {300, 570, 810, 0, 0}, {0, 0, 0}},
};
// clang-format on

// The texts above the rows: per section its label and the heads of its
// three columns; per panel its heads (the label array SSkamk; -1: none).
struct SectionTexts {
    const char* label;  // nullptr: the subtitle stands for it
    const char* afterHead;
};
constexpr SectionTexts kAssetsTexts{"資産の部", "改善後 金額"};
constexpr SectionTexts kLiabilitiesTexts{"負債の部", "改前後 金額"};
constexpr SectionTexts kIncomeTexts{nullptr, "改善後 金額"};
struct PanelHead {
    int label;
    const char* caption;
};
// Entry k heads column k of the panel: label, before, after. The corporation's label column goes
// without a head because its first label already starts at 330, while the heads reach from 150 to
// 420.
constexpr std::array<PanelHead, 3> kCorporationPanelHeads{
    {{-1, nullptr}, {15, "改善前"}, {14, "改前後"}}};
constexpr std::array<PanelHead, 3> kIndividualPanelHeads{
    {{37, "事業主利益"}, {1, "改善前"}, {2, "改前後"}}};
// Indexed like `signTops`: sign k stands between panel rows k and k + 1.
constexpr const char* kSigns[] = {"＋", "＝", "＋"};

// The tone `Other` leaves the switch and takes the colour of the final return, so the function
// returns a colour for any value it is given.
unsigned labelGround(LabelTone tone) {
    switch (tone) {
        case LabelTone::Total:
            return 0xFFFF00;
        case LabelTone::Part:
            return 0xF5F8E4;
        case LabelTone::Other:
            break;
    }
    return 0xFFFFC0;
}

void paint(QWidget* w, QPalette::ColorRole role, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(role, platform::vbColor(bgr));
    w->setPalette(p);
    // A plain child widget or label does not fill its own ground by default; without this the
    // Window colour set above would not show on it.
    w->setAutoFillBackground(true);
}

// Changes the text colour only. The label does not fill its ground, so the window's colour stays
// visible behind the text.
void paintText(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, platform::vbColor(bgr));
    w->setPalette(p);
}

QFont designFont(const char* family, double points, bool bold = false) {
    QFont f(platform::substituteFamily(QString::fromUtf8(family)));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The position is relative to `parent`, which also owns the label: the same numbers mean another
// place in the check panel than in the window.
QLabel* makeLabel(QWidget* parent, const QString& name, const char* caption, int left, int top,
                  int width, int height, const QFont& font) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    l->setGeometry(company::twRect(left, top, width, height));
    l->setFont(font);
    return l;
}

// The top of row `i` of `count` rows of a section.
int rowTop(const SectionPlace& place, int i, int count) {
    // A single row stands at `first`; the guard also keeps the division below from dividing by
    // zero.
    if (count < 2) return place.first;
    const int span = place.last - place.first;
    // Adding half the divisor rounds to the nearest twip instead of cutting off. Between 1515 and
    // 4590 with 12 rows the step is 3075 / 11, about 279.5: row 1 gets (6150 + 11) / 22 = 280 and
    // stands at 1795. Each row is computed from `first`, so rounding does not add up and row 11
    // lands exactly on 4590.
    return place.first + (2 * span * i + (count - 1)) / (2 * (count - 1));
}

}  // namespace

Frm_UPCheck::Frm_UPCheck(bool corporation, QWidget* parent)
    : platform::WorkScreen(
          corporation ? QStringLiteral("Frm_UPCheck") : QStringLiteral("Frm_UPCheckKJ"), parent),
      corporation_(corporation) {
    setWindowTitle(QStringLiteral("　"));
    build();
    Form_Load();
}

QLineEdit* Frm_UPCheck::box(const QString& name) const {
    // A lookup with find() leaves the map unchanged for an unknown name, where operator[] would
    // insert a null entry.
    const auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

void Frm_UPCheck::build() {
    const Places& at = corporation_ ? kCorporationPlaces : kIndividualPlaces;
    setClientSizeTwips(9585, at.clientHeight);
    paint(this, QPalette::Window, kGround);
    const QFont font = designFont(platform::kPGothic, 9.75);
    const QFont subtitleFont = designFont(platform::kPGothic, 11.25);

    Tojiru = company::makeButton(this, "Tojiru", QStringLiteral("閉じる"),
                                 company::twRect(75, 75, 1140, 375));
    // There is nothing to save, so the button closes the window directly.
    connect(Tojiru, &QPushButton::clicked, this, [this] { unloadSelf(); });
    QLabel* title = makeLabel(this, QStringLiteral("Label_Title"), "財務改善バランスチェック", 2190,
                              495, 4845, 420, designFont(platform::kPMincho, 15.75, true));
    paintText(title, 0xC00000);
    QLabel* unit =
        makeLabel(this, QStringLiteral("Tani"), "単位", 7440, 660, 1950, 255, subtitleFont);
    paintText(unit, 0xFFFFFF);

    Check =
        makeLabel(this, QStringLiteral("Check"), "チェック ⇒ ＯＫ", at.check.x(), at.check.y(),
                  at.check.width(), at.check.height(), designFont(platform::kPGothic, 15.75, true));
    paintText(Check, 0x0000FF);

    // The panel is a widget of its own, so everything placed in it is measured from its top left
    // corner and moves with it.
    auto* panel = new QWidget(this);
    panel->setObjectName(corporation_ ? QStringLiteral("Picture1") : QStringLiteral("Check_Gaku"));
    panel->setGeometry(
        company::twRect(at.panel.x(), at.panel.y(), at.panel.width(), at.panel.height()));
    paint(panel, QPalette::Window, at.panelGround);

    // Used for the section heads and the panel's heads alike; the parent passed in decides which
    // origin `left` and `top` count from.
    auto head = [&font](QWidget* parent, const QString& name, const char* caption, int left,
                        int top, int width, int height) {
        QLabel* l = makeLabel(parent, name, caption, left, top, width, height, font);
        l->setAlignment(Qt::AlignCenter);
        paint(l, QPalette::Window, kHeadGround);
    };

    // The subtitles, the section labels and the column heads.
    auto subtitle = [&](int index, const char* caption, int left, int top) {
        QLabel* l = makeLabel(this, QStringLiteral("Lbl_SubTitle_%1").arg(index), caption, left,
                              top, kSubtitleWidth, kHeadHeight, subtitleFont);
        paint(l, QPalette::Window, kSubtitleGround);
    };
    subtitle(0, "貸借対照表", 135, 630);
    // The row loop further down indexes this array with the numeric value of `row.section`, so its
    // order must follow that of the CheckSection values.
    const std::array<std::pair<const SectionPlace*, const SectionTexts*>, 3> sections{
        {{&at.assets, &kAssetsTexts},
         {&at.liabilities, &kLiabilitiesTexts},
         {&at.income, &kIncomeTexts}}};
    for (size_t k = 0; k < sections.size(); ++k) {
        const SectionPlace& place = *sections[k].first;
        const SectionTexts& texts = *sections[k].second;
        const int headTop = place.first - kHeadRise;
        // A section without a label text is the income statement, whose subtitle takes the label's
        // place at the same height.
        if (texts.label) {
            QLabel* l =
                makeLabel(this, QStringLiteral("Lbl_Section_%1").arg(k), texts.label, place.label,
                          headTop - kSectionRise, place.labelWidth, kHeadHeight, subtitleFont);
            paintText(l, 0xFFFFFF);
        } else {
            subtitle(1, "損益計算書", place.label, headTop - kSectionRise);
        }
        head(this, QStringLiteral("Lbl_Head_%1_0").arg(k), "勘定科目分類", place.label, headTop,
             place.labelWidth, kHeadHeight);
        head(this, QStringLiteral("Lbl_Head_%1_1").arg(k), "改善前 金額", place.before, headTop,
             kBoxWidth, kHeadHeight);
        head(this, QStringLiteral("Lbl_Head_%1_2").arg(k), texts.afterHead, place.after, headTop,
             kBoxWidth, kHeadHeight);
    }

    // The panel's heads and the signs between its rows, in both columns.
    const PanelPlace& inPanel = at.panelRows;
    const auto& panelHeads = corporation_ ? kCorporationPanelHeads : kIndividualPanelHeads;
    // Left edge and width of each panel column, in the same order as the entries of `panelHeads`.
    const std::array<std::pair<int, int>, 3> panelColumns{{{inPanel.label, inPanel.labelWidth},
                                                           {inPanel.before, kBoxWidth},
                                                           {inPanel.after, kBoxWidth}}};
    for (size_t k = 0; k < panelHeads.size(); ++k) {
        // A negative number marks a column that gets no head.
        if (panelHeads[k].label < 0) continue;
        head(panel, QStringLiteral("SSkamk_%1").arg(panelHeads[k].label), panelHeads[k].caption,
             panelColumns[k].first, inPanel.headTop, panelColumns[k].second, inPanel.headHeight);
    }
    const QFont equalsFont = designFont(platform::kGothic, 9.75, true);
    // Runs on over both columns, so the names stay distinct: the first sign gives Lbl_Sign_0
    // (before) and Lbl_Sign_1 (after), the second 2 and 3, the third 4 and 5.
    int sign = 0;
    for (size_t k = 0; k < inPanel.signTops.size(); ++k) {
        // A top of 0 means no sign here; the individual's layout has three of them and so shows
        // none.
        if (inPanel.signTops[k] == 0) continue;
        for (int left : {inPanel.before, inPanel.after}) {
            QLabel* l = makeLabel(panel, QStringLiteral("Lbl_Sign_%1").arg(sign++), kSigns[k], left,
                                  inPanel.signTops[k], kBoxWidth, 225, k == 1 ? equalsFont : font);
            l->setAlignment(Qt::AlignCenter);
        }
    }

    // The rows: a label and the before and after boxes.
    const std::span<const CheckRow> rows = checkRows(corporation_);
    // The rows are counted per section before any is placed, because rowTop() needs the total to
    // spread them between the first and last top. Panel rows are left out: they have fixed tops
    // and no slot in these arrays.
    std::array<int, 3> inSection{};
    for (const CheckRow& row : rows) {
        if (row.section != CheckSection::Panel) ++inSection[size_t(row.section)];
    }
    std::array<int, 3> count{};
    int panelRow = 0;
    for (const CheckRow& row : rows) {
        QWidget* parent = this;
        int label = 0, labelWidth = 0, before = 0, after = 0;
        int top = 0, labelTop = 0, labelHeight = kBoxHeight, boxHeight = kBoxHeight;
        if (row.section == CheckSection::Panel) {
            parent = panel;
            label = inPanel.label;
            labelWidth = inPanel.labelWidth;
            before = inPanel.before;
            after = inPanel.after;
            // Panel rows take the fixed tops in turn; the limit of 4 keeps the index within the
            // five slots.
            top = inPanel.tops[size_t(std::min(panelRow++, 4))];
            labelTop = top - inPanel.labelRise;
            labelHeight = inPanel.labelHeight;
            boxHeight = inPanel.boxHeight;
        } else {
            const size_t k = size_t(row.section);
            const SectionPlace& place = *sections[k].first;
            label = place.label;
            labelWidth = place.labelWidth;
            before = place.before;
            after = place.after;
            // `count[k]` is the number of rows this section has had so far, so rows of different
            // sections may be mixed in the list and each section still fills from its top down.
            top = rowTop(place, count[k]++, inSection[k]);
            labelTop = top;
        }
        // Row labels share the SSkamk_ name series with the panel's heads, so a number used by one
        // must not be given to the other within the same window.
        QLabel* l = makeLabel(parent, QStringLiteral("SSkamk_%1").arg(row.label), row.caption,
                              label, labelTop, labelWidth, labelHeight, font);
        platform::fitCaption(l);
        paint(l, QPalette::Window, labelGround(row.tone));
        // A row whose first `standard` entry is 0 is coloured as a difference. This goes before
        // the tone: such a row gets the difference colour even when its tone is Total.
        const bool difference = row.standard[0] == 0;
        for (auto [name, left] : {std::pair{row.before, before}, {row.after, after}}) {
            auto* e = new QLineEdit(parent);
            e->setObjectName(QString::fromUtf8(name));
            e->setGeometry(company::twRect(left, top, kBoxWidth, boxHeight));
            e->setFont(font);
            e->setReadOnly(true);
            // With no focus by Tab or mouse the boxes stay out of the keyboard's path through the
            // window.
            e->setFocusPolicy(Qt::NoFocus);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            platform::fitNumber(e);
            paint(e, QPalette::Base,
                  difference                     ? 0x80FFFF
                  : row.tone == LabelTone::Total ? 0xFFFFC0
                                                 : 0xFFFFF0);
            // Form_Load() and box() find the box under this name, so the names must be unique over
            // all rows and both columns; a repeated one would replace the earlier box in the map.
            boxes_[e->objectName()] = e;
        }
    }
}

void Frm_UPCheck::Form_Load() {
    platform::WaitCursor wait;
    BalanceCheckResult r;
    try {
        // The connection lives only inside the try block and is gone before the boxes are filled.
        db::Connection c = db::OpenMainDatabase();
        r = loadBalanceCheck(c, GLB.GLB_Kessanki, corporation_,
                             regionalLayout(c, GLB.GLB_Kessanki));
    } catch (const std::exception& e) {
        // After a failed read the user gets the error and the window still opens, with its value
        // boxes empty.
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
        return;
    }
    const std::span<const CheckRow> rows = checkRows(corporation_);
    for (size_t i = 0; i < rows.size(); ++i) {
        // An empty period leaves the boxes empty; the individual's panel
        // still shows its 0s.
        if (r.empty && (corporation_ || rows[i].section != CheckSection::Panel)) continue;
        // Dereferenced without a check: build() has registered a box for both names of each row in
        // this same list.
        boxes_[QString::fromUtf8(rows[i].before)]->setText(
            QString::fromStdString(commaText(r.before[i])));
        boxes_[QString::fromUtf8(rows[i].after)]->setText(
            QString::fromStdString(commaText(r.after[i])));
    }
    // Without a text from the check, the caption and colour that build() gave the label remain.
    if (r.checkText) {
        Check->setText(QString::fromUtf8(r.checkText));
        QPalette p = Check->palette();
        p.setColor(QPalette::WindowText, platform::vbColor(r.checkColour));
        Check->setPalette(p);
    }
}

// Created without a parent, so no Qt parent deletes the window; that is left to whoever receives
// the pointer.
QWidget* makeFrm_UPCheck() { return new Frm_UPCheck(true); }
QWidget* makeFrm_UPCheckKJ() { return new Frm_UPCheck(false); }

}  // namespace statements::improvement
