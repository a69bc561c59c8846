/*
 * Loads and prints one results sheet: a ruled work-type table, blocks for the ratios, the amounts
 * behind them and the equity and profit figures, and a two-part block of other review items.
 * Positions are held in tables of millimetre coordinates that small routines walk. Frame, wording
 * and values keep separate tables, so a row that moves has to move in each of them.
 * LoadKekka2012Sheet comes first, choosing the case and the rule version from the global state and
 * gathering header and figures into a Kekka2012Sheet; DrawKekka2012Sheet then prints from that
 * object. The table of item cells also feeds kekka2012Codes, which ties what is loaded to what is
 * drawn.
 */
#include "reports/Kekka2012Layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "database/CodeLists.h"
#include "database/Database.h"
#include "print/Prt_ModSet.h"
#include "state/GlobalState.h"

namespace reports {

namespace {

// ------------------------------------------------------------ ruled frame

constexpr Rule h(float y, float x1, float x2, uint8_t width = 1) {
    return {x1, y, x2, y, width, 0};
}
constexpr Rule v(float x, float y1, float y2, uint8_t width = 1) {
    return {x, y1, x, y2, width, 0};
}
// The four numbers are opposite corners here, not the two ends of a line, so a box belongs in a
// table handed to drawBoxes and not to drawRules.
constexpr Rule box(float x1, float y1, float x2, float y2) { return {x1, y1, x2, y2, 5, 0}; }

// Work-type table: the table and its total row, the header rules, the row
// rules (sub-type rows indented at x 6), the column rules.
constexpr Rule kTableBoxes[] = {box(0, 6.5f, 232, 133), box(0, 133, 220, 136.5f)};
// The lines at 16.7 and 17 make the double rule under the heading. The rows are counted from the
// second of them, and the line at 13.5 covers only the columns that have a third level of heading.
constexpr Rule kTableHeader[] = {h(10, 52, 232), h(13.5f, 118, 220), h(16.7f, 0, 232),
                                 h(17, 0, 232)};
// 33 rows of 3.5 from 17 end at 17 + 3.5 × 33 = 132.5, just inside the box that closes at 133.
// drawWorkTypes repeats the pitch and the start (plus 0.5 for the text) in its own formula, so a
// change here has to be made there too.
constexpr RowGrid kTableRows{17, 3.5f, 33, 0, 232, 6};
// x 40 and 220 stop 0.5 mm below the table, the staff columns 0.5 mm below
// the total row.
constexpr Rule kTableColumns[] = {
    v(40, 6.5f, 133.5f), v(52, 6.5f, 136.5f),  v(70, 10, 136.5f),     v(88, 10, 136.5f),
    v(106, 10, 136.5f),  v(118, 6.5f, 136.5f), v(136, 13.5f, 136.5f), v(154, 13.5f, 136.5f),
    v(172, 10, 137),     v(180, 13.5f, 137),   v(188, 13.5f, 137),    v(196, 13.5f, 137),
    v(204, 13.5f, 137),  v(212, 13.5f, 137),   v(220, 10, 133.5f),
};

constexpr Rule kYRatioBox[] = {box(234, 6.5f, 278, 41.5f)};
// Eight ratio rows of 3.5 lie between 10 and 38, and the row from 38 to the box edge at 41.5 holds
// the Y score. The last entry is the vertical line between names and figures.
constexpr Rule kYRatioRules[] = {
    h(9.7f, 234, 278),  h(10, 234, 278), h(13.5f, 234, 278),  h(17, 234, 278),
    h(20.5f, 234, 278), h(24, 234, 278), h(27.5f, 234, 278),  h(31, 234, 278),
    h(34.5f, 234, 278), h(38, 234, 278), v(258, 6.5f, 41.5f),
};

constexpr Rule kYAmountBox[] = {box(234, 43.5f, 278, 96)};
// From 47 to the box edge at 96 there is room for (96 - 47) / 3.5 = 14 rows, one for each amount
// label in kBlockTexts.
constexpr Rule kYAmountRules[] = {
    h(46.7f, 234, 278), h(47, 234, 278), h(50.5f, 234, 278), h(54, 234, 278),
    h(57.5f, 234, 278), h(61, 234, 278), h(64.5f, 234, 278), h(68, 234, 278),
    h(71.5f, 234, 278), h(75, 234, 278), h(78.5f, 234, 278), h(82, 234, 278),
    h(85.5f, 234, 278), h(89, 234, 278), h(92.5f, 234, 278), v(258, 43.5f, 96),
};

constexpr Rule kX2Box[] = {box(0, 138, 70, 151.5f)};
// The two column lines stop at the heavier rule at 148.5, which leaves the bottom row as one wide
// cell for the X2 caption and its score.
constexpr Rule kX2Rules[] = {
    h(141.2f, 0, 70),    h(141.5f, 0, 70),   h(145, 0, 70),
    h(148.5f, 0, 70, 2), v(40, 138, 148.5f), v(58, 138, 148.5f),
};

// The W block has no box: its thick border is drawn side by side, the
// right half one row taller than the left.
constexpr Rule kWRules[] = {
    // border
    h(138, 72, 270, 5),
    v(72, 138, 190.5f, 5),
    h(190.5f, 72, 171, 5),
    v(171, 138, 194, 5),
    v(270, 138, 194, 5),
    h(194, 171, 270, 5),
    // under the header
    h(141.2f, 72, 270),
    h(141.5f, 72, 270),
    // left half: item rows, the value and score columns, the split value
    // cell of the health and pension insurance row
    h(145, 72, 155),
    h(148.5f, 72, 155),
    h(152, 72, 155),
    h(155.5f, 72, 155),
    h(159, 72, 155),
    h(162.5f, 72, 155),
    h(166, 72, 155),
    h(169.5f, 72, 155),
    h(173, 72, 155),
    h(176.5f, 72, 155),
    h(180, 72, 155),
    h(183.5f, 72, 155),
    h(187, 72, 155),
    v(135, 138, 187),
    v(155, 138, 187),
    v(145, 145, 148.5f),
    // right half: a rule that stops at 254 leaves one score cell over
    // several item rows
    h(145, 171, 254),
    h(148.5f, 171, 270),
    h(152, 171, 270),
    h(155.5f, 171, 254),
    h(159, 171, 270),
    h(162.5f, 171, 254),
    h(166, 171, 254),
    h(169.5f, 171, 254),
    h(173, 171, 270),
    h(176.5f, 171, 270),
    h(180, 171, 270),
    h(183.5f, 171, 254),
    h(187, 171, 254),
    h(190.5f, 171, 270),
    // right half columns, in segments where a label runs across them
    v(234, 138, 145),
    v(234, 148.5f, 155.5f),
    v(234, 162.5f, 169.5f),
    v(234, 173, 187),
    v(244, 141.5f, 145),
    v(244, 152, 155.5f),
    v(244, 183.5f, 187),
    v(254, 138, 145),
    v(254, 148.5f, 155.5f),
    v(254, 159, 169.5f),
    v(254, 173, 187),
};

// The thick outline and the thin inner lines of one block. The spans only point at the tables, so
// those must outlive the block; the constexpr arrays at namespace scope do.
struct FrameBlock {
    std::span<const Rule> boxes;
    std::span<const Rule> rules;
};
// The W block passes an empty span for its boxes, since its border is already among its rules;
// drawFrame can then treat the blocks alike.
constexpr FrameBlock kBlocks[] = {
    {kYRatioBox, kYRatioRules},
    {kYAmountBox, kYAmountRules},
    {kX2Box, kX2Rules},
    {{}, kWRules},
};

const HeaderLayout kHeader{270, -1.5f, 9, 0.3f, 2.3f, 11, 248, 2.8f, 10};

// Draws the work-type table, then the smaller blocks, and the page heading last. That heading is
// the part that has to come after the sheet title, which is why DrawKekka2012Sheet writes the
// title before it calls this.
void drawFrame(const ReportHeader& header, print::PrintTarget& t) {
    drawBoxes(kTableBoxes, t);
    drawRules(kTableHeader, t);
    drawRowLines(kTableRows, t);
    drawRules(kTableColumns, t);
    for (const FrameBlock& b : kBlocks) {
        drawBoxes(b.boxes, t);
        drawRules(b.rules, t);
    }
    drawHeader(header, kHeader, t);
}

// --------------------------------------------------- headings and texts

constexpr TextItem kHeadings[] = {
    {"建設業工事の種類", Align::L, 9, 0, 10.5f, Font::PM, 8},
    {"総合", Align::L, 43, 0, 7, Font::PG, 8},
    {"評点", Align::L, 43, 0, 10.2f, Font::PG, 8},
    {"（Ｐ）", Align::L, 43, 0, 13.4f, Font::PG, 8},
    {"完 成 工 事 高 （　　　年平均）", Align::L, 65, 0, 7, Font::PM, 8},
    {"基準決算", Align::S, 54, 65, 11, Font::PM, 8},
    {"以前の決算", Align::L, 54, 0, 13.7f, Font::PM, 8},
    {"基準決算", Align::L, 73.5f, 0, 12.5f, Font::PM, 8},
    {"年平均", Align::L, 92.5f, 0, 12.5f, Font::PM, 8},
    {"評　点", Align::L, 108, 0, 11, Font::PG, 8},
    {"（Ｘ1）", Align::L, 109, 0, 13.7f, Font::PG, 8},
    {"元 請 完 成 工 事 高 及 び 技 術 職 員 数", Align::L, 142, 0, 7, Font::PM, 8},
    {"元 請 完 成 工 事 高 ", Align::L, 132, 0, 10.3f, Font::PM, 8},
    {"以前の決算", Align::L, 120, 0, 13.8f, Font::PM, 8},
    {"基準決算", Align::L, 139, 0, 13.8f, Font::PM, 8},
    {"年平均", Align::L, 158, 0, 13.8f, Font::PM, 8},
    {"技 術 職 員 数 ", Align::L, 185, 0, 10.3f, Font::PM, 8},
    {"監理", Align::L, 174, 0, 13.8f, Font::PM, 8},
    {"1級", Align::L, 181, 0, 13.8f, Font::PM, 8},
    {"補佐", Align::L, 189, 0, 13.8f, Font::PM, 8},
    {"基幹", Align::L, 197, 0, 13.8f, Font::PM, 8},
    {"2級", Align::L, 206, 0, 13.8f, Font::PM, 8},
    {"他", Align::L, 215, 0, 13.8f, Font::PM, 8},
    {"評　点", Align::L, 222, 0, 11, Font::PG, 8},
    {"（Ｚ）", Align::L, 224, 0, 13.7f, Font::PG, 8},
};

// Captions of the 33 table rows: codes at 1 (sub-types 7.5), names spread
// to 35 from 7, from 13.5 for the long prestressed-concrete name and from
// 22 for the other two sub-types. The last two rows, 解体 and その他, are
// set in the proportional face.
constexpr CaptionLayout kCaptions{1, 7.5f, 7, 22, 35, 17.5f, 3.5f, Font::M, std::nullopt, 8};
// The caption numbers 0 to 30, filled in at compile time. The last two rows are left out because
// they need another face and so go through kLastCaptions.
constexpr std::array<int, 31> kCaptionRows = [] {
    std::array<int, 31> rows{};
    for (int i = 0; i < 31; ++i) rows[size_t(i)] = i;
    return rows;
}();
const CaptionOverride kCaptionOverrides[] = {{1, 13.5f, std::nullopt, std::nullopt, std::nullopt}};
// The starting height is that of row 31, 17.5 + 3.5 × 31 = 126, the same height at which
// drawWorkTypes writes the values of position 31.
constexpr CaptionLayout kLastCaptions{1,    7.5f,    7,        22, 35, 17.5f + 3.5f * 31,
                                      3.5f, Font::M, Font::PM, 8};
constexpr int kLastCaptionRows[] = {31, kOtherCaption};

// The Y labels must stay in the order of yRatios and yAmounts, because drawY places figures by
// index alone. For example 総資本 (当期) is the sixth amount label, at 65, and yAmounts[5] is written
// at 47.3 + 3.5 × 5 = 64.8.
constexpr TextItem kBlockTexts[] = {
    {"合　　　　　　　　計", Align::L, 17, 0, 133.2f, Font::PG, 8},
    // X2
    {"自己資本額及び利益額", Align::S, 1, 35, 138.3f, Font::PM, 8},
    {"数　値", Align::L, 45, 0, 138.3f, Font::PM, 8},
    {"点　数", Align::L, 60, 0, 138.3f, Font::PM, 8},
    {"自己資本額", Align::S, 1, 25, 142.1f, Font::PM, 8},
    {"利益額", Align::S, 1, 35, 145.6f, Font::PM, 8},
    {"評  　   　　　　　　　　点 　  　（Ｘ2）", Align::L, 13, 63.8f, 148.6f, Font::PG, 8},
    // Y ratios
    {"経　営　状　況", Align::L, 238, 0, 6.7f, Font::PM, 8},
    {"決算", Align::S, 263, 270, 6.7f, Font::PM, 8},
    {"純支払利息比率", Align::S, 235, 255, 10.5f, Font::PM, 8},
    {"負債回転期間", Align::S, 235, 255, 14, Font::PM, 8},
    {"総資本売上総利益率", Align::S, 235, 255, 17.5f, Font::PM, 7},
    {"売上高経常利益率", Align::S, 235, 255, 21, Font::PM, 7},
    {"自己資本固定資産比率", Align::S, 235, 255, 25, Font::PM, 6},
    {"自己資本比率", Align::S, 235, 255, 28, Font::PM, 8},
    {"営業CF", Align::S, 235, 255, 31.5f, Font::PM, 8},
    {"利益剰余金", Align::S, 235, 255, 35, Font::PM, 8},
    {"評 　点（Ｙ）", Align::L, 239.5f, 0, 38.5f, Font::PG, 8},
    // Y amounts
    {"科　　目", Align::L, 242, 0, 43.8f, Font::PM, 8},
    {"決算", Align::S, 263, 270, 43.8f, Font::PM, 8},
    {"固定資産", Align::S, 235, 255, 47.4f, Font::PM, 8},
    {"流動負債", Align::S, 235, 255, 50.9f, Font::PM, 8},
    {"固定負債", Align::S, 235, 255, 54.4f, Font::PM, 8},
    {"利益剰余金", Align::S, 235, 255, 57.9f, Font::PM, 8},
    {"自己資本", Align::S, 235, 255, 61.4f, Font::PM, 8},
    {"総資本", Align::S, 235, 247, 65, Font::PM, 8},
    {"(当期)", Align::L, 250, 0, 65, Font::PM, 8},
    {"総資本", Align::S, 235, 247, 68.5f, Font::PM, 8},
    {"(前期)", Align::L, 250, 0, 68.5f, Font::PM, 8},
    {"売上高", Align::S, 235, 255, 72, Font::PM, 8},
    {"売上総利益", Align::S, 235, 255, 75.5f, Font::PM, 8},
    {"受取利息配当金", Align::S, 235, 255, 79, Font::PM, 7},
    {"支払利息", Align::S, 235, 255, 82.5f, Font::PM, 8},
    {"経常利益", Align::S, 235, 255, 86, Font::PM, 8},
    {"営業CF", Align::S, 235, 248, 89.5f, Font::PM, 8},
    {"(当期)", Align::L, 250, 0, 89.5f, Font::PM, 8},
    {"営業CF", Align::S, 235, 248, 93, Font::PM, 8},
    {"(前期)", Align::L, 250, 0, 93, Font::PM, 8},
    // W, left half
    {"その他の審査項目（社会性等）", Align::S, 75, 132, 138.3f, Font::PM, 8},
    {"数　値", Align::L, 141, 0, 138.3f, Font::PM, 8},
    {"点　数", Align::L, 159, 0, 138.3f, Font::PM, 8},
    {"雇用保険加入の有無", Align::S, 78, 131, 141.8f, Font::PM, 8},
    {"健康保険│厚生年金保険加入の有無", Align::S, 78, 131, 145.3f, Font::PM, 8},
    {"建設業退職金共済制度加入の有無", Align::S, 78, 131, 148.8f, Font::PM, 8},
    {"退職一時金制度若しくは企業年金制度導入の有無", Align::S, 78, 131, 152.2f, Font::PM, 7},
    {"法定外労働災害補償制度加入の有無", Align::S, 78, 131, 155.8f, Font::PM, 8},
    {"若年技術職員の継続的な育成及び確保", Align::S, 78, 131, 159.3f, Font::PM, 8},
    {"新規若年技術職員の育成及び確保", Align::S, 78, 131, 162.8f, Font::PM, 8},
    {"ＣＰＤ単位の平均値による評価", Align::S, 78, 131, 166.3f, Font::PM, 8},
    {"技能レベル向上による評価", Align::S, 78, 131, 169.8f, Font::PM, 8},
    {"女性の活躍推進の法律に基づく認定", Align::S, 78, 131, 173.3f, Font::PM, 8},
    {"次世代育成支援法に基づく認定の状況", Align::S, 78, 131, 176.8f, Font::PM, 8},
    {"青少年の雇用促進等の法に基づく認定の状況", Align::S, 78, 131, 180.3f, Font::PM, 8},
    {"工事に従事する者の就業履歴の措置の実施状況", Align::S, 78, 131, 183.8f, Font::PM, 8},
    {"建設工事の担い手育成に関する取組の状況", Align::S, 75, 151, 187.3f, Font::PM, 8},
    // W, right half
    {"その他の審査項目（社会性等）", Align::S, 174, 231, 138.3f, Font::PM, 8},
    {"数　値", Align::L, 240, 0, 138.3f, Font::PM, 8},
    {"点　数", Align::L, 258, 0, 138.3f, Font::PM, 8},
    {"営業年数│民事再生法等適用の有無", Align::S, 177, 230, 141.8f, Font::PM, 8},
    {"建設業の営業継続の状況", Align::S, 174, 230, 145.3f, Font::PM, 8},
    {"防災協定の締結の有無│点数", Align::S, 174, 230, 148.8f, Font::PM, 8},
    {"営業停止処分の有無│指示処分の有無", Align::S, 177, 230, 152.3f, Font::PM, 8},
    {"法令遵守の状況", Align::S, 174, 250, 155.8f, Font::PM, 8},
    {"監査の受審状況", Align::S, 177, 230, 159.3f, Font::PM, 8},
    {"公認会計士等の数", Align::S, 177, 230, 162.8f, Font::PM, 8},
    {"二級登録経理試験合格者の数", Align::S, 177, 226.5f, 166.4f, Font::PM, 8},
    {"建設業の経理の状況", Align::S, 174, 250, 169.9f, Font::PM, 8},
    {"研究開発費│研究開発の状況", Align::S, 174, 230, 173.4f, Font::PM, 8},
    {"建設機械の保有及びリース台数│点数", Align::S, 174, 230, 176.9f, Font::PM, 8},
    {"エコアクション21認証の有無", Align::S, 177, 230, 180.4f, Font::PM, 8},
    {"ISO9001登録の有無│ISO14001登録の有無", Align::S, 177, 230, 183.9f, Font::PM, 7},
    {"国際標準化機構が定めた規格に基づく登録の状況", Align::S, 174, 250, 187.4f, Font::PM, 8},
    {"評  　   　　　　　　　　点 　  　（Ｗ）", Align::L, 174, 0, 190.9f, Font::PM, 8},
};

void drawHeadings(const Kekka2012Sheet& sheet, print::PrintTarget& t) {
    drawTexts(kHeadings, t);
    drawCaptions(kCaptions, kCaptionRows, t, kCaptionOverrides);
    // A second call for the last two captions, as one CaptionLayout carries one set of faces and
    // one starting height.
    drawCaptions(kLastCaptions, kLastCaptionRows, t);
    drawTexts(kBlockTexts, t);
}

// ----------------------------------------------------------------- values

// Work-type rows: P, X1, the staff in the order of their headings
// (技術者6 third), Z, then the six amounts; the total row has the amounts.
constexpr int kTableRowCount = 33;  // position 33 has no row of its own
// Each edge lies 1 mm inside the line that closes its column: P ends at 51 before the line at 52,
// the first staff column at 179 before 180, and Z at 231 before the table edge at 232.
constexpr float kScoreRights[] = {51, 117, 179, 187, 195, 203, 211, 219, 231};
// Index into staff for each heading from left to right: 監理 0, 1級 1, 補佐 5, 基幹 2, 2級 3, 他 4.
// Changing the order of the headings means changing this list with them.
constexpr int kStaffOrder[] = {0, 1, 5, 2, 3, 4};
// Also 1 mm inside the column lines: the first three edges take the completed-work amounts, the
// last three the prime-contract amounts. amountTexts must return its texts in this order.
constexpr float kAmountRights[] = {69, 87, 105, 135, 153, 171};

// Writes six amounts in the order of kAmountRights. Within each group of three the headings are
// 以前の決算, 基準決算 and 年平均, so index 2 is the average. The work-type rows and the total row share this,
// which keeps their columns aligned.
std::array<QString, 6> amountTexts(const std::array<int64_t, 3>& completed,
                                   const std::array<int64_t, 3>& prime) {
    return {commaText(completed[0]), commaText(completed[1]), commaText(completed[2]),
            commaText(prime[0]),     commaText(prime[1]),     commaText(prime[2])};
}

// A work type's position fixes its row, so a row passed over leaves a gap and the rest do not move
// up. The totals are taken ready from the data and not added up here; they print even when every
// row is blank.
void drawWorkTypes(const ResultSheetData& d, print::PrintTarget& t) {
    // Bounds the loop by both the printed rows and the data: a shorter list leaves the lower rows
    // empty, and entries from position 33 on are not printed.
    const size_t rows = std::min<size_t>(kTableRowCount, d.workTypes.size());
    for (size_t k = 0; k < rows; ++k) {
        const WorkTypeLine& w = d.workTypes[k];
        // A P of 0 blanks the whole row, staff and amounts included, and not just the score.
        if (w.p == 0) continue;
        // The text stands 0.5 below the row's upper line: position 0 at 17.5, position 32 at 17.5
        // + 3.5 × 32 = 129.5.
        const float y = 17.5f + 3.5f * static_cast<float>(k);
        std::array<QString, 9> scores;
        scores[0] = commaText(w.p);
        scores[1] = commaText(w.x1);
        // Slots 2 to 7 hold the staff counts in heading order, so slot 4 takes staff[5]. Slots 0,
        // 1 and 8 hold P, X1 and Z to match kScoreRights.
        for (size_t i = 0; i < 6; ++i) scores[2 + i] = commaText(w.staff[size_t(kStaffOrder[i])]);
        scores[8] = commaText(w.z);
        drawValueRow(kScoreRights, scores, y, Font::M, 8, t);
        drawValueRow(kAmountRights, amountTexts(w.completed, w.prime), y, Font::M, 8, t);
    }
    drawValueRow(kAmountRights, amountTexts(d.completedTotals, d.primeTotals), 133.5f, Font::M, 8,
                 t);
}

// Writes value and points for equity (142) and profit (145.5), then the X2 score in the bottom
// row. Values end at 57 and points at 69, each 1 mm before its column line or the box edge.
void drawX2(const ResultSheetData& d, print::PrintTarget& t) {
    const struct {
        int64_t value;
        float right;
        float y;
    } cells[] = {
        {d.x21BaseRaw, 57, 142},  {d.x21Score, 69, 142},   {d.x22BaseRaw, 57, 145.5f},
        {d.x22Score, 69, 145.5f}, {d.x2Score, 69, 148.6f},
    };
    for (const auto& c : cells)
        drawFigure(commaText(c.value), Align::R, c.right, c.y, Font::M, 8, t);
    const int64_t basis = d.item(codes::kEquityBasis);
    // Other codes leave the place of the mark empty. The mark sits between 30 and 38, which is why
    // the equity label is spread only as far as 25 while the profit label runs to 35.
    if (basis == 1 || basis == 2) {
        drawText(equityBasisMark(static_cast<int>(basis)), Align::S, 30, 38, 142.1f, Font::PM, 8,
                 t);
    }
}

// Places ratios and amounts purely by their index, one row of 3.5 each, with no check against the
// number of ruled rows. A ninth ratio would land at 10.5 + 3.5 × 8 = 38.5, right on the Y score.
void drawY(const ResultSheetData& d, print::PrintTarget& t) {
    for (size_t i = 0; i < d.yRatios.size(); ++i) {
        drawFigure(ratioText(d.yRatios[i]), Align::R, 277, 10.5f + 3.5f * static_cast<float>(i),
                 Font::M, 8, t);
    }
    drawFigure(commaText(d.yScore), Align::R, 277, 38.5f, Font::M, 8, t);
    for (size_t i = 0; i < d.yAmounts.size(); ++i) {
        drawFigure(commaText(d.yAmounts[i]), Align::R, 277, 47.3f + 3.5f * static_cast<float>(i),
                 Font::M, 8, t);
    }
}

// The W items, cell by cell. Numbers stand right-aligned in ＭＳ 明朝, words
// left-aligned in ＭＳ Ｐ明朝.
enum class Cell : uint8_t {
    Number,         // the stored value
    Membership,     // 0 無, 1 有 at x; anything else nothing
    MemberOrNot,    // 0 無, 1 有 at x; anything else 適用外 at x2
    OfAllStaff,     // value "/" all technical staff (221), plain digits
    Percent,        // value "%", plain digits
    // Text, size and position come from kCertificates, so the x and y in the cell's own entry have
    // no effect.
    Certificate,    // the certification texts below
    LawCompliance,  // two words at x and x2
    Audit,          // 0 無 at x, else the audit word at x2
    // drawCell fetches both years itself. The cell names only 152, so kekka2012Codes has to add
    // the previous year's code by hand.
    Research,       // Int of the average of 151 and 152
    Presence,       // anything but 0 有, 0 無
};
// One value on the sheet. For numbers x is the right edge, for words it is where the text starts.
// What x2 means depends on the kind: the place of an alternative word, or of a second one. The
// size applies to numbers only, as drawWord writes at 8.
struct ItemCell {
    Cell kind;
    int code;
    float x;
    float y;
    float x2 = 0;
    uint8_t size = 8;
};

constexpr ItemCell kYearsCell{Cell::Number, codes::kAverageBasis, 90, 6.7f, 0, 9};

// An entry added here is drawn by drawValues and its code is requested by kekka2012Codes, except
// that codes of the Certificate kind come from a range there. Two entries can share a row: 102 and
// 103 stand on either side of the line at 145, and 222 prints count and total to the left of the
// percentage 223.
constexpr ItemCell kWCells[] = {
    // left half: social insurance
    {Cell::MemberOrNot, 101, 144, 142, 142},
    {Cell::MemberOrNot, 102, 139, 145.5f, 136},
    {Cell::MemberOrNot, 103, 148, 145.5f, 146},
    {Cell::Membership, 104, 144, 149},
    {Cell::Membership, 105, 144, 152.5f},
    {Cell::Membership, 106, 144, 156},
    // young staff, CPD, skill level
    {Cell::OfAllStaff, 222, 144, 159.5f},
    {Cell::Percent, 223, 152, 159.5f},
    {Cell::OfAllStaff, 225, 144, 163},
    {Cell::Percent, 226, 152, 163},
    {Cell::Number, 228, 147, 166.5f},
    {Cell::Number, 229, 152, 166.5f},
    {Cell::Number, 230, 141, 170},
    {Cell::Number, 231, 147, 170},
    {Cell::Number, 232, 152, 170},
    // certifications and work history
    {Cell::Certificate, 235, 135, 0},
    {Cell::Certificate, 236, 135, 0},
    {Cell::Certificate, 237, 135, 0},
    {Cell::Certificate, 238, 135, 0},
    {Cell::Number, 100, 169, 187.3f},
    // right half
    {Cell::Number, 111, 241, 142},
    {Cell::Membership, 211, 248, 142},
    {Cell::Number, 110, 268, 145.5f},
    {Cell::Membership, 121, 243, 149},
    {Cell::Number, 120, 268, 149},
    {Cell::LawCompliance, 131, 238, 152.5f, 248},
    {Cell::Number, 130, 267.5f, 156},
    {Cell::Audit, 141, 243, 159.5f, 235},
    {Cell::Number, 142, 245, 163},
    {Cell::Number, 143, 245, 166.5f},
    {Cell::Number, 140, 267.5f, 170},
    {Cell::Research, 152, 245, 173.5f},
    {Cell::Number, 150, 267.5f, 173.5f},
    {Cell::Number, 212, 244.9f, 177},
    {Cell::Number, 213, 267.7f, 177},
    {Cell::Presence, 239, 243, 180.5f},
    {Cell::Presence, 214, 238, 184},
    {Cell::Presence, 215, 247, 184},
    {Cell::Number, 216, 268, 187.5f},
    {Cell::Number, 200, 268, 190.9f},
};

// Certification texts; value 0 stands for every value not listed. The
// smaller texts sit a little lower.
struct Certificate {
    int code;
    int value;
    const char* text;
    uint8_t size;
    // A height on the sheet, not an offset from the cell. In one row the texts of size 6 stand at
    // 173.5 and those of size 7 at 173.3.
    float y;
    float x;
};
constexpr Certificate kCertificates[] = {
    {235, 1, "プラチナえるぼし", 6, 173.5f, 135}, {235, 2, "えるぼし第3段目", 6, 173.5f, 135},
    {235, 3, "えるぼし第2段目", 6, 173.5f, 135},  {235, 4, "えるぼし第1段目", 7, 173.3f, 135},
    {235, 0, "非該当", 7, 173.3f, 135},           {236, 1, "プラチナくるみん", 6, 177, 135},
    {236, 2, "くるみん", 7, 176.8f, 135},         {236, 3, "トライくるみん", 7, 176.8f, 135},
    {236, 0, "非該当", 7, 176.8f, 135},           {237, 1, "ユースエール", 7, 180.3f, 135},
    {237, 0, "非該当", 7, 180.3f, 135},           {238, 1, "全ての工事", 7, 183.8f, 136},
    {238, 2, "全ての公共工事", 6, 183.8f, 136},   {238, 0, "非該当", 7, 183.8f, 135},
};

// Finds the text for a stored value, with the entry of value 0 as the fallback. For code 236,
// value 3 gives トライくるみん, while 0 or 9 gives 非該当. The reference points into the constant table and
// stays valid after the call.
const Certificate& certificate(int code, int64_t value) {
    const Certificate* other = nullptr;
    for (const Certificate& c : kCertificates) {
        if (c.code != code) continue;
        // Compared as 64-bit numbers, so a large stored value cannot be cut down to a listed one.
        // A stored 0 is left to the fallback below.
        if (c.value != 0 && c.value == value) return c;
        if (c.value == 0) other = &c;
    }
    // Reached when no listed value matched and the code has no entry for 0. A new code in a
    // Certificate cell therefore needs such an entry, or drawing the sheet stops with this
    // exception.
    if (!other) throw std::logic_error("certification code without texts");
    return *other;
}

void drawWord(const PlacedText& word, float y, print::PrintTarget& t) {
    drawFigure(word.text, Align::L, word.x, y, Font::PM, 8, t);
}

// Draws one cell according to its kind. Numbers go through the digits helper, right-aligned at x,
// and words through drawWord, starting at x or x2; only certificates call drawText directly.
void drawCell(const ItemCell& c, const ResultSheetData& d, print::PrintTarget& t) {
    const int64_t value = d.item(c.code);
    // The word helpers take an int. Clamping keeps an oversized value from wrapping round to a
    // valid code: 4294967297 would otherwise become 1 and print as 有.
    const int word = static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    auto digits = [&](const QString& s) { drawFigure(s, Align::R, c.x, c.y, Font::M, c.size, t); };
    switch (c.kind) {
        case Cell::Number:
            digits(commaText(value));
            break;
        case Cell::Membership:
            drawWord(codeTextB(word, c.x), c.y, t);
            break;
        case Cell::MemberOrNot:
            // The test uses the full value, before codeTextB is asked, because that helper has no
            // word for other codes. 適用外 is longer, so it starts further left: for item 102 at 136
            // instead of 139.
            drawWord(value == 0 || value == 1 ? codeTextB(word, c.x)
                                              : PlacedText{QStringLiteral("適用外"), c.x2},
                     c.y, t);
            break;
        case Cell::OfAllStaff:
            // With a value of 3 and a staff of 20 this prints "3/20". The percentage beside it is
            // a stored item of its own and is not worked out from these two numbers.
            digits(QString::number(value) + QLatin1Char('/') +
                   QString::number(d.item(codes::kAllTechnicalStaff)));
            break;
        case Cell::Percent:
            digits(QString::number(value) + QLatin1Char('%'));
            break;
        case Cell::Certificate: {
            const Certificate& cert = certificate(c.code, value);
            drawText(QString::fromUtf8(cert.text), Align::L, cert.x, 0, cert.y, Font::M, cert.size,
                     t);
            break;
        }
        case Cell::LawCompliance: {
            // One code yields two words, one for suspension and one for instruction, written at
            // 238 and 248 on either side of the line at 244.
            const LawComplianceTexts words = lawComplianceTexts(word);
            drawWord({words.suspension, c.x}, c.y, t);
            drawWord({words.instruction, c.x2}, c.y, t);
            break;
        }
        case Cell::Audit:
            // Only the wording is taken from auditText; the place it suggests is dropped. The
            // short 無 stands at 243, while the longer audit words start at 235 to fit the column.
            drawWord({auditText(word, c.x).text, value == 0 ? c.x : c.x2}, c.y, t);
            break;
        case Cell::Research:
            digits(commaText(researchAverage(d.item(codes::kResearchCostPrev),
                                             d.item(codes::kResearchCostCurrent))));
            break;
        case Cell::Presence:
            drawWord({isoText(word), c.x}, c.y, t);
            break;
    }
}

void drawValues(const ResultSheetData& d, print::PrintTarget& t) {
    drawCell(kYearsCell, d, t);
    drawWorkTypes(d, t);
    drawX2(d, t);
    drawY(d, t);
    for (const ItemCell& c : kWCells) drawCell(c, d, t);
}

}  // namespace

// Lists the item codes the sheet needs under the given rule version, sorted and without repeats.
// Most come from kWCells, so a new cell is loaded without a change here.
std::vector<int> kekka2012Codes(int ruleVersion) {
    // These are read outside the kWCells loop or as a second operand: the equity mark in drawX2,
    // the years in the heading, the total after the slash, and the earlier year of the research
    // average.
    std::vector<int> list = {codes::kEquityBasis, codes::kAverageBasis, codes::kAllTechnicalStaff,
                             codes::kResearchCostPrev};
    for (const ItemCell& c : kWCells) {
        // Certificate codes are requested only from the 2015 rules on, through the range below.
        if (c.kind == Cell::Certificate) continue;
        list.push_back(c.code);
    }
    if (ruleVersion >= codes::kRule2015) {
        // Relies on the codes from kWomenAdvancement to kEcoAction being consecutive; any code
        // placed between them would be requested as well.
        for (int code = codes::kWomenAdvancement; code <= codes::kEcoAction; ++code) {
            list.push_back(code);
        }
    } else {
        // The eco item is a Presence cell, so the loop over kWCells has already added it; under
        // the older rules it has to be taken out again.
        std::erase(list, codes::kEcoAction);
    }
    std::sort(list.begin(), list.end());
    // unique drops only neighbouring repeats, so the sort must come first. Repeats do occur: from
    // the 2015 rules on the eco code enters both by its cell and by the range.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// Depends on GLB_GenjoKaizen and GLB_RuleVersion, so both must be set for the wanted case before
// the call. The sheet it returns holds the header and the figures that DrawKekka2012Sheet prints.
Kekka2012Sheet LoadKekka2012Sheet(db::Connection& c) {
    const std::optional<ResultSheetCase> sheetCase = resultSheetCase(GLB.GLB_GenjoKaizen);
    // Checked before the header or any figures are loaded, so opening the sheet from another
    // screen ends in the message and not in a half-filled sheet.
    if (!sheetCase) {
        throw std::runtime_error("結果表は現状分析か改善シミュレーションの画面から開いて下さい。");
    }
    Kekka2012Sheet sheet;
    sheet.header = ReportHeader::load();
    // The codes are chosen for the rule version in force at this moment; a change of version
    // afterwards calls for loading the sheet again.
    sheet.data = LoadResultSheetData(c, *sheetCase,
                                     {codes::kWorkTypeCount, kekka2012Codes(GLB.GLB_RuleVersion)});
    return sheet;
}

// Prints a sheet already filled by LoadKekka2012Sheet and needs no database connection. The word
// in the title's brackets comes from the case chosen at load time, so title and figures belong to
// the same case.
void DrawKekka2012Sheet(const Kekka2012Sheet& sheet, print::PrintTarget& t) {
    // The title first: the company line of the heading keeps clear of it.
    drawText(QStringLiteral("経営事項審査 シミュレーション結果（") +
                 sheet.data.sheetCase.titleWord + QStringLiteral("）"),
             Align::L, 90, 0, -1.5f, Font::PG, 13, t);
    drawFrame(sheet.header, t);
    drawHeadings(sheet, t);
    drawValues(sheet.data, t);
}

}  // namespace reports
