// The improvement comparison sheets of the 2008 and the 2011 rules (A4
// portrait), value columns of 25 mm from 69.5. The two sheets share their
// kinds of cells; each keeps its own rows, positions and wording.
//
// Every value is placed from its column's left edge, as these sheets place
// them: column 5 ends at the table's edge 194.4, yet its values stand where
// a full 25 mm column would put them.

#include <array>
#include <vector>

#include "reports/ComparisonSheetKit.h"

namespace reports {

namespace {

using namespace sheetkit;

// Only the outer edges follow the kit. The indent lines at 19.5 and 27.5 and the label positions
// are written out as page positions, so a change of kTableLeft would not move them.
constexpr float kLeft = kTableLeft;
constexpr float kRight = kTableRight;

// A number ending dx from the column's left edge (23: 2 mm inside).
constexpr ValueCell number(S s, float y, const char* unit, G g = G::Always, float dx = 23,
                           int code = 0) {
    // The qualified name selects the kit's function, which shares its name with this wrapper. The
    // wrapper fixes the anchor to CL and moves the item code to the end, so that rows without a
    // code can leave it out.
    return sheetkit::number(s, CL, dx, y, unit, g, code);
}
// The code comes first here and the offset last, the reverse of number(). For example,
// wNumber(111, 188.2f, " 年", 13) ends its value 13 mm into the column, which leaves the space up
// to 23 for the points of code 110 in the same row.
constexpr ValueCell wNumber(int code, float y, const char* unit = " 点", float dx = 23) {
    return number(S::Item, y, unit, G::W, dx, code);
}
// Ratios end 24 mm into the column, 1 mm further right than the default of number(). In the first
// column, which starts at 69.5, that is 93.5. The index i selects the ratio, and the row is passed
// separately because the two sheets space their rows differently.
constexpr ValueCell ratio(int i, float y) {
    return {S::Ratio, i, G::Always, F::Ratio, "", R, CL, 24, y};
}

// ------------------------------------------------------------ 2008 rules

// Table 15.5-194.4 x 24.2-264.2, rows of 6 mm, the staff band in 3 mm
// sub-rows. Text positions are those of the page, the sheet's text offset
// of -10 mm included.
namespace y2008 {

constexpr float kTop = 24.2f;
// 240 mm below kTop, which is forty rows of 6 mm. The last row, from 258.2 down, holds the P
// score.
constexpr float kBottom = 264.2f;

// A box uses the same type as a line: two opposite corners, then the line width.
constexpr std::array<Rule, 1> kBoxes{{{kLeft, kTop, kRight, kBottom, 5}}};

// The lines at 19.5 and 27.5 indent the labels and break off at rows that sum up a group. The five
// items from 150.2 to 180.2 have the line at 27.5, while the row of their points below, 180.2 to
// 186.2, has only the one at 19.5. The short lines at 57.5 cut off the cell of the percentage in
// the Y, X1, Z, X2 and W rows.
std::vector<Rule> rules() {
    std::vector<Rule> r = valueColumnLines(kTop, kBottom);
    r.insert(r.end(), {
                          {19.5f, 30.2f, 19.5f, 78.2f, 1},
                          {57.5f, 78.2f, 57.5f, 96.2f, 1},
                          {19.5f, 96.2f, 19.5f, 126.2f, 1},
                          {57.5f, 126.2f, 57.5f, 132.2f, 1},
                          {19.5f, 132.2f, 19.5f, 144.2f, 1},
                          {57.5f, 144.2f, 57.5f, 150.2f, 1},
                          {27.5f, 150.2f, 27.5f, 180.2f, 1},
                          {19.5f, 150.2f, 19.5f, 252.2f, 1},
                          {27.5f, 198.2f, 27.5f, 210.2f, 1},
                          {27.5f, 216.2f, 27.5f, 234.2f, 1},
                          {27.5f, 240.2f, 27.5f, 246.2f, 1},
                          {57.5f, 252.2f, 57.5f, 258.2f, 1},
                      });
    return r;
}

// The three staff cells of each column.
constexpr std::array<Rule, 2> kColumnRules{{{8, 96.2f, 8, 108.2f, 1}, {16, 96.2f, 16, 108.2f, 1}}};

// The row lines, after the vertical ones.
std::vector<Rule> rowLines() {
    std::vector<Rule> r{{kLeft, 30.2f, kRight, 30.2f, 5}};
    // These close the eight ratio rows: i = 1 gives 36.2 and i = 8 gives 78.2, where the first
    // indent line also ends.
    for (int i = 1; i <= 8; ++i) {
        const float y = 30.2f + 6.0f * static_cast<float>(i);
        r.push_back({19.5f, y, kRight, y, 1});
    }
    // The start x shows the level of the row above the line: the left edge closes a block, 19.5 a
    // first-level row and 27.5 an item. Lines from kValueLeft divide only the value columns,
    // beside a label that spans several rows. From 96.2 to 108.2 they are 3 mm apart, for two
    // pairs of staff heads and counts.
    const struct {
        float y, x;
        uint8_t width;
    } lower[] = {
        {84.2f, kLeft, 3},       {90.2f, kValueLeft, 1},  {96.2f, kLeft, 3},
        {99.2f, kValueLeft, 1},  {102.2f, kValueLeft, 1}, {105.2f, kValueLeft, 1},
        {108.2f, kValueLeft, 1}, {114.2f, 19.5f, 1},      {120.2f, kValueLeft, 1},
        {126.2f, 19.5f, 1},      {132.2f, kLeft, 3},      {138.2f, 19.5f, 1},
        {144.2f, 19.5f, 1},      {150.2f, kLeft, 3},      {156.2f, 27.5f, 1},
        {162.2f, 27.5f, 1},      {168.2f, 27.5f, 1},      {174.2f, 27.5f, 1},
        {180.2f, 27.5f, 1},      {186.2f, 19.5f, 1},      {192.2f, 19.5f, 1},
        {198.2f, 19.5f, 1},      {204.2f, 27.5f, 1},      {210.2f, 27.5f, 1},
        {216.2f, 19.5f, 1},      {222.2f, 27.5f, 1},      {228.2f, 27.5f, 1},
        {234.2f, 27.5f, 1},      {240.2f, 19.5f, 1},      {246.2f, 27.5f, 1},
        {252.2f, 19.5f, 1},      {258.2f, kLeft, 5},
    };
    // One y serves both ends because all of these are horizontal, and they all run to the right
    // edge.
    for (const auto& l : lower) r.push_back({l.x, l.y, kRight, l.y, l.width});
    return r;
}

// A label of one 6 mm row stands 2 mm under the line above it, at the same y as its value. A label
// over several rows is centred in them: the X1 block from 84.2 to 96.2 has its label at 89.2, 5 mm
// down. Lines, labels and values are separate tables of page positions, so moving a row means
// changing it in rules(), rowLines(), here and in kCells.
constexpr TextItem kTexts[] = {
    {"経営事項審査", L, 42.0f, 0, 6.9f, Font::PG, 13},
    {"経営事項審査項目", L, 27.6f, 0, 25.5f, PM, 10},
    {"純支払利息比率", L, 21.5f, 0, 32.2f, PM, 9},
    {"負債回転期間", L, 21.5f, 0, 38.2f, PM, 9},
    {"総資本売上総利益率", L, 21.5f, 0, 44.2f, PM, 9},
    {"売上高経常利益率", L, 21.5f, 0, 50.2f, PM, 9},
    {"自己資本固定資産比率", L, 21.5f, 0, 56.2f, PM, 9},
    {"自己資本比率", L, 21.5f, 0, 62.2f, PM, 9},
    {"営業キャッシュフロー", L, 21.5f, 0, 68.2f, PM, 9},
    {"利益剰余金", L, 21.5f, 0, 74.2f, PM, 9},
    {"経営状況評点(Y)", L, 21.5f, 0, 80.2f, M, 10},
    {"20％", L, 60.5f, 0, 80.2f, M, 10},
    {"完成工事高(X1)(千円)", L, 21.5f, 0, 89.2f, M, 10},
    {"25％", L, 60.5f, 0, 89.2f, M, 10},
    {"技術職員数", L, 21.5f, 0, 104.2f, M, 10},
    {"元請完成工事高(千円)", L, 21.5f, 0, 119.2f, M, 10},
    {"技術力(Z)", L, 21.5f, 0, 128.2f, M, 10},
    {"25％", L, 60.5f, 0, 128.2f, M, 10},
    {"自己資本額 ", L, 21.5f, 0, 134.2f, M, 10},
    {"平均利益額 ", L, 21.5f, 0, 140.2f, M, 10},
    {"自己資本額･職員数(X2)", L, 19.5f, 0, 146.2f, M, 10},
    {"15％", L, 60.5f, 0, 146.2f, M, 10},
    {"雇用保険加入の有無", L, 28.5f, 0, 152.2f, M, 8},
    {"健康保険及び厚生年金保険", L, 28.5f, 0, 158.2f, M, 8},
    {"建設業退職金共済制度加入", L, 28.5f, 0, 164.2f, M, 8},
    {"退職一時金または企業年金", L, 28.5f, 0, 170.2f, M, 8},
    {"法定外労災制度加入の有無", L, 28.5f, 0, 176.2f, M, 8},
    {"労働福祉の状況", L, 21.5f, 0, 182.2f, M, 10},
    {"営業年数", L, 21.5f, 0, 188.2f, M, 10},
    {"防災協定の締結", L, 21.5f, 0, 194.2f, M, 10},
    {"営業停止処分の有無", L, 28.5f, 0, 200.2f, M, 8},
    {"指示処分の有無", L, 28.5f, 0, 206.2f, M, 8},
    {"法令遵守の状況", L, 21.5f, 0, 212.2f, M, 10},
    {"監査の受審状況", L, 28.5f, 0, 218.2f, M, 8},
    {"公認会計士等の数", L, 28.5f, 0, 224.2f, M, 8},
    {"２級経理事務士の数", L, 28.5f, 0, 230.2f, M, 8},
    {"建設業経理の状況", L, 21.5f, 0, 236.2f, M, 10},
    {"研究開発費", L, 28.5f, 0, 242.2f, M, 8},
    {"研究開発の状況", L, 21.5f, 0, 248.2f, M, 10},
    {"社会性等（Ｗ）", L, 21.5f, 0, 254.2f, M, 10},
    {"15％", L, 60.5f, 0, 254.2f, M, 10},
    {"総合評点（Ｐ）", L, 27.5f, 0, 259.2f, M, 11},
    {"①②③：採用平均年を表します。（①：基準決算　②：２期平均　③：３期平均）", L, 19.5f, 0, 266.2f, M,
     9},
};

// The staff heads of each column, from its left edge.
constexpr TextItem kColumnTexts[] = {
    {"監理", L, 2, 0, 96.4f, M, 7}, {"1級", L, 10, 0, 96.4f, M, 7}, {"基幹", L, 18, 0, 96.4f, M, 7},
    {"2級", L, 2, 0, 102.4f, M, 7}, {"他", L, 11, 0, 102.4f, M, 7},
};

// The staff counts are placed at 7, 15 and 23, the first two 1 mm short of the dividers at 8 and
// 16. Rows with both a word and points, such as 121 with 120, put the word at 10 and end the
// points at 23. Code 131 appears twice on purpose: one stored value answers both the suspension
// row and the instruction row, each through its own format. The mark for the averaged years stands
// in the X1 score row, not beside the average itself.
constexpr ValueCell kCells[] = {
    ratio(0, 32.2f),
    ratio(1, 38.2f),
    ratio(2, 44.2f),
    ratio(3, 50.2f),
    ratio(4, 56.2f),
    ratio(5, 62.2f),
    ratio(6, 68.2f),
    ratio(7, 74.2f),
    number(S::Y, 80.2f, " 点", G::Always, 24),
    number(S::CompletedAverage, 86.2f, "", G::X1),
    mark(S::AverageYears, F::YearsMark, G::X1, 92.2f),
    number(S::X1, 92.2f, " 点", G::X1),
    staff(1, 7, 99.2f),
    staff(2, 15, 99.2f),
    staff(3, 23, 99.2f),
    staff(4, 7, 105.2f),
    staff(5, 15, 105.2f),
    number(S::Z1, 110.2f, " 点", G::Z),
    number(S::PrimeAverage, 116.2f, "", G::Z),
    number(S::Z2, 122.2f, " 点", G::Z),
    number(S::Z, 128.2f, " 点", G::Z),
    number(S::Equity, 134.2f, ""),
    mark(S::EquityBasis, F::EquityMark, G::Always, 134.2f),
    number(S::Profit, 140.2f, ""),
    number(S::X2, 146.2f, " 点"),
    word(101, F::ThreeWay, 10, 152.2f),
    word(102, F::ThreeWay, 10, 158.2f),
    word(103, F::TwoWay, 10, 164.2f),
    word(104, F::TwoWay, 10, 170.2f),
    word(105, F::TwoWay, 10, 176.2f),
    wNumber(100, 182.2f),
    wNumber(111, 188.2f, " 年", 13),
    wNumber(110, 188.2f),
    word(121, F::TwoWay, 10, 194.2f),
    wNumber(120, 194.2f),
    word(131, F::LawSuspension, 10, 200.2f),
    word(131, F::LawInstruction, 10, 206.2f),
    wNumber(130, 212.2f),
    word(141, F::Audit, 10, 218.2f),
    wNumber(142, 224.2f, " 人"),
    wNumber(143, 230.2f, " 人"),
    wNumber(140, 236.2f),
    research(CL, 23, 242.2f),
    wNumber(150, 248.2f),
    wNumber(200, 254.2f),
    pScore(CL, 22, 259.2f),
};

ComparisonLayout make() {
    // Static storage keeps both lists alive after make() returns, like the constexpr tables passed
    // with them, so the layout can refer to them without owning a copy.
    static const std::vector<Rule> kRules = rules();
    static const std::vector<Rule> kRowLines = rowLines();
    // The position of each list within the braces decides its role. The row lines take the fourth
    // place, after the vertical lines and the staff dividers, so that they come later in the
    // drawing order.
    return improvementLayout(
        {kBoxes, kRules, kColumnRules, kRowLines, kTexts, kColumnTexts, kCells},
        {192.0f, 15.5f, 9, 16.5f, 19.0f, 11, 161.0f, 19.5f, 10}, 6.0f, 25.7f);
}

}  // namespace y2008

// ------------------------------------------------------------ 2011 rules

// Table 15.5-194.4 x 29.2-270.0, rows of 5.2 mm. The values stand in two
// bands, from 19.9 down to the staff block and from 104.7 below it; their
// lines are single-precision sums, as the sheet has always placed them.
namespace y2011 {

// The head row takes one pitch, so the first ratio row starts at 34.4.
constexpr float kTop = 29.2f;
constexpr float kBottom = 270.0f;
constexpr float kPitch = 5.2f;
// The upper band is counted from above the table, so its first used row is n = 3.
constexpr float kUpper = 19.9f;
constexpr float kLower = 104.7f;

// upper(3) is 19.9 + 15.6 = 35.5, the first ratio row, 1.1 mm under the line at 34.4. upper(13) is
// 87.5, the X1 score and the last full row before the staff block.
constexpr float upper(int n) { return kUpper + kPitch * static_cast<float>(n); }
constexpr float lower(int n) { return kLower + kPitch * static_cast<float>(n); }

constexpr std::array<Rule, 1> kBoxes{{{kLeft, kTop, kRight, kBottom, 5}}};

// Every stretch of the second indent line covers the items of one group and stops before the row
// with the group's points. The first, 140.0 to 166.0, spans the five rows lower(7) to lower(11);
// code 100 follows at lower(12) without it. Adding an item means lengthening its stretch and
// shifting everything below.
std::vector<Rule> rules() {
    std::vector<Rule> r = valueColumnLines(kTop, kBottom);
    r.insert(r.end(), {
                          // First indent line.
                          {19.5f, 34.4f, 19.5f, 76.0f, 1},
                          {19.5f, 91.6f, 19.5f, 119.2f, 1},
                          {19.5f, 124.4f, 19.5f, 134.8f, 1},
                          {19.5f, 140.0f, 19.5f, 259.6f, 1},
                          // Second indent line.
                          {27.5f, 140.0f, 27.5f, 166.0f, 1},
                          {27.5f, 171.2f, 27.5f, 181.6f, 1},
                          {27.5f, 192.0f, 27.5f, 202.4f, 1},
                          {27.5f, 207.6f, 27.5f, 223.2f, 1},
                          {27.5f, 228.4f, 27.5f, 233.6f, 1},
                          {27.5f, 244.0f, 27.5f, 254.4f, 1},
                          // Weight cells.
                          {57.5f, 76.0f, 57.5f, 91.6f, 1},
                          {57.5f, 119.2f, 57.5f, 124.4f, 1},
                          {57.5f, 134.8f, 57.5f, 140.0f, 1},
                          {57.5f, 259.6f, 57.5f, 264.8f, 1},
                      });
    return r;
}

// Here x is an offset from the left edge of a column, while y is a position on the page. The
// dividers cover only the 12 mm of the staff block.
constexpr std::array<Rule, 2> kColumnRules{{{8, 91.6f, 8, 103.6f, 1}, {16, 91.6f, 16, 103.6f, 1}}};

// The row lines after the vertical ones; the heavy lines over the full
// width come last, over the thin ones drawn at the same places.
std::vector<Rule> rowLines() {
    std::vector<Rule> r{{kLeft, 34.4f, kRight, 34.4f, 5}};
    // The feet of the eight ratio rows, 5.2 mm apart from 39.6 to 76.0.
    for (float y : {39.6f, 44.8f, 50.0f, 55.2f, 60.4f, 65.6f, 70.8f, 76.0f}) {
        r.push_back({19.5f, y, kRight, y, 1});
    }
    // The feet of the Y row and of the X1 block, two rows high.
    r.push_back({kLeft, 81.2f, kRight, 81.2f, 3});
    r.push_back({kLeft, 91.6f, kRight, 91.6f, 3});
    // 86.4 separates the average from the score inside the X1 block. The other four are the 3 mm
    // staff sub-rows, and the last of them, 103.6, is the line from which the loop below counts.
    for (float y : {86.4f, 94.6f, 97.6f, 100.6f, 103.6f})
        r.push_back({kValueLeft, y, kRight, y, 1});
    // Where the line under each lower row starts, n = 1 to 31: the first
    // indent line under a first-level row, the second under an item, the
    // value columns inside the prime-contract row, the left edge where a
    // block ends (the heavy lines over them follow).
    constexpr float I1 = 19.5f, I2 = 27.5f, V = kValueLeft, E = kLeft;
    // Entry n - 1 belongs to line n, the foot of row lower(n - 1). A new row therefore needs an
    // entry at its place here, a larger array and a higher loop limit, or every start after it
    // would belong to the wrong row.
    constexpr float kStarts[31] = {
        I1, V,  I1, E,  I1, I1,              // staff .. X2 amounts
        E,  I2, I2, I2, I2, I2, I1,          // X2, W1 items, W1
        I2, I2, I1, I1, I2, I2, I1,          // W2 items, W2, W3, W4 items, W4
        I2, I2, I2, I1, I2, I1, I1, I2, I2,  // W5 items, W5, W6 item, W6, W7, ISO items
        I1, E,                               // ISO, W
    };
    for (int n = 1; n <= 31; ++n) {
        // n = 1 gives 108.8, the foot of the Z1 row, and n = 31 gives 264.8, the foot of the W
        // row. The foot of the P row is the bottom edge of the box.
        const float y = 103.6f + kPitch * static_cast<float>(n);
        r.push_back({kStarts[n - 1], y, kRight, y, 1});
    }
    // These are the lines of n = 4, 7 and 31, the ends of the Z, X2 and W blocks. If rows are
    // inserted above them, these positions have to move as well.
    for (float y : {124.4f, 140.0f, 264.8f}) r.push_back({kLeft, y, kRight, y, 5});
    return r;
}

// Labels of single rows repeat the results of upper() and lower() as literals: 35.5 is upper(3)
// and 167.1 is lower(12). Labels over two rows lie halfway, as 84.9 does between 82.3 and 87.5. A
// change of kPitch would move the values but leave these labels and the lines where they are.
constexpr TextItem kTexts[] = {
    {"経営事項審査", L, 42.0f, 0, 11.9f, Font::PG, 13},
    {"経営事項審査項目", L, 27.6f, 0, 30.0f, PM, 10},
    {"純支払利息比率", L, 21.5f, 0, 35.5f, PM, 9},
    {"負債回転期間", L, 21.5f, 0, 40.7f, PM, 9},
    {"総資本売上総利益率", L, 21.5f, 0, 45.9f, PM, 9},
    {"売上高経常利益率", L, 21.5f, 0, 51.1f, PM, 9},
    {"自己資本固定資産比率", L, 21.5f, 0, 56.3f, PM, 9},
    {"自己資本比率", L, 21.5f, 0, 61.5f, PM, 9},
    {"営業キャッシュフロー", L, 21.5f, 0, 66.7f, PM, 9},
    {"利益剰余金", L, 21.5f, 0, 71.9f, PM, 9},
    {"経営状況評点(Y)", L, 21.5f, 0, 77.1f, M, 10},
    {"20％", L, 60.5f, 0, 77.1f, M, 10},
    {"完成工事高(X1)(千円)", L, 21.5f, 0, 84.9f, M, 10},
    {"25％", L, 60.5f, 0, 84.9f, M, 10},
    {"技術職員数", L, 21.5f, 0, 99.5f, M, 10},
    {"元請完成工事高(千円)", L, 21.5f, 0, 112.5f, M, 10},
    {"技術力(Z)", L, 21.5f, 0, 120.3f, M, 10},
    {"25％", L, 60.5f, 0, 120.3f, M, 10},
    {"自己資本額 ", L, 21.5f, 0, 125.5f, M, 10},
    {"平均利益額 ", L, 21.5f, 0, 130.7f, M, 10},
    {"自己資本額･利益額(X2)", L, 19.5f, 0, 135.9f, M, 10},
    {"15％", L, 60.5f, 0, 135.9f, M, 10},
    {"雇用保険加入の有無", L, 28.5f, 0, 141.1f, M, 8},
    {"健康保険及び厚生年金保険", L, 28.5f, 0, 146.3f, M, 8},
    {"建設業退職金共済制度加入", L, 28.5f, 0, 151.5f, M, 8},
    {"退職一時金または企業年金", L, 28.5f, 0, 156.7f, M, 8},
    {"法定外労災制度加入の有無", L, 28.5f, 0, 161.9f, M, 8},
    {"労働福祉の状況", L, 21.5f, 0, 167.1f, M, 10},
    {"営業年数", L, 28.5f, 0, 172.3f, M, 8},
    {"民事再生法など適用の有無", L, 28.5f, 0, 177.5f, M, 8},
    {"建設業の営業継続の状況", L, 21.5f, 0, 182.7f, M, 10},
    {"防災活動への貢献の状況", L, 21.5f, 0, 187.9f, M, 10},
    {"営業停止処分の有無", L, 28.5f, 0, 193.1f, M, 8},
    {"指示処分の有無", L, 28.5f, 0, 198.3f, M, 8},
    {"法令遵守の状況", L, 21.5f, 0, 203.5f, M, 10},
    {"監査の受審状況", L, 28.5f, 0, 208.7f, M, 8},
    {"公認会計士等の数", L, 28.5f, 0, 213.9f, M, 8},
    {"２級経理事務士の数", L, 28.5f, 0, 219.1f, M, 8},
    {"建設業の経理の状況", L, 21.5f, 0, 224.3f, M, 10},
    {"研究開発費", L, 28.5f, 0, 229.5f, M, 8},
    {"研究開発の状況", L, 21.5f, 0, 234.7f, M, 10},
    {"建設機械の保有・リース状況", L, 21.5f, 0, 239.9f, M, 10},
    {"ISO9001登録の有無", L, 28.5f, 0, 245.1f, M, 8},
    {"ISO14001登録の有無", L, 28.5f, 0, 250.3f, M, 8},
    {"ISO登録の状況", L, 21.5f, 0, 255.5f, M, 10},
    {"社会性等（Ｗ）", L, 21.5f, 0, 260.7f, M, 10},
    {"15％", L, 60.5f, 0, 260.7f, M, 10},
    {"総合評点（Ｐ）", L, 27.5f, 0, 265.4f, M, 11},
    {"①②③：採用平均年を表します。（①：基準決算　②：２期平均　③：３期平均）", L, 19.5f, 0, 272.2f, M,
     9},
};

// The heads start 2 mm inside their cells, except 他, which starts at 11. The third cell of the
// lower line has neither head nor count, since this sheet has five kinds of staff.
constexpr TextItem kColumnTexts[] = {
    {"監理", L, 2, 0, 91.9f, M, 7}, {"1級", L, 10, 0, 91.9f, M, 7}, {"基幹", L, 18, 0, 91.9f, M, 7},
    {"2級", L, 2, 0, 98.0f, M, 7},  {"他", L, 11, 0, 98.0f, M, 7},
};

// The staff counts 3 mm under their heads.
constexpr float kStaffTop = upper(14) - 0.8f + 3;
// upper(15) is 97.9, so this comes to 101.0, against heads at 98.0. The corrections of -0.8 and
// 0.1 bridge the gap between the 5.2 mm pitch and the tighter staff lines.
constexpr float kStaffBottom = upper(15) + 0.1f + 3;

// Unlike on the 2008 sheet, the years of code 111 have a row of their own and so end at the
// default offset, with 211 and the points of 110 in the two rows below. The machines and the
// points of 213 share lower(26). The P score is raised by 0.5 to 265.4, the y of its label, which
// is set in a larger size than the rows above.
constexpr ValueCell kCells[] = {
    ratio(0, upper(3)),
    ratio(1, upper(4)),
    ratio(2, upper(5)),
    ratio(3, upper(6)),
    ratio(4, upper(7)),
    ratio(5, upper(8)),
    ratio(6, upper(9)),
    ratio(7, upper(10)),
    number(S::Y, upper(11), " 点", G::Always, 24),
    number(S::CompletedAverage, upper(12), "", G::X1),
    mark(S::AverageYears, F::YearsMark, G::X1, upper(13)),
    number(S::X1, upper(13), " 点", G::X1),
    staff(1, 7, kStaffTop),
    staff(2, 15, kStaffTop),
    staff(3, 23, kStaffTop),
    staff(4, 7, kStaffBottom),
    staff(5, 15, kStaffBottom),
    number(S::Z1, lower(0), " 点", G::Z),
    number(S::PrimeAverage, lower(1), "", G::Z),
    number(S::Z2, lower(2), " 点", G::Z),
    number(S::Z, lower(3), " 点", G::Z),
    number(S::Equity, lower(4), ""),
    mark(S::EquityBasis, F::EquityMark, G::Always, lower(4)),
    number(S::Profit, lower(5), ""),
    number(S::X2, lower(6), " 点"),
    word(101, F::ThreeWay, 10, lower(7)),
    word(102, F::ThreeWay, 10, lower(8)),
    word(103, F::TwoWay, 10, lower(9)),
    word(104, F::TwoWay, 10, lower(10)),
    word(105, F::TwoWay, 10, lower(11)),
    wNumber(100, lower(12)),
    wNumber(111, lower(13), " 年"),
    word(211, F::TwoWay, 13, lower(14)),
    wNumber(110, lower(15)),
    word(121, F::TwoWay, 10, lower(16)),
    wNumber(120, lower(16)),
    word(131, F::LawSuspension, 10, lower(17)),
    word(131, F::LawInstruction, 10, lower(18)),
    wNumber(130, lower(19)),
    word(141, F::Audit, 10, lower(20)),
    wNumber(142, lower(21), " 人"),
    wNumber(143, lower(22), " 人"),
    wNumber(140, lower(23)),
    research(CL, 23, lower(24)),
    wNumber(150, lower(25)),
    machines(lower(26)),
    wNumber(213, lower(26)),
    word(214, F::TwoWay, 10, lower(27)),
    word(215, F::TwoWay, 10, lower(28)),
    wNumber(216, lower(29)),
    wNumber(200, lower(30)),
    pScore(CL, 22, lower(31) - 0.5f),
};

ComparisonLayout make() {
    // Both lists are built on the first call and have to outlive it, as in the 2008 sheet. The row
    // lines again take the place after the staff dividers, which lets the heavy lines at their end
    // cover the thin ones.
    static const std::vector<Rule> kRules = rules();
    static const std::vector<Rule> kRowLines = rowLines();
    // The header from its origin (10.0, -5.0).
    return improvementLayout(
        {kBoxes, kRules, kColumnRules, kRowLines, kTexts, kColumnTexts, kCells},
        {192.0f, 20.5f, 9, 16.5f, 24.0f, 11, 165.0f, 24.5f, 10}, 11.0f, 30.0f);
}

}  // namespace y2011

}  // namespace

// Built on first use and kept until the program ends, so callers may hold on to the reference. The
// language guarantees that the initialisation runs once even if several threads ask at the same
// time.
const ComparisonLayout& kaizen2008Layout() {
    static const ComparisonLayout layout = y2008::make();
    return layout;
}

// Separate from the 2008 layout: asking for one sheet does not build the other.
const ComparisonLayout& kaizen2011Layout() {
    static const ComparisonLayout layout = y2011::make();
    return layout;
}

}  // namespace reports
