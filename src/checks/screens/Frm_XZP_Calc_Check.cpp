/*
 * Shows how one score of one construction-type row is worked out, for the kinds "X", "P", "Z2" and
 * "Z". loadView turns the kind into a calculation path, sets the globals for the run, reads and
 * calculates the check data over one database connection and stores it, then builds the layout,
 * the band formula and the texts. Constant tables hold the placements, by kind and, for "X" and
 * "Z2", by a two- or three-year average. Layout and texts are joined only by position, so a
 * number, line or note must have the same index in both.
 */
#include "checks/screens/Frm_XZP_Calc_Check.h"

#include <QLabel>
#include <array>
#include <stdexcept>

#include "checks/screens/Frm_Calc_Tbl.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "state/GlobalState.h"

namespace checks {

namespace {

// The kinds: their path, 解説 keys (rule version 1 / 2 and later) and the
// point table 別表 shows (0: no 別表).
struct XzpKind {
    const char* kind;
    XzpPath path;
    const char* key2008;
    const char* keyLater;
    int tableType;
};

// Rows are found by their text, so their order is free. The size must equal the number of rows: a
// spare one would have a null kind, which compares equal to an empty string.
constexpr std::array<XzpKind, 4> kKinds{{
    {"X", XzpPath::XP, "X1", "11X1", kTblX1},
    {"P", XzpPath::XP, "P", "P", 0},
    {"Z2", XzpPath::Z, "Z2", "11Z2", kTblZ2},
    {"Z", XzpPath::Z, "Z", "Z", 0},
}};

// The match is exact, case included. The pointer leads into the constant table and stays valid;
// null means an unknown kind.
const XzpKind* findKind(const QString& kind) {
    for (const XzpKind& k : kKinds) {
        if (kind == QLatin1String(k.kind)) return &k;
    }
    return nullptr;
}

// Placement of one kind and basis (twips). The formula area and the unit
// label stand in the window, the frame in the area, formula line 0, number
// 0 and the notes in the frame, formula line 1 and numbers 1 to 5 in the
// inner block.
struct XzpPlacement {
    int width;
    int height;
    Place area;
    Place frame;
    Place block;
    bool blockBorder;
    // Empty, like number0, for "P" and "Z", which have no band formula.
    Place formula0;
    Place number0;
    Place formula1;
    // Numbers 1 to 5 of the window. "P" needs all five, one for each term; the other kinds leave
    // the rest as empty places.
    std::array<Place, 5> numbers;
    std::array<Place, 3> notes;
    // Empty for "Z", which shows points and no amounts.
    Place unit;
};

constexpr int kNumberWidth = 1335;
constexpr int kNumberHeight = 255;

// Counts from the inner block, while num0 counts from the frame around it.
constexpr Place num(int left, int top) {
    return at(In::Block1, left, top, kNumberWidth, kNumberHeight);
}
constexpr Place num0(int left, int top) {
    return at(In::Frame, left, top, kNumberWidth, kNumberHeight);
}
constexpr Place note(int left, int top, int width, int height) {
    return at(In::Frame, left, top, width, height);
}
constexpr Place note2(int left, int top) { return note(left, top, 2985, 210); }
// Note 1 of "P" and "Z" is shown without text where the design put it.
constexpr Place kEmptyNote1 = note(3285, 3000, 4650, 255);

// Kind "X" on a two-year average, not the score X2. The values are given by position, so they must
// follow the field order of XzpPlacement. Offsets add up through the containers: number 1 stands
// 315 + 45 + 75 + 270 = 705 from the window's left.
const XzpPlacement kX2Year{
    8655,
    6645,
    at(315, 2595, 8130, 3480),
    at(In::Area, 45, 75, 7965, 3330),
    at(In::Frame, 75, 1500, 7485, 1380),
    true,
    at(In::Frame, 645, 570, 6945, 375),
    num0(1860, 855),
    at(In::Block1, 345, 300, 6030, 900),
    {num(270, 525), num(645, 1065), num(3105, 1065), Place{}, Place{}},
    {note(1320, 1185, 6300, 255), note(3285, 3000, 4650, 255), note2(4860, 240)},
    at(6870, 615),
};

// Kind "X" on a three-year average: one more amount, hence a fourth number in the block and a
// wider window.
const XzpPlacement kX3Year{
    11130,
    6690,
    at(315, 2595, 10470, 3540),
    at(In::Area, 45, 75, 10320, 3345),
    at(In::Frame, 75, 1500, 10020, 1380),
    true,
    at(In::Frame, 645, 570, 6945, 375),
    num0(1860, 855),
    at(In::Block1, 345, 300, 9480, 900),
    {num(270, 525), num(1050, 1065), num(3570, 1065), num(6810, 1065), Place{}},
    {note(1320, 1185, 6300, 255), note(5595, 3000, 4695, 255), note2(4860, 240)},
    at(9345, 615),
};

// Two numbers stand under the first text line and three under the second, as pTexts splits the
// five terms.
const XzpPlacement kP{
    8655,
    5160,
    at(315, 2595, 8130, 1875),
    at(In::Area, 45, 75, 7965, 1710),
    at(In::Frame, 180, 435, 7635, 1185),
    false,
    Place{},
    Place{},
    at(In::Block1, 345, 120, 7095, 900),
    {num(1320, 345), num(5160, 345), num(1245, 825), num(3135, 825), num(5445, 825)},
    {Place{}, kEmptyNote1, note2(4860, 240)},
    at(6525, 615),
};

// Kind "Z2" on a two-year average. The formula is a single text line, so its three numbers share
// one top and the block is low.
const XzpPlacement kZ22Year{
    10395,
    6525,
    at(315, 2595, 9900, 3225),
    at(In::Area, 45, 75, 9765, 3060),
    at(In::Frame, 165, 1545, 9360, 930),
    true,
    at(In::Frame, 495, 525, 8010, 345),
    num0(1980, 765),
    at(In::Block1, 210, 285, 8955, 345),
    {num(390, 510), num(3015, 510), num(5850, 510), Place{}, Place{}},
    {note(1170, 1200, 8340, 315), note(5115, 2670, 4620, 255), note2(6450, 240)},
    at(8640, 615),
};

// Kind "Z2" on a three-year average. z2Texts breaks the formula into three parts, so the numbers
// take three rows: the average, the two earlier years, the current year.
const XzpPlacement kZ23Year{
    9555,
    7245,
    at(315, 2595, 9075, 4095),
    at(In::Area, 45, 75, 8955, 3915),
    at(In::Frame, 165, 1545, 8580, 1920),
    true,
    at(In::Frame, 495, 525, 8010, 345),
    num0(1980, 765),
    at(In::Block1, 210, 285, 8235, 1320),
    {num(390, 510), num(720, 990), num(4095, 990), num(1485, 1485), Place{}},
    {note(570, 1200, 8340, 315), note(4290, 3555, 4635, 255), note2(5805, 240)},
    at(7845, 615),
};

const XzpPlacement kZ{
    8655,
    4185,
    at(315, 2400, 8130, 1410),
    at(In::Area, 45, 75, 7965, 1230),
    at(In::Frame, 180, 435, 7635, 735),
    false,
    Place{},
    Place{},
    at(In::Block1, 345, 120, 6270, 315),
    {num(390, 345), num(3510, 345), Place{}, Place{}, Place{}},
    {Place{}, kEmptyNote1, note2(4860, 240)},
    Place{},
};

// A basis other than 2 counts as three years, the same test as in xTexts and z2Texts, so places
// and texts agree. An unknown kind gets the placement of "P".
const XzpPlacement& placement(const QString& kind, int avgBasis) {
    const bool twoYear = avgBasis == 2;
    if (kind == QLatin1String("X")) return twoYear ? kX2Year : kX3Year;
    if (kind == QLatin1String("Z2")) return twoYear ? kZ22Year : kZ23Year;
    if (kind == QLatin1String("Z")) return kZ;
    return kP;
}

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The blank line makes room for a row of numbers. At 225 twips a text line, the formula of kP
// starts at 120, so its first part ends at 345, where the first numbers stand; the second part
// runs from 570 to 795, above the numbers at 825.
const QString kBreaks = QStringLiteral("\n\n");  // a blank line between the parts

QString subtitleOfRow(const QString& koshuName) {
    return u("（建設工事の種類：") + koshuName + u("）");
}

QString orZero(const QString& s) { return s.isEmpty() ? QStringLiteral("0") : s; }

// The numbers of "X" and "Z2": the adopted average under the band formula
// and on the first line of the main formula, then the amounts in the order
// of the formula; an empty one shows "0".
QStringList averageNumbers(const XzpRowTexts& t, bool twoYear) {
    // Gives four entries for two years and five for three, matching the filled places of the
    // placement. With an average of 200, an empty oldest year and 250 and 350 after it, three
    // years give 200, 200, 0, 250, 350.
    QStringList n{t.heikin, t.heikin};
    if (twoYear) {
        n << t.zenki << t.kijun;
    } else {
        n << t.zenzenki << t.zenki << t.kijun;
    }
    for (QString& s : n) s = orZero(s);
    return n;
}

// The element list shows all three years even on a two-year basis. An empty amount stays blank
// there but reads "0" under the formula.
CheckTexts xTexts(const XzpCheckData& d, const XzpRowTexts& t, const QString& bandFormula) {
    const bool twoYear = d.avgBasis == 2;
    CheckTexts c;
    c.subtitles << u("（Ｘ１）工種別平均完工高　計算詳細チェック");
    c.elementNames << u("完成工事高（前々期）") << u("完成工事高（前期）")
                   << u("決算完成工事高（当期）") << u("採用年平均");
    c.elementValues << t.zenzenki << t.zenki << t.kijun << QString::number(d.avgBasis);
    c.resultLine = u("工種別平均完工高（Ｘ１）： ") + t.x1;
    // The parentheses around the choice are needed, as << binds tighter than ?:. The three-year
    // formula averages the two earlier years and counts that twice: 100, 200 and 300 give (150 × 2
    // + 300) / 3 = 200.
    c.formulaLines << bandFormula
                   << (twoYear ? u("平均完工高 ＝ ") + kBreaks +
                                     u("（完成工事高（前期）＋ 決算完成工事高（当期））／ 2")
                               : u("平均完工高 ＝") + kBreaks +
                                     u("（（完成工事高（前々期）＋ 完成工事高（前期））／ 2 × 2 ＋ "
                                       "決算完成工事高（当期））／ 3"));
    c.notes << u("評点Ｘ１：算出した平均完工高を基に【別表】の式で算出します。")
            << u("※【別表】は左上部の「別表ボタン」にて表示されます。")
            << u("（小数点未満の端数は切り捨て）");
    c.numbers = averageNumbers(t, twoYear);
    return c;
}

CheckTexts pTexts(const XzpCheckData& d, const XzpRowTexts& t) {
    CheckTexts c;
    c.subtitles << u("（Ｐ）総合評定値　計算詳細チェック");
    c.elementNames << u("工種別平均完工高") << u("自己資本額・平均利益額") << u("経営状況")
                   << u("技術力") << u("その他の審査項目");
    // X2, Y and W as plain digits; X1 and Z as the screens format them.
    c.elementValues << t.x1 << QString::number(d.checkX2) << QString::number(d.checkY) << t.z
                    << QString::number(d.wTotal);
    c.resultLine = u("総合評定値（Ｐ）： ") + t.p;
    c.formulaLines << QString()
                   << u("0.25×工種別平均完工高＋0.15×自己資本額・平均利益額") + kBreaks +
                          u("    ＋0.2×経営状況＋0.25×技術力＋0.15×その他の審査項目");
    c.notes << QString() << QString() << u("（小数点未満の端数は四捨五入）");
    // The empty entry fills number 0, so that the five elements fall on numbers 1 to 5. The
    // element order must therefore stay the order of the terms.
    c.numbers << QString() << c.elementValues;
    return c;
}

CheckTexts z2Texts(const XzpCheckData& d, const XzpRowTexts& t, const QString& bandFormula) {
    const bool twoYear = d.avgBasis == 2;
    CheckTexts c;
    c.subtitles << u("（Ｚﾛ）元請完成工事高点数　計算詳細チェック");
    c.elementNames << u("元請完成工事高（前々期）") << u("元請完成工事高（前期）")
                   << u("決算元請完成工事高（当期）") << u("採用年平均");
    c.elementValues << t.zenzenki << t.zenki << t.kijun << QString::number(d.avgBasis);
    c.resultLine = u("元請完成工事高点数（Ｚﾛ）：") + t.z2;
    // Only the three-year formula is broken into parts; the two-year one stays on one line, as
    // kZ22Year expects.
    c.formulaLines << bandFormula
                   << (twoYear
                           ? u("平均元請完工高 ＝（元請完成工事高（前期）＋ "
                               "決算元請完成工事高（当期））／ 2")
                           : u("平均元請完工高 ＝") + kBreaks +
                                 u("（（元請完成工事高（前々期）＋ 元請完成工事高（前期））／ 2 "
                                   "× 2") +
                                 kBreaks + u("    ＋ 決算元請完成工事高（当期））／ 3"));
    c.notes << u("元請完成工事高点数：算出した平均元請完工高を基に【別表】の式で算出します。")
            << u("※【別表】は左上部の「別表ボタン」にて表示されます。")
            << u("（小数点未満の端数は切り捨て）");
    c.numbers = averageNumbers(t, twoYear);
    return c;
}

CheckTexts zTexts(const XzpRowTexts& t) {
    CheckTexts c;
    c.subtitles << u("（Ｚ）技術力　計算詳細チェック");
    c.elementNames << u("技術職員点数") << u("元請完成工事高点数");
    // Unlike the amounts of "X" and "Z2", empty points already show "0" in the element list, and
    // the numbers below copy that list.
    c.elementValues << orZero(t.z1) << orZero(t.z2);
    c.resultLine = u("技術力（Ｚ）：") + t.z;
    // Points of 1000 and 500 give 800 + 100 = 900.
    c.formulaLines << QString() << u("技術職員点数 × 0.8 ＋ 元請完成工事高点数 × 0.2");
    c.notes << QString() << QString() << u("（小数点未満の端数は切り捨て）");
    c.numbers << QString() << c.elementValues;
    return c;
}

}  // namespace

// Places six pairs whatever the kind, though "X" and "Z2" fill four, "P" five and "Z" two. Pair 3,
// for example, goes to the second row, right column.
std::vector<PairPlace> koshuRowElements() {
    // Pair k in row k div 2 and column k mod 2.
    static const ElementGrid grid{{405, 4170}, {2790, 6555}, 1680, 270, 2340, 1350, 255, 0};
    return gridPairs(grid, 6);
}

QString koshuRowName(int r) {
    // The range is checked before the cast, since a negative row would turn into a huge index.
    return r >= 0 && r < kKoshuRows ? GLB.GLB_KoshuName[static_cast<std::size_t>(r)] : QString();
}

// `path` is written only on success; on false the caller must not read it.
bool xzpKindPath(const QString& kind, XzpPath& path) {
    const XzpKind* k = findKind(kind);
    if (!k) return false;
    path = k->path;
    return true;
}

CheckLayout xzpLayout(const QString& kind, int avgBasis) {
    const XzpPlacement& p = placement(kind, avgBasis);
    const XzpKind* k = findKind(kind);
    const bool table = k && k->tableType != 0;

    CheckLayout l;
    l.width = p.width;
    l.height = p.height;
    // Without 別表, 解説 takes its place.
    l.tbl = table ? at(1065, 30, 915, 375) : Place{};
    l.kaisetu = table ? at(2085, 30, 915, 375) : at(1065, 30, 915, 375);
    l.subtitles = {at(405, 480, 5700, 330), at(405, 840, 5700, 285)};
    l.heading = at(405, 1335, 7695, 285);
    l.elements = koshuRowElements();
    l.unit = p.unit;
    l.area = p.area;
    l.frame = p.frame;
    l.block1 = p.block;
    l.block1Border = p.blockBorder;
    l.formulaLines = {p.formula0, p.formula1};
    l.numbers = {p.number0};
    // Number 0 goes in front even when its place is empty, so the block's numbers keep the indices
    // 1 to 5.
    l.numbers.insert(l.numbers.end(), p.numbers.begin(), p.numbers.end());
    l.notes = {p.notes.begin(), p.notes.end()};
    // An unknown kind leaves the keys and the table type at their defaults.
    if (k) {
        l.kaisetuKey = QLatin1String(k->key2008);
        l.kaisetuKeyLater = QLatin1String(k->keyLater);
        l.tableType = k->tableType;
    }
    return l;
}

CheckTexts xzpTexts(const QString& kind, const XzpCheckData& d, const QString& koshuName,
                    const QString& bandFormula) {
    // A reference into `d`, used only within this call; d.koshuIndex must already name the row to
    // show.
    const XzpRowTexts& t = d.row(d.koshuIndex).texts;
    CheckTexts c;
    if (kind == QLatin1String("X")) {
        c = xTexts(d, t, bandFormula);
    } else if (kind == QLatin1String("P")) {
        c = pTexts(d, t);
    } else if (kind == QLatin1String("Z2")) {
        c = z2Texts(d, t, bandFormula);
    } else if (kind == QLatin1String("Z")) {
        c = zTexts(t);
    }
    // Added last, so the row name becomes the second subtitle. For an unknown kind it is the only
    // text and takes the first place.
    c.subtitles << subtitleOfRow(koshuName);
    return c;
}

CheckDesign xzpDesign() {
    CheckDesign d;
    d.name = QLatin1String(kXzpCheckName);
    d.subtitleNames = arrayNames(QStringLiteral("Lbl_SubTitle"), 2);
    d.elementNameNames = arrayNames(QStringLiteral("lbl_YosoName"), 6);
    d.elementValueNames = arrayNames(QStringLiteral("Yoso"), 6);
    d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 2);
    d.numberNames = arrayNames(QStringLiteral("lbl_Num"), 7);
    d.noteNames = arrayNames(QStringLiteral("lbl_txt"), 3);
    d.guard = TableGuard::CalcTable;
    return d;
}

