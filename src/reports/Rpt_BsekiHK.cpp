/*
 * Prints a one-page table that sets two columns of analysis values side by side for one work type:
 * the previous and the current period, or one period before and after improvement. LoadReportData
 * has loadFormerSheet fill both columns for all work types; for each column readWorkTypes and
 * readCodes run first and computeP last, since P is built from what they read. DrawReport hands
 * the loaded sheet and the selected position to drawFormerSheet, which draws the frame and the
 * fixed texts and then calls drawColumn once per column with that column's anchors. Drawing takes
 * its values from the loaded sheet, so another work type needs no new load.
 */
#include "reports/Rpt_BsekiHK.h"

#include <cmath>

#include "analysis/NumberText.h"
#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "database/Utf8Text.h"
#include "engine/Rounding.h"
#include "platform/WorkScreen.h"
#include "print/Prt_ModSet.h"
#include "state/GlobalState.h"

namespace reports {

namespace {

// The mode that compares before and after improvement within one period. Any other mode compares
// the period with the one before it.
constexpr int kImprovementMode = 2;

// wholeNumber reads Null as 0, so a caller that must tell an empty value from a stored 0 has to
// ask here first.
bool present(const db::Value& v) { return v.isValid() && !v.isNull(); }

// ------------------------------------------------------------ loading

void readWorkTypes(db::Connection& c, const QString& table, int period, FormerColumn& col,
                   FormerSheet* list) {
    // Rows by their 工種CD: a period that lacks a row shows that work type
    // empty instead of shifting every later one.
    const db::RowSet rows(
        c, QStringLiteral("SELECT * FROM %1 WHERE 決算期=? ORDER BY 工種CD;").arg(table), {period},
        QStringLiteral("工種CD"));
    // Narrows to int, which suits points and head counts. The completed-work average is an amount
    // and keeps its 64 bits below.
    const auto count = [&](int pos, const char* column) {
        return static_cast<int>(wholeNumber(rows.value(pos, QString::fromUtf8(column))));
    };
    for (int pos = 0; pos < kFormerPositions; ++pos) {
        // A position without a row keeps the values its FormerWorkType was constructed with.
        if (!rows.contains(pos)) continue;
        FormerWorkType& wt = col.workTypes[static_cast<std::size_t>(pos)];
        // Kept as the raw value because the listing test below needs to see a Null that
        // wholeNumber would hide.
        const db::Value average = rows.value(pos, QStringLiteral("完工高平均"));
        wt.average = wholeNumber(average);
        wt.x1 = count(pos, "評点x1");
        // The order 1級, 2級, その他 is also that of ColumnAnchors::staff and of the headings over the
        // three figures.
        wt.staffBase = {count(pos, "技術者1基準"), count(pos, "技術者2基準"),
                        count(pos, "技術者他基準")};
        wt.staffPrevious = {count(pos, "技術者1前期"), count(pos, "技術者2前期"),
                            count(pos, "技術者他前期")};
        wt.z = count(pos, "評点z");
        // The sheet is passed for the left column and nullptr for the right, so the left period
        // decides which work types are listed and what they are called. An average stored as 0 is
        // listed, a Null is not.
        if (list && present(average)) {
            list->listed.push_back(pos);
            QString name = rows.value(pos, QStringLiteral("工種略")).toString();
            // A row without a short name falls back to the one in the code list, so that a listed
            // work type is not left nameless.
            if (name.isEmpty()) {
                name = db::qText(codes::kWorkTypes[static_cast<std::size_t>(pos)].shortName);
            }
            list->shortNames[static_cast<std::size_t>(pos)] = name;
        }
    }
}

// 129, 130: 無 / 有 / 適用外; 132 to 135: 無 / 有 / blank. A missing row or an
// empty value is blank: no claim either way.
QString codeText(const db::Value& v, bool notApplicable) {
    if (!present(v)) return QString();
    switch (wholeNumber(v)) {
        case 0:
            return QStringLiteral("無");
        case 1:
            return QStringLiteral("有");
        default:
            return notApplicable ? QStringLiteral("適用外") : QStringLiteral(" ");
    }
}

// Fills everything in a column that does not depend on the work type. The values come from the
// given column of XW_Yoso, the settings that say how they were calculated from 現状.
void readCodes(db::Connection& c, int period, const QString& column, FormerColumn& col) {
    const db::RowSet rows(c, QStringLiteral("SELECT * FROM XW_Yoso WHERE 決算期=?;"), {period},
                          QStringLiteral("要素CD"));
    const QString current = QStringLiteral("現状");
    const auto single = [&](int code) { return static_cast<float>(rows.number(code, column)); };
    const auto number = [&](int code) { return wholeNumber(rows.value(code, column)); };
    const auto integer = [&](int code) { return static_cast<int>(number(code)); };
    // Reads 現状 whatever column is asked for: the 改善後 column of the sheet is marked with the same
    // bases and methods as the one before improvement.
    const auto selector = [&](int code) {
        return static_cast<int>(wholeNumber(rows.value(code, current)));
    };
    // Codes 21 to 32 are the twelve indicators, and codes 45 to 48 the points of their four
    // groups, both in print order.
    for (int k = 0; k < 12; ++k) col.indicators[static_cast<std::size_t>(k)] = single(21 + k);
    for (int g = 0; g < 4; ++g) col.groupPoints[static_cast<std::size_t>(g)] = single(45 + g);
    col.y = integer(50);
    col.equity = number(104);
    col.equityPoints = integer(105);
    col.staffCount = number(109);
    col.staffPoints = integer(110);
    col.x2 = integer(111);
    // Each figure is made from two stored values, codes 115 and 119 for deaths and 123 and 127 for
    // injuries. They are passed as singles, so fractions survive until the rounding.
    col.deaths = formerDeaths(single(115), single(119));
    col.injuries = formerInjuries(single(123), single(127));
    col.safetyPoints = single(128);
    // Codes 129 to 135 land at index 0 to 6. Code 131, index 2, is a number of cases and not a yes
    // or no, so its text stays empty and drawColumn prints unpaidWages in that row instead.
    for (int k = 0; k < 7; ++k) {
        const int code = 129 + k;
        col.codeTexts[static_cast<std::size_t>(k)] =
            code == 131 ? QString() : codeText(rows.value(code, column), code <= 130);
    }
    col.unpaidWages = number(131);
    col.welfarePoints = number(136);
    col.years = integer(137);
    col.yearsPoints = integer(138);
    col.accountants = {integer(139), integer(140), integer(141)};
    col.accountantPoints = single(142);
    col.w = integer(143);
    // These four settings choose the marks beside the figures; staffBasis also decides whether
    // drawColumn prints the base head counts or an average.
    col.equityBasis = selector(101);
    col.staffBasis = selector(106);
    col.averaging = selector(150);
    col.x1Method = selector(201);
}

// Needs x1 and z from readWorkTypes and x2, y and w from readCodes, so it runs after both. The
// last three are shared by all work types of the column. Every position gets a P, also one the
// period has no row for.
void computeP(FormerColumn& col) {
    for (FormerWorkType& wt : col.workTypes) wt.p = formerP(wt.x1, col.x2, col.y, col.w, wt.z);
}

// ------------------------------------------------------------ the page

constexpr quint32 kBandColour = 0xC0C0C0;

// The value columns run from 59.4 to 86 and from 108 to 134.6. These edges come back in the value
// rules, the staff dividers and the anchors, so moving a column means changing all of them.
constexpr std::array<Rule, 16> kVerticalRules{{
    {59.4f, 34.2f, 59.4f, 259.6f, 3},
    {108, 34.2f, 108, 259.6f, 3},
    {156.8f, 34.2f, 156.8f, 259.6f, 3},
    {86, 40, 86, 259.6f, 1},
    {134.6f, 40, 134.6f, 259.6f, 1},
    {171, 40, 171, 259.6f, 1},
    {10, 45.8f, 10, 119, 3},
    {10, 140, 10, 151.6f, 3},
    {10, 158.9f, 10, 245.5f, 3},
    {17, 45.8f, 17, 119, 1},
    {17, 158.9f, 17, 196.77f, 1},
    {17, 202, 17, 213, 1},
    {17, 223.8f, 17, 240, 1},
    {49, 119, 49, 140, 1},
    {49, 151.6f, 49, 158.9f, 1},
    {49, 245.5f, 49, 251, 1},
}};
// Each value column is 26.6 mm wide and is cut into thirds of about 8.867 mm for the staff row:
// 59.4 + 8.866 gives 68.266, and 108 + 8.866 gives 116.866.
constexpr std::array<float, 4> kStaffDividers{68.266f, 77.132f, 116.866f, 125.732f};

// Rules across the page, left to right edges.
constexpr std::array<Rule, 19> kAcrossRules{{
    {59.4f, 40, 182, 40, 1},           {5.5f, 45.8f, 182, 45.8f, 3},
    {10, 64.1f, 156.8f, 64.1f, 3},     {10, 82.4f, 156.8f, 82.4f, 3},
    {10, 100.7f, 156.8f, 100.7f, 3},   {10, 119, 182, 119, 3},
    {5.5f, 126, 182, 126, 3},          {5.5f, 133, 182, 133, 3},
    {5.5f, 140, 182, 140, 3},          {10, 145.8f, 156.8f, 145.8f, 1},
    {10, 151.6f, 182, 151.6f, 3},      {5.5f, 158.9f, 182, 158.9f, 3},
    {17, 196.77f, 156.8f, 196.77f, 1}, {17, 213, 156.8f, 213, 1},
    {17, 240, 156.8f, 240, 1},         {10, 202, 156.8f, 202, 1},
    {10, 218.5f, 156.8f, 218.5f, 1},   {10, 223.8f, 156.8f, 223.8f, 1},
    {10, 245.5f, 182, 245.5f, 3},
}};
// Rules over the two value columns only (17 to 86 and 108 to 134.6).
constexpr std::array<float, 17> kValueColumnRules{
    51.9f,   58,      70.2f,   76.3f,   88.5f,   94.6f,  106.8f, 112.9f, 164.31f,
    169.72f, 175.13f, 180.54f, 185.95f, 191.36f, 207.5f, 229.2f, 234.6f};

// The printed weights 20, 35, 20, 10 and 15 per cent for Y, X1, Z, X2 and W add up to 100 and
// match the factors in formerP. Change them together.
constexpr TextItem kFixedTexts[] = {
    {"経営事項審査", Align::L, 32, 0, 11.9f, Font::PG, 13},
    {"効  果", Align::L, 165, 0, 35.5f, Font::PM, 10},
    {"経営事項審査項目", Align::L, 17.6f, 0, 39, Font::PM, 10},
    {"実 数 値", Align::L, 66.35f, 0, 41.3f, Font::PM, 10},
    {"実 数 値", Align::L, 115, 0, 41.3f, Font::PM, 10},
    {"点　　数", Align::L, 90.9f, 0, 41.3f, Font::PM, 10},
    {"点　　数", Align::L, 139.7f, 0, 41.3f, Font::PM, 10},
    {"個　別", Align::L, 158.7f, 0, 41.3f, Font::M, 10},
    {"Ｐ点", Align::L, 172.7f, 0, 41.3f, Font::M, 10},
    {"収", Align::L, 11.85f, 0, 49.8f, Font::M, 10},
    {"益", Align::L, 11.85f, 0, 53.8f, Font::M, 10},
    {"性", Align::L, 11.85f, 0, 57.8f, Font::M, 10},
    {"流", Align::L, 11.85f, 0, 67.5f, Font::M, 10},
    {"動", Align::L, 11.85f, 0, 71.5f, Font::M, 10},
    {"性", Align::L, 11.85f, 0, 75.5f, Font::M, 10},
    {"安", Align::L, 11.85f, 0, 86.5f, Font::M, 10},
    {"定", Align::L, 11.85f, 0, 90.5f, Font::M, 10},
    {"性", Align::L, 11.85f, 0, 94.5f, Font::M, 10},
    {"健", Align::L, 11.85f, 0, 104.2f, Font::M, 10},
    {"全", Align::L, 11.85f, 0, 108.2f, Font::M, 10},
    {"性", Align::L, 11.85f, 0, 112.2f, Font::M, 10},
    {"売上高営業利益率", Align::L, 18, 0, 47.3f, Font::PM, 9},
    {"総資本経常利益率", Align::L, 18, 0, 53.4f, Font::PM, 9},
    {"ｷｬｯｼｭ･ﾌﾛｰ対売上高比率", Align::L, 18, 0, 59.5f, Font::PM, 9},
    {"必要運転資金月商倍率", Align::L, 18, 0, 65.6f, Font::PM, 9},
    {"立替工事高比率", Align::L, 18, 0, 71.7f, Font::PM, 9},
    {"受取勘定月商倍率", Align::L, 18, 0, 77.8f, Font::PM, 9},
    {"自己資本比率", Align::L, 18, 0, 83.9f, Font::PM, 9},
    {"有利子負債月商倍率", Align::L, 18, 0, 90, Font::PM, 9},
    {"純支払利息比率", Align::L, 18, 0, 96.1f, Font::PM, 9},
    {"自己資本対固定資産比率", Align::L, 18, 0, 102.2f, Font::PM, 9},
    {"長期固定適合比率", Align::L, 18, 0, 108.3f, Font::PM, 9},
    {"付加価値固定資産比率", Align::L, 18, 0, 114.4f, Font::PM, 9},
    {"経営状況評点(Y)", Align::L, 11, 0, 120.9f, Font::M, 10},
    {"完成工事高(X1)", Align::L, 11, 0, 128, Font::M, 10},
    {"技術職員数(Z)", Align::L, 11, 0, 134.9f, Font::M, 10},
    {"20％", Align::L, 51, 0, 120.9f, Font::M, 10},
    {"35％", Align::L, 51, 0, 128, Font::M, 10},
    {"20％", Align::L, 51, 0, 134.9f, Font::M, 10},
    {"1級", Align::L, 61.3f, 0, 133.6f, Font::M, 8},
    {"1級", Align::L, 110.3f, 0, 133.6f, Font::M, 8},
    {"2級", Align::L, 70.2f, 0, 133.6f, Font::M, 8},
    {"2級", Align::L, 118.9f, 0, 133.6f, Font::M, 8},
    {"その他", Align::L, 77.4f, 0, 133.6f, Font::M, 7},
    {"その他", Align::L, 126, 0, 133.6f, Font::M, 7},
    {"自己資本額", Align::L, 11, 0, 142, Font::M, 9},
    {"職員数", Align::L, 11, 0, 147.2f, Font::M, 10},
    {"自己資本額･職員数(X2)", Align::L, 10.3f, 0, 153.8f, Font::M, 10},
    {"10％", Align::L, 51, 0, 153.8f, Font::M, 10},
    {"雇用保険加入の有無", Align::L, 18, 0, 160.2f, Font::M, 9},
    {"健康保険及び厚生年金保険", Align::L, 18, 0, 165.6f, Font::M, 9},
    {"賃金不払の発生件数", Align::L, 18, 0, 171, Font::M, 9},
    {"建設業退職金共済制度加入", Align::L, 18, 0, 176.33f, Font::M, 9},
    {"退職一時金制度加入の有無", Align::L, 18, 0, 181.74f, Font::M, 9},
    {"企業年金制度導入の有無", Align::L, 18, 0, 187.15f, Font::M, 9},
    {"法定外労災制度加入の有無", Align::L, 18, 0, 192.56f, Font::M, 9},
    {"労働福祉の状況", Align::L, 11, 0, 197.97f, Font::M, 9},
    {"労災死亡者数", Align::L, 18, 0, 203.38f, Font::M, 9},
    {"労災負傷者数", Align::L, 18, 0, 208.79f, Font::M, 9},
    {"安全成績の点数", Align::L, 11, 0, 214.2f, Font::M, 9},
    {"営業年数", Align::L, 11, 0, 220, Font::M, 9},
    {"１級経理事務士", Align::L, 18, 0, 225, Font::M, 9},
    {"２級経理事務士", Align::L, 18, 0, 230.4f, Font::M, 9},
    {"３級経理事務士", Align::L, 18, 0, 235.8f, Font::M, 9},
    {"建設業経理事務士等数", Align::L, 11, 0, 241.2f, Font::M, 9},
    {"社会性等（Ｗ）", Align::L, 11, 0, 246.7f, Font::M, 10},
    {"15％", Align::L, 51, 0, 246.7f, Font::M, 10},
    {"総合評点（Ｐ）", Align::L, 20, 0, 253.6f, Font::M, 11},
    {"①②③：採用平均年を表します。（①：基準決算　②：２期平均　③：３期平均）", Align::L, 20, 0,
     261.6f, Font::M, 8},
    {"k s： 完成工事高Ｘ1評点の計算法を表します。（k：階段式　s：線形式）", Align::L, 20, 0, 264.6f,
     Font::M, 8},
};

// The anchors of one column.
struct ColumnAnchors {
    float value;   // right edge
    // Lies on the right rule of the value column, one millimetre beyond `value`.
    float amount;  // right edge
    float points;  // right edge
    // The middle of the value column, for the texts of the code rows: (59.4 + 86) / 2 is 72.7.
    float centre;
    // Left edge of the k or s mark, just inside the value column.
    float methodMark;
    // Left edge of the ①, ② or ③ mark, just beyond the value column and so at the start of the
    // points column.
    float basisMark;
    std::array<float, 3> staff;  // right edges
};
// In the order of HeaderLayout: x, y and size of the office name, whose x is a right edge, then of
// the company line and of the date line.
constexpr HeaderLayout kHeader{182.5f, 25, 9, 6.5f, 29, 11, 151.5f, 29.5f, 10};

constexpr ColumnAnchors kLeftAnchors{85, 86, 107, 72.7f, 60.8f, 87, {67, 76, 85}};
constexpr ColumnAnchors kRightAnchors{133.6f, 134.6f, 155.8f,         121.3f,
                                      109.1f, 135.3f, {116, 125, 134}};

// A single through FormatComma: its plain text, grouped.
QString fcSingle(float v) { return FormatComma(analysis::singleText(v)); }

// The footnote on the sheet explains the letters: k for the stepwise and s for the linear
// calculation of X1. Any other setting prints no mark.
QString methodMark(const FormerColumn& col) {
    if (col.x1Method == 1) return QStringLiteral("k");
    if (col.x1Method == 2) return QStringLiteral("s");
    return QString();
}
// Marks the X1 average as one over two or three periods. Any other setting leaves the place empty.
QString averagingMark(const FormerColumn& col) {
    if (col.averaging == 2) return QStringLiteral("②");
    if (col.averaging == 3) return QStringLiteral("③");
    return QString();
}
// The item's own basis is asked first and wins over the averaging setting: equityBasis 1 with
// averaging 2 prints ①, equityBasis 2 with averaging 2 prints ②.
QString basisMark(int ownBasis, const FormerColumn& col) {
    if (ownBasis == 1) return QStringLiteral("①");
    if (col.averaging == 2) return QStringLiteral("②");
    return QString();
}

// Skips empty texts, so callers can pass a value without testing it. The x is the right edge of
// the figure.
void right(const QString& s, print::PrintTarget& t, float x, float y, Font f = Font::M,
           uint8_t size = 10) {
    if (!s.isEmpty()) Prt_FigureRight(s, t, x, y, fontName(f), size);
}
void left(const QString& s, print::PrintTarget& t, float x, float y, uint8_t size) {
    if (!s.isEmpty()) Prt_Text(s, t, x, y, fontName(Font::M), size);
}

// Draws the figures of one column. The rows for X1, Z, the staff counts and P follow the work type
// at `position`; the others are the same whichever work type is chosen.
void drawColumn(const FormerColumn& col, int position, const ColumnAnchors& a,
                print::PrintTarget& t) {
    static const FormerWorkType kNone;
    // A position outside the table, as when nothing is selected, draws from an empty work type
    // instead of indexing past the array. The rows shared by all work types still print.
    const FormerWorkType& wt = position >= 0 && position < kFormerPositions
                                   ? col.workTypes[static_cast<std::size_t>(position)]
                                   : kNone;
    const QString point = QStringLiteral(" 点");
    // The rows meet the indicator captions: k = 1 gives 41.2 + 6.1 = 47.3 and k = 12 gives 114.4,
    // the heights of the first and last caption.
    for (int k = 1; k <= 12; ++k) {
        right(analysis::singleText(col.indicators[static_cast<std::size_t>(k - 1)]), t, a.value,
              41.2f + 6.1f * static_cast<float>(k));
    }
    // A group has three indicators, and 3 × 6.1 is 18.3, so its points stand on its last row: 59.5
    // for the first group and 114.4 for the fourth.
    for (int g = 1; g <= 4; ++g) {
        right(analysis::singleText(col.groupPoints[static_cast<std::size_t>(g - 1)]), t, a.points,
              41.2f + 18.3f * static_cast<float>(g));
    }
    right(commaText(col.y) + point, t, a.points, 121.9f);
    // The mark first: the amount keeps clear of it.
    left(methodMark(col), t, a.methodMark, 128, 8);
    right(commaText(wt.average) + QStringLiteral("千円"), t, a.amount, 128);
    right(commaText(wt.x1) + point, t, a.points, 128);
    left(averagingMark(col), t, a.basisMark, 128, 7);
    // With basis 1 the base head count prints as a whole number. Otherwise it is the mean of base
    // and previous period with one decimal: 3 and 4 give 3.5. The division is done in float
    // because whole-number division would drop the half.
    for (std::size_t k = 0; k < 3; ++k) {
        const QString staff =
            col.staffBasis == 1
                ? commaText(wt.staffBase[k])
                : analysis::fixedText(
                      static_cast<float>(wt.staffBase[k] + wt.staffPrevious[k]) / 2.0f, 1);
        // Three figures share the width of one value column, hence the smaller type. They stand
        // below the line at 136.5, under the class headings.
        right(staff, t, a.staff[k], 137, Font::M, 8);
    }
    right(commaText(wt.z) + point, t, a.points, 134.9f);
    right(commaText(col.equity), t, a.value, 142);
    right(commaText(col.equityPoints) + point, t, a.points, 142);
    left(basisMark(col.equityBasis, col), t, a.basisMark, 142, 7);
    right(commaText(col.staffCount), t, a.value, 147.2f);
    right(commaText(col.staffPoints) + point, t, a.points, 147.2f);
    left(basisMark(col.staffBasis, col), t, a.basisMark, 147.2f, 7);
    right(commaText(col.x2) + point, t, a.points, 153.8f);
    constexpr std::array<float, 7> kCodeRows{160.2f,  165.6f,  171,    176.33f,
                                             181.74f, 187.15f, 192.56f};
    // The heights repeat those of the seven captions, 雇用保険 to 法定外労災. Index 2 always has a text, so
    // no cases print as "0 件", while an empty code text leaves its row blank.
    for (std::size_t k = 0; k < kCodeRows.size(); ++k) {
        const QString text =
            k == 2 ? commaText(col.unpaidWages) + QStringLiteral(" 件") : col.codeTexts[k];
        if (!text.isEmpty()) Prt_TextCenter(text, t, a.centre, kCodeRows[k], fontName(Font::M), 10);
    }
    right(commaText(col.welfarePoints) + point, t, a.points, 197.97f);
    right(analysis::singleText(col.deaths), t, a.value, 203.38f);
    right(analysis::singleText(col.injuries), t, a.value, 208.79f);
    right(fcSingle(col.safetyPoints) + point, t, a.points, 214.2f);
    right(commaText(col.years) + QStringLiteral(" 年"), t, a.value, 220);
    right(commaText(col.yearsPoints) + point, t, a.points, 220);
    constexpr std::array<float, 3> kAccountantRows{225, 230.4f, 235.8f};
    for (std::size_t k = 0; k < 3; ++k) {
        right(commaText(col.accountants[k]) + QStringLiteral(" 人"), t, a.value,
              kAccountantRows[k]);
    }
    right(fcSingle(col.accountantPoints) + point, t, a.points, 241.2f);
    right(commaText(col.w) + point, t, a.points, 246.7f);
    right(commaText(wt.p) + point, t, a.points, 253.6f, Font::G, 11);
}

}  // namespace

// The P score: the weighted sum of the five scores, rounded to a whole number. It is counted in
// twentieths because 0.35 or 0.15 has no exact binary form and a sum that should end in one half
// could fall to the wrong side. The LL factors keep the sum in 64 bits.
int formerP(int x1, int x2, int y, int w, int z) {
    // 0.35, 0.1, 0.2, 0.15 and 0.2 are 7, 2, 4, 3 and 4 twentieths.
    const int64_t twentieths = 7LL * x1 + 2LL * x2 + 4LL * y + 3LL * w + 4LL * z;
    // Adding 10, half of 20, before the division rounds halves up. X1 800, X2 705, Y 750, W 600
    // and Z 810 give 5600 + 1410 + 3000 + 1800 + 3240 = 15050 twentieths, or 752.5; (15050 + 10) /
    // 20 gives 753.
    return static_cast<int>(engine::floorDiv(twentieths + 10, 20));
}

// The mean of two values, rounded to two decimals with halves up: 1 and 2 give 1.5. It is worked
// out in double, so the scaling by 100 adds no single-precision error.
float formerDeaths(float a, float b) {
    const double v = (static_cast<double>(a) + static_cast<double>(b)) / 2.0;
    return static_cast<float>(std::floor(v * 100.0 + 0.5) / 100.0);
}

// Divides by 20 and not by 2, so an injury counts a tenth of a death: 3 and 4 give 0.35. Rounding
// is as in formerDeaths: 1 and 1.5 give 0.125 and so 0.13.
float formerInjuries(float a, float b) {
    const double v = (static_cast<double>(a) + static_cast<double>(b)) / 20.0;
    return static_cast<float>(std::floor(v * 100.0 + 0.5) / 100.0);
}

// Builds the whole sheet as a value; a failure while reading that is thrown leaves the caller
// without a partly filled sheet.
FormerSheet loadFormerSheet(db::Connection& c, int mode, int period) {
    FormerSheet s;
    s.header = ReportHeader::load();
    // The heading has to name the period asked for, whatever period ReportHeader::load put there.
    s.header.kessanki = period;
    s.mode = mode;
    const bool improvement = mode == kImprovementMode;
    // For period 12 the improvement mode takes both columns from 12, and any other mode takes the
    // left one from 11. If that earlier period has no rows, no work type is listed.
    const int leftPeriod = improvement ? period : period - 1;
    const QString gj = QStringLiteral("Kandaka_Gj");
    readWorkTypes(c, gj, leftPeriod, s.left, &s);
    readCodes(c, leftPeriod, QStringLiteral("現状"), s.left);
    computeP(s.left);
    // After improvement the work types come from a table of their own, Kandaka_Kz, while the codes
    // stay in XW_Yoso and change column.
    readWorkTypes(c, improvement ? QStringLiteral("Kandaka_Kz") : gj, period, s.right, nullptr);
    readCodes(c, period, improvement ? QStringLiteral("改善後") : QStringLiteral("現状"), s.right);
    computeP(s.right);
    return s;
}

void drawFormerSheet(const FormerSheet& sheet, int position, print::PrintTarget& t) {
    const bool improvement = sheet.mode == kImprovementMode;
    // The grey band behind the column headings comes first, because a fill drawn later would cover
    // the rules and texts that lie on it.
    Prt_BoxFill(t, 5.5f, 34.2f, 182, 45.8f, 1, 0, kBandColour);
    Prt_Box(t, 5.5f, 34.2f, 182, 259.6f, 5, 0);
    drawRules(kVerticalRules, t);
    // These dividers cross the staff row alone, from 133 to 140.
    for (float x : kStaffDividers) Prt_Line(t, x, 133, x, 140, 1, 0);
    drawRules(kAcrossRules, t);
    for (float y : kValueColumnRules) {
        Prt_Line(t, 17, y, 86, y, 1, 0);
        Prt_Line(t, 108, y, 134.6f, y, 1, 0);
    }
    // Splits the staff row of both value columns into the class headings above and the head counts
    // below.
    Prt_Line(t, 59.4f, 136.5f, 86, 136.5f, 1, 0);
    Prt_Line(t, 108, 136.5f, 134.6f, 136.5f, 1, 0);
    Prt_Line(t, 5.5f, 251, 182, 251, 5, 0);

    drawTexts(kFixedTexts, t);
    // A position outside the table leaves the brackets of the title empty.
    const QString name = position >= 0 && position < kFormerPositions
                             ? sheet.shortNames[static_cast<std::size_t>(position)]
                             : QString();
    Prt_Text((improvement ? QStringLiteral("対策前後の分析値比較表 （")
                          : QStringLiteral("前期との分析値比較表 （")) +
                 name + QStringLiteral("）"),
             t, 63, 11, fontName(Font::PG), 16);
    drawHeader(sheet.header, kHeader, t);
    Prt_Text(improvement ? QStringLiteral("改　善　前") : QStringLiteral(" 前　　期"), t, 76, 35.5f,
             fontName(Font::PM), 10);
    Prt_Text(improvement ? QStringLiteral("改　善　後") : QStringLiteral(" 当　　期"), t, 125,
             35.5f, fontName(Font::PM), 10);

    // The figures come after the form and its fixed texts, so they are drawn on top of the grid.
    drawColumn(sheet.left, position, kLeftAnchors, t);
    drawColumn(sheet.right, position, kRightAnchors, t);
}

Rpt_BsekiHK::Rpt_BsekiHK(QWidget* parent) : WorkTypeReportFrame(kTraits, parent) {
    setObjectName(QStringLiteral("Rpt_BsekiHK"));
}

// The old sheet and work-type list are cleared before the database is opened, so a load that fails
// leaves no figures of an earlier one behind.
void Rpt_BsekiHK::LoadReportData() {
    sheet_ = FormerSheet();
    clearWorkTypes();
    db::Connection c = db::OpenMainDatabase();
    sheet_ = loadFormerSheet(c, GLB.GLB_GenjoKaizen, GLB.GLB_Kessanki);
    // Pairs each listed position with its name. The position is the index drawFormerSheet expects
    // back, so gaps between listed work types do not matter.
    std::vector<std::pair<int, QString>> listed;
    for (int pos : sheet_.listed)
        listed.emplace_back(pos, sheet_.shortNames[static_cast<std::size_t>(pos)]);
    listWorkTypes(listed);
}

// The selection is read at each drawing and passed on unchecked, since drawFormerSheet and
// drawColumn handle a position outside the table.
void Rpt_BsekiHK::DrawReport(print::PrintTarget& target) {
    drawFormerSheet(sheet_, selected(), target);
}

}  // namespace reports
