// The improvement comparison sheet of the 2012 rules and later (A4
// portrait): table 15.5-194.4 x 26.2-282.6, rows of 5.2 mm, value columns
// of 25 mm from 69.5.

#include <array>
#include <vector>

#include "reports/ComparisonSheetKit.h"

namespace reports {

namespace {

using namespace sheetkit;

constexpr float kLeft = kTableLeft;
constexpr float kRight = kTableRight;
// The first row line, at 31.4, lies one pitch of 5.2 mm below this.
constexpr float kTop = 26.2f;
// One pitch below the heavy line at 277.4, which leaves exactly the P row between them.
constexpr float kBottom = 282.6f;

constexpr std::array<Rule, 1> kBoxes{{{kLeft, kTop, kRight, kBottom, 5}}};

// Vertical lines, then the lines under the rows down to the staff block.
std::vector<Rule> rules() {
    std::vector<Rule> r = valueColumnLines(kTop, kBottom);
    // The second indent line follows the item groups: its first stretch, 137.0 to 189.0, covers
    // ten rows of 5.2 mm, and the row with the points of code 100 comes right after it. The heavy
    // line under the head row can stand in this list because no thin line is drawn at 31.4.
    r.insert(r.end(), {
                          // First indent line.
                          {19.5f, 31.4f, 19.5f, 73.0f, 1},
                          {19.5f, 88.6f, 19.5f, 116.2f, 1},
                          {19.5f, 121.4f, 19.5f, 131.8f, 1},
                          {19.5f, 137.0f, 19.5f, 272.2f, 1},
                          // Second indent line.
                          {27.5f, 137.0f, 27.5f, 189.0f, 1},
                          {27.5f, 194.2f, 27.5f, 204.6f, 1},
                          {27.5f, 215.0f, 27.5f, 225.4f, 1},
                          {27.5f, 230.6f, 27.5f, 246.2f, 1},
                          {27.5f, 256.6f, 27.5f, 267.0f, 1},
                          // Weight cells.
                          {59.5f, 73.0f, 59.5f, 88.6f, 1},
                          {59.5f, 116.2f, 59.5f, 121.4f, 1},
                          {59.5f, 131.8f, 59.5f, 137.0f, 1},
                          {59.5f, 272.2f, 59.5f, 277.4f, 1},
                          // Dividers inside the labels 健康保険/厚生年金保険 and ISO9001/14001.
                          {42.5f, 142.2f, 42.5f, 147.4f, 1},
                          {40.5f, 261.8f, 40.5f, 267.0f, 1},
                          // Under the head row, the ratio rows, Y and X1.
                          {kLeft, 31.4f, kRight, 31.4f, 5},
                      });
    // i = 0 gives 36.6 and i = 7 gives 73.0, the foot of the last ratio row and the end of the
    // first indent line.
    for (int i = 0; i < 8; ++i) {
        const float y = 36.6f + 5.2f * static_cast<float>(i);
        r.push_back({19.5f, y, kRight, y, 1});
    }
    r.push_back({kLeft, 78.2f, kRight, 78.2f, 3});
    // Splits the X1 block into the average above and the score below, leaving the label's side
    // undivided.
    r.push_back({kValueLeft, 83.4f, kRight, 83.4f, 1});
    r.push_back({kLeft, 88.6f, kRight, 88.6f, 3});
    // Four sub-rows of 3 mm: heads, counts, heads, counts. The last line, 100.6, is the base of
    // the loop below.
    for (float y : {91.6f, 94.6f, 97.6f, 100.6f}) r.push_back({kValueLeft, y, kRight, y, 1});
    // The lower rows: first-level rows from the first indent line, item
    // rows from the second, the split of 元請完成工事高 in the value columns.
    for (int n = 1; n <= 33; ++n) {
        // n = 1 gives 105.8 and n = 33 gives 272.2, the foot of the last row before W. The foot of
        // the W row would be n = 34, at 277.4; kLastRules draws it.
        const float y = 100.6f + 5.2f * static_cast<float>(n);
        // The default suits the feet of item rows, such as n = 8 to 17 for the ten items of the
        // first group. n = 4 gets it too, but there the heavy line at 121.4 covers the thin one
        // from the left edge on.
        float x = 27.5f;
        // The cases are row numbers counted from the staff block. Inserting a row shifts every
        // later number, and with them the loop limit, the indent stretches, kLastRules and the
        // positions in kTexts and kCells.
        switch (n) {
            case 1:
            case 3:
            case 5:
            case 6:
            case 7:
            case 18:
            case 21:
            case 22:
            case 25:
            case 29:
            case 30:
            case 33:
                x = 19.5f;
                break;
            case 2:
                x = kValueLeft;
                break;
            default:
                break;
        }
        r.push_back({x, y, kRight, y, 1});
    }
    return r;
}

// The three staff cells of each column.
constexpr std::array<Rule, 2> kColumnRules{{{8, 88.6f, 8, 100.6f, 1}, {16, 88.6f, 16, 100.6f, 1}}};

// The heavy lines over the full width, drawn over the thin ones.
constexpr std::array<Rule, 3> kLastRules{{
    {kLeft, 121.4f, kRight, 121.4f, 5},
    {kLeft, 137.0f, kRight, 137.0f, 5},
    {kLeft, 277.4f, kRight, 277.4f, 5},
}};

// A label of one row stands 1.1 mm under the line above it, apart from the larger P label. Labels
// over two rows lie halfway between their values: 81.9 between 79.3 and 84.5, and 109.5 between
// 106.9 and 112.1. The label at 143.3 names two items with a gap between them, where the short
// divider at 42.5 passes.
constexpr TextItem kTexts[] = {
    {"経営事項審査", L, 42.0f, 0, 8.9f, Font::PG, 13},
    {"経営事項審査項目", L, 27.6f, 0, 27.0f, PM, 10},
    {"純支払利息比率", L, 21.5f, 0, 32.5f, PM, 9},
    {"負債回転期間", L, 21.5f, 0, 37.7f, PM, 9},
    {"総資本売上総利益率", L, 21.5f, 0, 42.9f, PM, 9},
    {"売上高経常利益率", L, 21.5f, 0, 48.1f, PM, 9},
    {"自己資本固定資産比率", L, 21.5f, 0, 53.3f, PM, 9},
    {"自己資本比率", L, 21.5f, 0, 58.5f, PM, 9},
    {"営業キャッシュフロー", L, 21.5f, 0, 63.7f, PM, 9},
    {"利益剰余金", L, 21.5f, 0, 68.9f, PM, 9},
    {"経営状況評点(Y)", L, 21.5f, 0, 74.1f, M, 10},
    {"20％", L, 60.5f, 0, 74.1f, M, 10},
    {"完成工事高(X1)(千円)", L, 21.5f, 0, 81.9f, M, 10},
    {"25％", L, 60.5f, 0, 81.9f, M, 10},
    {"技術職員数", L, 21.5f, 0, 96.5f, M, 10},
    {"元請完成工事高(千円)", L, 21.5f, 0, 109.5f, M, 10},
    {"技術力(Z)", L, 21.5f, 0, 117.3f, M, 10},
    {"25％", L, 60.5f, 0, 117.3f, M, 10},
    {"自己資本額 ", L, 21.5f, 0, 122.5f, M, 10},
    {"平均利益額 ", L, 21.5f, 0, 127.7f, M, 10},
    {"自己資本額･利益額(X2)", L, 19.5f, 0, 132.9f, M, 10},
    {"15％", L, 60.5f, 0, 132.9f, M, 10},
    {"雇用保険加入の有無", L, 28.5f, 0, 138.1f, M, 8},
    {"健康保険  厚生年金保険", L, 28.5f, 0, 143.3f, M, 8},
    {"建設業退職金共済制度加入", L, 28.5f, 0, 148.5f, M, 8},
    {"退職一時金または企業年金", L, 28.5f, 0, 153.7f, M, 8},
    {"法定外労災制度加入の有無", L, 28.5f, 0, 158.9f, M, 8},
    {"若年技術者の継続的育成確保", L, 28.5f, 0, 164.1f, M, 8},
    {"新規若年技術職員の育成確保", L, 28.5f, 0, 169.3f, M, 8},
    {"知識等の向上への取組の状況", L, 28.5f, 0, 174.5f, M, 8},
    {"ワークライフバランス取組", L, 28.5f, 0, 179.7f, M, 8},
    {"就業履歴を蓄積の実施状況", L, 28.5f, 0, 184.9f, M, 8},
    {"担い手の育成・確保の状況", L, 21.5f, 0, 190.1f, M, 10},
    {"営業年数", L, 28.5f, 0, 195.3f, M, 8},
    {"民事再生法など適用の有無", L, 28.5f, 0, 200.5f, M, 8},
    {"建設業の営業継続の状況", L, 21.5f, 0, 205.7f, M, 10},
    {"防災活動への貢献の状況", L, 21.5f, 0, 210.9f, M, 10},
    {"営業停止処分の有無", L, 28.5f, 0, 216.1f, M, 8},
    {"指示処分の有無", L, 28.5f, 0, 221.3f, M, 8},
    {"法令遵守の状況", L, 21.5f, 0, 226.5f, M, 10},
    {"監査の受審状況", L, 28.5f, 0, 231.7f, M, 8},
    {"公認会計士等の数", L, 28.5f, 0, 236.9f, M, 8},
    {"２級経理事務士の数", L, 28.5f, 0, 242.1f, M, 8},
    {"建設業の経理の状況", L, 21.5f, 0, 247.3f, M, 10},
    {"建設機械の保有・リース状況", L, 21.5f, 0, 252.5f, M, 10},
    {"エコアクション21の認証有無", L, 28.5f, 0, 257.7f, M, 8},
    {"ISO9001 14001登録の有無", L, 28.5f, 0, 262.9f, M, 8},
    {"国またはISO規格の登録状況", L, 21.5f, 0, 268.1f, M, 10},
    {"社会性等（Ｗ）", L, 21.5f, 0, 273.3f, M, 10},
    {"15％", L, 60.5f, 0, 273.3f, M, 10},
    {"総合評点（Ｐ）", L, 27.5f, 0, 278.0f, M, 11},
    {"①②③：採用平均年を表します。（①：基準決算　②：２期平均　③：３期平均）", L, 19.5f, 0, 284.2f, M,
     9},
};

// The staff heads of each column, from its left edge.
constexpr TextItem kColumnTexts[] = {
    {"監理", L, 2, 0, 88.9f, M, 7}, {"1級", L, 10, 0, 88.9f, M, 7}, {"補佐", L, 18, 0, 88.9f, M, 7},
    {"基幹", L, 2, 0, 95.0f, M, 7}, {"2級", L, 10, 0, 95.0f, M, 7}, {"他", L, 18, 0, 95.0f, M, 7},
};

// A score or amount right-aligned 2 mm inside the column.
constexpr ValueCell score(S s, float y, const char* unit, G g = G::Always, int code = 0) {
    // Measured from the right edge of the column, unlike on the 2008 and 2011 sheets. The last
    // column, which ends at 194.4, thus keeps the full 2 mm and its values end at 192.4.
    return number(s, CR, -2, y, unit, g, code);
}
constexpr ValueCell wScore(int code, float y, const char* unit = " 点") {
    return score(S::Item, y, unit, G::W, code);
}
constexpr ValueCell ratio(int i) {
    return {S::Ratio, i, G::Always, F::Ratio, "", R, CR, -1, 32.5f + 5.2f * float(i)};
}

// The staff numbers do not follow the printed order: 6 takes the third cell of the upper line,
// under 補佐, and 3 to 5 fill the lower line. Codes 102 and 103 share one row, split at 12.5, the
// middle of the 25 mm column, as do 214 and 215. Because 103 now stands for the pension half, the
// items after it carry codes one higher than on the 2011 sheet: the row 建設業退職金共済制度加入 reads 104
// here and 103 there.
constexpr ValueCell kCells[] = {
    ratio(0),
    ratio(1),
    ratio(2),
    ratio(3),
    ratio(4),
    ratio(5),
    ratio(6),
    ratio(7),
    number(S::Y, CR, -1, 74.1f, " 点"),
    score(S::CompletedAverage, 79.3f, "", G::X1),
    mark(S::AverageYears, F::YearsMark, G::X1, 84.5f),
    score(S::X1, 84.5f, " 点", G::X1),
    staff(1, 7, 91.9f),
    staff(2, 15, 91.9f),
    staff(6, 23, 91.9f),
    staff(3, 7, 98.0f),
    staff(4, 15, 98.0f),
    staff(5, 23, 98.0f),
    score(S::Z1, 101.7f, " 点", G::Z),
    score(S::PrimeAverage, 106.9f, "", G::Z),
    score(S::Z2, 112.1f, " 点", G::Z),
    score(S::Z, 117.3f, " 点", G::Z),
    score(S::Equity, 122.5f, ""),
    mark(S::EquityBasis, F::EquityMark, G::Always, 122.5f),
    score(S::Profit, 127.7f, ""),
    score(S::X2, 132.9f, " 点"),
    word(101, F::ThreeWay, 10, 138.1f),
    before(12.5f, word(102, F::ThreeWay, 4, 143.3f)),
    after(12.5f, word(103, F::ThreeWay, 16, 143.3f)),
    word(104, F::TwoWay, 10, 148.5f),
    word(105, F::TwoWay, 10, 153.7f),
    word(106, F::TwoWay, 10, 158.9f),
    youngStaff(222, 223, 164.1f),
    laterPoints(224, 164.1f),
    youngStaff(225, 226, 169.7f),
    laterPoints(227, 169.7f),
    laterPoints(233, 174.9f),
    laterPoints(240, 180.1f),
    laterPoints(241, 185.3f),
    wScore(100, 190.1f),
    wScore(111, 195.3f, " 年"),
    word(211, F::TwoWay, 13, 200.5f),
    wScore(110, 205.7f),
    word(121, F::TwoWay, 10, 210.9f),
    wScore(120, 210.9f),
    word(131, F::LawSuspension, 10, 216.1f),
    word(131, F::LawInstruction, 10, 221.3f),
    wScore(130, 226.5f),
    word(141, F::Audit, 10, 231.7f),
    wScore(142, 236.9f, " 人"),
    wScore(143, 242.1f, " 人"),
    wScore(140, 247.3f),
    machines(252.5f),
    wScore(213, 252.5f),
    word(239, F::TwoWay, 10, 257.7f, G::WRule4),
    before(12.5f, word(214, F::TwoWay, 4, 262.9f)),
    after(12.5f, word(215, F::TwoWay, 16, 262.9f)),
    wScore(216, 268.1f),
    wScore(200, 273.3f),
    pScore(CR, -3, 278.0f),
};

ComparisonLayout makeLayout() {
    // Static so that the list outlives this call, like the constexpr tables passed along with it.
    static const std::vector<Rule> kRules = rules();
    // The fourth list holds only the three heavy lines here, because rules() already contains the
    // row lines. They have to stay in that later place: inside rules(), ahead of the loop, the
    // thin lines at 121.4 and 137.0 would be drawn over them.
    return improvementLayout(
        {kBoxes, kRules, kColumnRules, kLastRules, kTexts, kColumnTexts, kCells},
        {192.0f, 17.5f, 9, 16.5f, 21.0f, 11, 165.0f, 21.5f, 10}, 8.0f, 27.0f);
}

}  // namespace

const ComparisonLayout& kaizen2012Layout() {
    // The layout is made on the first call, and every later call returns the same object.
    static const ComparisonLayout layout = makeLayout();
    return layout;
}

}  // namespace reports
