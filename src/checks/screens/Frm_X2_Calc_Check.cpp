/*
 * Builds the check window for one of three items, picked by GLB_W2XCheckItem. loadView rejects
 * other items, refreshes the check data, takes the layout, fetches the band formula where the
 * layout names a point table, and last fills the texts. Layout and texts are built by separate
 * functions and meet only by position: entry n of elements, formula lines, numbers and notes must
 * mean the same thing in both. The design fixes how many labels there are to share among the
 * items.
 */
#include "checks/screens/Frm_X2_Calc_Check.h"

#include <QLabel>
#include <stdexcept>

#include "checks/screens/Frm_Calc_Tbl.h"
#include "state/GlobalState.h"

namespace checks {

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int kNumberWidth = 1335;
constexpr int kNumberHeight = 255;

// Left and top count from the container `in`, so the same offsets can serve two blocks, as 1028,
// 3758 and 6068 do in x22Layout.
constexpr Place num(In in, int left, int top) {
    return at(in, left, top, kNumberWidth, kNumberHeight);
}

// The precision note at the top right of the frame and the pointer to 別表
// at its foot.
constexpr Place kPrecision0 = at(In::Frame, 4800, 240, 2985, 210);
// For the wide frame of item 1: 7400 + 2985 = 10385 stays inside its width of 10545, as 4800 +
// 2985 = 7785 does inside 7845.
constexpr Place kPrecision1 = at(In::Frame, 7400, 240, 2985, 210);

// Element rows: one column (items 0 and 2), or previous and current period
// side by side (item 1).
const ElementGrid kOneColumn{{405}, {2850}, 1380, 300, 2400, 1500, 255, 0};
const ElementGrid kTwoColumns{{405, 5325}, {3345, 8265}, 1380, 330, 2900, 1500, 255, 0};

// Gives what the items share; a field that neither this nor the item's own function sets keeps its
// CheckLayout default.
CheckLayout common(int width, int height) {
    CheckLayout l;
    l.width = width;
    l.height = height;
    l.tbl = at(1065, 30, 915, 375);
    l.kaisetu = at(2085, 30, 915, 375);
    l.subtitles = {at(405, 480, 7000, 330)};
    return l;
}

CheckLayout x21Layout() {
    CheckLayout l = common(8715, 5640);
    l.heading = at(405, 1035, 5100, 285);
    l.elements = gridPairs(kOneColumn, 3);
    l.unit = at(6870, 720);
    l.area = at(300, 2325, 8025, 2850);
    l.frame = at(In::Area, 90, 75, 7845, 2700);
    l.formulaLines = {at(In::Frame, 645, 480, 7000, 300), at(In::Frame, 645, 1500, 7100, 300)};
    l.numbers = {num(In::Frame, 1340, 780), num(In::Frame, 500, 1800), num(In::Frame, 2500, 1800),
                 num(In::Frame, 5000, 1800)};
    l.notes = {at(In::Frame, 645, 1110, 6300, 255), at(In::Frame, 3050, 2380, 4700, 255),
               kPrecision0};
    l.kaisetuKey = QStringLiteral("X2-1");
    l.tableType = kTblX21;
    return l;
}

CheckLayout x22Layout() {
    CheckLayout l = common(11295, 9000);
    l.heading = at(405, 1035, 9360, 285);
    l.elements = gridPairs(kTwoColumns, 6);
    l.unit = at(9450, 720);
    l.area = at(345, 3105, 10755, 5295);
    l.frame = at(In::Area, 105, 105, 10545, 5085);
    l.block1 = at(In::Frame, 165, 2250, 10200, 900);
    l.block2 = at(In::Frame, 165, 3300, 10200, 900);
    l.formulaLines = {at(In::Frame, 645, 480, 9700, 300), at(In::Frame, 645, 1500, 9800, 300),
                      at(In::Block1, 120, 120, 9900, 300), at(In::Block2, 120, 120, 9900, 300)};
    // Number 0 belongs to the band formula, 1 to 3 to the average, 4 to 6 to the previous period
    // and 7 to 9 to the current one; x22Texts must keep this order.
    l.numbers = {num(In::Frame, 1340, 780),  num(In::Frame, 500, 1800),  num(In::Frame, 3128, 1800),
                 num(In::Frame, 7190, 1800), num(In::Block1, 1028, 480), num(In::Block1, 3758, 480),
                 num(In::Block1, 6068, 480), num(In::Block2, 1028, 480), num(In::Block2, 3758, 480),
                 num(In::Block2, 6068, 480)};
    l.notes = {at(In::Frame, 645, 1110, 6300, 255), at(In::Frame, 5700, 4650, 4700, 255),
               kPrecision1};
    l.kaisetuKey = QStringLiteral("X2-2");
    l.tableType = kTblX22;
    return l;
}

CheckLayout x2ScoreLayout() {
    CheckLayout l = common(8715, 4290);
    // No point table: 解説 takes the place of 別表, and no amounts are shown.
    l.tbl = Place{};
    l.kaisetu = at(1065, 30, 915, 375);
    l.heading = at(405, 1035, 5100, 285);
    l.elements = gridPairs(kOneColumn, 2);
    l.area = at(300, 2115, 8025, 1725);
    l.frame = at(In::Area, 90, 75, 7845, 1470);
    l.formulaLines = {at(In::Frame, 645, 570, 6945, 300)};
    l.numbers = {num(In::Frame, 923, 900), num(In::Frame, 2708, 900)};
    // The two empty places keep the precision note at index 2, where the other items have it too.
    l.notes = {Place{}, Place{}, kPrecision0};
    l.kaisetuKey = QStringLiteral("X2");
    return l;
}

const QString& precisionNote() {
    static const QString s = u("（小数点以下の端数は切り捨て）");
    return s;
}

const QString& tableNote() {
    static const QString s = u("※【別表】は左上部の「別表ボタン」にて表示されます。");
    return s;
}

// Handles the two equity bases; the basis itself is shown as a plain number among the elements.
CheckTexts x21Texts(const X2WCheckData& d, const QString& bandFormula) {
    CheckTexts c;
    c.subtitles << u("（Ｘ２_１）自己資本額点数　計算詳細チェック");
    c.elementNames << u("自己資本額（前期）") << u("自己資本額（当期）") << u("採用年平均");
    c.elementValues << d.x21Texts[0] << d.x21Texts[1] << QString::number(d.equityBasis);
    c.resultLine = u("自己資本額点数（Ｘ２_１）： ") + d.x21ScoreText;
    // The equity line and its numbers follow the basis; a basis other than
    // 1 and 2 leaves them empty, while the band formula and the points show.
    QString equityLine;
    QStringList numbers;
    if (d.equityBasis == 1) {
        equityLine = u("自己資本額 ＝ 自己資本額（当期）");
        // The current equity stands under the band formula and on both sides of the equity line:
        // 3,000 is shown three times. The empty fourth entry leaves the last number blank, since
        // this line has one term fewer than that of basis 2.
        numbers << d.x21Texts[1] << d.x21Texts[1] << d.x21Texts[1] << QString();
    } else if (d.equityBasis == 2) {
        equityLine = u("自己資本額 ＝（自己資本額（前期）＋ 自己資本額（当期））／ 2");
        // The adopted equity comes first, for the band formula, and again left of the equals sign;
        // the previous and current amounts follow in the order of the terms.
        numbers << d.x21Texts[2] << d.x21Texts[2] << d.x21Texts[0] << d.x21Texts[1];
    }
    c.formulaLines << bandFormula << equityLine;
    c.numbers = numbers;
    c.notes << u("自己資本額点数：自己資本額を基に【別表】の式で算出します。") << tableNote()
            << precisionNote();
    return c;
}

CheckTexts x22Texts(const X2WCheckData& d, const QString& bandFormula) {
    CheckTexts c;
    c.subtitles << u("（Ｘ２_２）平均利益額点数　計算詳細チェック");
    c.elementNames << u("利払前税引前償却前利益（前期）") << u("利払前税引前償却前利益（当期）")
                   << u("営業利益（前期）") << u("営業利益（当期）") << u("減価償却実施額（前期）")
                   << u("減価償却実施額（当期）");
    // Previous and current amounts alternate, so that each pair shares a row of the two-column
    // grid; the names above follow the same order.
    c.elementValues << d.x22Texts[0] << d.x22Texts[1] << d.eigyoRiekiTexts[0]
                    << d.eigyoRiekiTexts[1] << d.genkaShokyakuTexts[0] << d.genkaShokyakuTexts[1];
    c.resultLine = u("平均利益額点数（Ｘ２_２）： ") + d.x22ScoreText;
    c.formulaLines
        << bandFormula
        << u("平均利益額 ＝（利払前税引前償却前利益（前期）＋ 利払前税引前償却前利益（当期））／ 2")
        << u("利払前税引前償却前利益（前期）＝ 営業利益（前期）＋ 減価償却実施額（前期）")
        << u("利払前税引前償却前利益（当期）＝ 営業利益（当期）＋ 減価償却実施額（当期）");
    // The period profits appear twice: x22Texts[0] as a term of the average (number 2) and as the
    // result of its own line (number 4), x22Texts[1] likewise as numbers 3 and 7.
    c.numbers << d.x22Texts[2] << d.x22Texts[2] << d.x22Texts[0] << d.x22Texts[1] << d.x22Texts[0]
              << d.eigyoRiekiTexts[0] << d.genkaShokyakuTexts[0] << d.x22Texts[1]
              << d.eigyoRiekiTexts[1] << d.genkaShokyakuTexts[1];
    c.notes << u("平均利益額点数：平均利益額を基に【別表】の式で算出します。") << tableNote()
            << precisionNote();
    return c;
}

CheckTexts x2ScoreTexts(const X2WCheckData& d) {
    CheckTexts c;
    c.subtitles << u("（Ｘ２）評点　計算詳細チェック");
    c.elementNames << u("自己資本額点数") << u("平均利益額点数");
    c.elementValues << d.x21ScoreText << d.x22ScoreText;
    // The caption shows X2 as scored: at least 454, even where the mean of
    // the two points below is lower.
    c.resultLine = u("評点（Ｘ２）：") + d.x2ScoreText;
    c.formulaLines << u("（自己資本額点数 ＋ 平均利益額点数）／ 2");
    // The points stand here unrounded by the minimum: 400 and 500 have a mean of 450, while the
    // caption then reads 454.
    c.numbers << d.x21ScoreText << d.x22ScoreText;
    c.notes << QString() << QString() << precisionNote();
    return c;
}

}  // namespace