Frm_XZP_Calc_Check::Frm_XZP_Calc_Check(QWidget* parent) : CheckWindow(xzpDesign(), parent) {
    // The formula lines run from the top, a text line to 225 twips, so that
    // the numbers placed under a line stand under its terms.
    for (QLabel* l : formulaLines) {
        QFont f = l->font();
        f.setPixelSize(14);
        l->setFont(f);
        // The labels are taller than their text, so centring would shift the lines by an amount
        // that depends on their count and part them from the numbers.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

CheckView Frm_XZP_Calc_Check::loadView() {
    const QString kind = GLB.GLB_CheckKind;
    XzpPath path;
    // Checked before any global is changed, so an unknown kind leaves the state as it was.
    if (!xzpKindPath(kind, path)) {
        throw std::invalid_argument("計算チェックの種類が指定されていません。");
    }
    // Set before the database block, so that the calculations and reads there run with the column
    // of the current mode.
    GLB.GLB_YosoColumn =
        GLB.GLB_GenjoKaizen == 1 ? QStringLiteral("現状") : QStringLiteral("改善後0");
    {
        // The connection lives only in this block and is gone before the point table is asked for
        // its formula. If a call here throws, StoreXzpCheckData is not reached.
        db::Connection c = db::OpenMainDatabase();
        // Y and X2 of the current state, whatever the analysis mode.
        GLB.GLB_CheckYScore = static_cast<int16_t>(CalcYScoreResult(c, 1).score.y);
        // Both scores are narrowed to 16 bits, so they must lie within -32768 to 32767. They are
        // stored before ReadXzpInputs and BuildXzpCheckData run.
        GLB.GLB_CheckX2Score = static_cast<int16_t>(CalcX2ScoreResult(c, 1, 0).x2);
        // Comes before koshuRowName reads GLB_KoshuName for the subtitle.
        BuildKoshuNames();
        data_ = BuildXzpCheckData(ReadXzpInputs(c, path));
    }
    // Must stay ahead of tblUsedFormula, which is passed only the table type and no check data.
    StoreXzpCheckData(data_);

    CheckView view;
    // The basis comes from the data just built, the same one the texts use, so numbers and formula
    // terms match.
    view.layout = xzpLayout(kind, data_.avgBasis);
    // The formula of the band in use, from the texts of the point table.
    const QString bandFormula =
        view.layout.tableType != 0 ? tblUsedFormula(view.layout.tableType) : QString();
    view.texts = xzpTexts(kind, data_, koshuRowName(data_.koshuIndex), bandFormula);
    return view;
}

}  // namespace checks