// The empty layout serves other callers; loadView throws before it could ask for an item outside 0
// to 2.
CheckLayout x2Layout(int item) {
    switch (item) {
        case 0:
            return x21Layout();
        case 1:
            return x22Layout();
        case 2:
            return x2ScoreLayout();
        default:
            return CheckLayout{};
    }
}

// The cases must pair with those of x2Layout, or texts would land in the places of another item.
// Item 2 has no band formula and ignores the argument.
CheckTexts x2Texts(int item, const X2WCheckData& d, const QString& bandFormula) {
    switch (item) {
        case 0:
            return x21Texts(d, bandFormula);
        case 1:
            return x22Texts(d, bandFormula);
        case 2:
            return x2ScoreTexts(d);
        default:
            return CheckTexts{};
    }
}

// The counts are the largest that an item needs: item 1 uses all 6 elements, 4 formula lines and
// 10 numbers. An item with more entries needs them raised here.
CheckDesign x2Design() {
    CheckDesign d;
    d.name = QLatin1String(kX2CheckName);
    d.subtitleNames = {QStringLiteral("Lbl_SubTitle")};
    d.elementNameNames = arrayNames(QStringLiteral("lbl_YosoName"), 6);
    d.elementValueNames = arrayNames(QStringLiteral("Yoso"), 6);
    d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 4);
    d.numberNames = arrayNames(QStringLiteral("lbl_Num"), 10);
    d.noteNames = arrayNames(QStringLiteral("lbl_txt"), 3);
    d.guard = TableGuard::CalcTable;
    return d;
}

Frm_X2_Calc_Check::Frm_X2_Calc_Check(QWidget* parent) : CheckWindow(x2Design(), parent) {
    // Formula lines at 14 pixels a character, so that the numbers placed
    // under a line stand under its terms.
    for (QLabel* l : formulaLines) {
        // A changed copy is set back, so the label keeps its font family and weight and only the
        // size differs.
        QFont f = l->font();
        f.setPixelSize(14);
        l->setFont(f);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

CheckView Frm_X2_Calc_Check::loadView() {
    // Read once, so that the check, the layout and the texts all work on the same item.
    const int item = GLB.GLB_W2XCheckItem;
    if (item < 0 || item > 2) {
        throw std::invalid_argument("計算チェックの項目が指定されていません。");
    }
    // Comes before tblUsedFormula, because the formula wanted is that of the band this run used.
    data_ = GetX2WCheckData();

    CheckView view;
    // The layout is needed first: its table type decides whether a band formula is fetched at all.
    view.layout = x2Layout(item);
    // The formula of the band the run used, from the point table's texts.
    const QString bandFormula =
        view.layout.tableType != 0 ? tblUsedFormula(view.layout.tableType) : QString();
    view.texts = x2Texts(item, data_, bandFormula);
    return view;
}

}  // namespace checks
