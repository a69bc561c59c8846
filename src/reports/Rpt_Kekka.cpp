/*
 * Loads the result sheet of one scoring case and prints it as a page of tables: work types with
 * totals, X2, Y, statement amounts and the W items. LoadKekkaSheet gathers all values into a
 * KekkaSheet, and DrawKekkaSheet places them by a KekkaLayout without going back to the database.
 * The layout carries the form and the heights, while the column edges of the work-type table are
 * constants shared by all layouts. The W cells name item codes, and the code list given to the
 * loader has to contain them. A report with another layout and code list can run through the same
 * load and draw steps.
 */
#include "reports/Rpt_Kekka.h"

#include <algorithm>
#include <vector>

#include "database/CodeLists.h"
#include "database/Openers.h"
#include "print/Prt_ModSet.h"
#include "state/GlobalState.h"

namespace reports {

// Rows and stored positions agree except for the "other" row, which shows the line stored at
// kWorkTypeTobiDemolition.
int kekkaPosition(int row) { return row == kKekkaOtherRow ? codes::kWorkTypeTobiDemolition : row; }

// Reads the lines, items and bases of one case and adds up the totals. The rows are copied in
// print order, so drawing needs no position lookup.
KekkaSheet LoadKekkaSheet(db::Connection& c, int genjoKaizen, const std::vector<int>& codes) {
    KekkaSheet s;
    s.header = ReportHeader::load();
    // Only the improvement simulation shows the working case; every other
    // mode shows the current state.
    const ResultSheetCase sheetCase = *resultSheetCase(genjoKaizen == 2 ? 2 : 1);
    s.kaizenLabel = sheetCase.titleWord;
    // The count is the highest position used plus one; with fewer lines the lookup for the "other"
    // row would run past the end.
    s.data = LoadResultSheetData(c, sheetCase, {codes::kWorkTypeTobiDemolition + 1, codes});
    for (int r = 0; r < kKekkaRows; ++r) {
        const WorkTypeLine& line = s.data.workTypes[static_cast<size_t>(kekkaPosition(r))];
        s.rows[static_cast<size_t>(r)] = line;
        // A sub-type line is copied into its printed row but kept out of the totals, so the totals
        // can be smaller than the sum of the rows on paper. The test is on the row number and not
        // on the mapped position.
        if (codes::isSubType(r)) continue;
        for (size_t i = 0; i < 3; ++i) {
            // Slots 0 to 2 sum the completed amounts and slots 3 to 5 the prime-contract amounts,
            // the order of kAmountX; prime[2], for example, goes to totals[5] and prints at 176. P
            // is not tested, so a work type whose row stays blank still counts.
            s.totals[i] += line.completed[i];
            s.totals[3 + i] += line.prime[i];
        }
    }
    // Read with the same column as the case itself, so that the printed year count and equity mark
    // describe the bases of the case shown.
    s.bases = scores::ReadEffectiveBases(c, GLB.GLB_Kessanki, sheetCase.column);
    return s;
}

namespace {

// Right edges of the row values: P, the three completed amounts, X1, the
// three prime-contract amounts, the five staff classes, Z.
constexpr float kPX = 56, kX1X = 122, kZX = 228;
// The first three edges belong to the completed amounts and the last three to the prime-contract
// amounts. Like the other edges of the table, each lies 1 mm left of a vertical rule in kRules2008
// (74 beside 75, 176 beside 177), so moving a rule means moving its edge too.
constexpr std::array<float, 6> kAmountX{74, 92, 110, 140, 158, 176};
// Five classes, matched by index to staff[0] to staff[4]; the heading has no column for staff[5].
constexpr std::array<float, 5> kStaffX{184, 192, 200, 208, 216};
constexpr float kValueX = 274;  // the Y and statement blocks

// A figure in the room its row leaves it; a row is drawn from the left, so
// each figure keeps clear of the one before it.
void drawNumber(int64_t v, float x, float y, print::PrintTarget& t) {
    drawFigure(commaText(v), Align::R, x, y, Font::M, 8, t);
}

// Prints one W cell. The two numeric kinds draw a right-aligned figure and return; the others only
// choose a text and its x, and share the left-aligned drawing at the end.
void drawWCell(const WCell& cell, const ResultSheetData& d, print::PrintTarget& t) {
    // Narrowed to int for the code lookups only. The Number case reads the item again to keep all
    // 64 bits of an amount.
    const int v = static_cast<int>(d.item(cell.code));
    PlacedText text;
    switch (cell.kind) {
        case WCell::Kind::Number:
            drawNumber(d.item(cell.code), cell.x, cell.y, t);
            return;
        case WCell::Kind::Research:
            // The average takes both research costs by their named codes, so the code in the cell
            // does not decide what is printed.
            drawNumber(researchAverage(d.item(codes::kResearchCostPrev),
                                       d.item(codes::kResearchCostCurrent)),
                       cell.x, cell.y, t);
            return;
        case WCell::Kind::CodeA:
            // The text comes back with its own x, picked from the two positions of the cell, which
            // is why the final call uses text.x and not cell.x.
            text = codeTextA(v, cell.x, cell.x2);
            break;
        case WCell::Kind::CodeB:
            text = codeTextB(v, cell.x);
            break;
        case WCell::Kind::Suspension:
            // One stored code answers both law-compliance questions: this cell and the Instruction
            // cell carry the same code and each take one half of the result.
            text = {lawComplianceTexts(v).suspension, cell.x};
            break;
        case WCell::Kind::Instruction:
            text = {lawComplianceTexts(v).instruction, cell.x};
            break;
        case WCell::Kind::Audit:
            text = auditText(v, cell.x);
            break;
        case WCell::Kind::Iso:
            text = {isoText(v), cell.x};
            break;
    }
    drawFigure(text.text, Align::L, text.x, cell.y, Font::PM, 8, t);
}

}  // namespace

// Draws the form first and the values over it. The heights come from the layout, but many x
// positions are fixed here, so a new layout has to keep the columns where they are.
void DrawKekkaSheet(const KekkaSheet& s, const KekkaLayout& L, print::PrintTarget& t) {
    drawForm(L.form, s.header, t);
    Prt_Text(QStringLiteral("経営事項審査 シミュレーション結果（") + s.kaizenLabel +
                 QStringLiteral("）"),
             t, L.titleX, L.titleY, fontName(Font::PG), L.titleSize);
    // Built on the first call and then reused. Row r takes caption r, except for the "other" row,
    // whose number would otherwise pick the caption of a different work type.
    static const std::array<int, kKekkaRows> captionRows = [] {
        std::array<int, kKekkaRows> rows{};
        for (int r = 0; r < kKekkaRows; ++r) rows[size_t(r)] = r;
        rows[kKekkaOtherRow] = kOtherCaption;
        return rows;
    }();
    drawCaptions(L.captions, captionRows, t, L.captionOverrides);

    // The years the averages were taken over, as X1 took them.
    Prt_FigureRight(commaText(s.bases.years), t, L.yearsX, L.yearsY, fontName(Font::M), 9);

    for (int r = 0; r < kKekkaRows; ++r) {
        const WorkTypeLine& w = s.rows[size_t(r)];
        // A row with P 0 prints no values at all. The "other" row is tested as well, although its
        // P is never printed.
        if (w.p == 0) continue;
        const float y = L.rowTop + L.rowPitch * static_cast<float>(r);
        std::vector<std::pair<float, int64_t>> row;
        // The "other" row shows amounts only, without scores or staff counts.
        if (r != kKekkaOtherRow) {
            row.push_back({kPX, w.p});
            row.push_back({kX1X, w.x1});
            row.push_back({kZX, w.z});
            for (size_t i = 0; i < kStaffX.size(); ++i) row.push_back({kStaffX[i], w.staff[i]});
        }
        for (size_t i = 0; i < 3; ++i) {
            row.push_back({kAmountX[i], w.completed[i]});
            row.push_back({kAmountX[3 + i], w.prime[i]});
        }
        // The values were pushed by kind, not by place. Sorting the pairs by x gives 56, 74, 92,
        // 110, 122, 140 and so on up to 228, the left-to-right order drawNumber relies on to keep
        // a figure clear of its neighbour. The edges are all different, so the value never decides
        // the order.
        std::sort(row.begin(), row.end());
        for (const auto& [x, v] : row) drawNumber(v, x, y, t);
    }
    // The totals use the amount edges of the rows above, so each one lands under its own column.
    for (size_t i = 0; i < s.totals.size(); ++i) drawNumber(s.totals[i], kAmountX[i], L.totalY, t);

    const ResultSheetData& d = s.data;
    // In the X2 block 62 is the right edge of the values and 74 that of the points, each 1 mm
    // inside its rule at 63 or 75.
    drawNumber(d.x21BaseRaw, 62, L.equityY, t);
    drawNumber(d.x21Score, 74, L.equityY, t);
    drawNumber(d.x22BaseRaw, 62, L.profitY, t);
    drawNumber(d.x22Score, 74, L.profitY, t);
    drawNumber(d.x2Score, 74, L.x2Y, t);
    const TextItem& m = L.basisMark;
    // The layout supplies only the place, font and size of the mark; its text depends on the
    // equity basis that was loaded.
    drawText(equityBasisMark(s.bases.equity), m.align, m.x, m.x2, m.y, m.font, m.size, t);

    for (size_t k = 0; k < d.yRatios.size(); ++k) {
        // The ratios are matched to the printed labels by position alone, so the order of yRatios
        // has to follow the Y block of the form.
        drawFigure(ratioText(d.yRatios[k]), Align::R, kValueX,
                   L.ratioTop + L.rowPitch * static_cast<float>(k), Font::M, 8, t);
    }
    drawNumber(d.yScore, kValueX, L.yScoreY, t);
    // As with the ratios, the order of yAmounts has to follow the statement labels from top to
    // bottom.
    for (size_t k = 0; k < d.yAmounts.size(); ++k) {
        drawNumber(d.yAmounts[k], kValueX, L.amountTop + L.rowPitch * static_cast<float>(k), t);
    }

    for (const WCell& cell : L.wCells) drawWCell(cell, d, t);
}

// ------------------------------------------------------------ the 2008 page

namespace {

using K = WCell::Kind;

// In order: the work-type table, its total row, the Y block, the statement amounts, the X2 block
// and the W block. The total row ends at 217, where the Z column begins, because Z has no total.
constexpr Rule kBoxes2008[] = {
    {5, 20, 229, 143, 5},      {5, 143, 217, 146.5f, 5},   {231, 20, 275, 55, 5},
    {231, 57, 275, 109.5f, 5}, {5, 150.5f, 75, 164.2f, 5}, {77, 150.5f, 275, 189, 5},
};

// The heading of each table closes with two rules 0.3 mm apart, such as 30.2 and 30.5. Most column
// rules of the work-type table run on to 146.5 to divide the total row; those at 45 and 217 stop
// at 143.
constexpr Rule kRules2008[] = {
    // heading underline
    {5.7f, 18, 110, 18},
    // work-type table
    {57, 23.5f, 229, 23.5f},
    {123, 27, 217, 27},
    {5, 30.2f, 229, 30.2f},
    {5, 30.5f, 229, 30.5f},
    {45, 20, 45, 143},
    {57, 20, 57, 146.5f},
    {75, 23.5f, 75, 146.5f},
    {93, 23.5f, 93, 146.5f},
    {111, 23.5f, 111, 146.5f},
    {123, 20, 123, 146.5f},
    {141, 27, 141, 146.5f},
    {159, 27, 159, 146.5f},
    {177, 23.5f, 177, 146.5f},
    {185, 27, 185, 146.5f},
    {193, 27, 193, 146.5f},
    {201, 27, 201, 146.5f},
    {209, 27, 209, 146.5f},
    {217, 23.5f, 217, 143},
    // Y block
    {231, 23.2f, 275, 23.2f},
    {231, 23.5f, 275, 23.5f},
    {231, 27, 275, 27},
    {231, 30.5f, 275, 30.5f},
    {231, 34, 275, 34},
    {231, 37.5f, 275, 37.5f},
    {231, 41, 275, 41},
    {231, 44.5f, 275, 44.5f},
    {231, 48, 275, 48},
    {231, 51.5f, 275, 51.5f},
    {255, 20, 255, 55},
    // statement amounts
    {231, 60.2f, 275, 60.2f},
    {231, 60.5f, 275, 60.5f},
    {231, 64, 275, 64},
    {231, 67.5f, 275, 67.5f},
    {231, 71, 275, 71},
    {231, 74.5f, 275, 74.5f},
    {231, 78, 275, 78},
    {231, 81.5f, 275, 81.5f},
    {231, 85, 275, 85},
    {231, 88.5f, 275, 88.5f},
    {231, 92, 275, 92},
    {231, 95.5f, 275, 95.5f},
    {231, 99, 275, 99},
    {231, 102.5f, 275, 102.5f},
    {231, 106, 275, 106},
    {255, 57, 255, 109.5f},
    // X2 block
    {5, 153.7f, 75, 153.7f},
    {5, 154, 75, 154},
    {5, 157.5f, 75, 157.5f},
    {5, 161, 75, 161, 2},
    {45, 150.5f, 45, 161},
    {63, 150.5f, 63, 161},
    // W block
    {77, 153.7f, 275, 153.7f},
    {77, 154, 275, 154},
    {77, 157.5f, 160, 157.5f},
    {77, 161, 160, 161},
    {77, 164.5f, 160, 164.5f},
    {77, 168, 160, 168},
    {77, 171.5f, 160, 171.5f},
    {77, 178.5f, 160, 178.5f},
    {77, 185.5f, 160, 185.5f},
    {77, 175, 176, 175},
    {77, 182, 176, 182},
    {77, 189, 176, 189},
    {140, 150.5f, 140, 171.5f},
    {140, 175, 140, 178.5f},
    {140, 182, 140, 185.5f},
    {160, 150.5f, 160, 171.5f},
    {160, 175, 160, 178.5f},
    {160, 182, 160, 185.5f},
    {176, 150.5f, 176, 189},
    {176, 157.5f, 259, 157.5f},
    {176, 161, 259, 161},
    {176, 168, 259, 168},
    {176, 171.5f, 259, 171.5f},
    {176, 175, 259, 175},
    {176, 182, 259, 182},
    {176, 164.5f, 275, 164.5f},
    {176, 178.5f, 275, 178.5f},
    {176, 185.5f, 275, 185.5f},
    {239, 150.5f, 239, 161},
    {239, 164.5f, 239, 175},
    {239, 178.5f, 239, 182},
    {259, 150.5f, 259, 161},
    {259, 164.5f, 259, 175},
    {259, 178.5f, 259, 182},
};

using A = Align;
using F = Font;

// The wide gap before 年平均 in the completed-amount heading leaves room for the year count, which is
// drawn separately at yearsX. Entries aligned A::S give a second x as the other end of their span;
// those aligned A::L mostly leave it at 0.
constexpr TextItem kTexts2008[] = {
    // work-type table heading
    {"建設業工事の種類", A::L, 14, 0, 24, F::PM},
    {"総合", A::L, 48, 0, 21, F::PG},
    {"評点", A::L, 48, 0, 24.2f, F::PG},
    {"（Ｐ）", A::L, 48, 0, 27.4f, F::PG},
    {"完 成 工 事 高 （　　　年平均）", A::L, 70, 0, 20.5f, F::PM},
    {"基準決算", A::S, 59, 70, 24.5f, F::PM},
    {"以前の決算", A::L, 59, 0, 27.2f, F::PM},
    {"基準決算", A::L, 78.5f, 0, 26, F::PM},
    {"年平均", A::L, 97.5f, 0, 26, F::PM},
    {"評　点", A::L, 113, 0, 24.5f, F::PG},
    {"（Ｘ1）", A::L, 114, 0, 27.2f, F::PG},
    {"元 請 完 成 工 事 高 及 び 技 術 職 員 数", A::L, 147, 0, 20.5f, F::PM},
    {"元 請 完 成 工 事 高 ", A::L, 137, 0, 23.8f, F::PM},
    {"以前の決算", A::L, 125, 0, 27.3f, F::PM},
    {"基準決算", A::L, 144, 0, 27.3f, F::PM},
    {"年平均", A::L, 163, 0, 27.3f, F::PM},
    {"技 術 職 員 数 ", A::L, 190, 0, 23.8f, F::PM},
    {"監理", A::L, 179, 0, 27.3f, F::PM},
    {"1級", A::L, 186, 0, 27.3f, F::PM},
    {"基幹", A::L, 194, 0, 27.3f, F::PM},
    {"2級", A::L, 203, 0, 27.3f, F::PM},
    {"他", A::L, 212, 0, 27.3f, F::PM},
    {"評　点", A::L, 219, 0, 24.5f, F::PG},
    {"（Ｚ）", A::L, 221, 0, 27.2f, F::PG},
    {"合　　　　　　　　計", A::L, 22, 0, 143.5f, F::PG},
    // X2 block
    {"自己資本額及び利益額", A::S, 6, 40, 150.8f, F::PM},
    {"数　値", A::L, 50, 0, 150.8f, F::PM},
    {"点　数", A::L, 65, 0, 150.8f, F::PM},
    {"自己資本額", A::S, 6, 30, 154.6f, F::PM},
    {"利益額", A::S, 6, 40, 158.2f, F::PM},
    {"評  　   　　　　　　　　点 　  　（Ｘ2）", A::L, 18, 68.8f, 161.2f, F::PG},
    // Y block
    {"経　営　状　況", A::L, 235, 0, 20.2f, F::PM},
    {"決算", A::S, 260, 267, 20.2f, F::PM},
    {"純支払利息比率", A::S, 232, 252, 24, F::PM},
    {"負債回転期間", A::S, 232, 252, 27.5f, F::PM},
    {"総資本売上総利益率", A::S, 232, 252, 31, F::PM, 7},
    {"売上高経常利益率", A::S, 232, 252, 34.5f, F::PM, 7},
    {"自己資本固定資産比率", A::S, 232, 252, 38.5f, F::PM, 6},
    {"自己資本比率", A::S, 232, 252, 41.5f, F::PM},
    {"営業CF", A::S, 232, 252, 45, F::PM},
    {"利益剰余金", A::S, 232, 252, 48.5f, F::PM},
    {"評 　点（Ｙ）", A::L, 236.5f, 0, 52, F::PG},
    // statement amounts
    {"科　　目", A::L, 239, 0, 57.3f, F::PM},
    {"決算", A::S, 260, 267, 57.3f, F::PM},
    {"固定資産", A::S, 232, 252, 60.9f, F::PM},
    {"流動負債", A::S, 232, 252, 64.4f, F::PM},
    {"固定負債", A::S, 232, 252, 67.9f, F::PM},
    {"利益剰余金", A::S, 232, 252, 71.4f, F::PM},
    {"自己資本", A::S, 232, 252, 74.9f, F::PM},
    {"総資本", A::S, 232, 244, 78.5f, F::PM},
    {"(当期)", A::L, 247, 0, 78.5f, F::PM},
    {"総資本", A::S, 232, 244, 82, F::PM},
    {"(前期)", A::L, 247, 0, 82, F::PM},
    {"売上高", A::S, 232, 252, 85.5f, F::PM},
    {"売上総利益", A::S, 232, 252, 89, F::PM},
    {"受取利息配当金", A::S, 232, 252, 92.5f, F::PM, 7},
    {"支払利息", A::S, 232, 252, 96, F::PM},
    {"経常利益", A::S, 232, 252, 99.5f, F::PM},
    {"営業CF", A::S, 232, 245, 103, F::PM},
    {"(当期)", A::L, 247, 0, 103, F::PM},
    {"営業CF", A::S, 232, 245, 106.5f, F::PM},
    {"(前期)", A::L, 247, 0, 106.5f, F::PM},
    // W block
    {"その他の審査項目（社会性等）", A::S, 80, 137, 150.8f, F::PM},
    {"その他の審査項目（社会性等）", A::S, 179, 236, 150.8f, F::PM},
    {"数　値", A::L, 146, 0, 150.8f, F::PM},
    {"数　値", A::L, 245, 0, 150.8f, F::PM},
    {"点　数", A::L, 164, 0, 150.8f, F::PM},
    {"点　数", A::L, 263, 0, 150.8f, F::PM},
    {"雇用保険加入の有無", A::S, 83, 136, 154.3f, F::PM},
    {"健康保険及び厚生年金保険加入の有無", A::S, 83, 136, 157.8f, F::PM},
    {"建設業退職金共済制度加入の有無", A::S, 83, 136, 161.3f, F::PM},
    {"退職一時金制度若しくは企業年金制度導入の有無", A::S, 83, 136, 164.7f, F::PM, 7},
    {"法定外労働災害補償制度加入の有無", A::S, 83, 136, 168.3f, F::PM},
    {"労働福祉の状況", A::S, 80, 156, 171.9f, F::PM},
    {"営業年数", A::S, 83, 136, 175.4f, F::PM},
    {"建設業の営業年数", A::S, 80, 156, 178.9f, F::PM},
    {"防災協定の締結の有無", A::S, 83, 136, 182.4f, F::PM},
    {"防災活動への貢献の状況", A::S, 80, 156, 185.9f, F::PM},
    {"営業停止処分の有無", A::S, 182, 235, 154.3f, F::PM},
    {"指示処分の有無", A::S, 182, 235, 157.8f, F::PM},
    {"法令遵守の状況", A::S, 179, 255, 161.3f, F::PM},
    {"監査の受審状況", A::S, 182, 235, 164.8f, F::PM},
    {"公認会計士等の数", A::S, 182, 235, 168.3f, F::PM},
    {"二級登録経理試験合格者の数", A::S, 182, 235, 171.9f, F::PM},
    {"建設業の経理状況", A::S, 179, 255, 175.4f, F::PM},
    {"研究開発費", A::S, 182, 235, 178.9f, F::PM},
    {"研究開発の状況", A::S, 179, 255, 182.4f, F::PM},
    {"評  　   　　　　　　　　点 　  　（Ｗ）", A::L, 195, 0, 185.9f, F::PG},
};

// Rows of 3.5 mm from 154.5 on the left, the right half as its table.
constexpr WCell kWCells2008[] = {
    {K::CodeA, 101, 156, 154.5f, 148}, {K::CodeA, 102, 156, 158, 148},
    {K::CodeB, 103, 156, 161.5f},      {K::CodeB, 104, 156, 165},
    {K::CodeB, 105, 156, 168.5f},      {K::Number, 100, 173, 172},
    {K::Number, 111, 158, 175.5f},     {K::Number, 110, 173, 179},
    {K::CodeB, 121, 156, 182.5f},      {K::Number, 120, 173, 186},
    {K::Suspension, 131, 255, 154.5f}, {K::Instruction, 131, 255, 158},
    {K::Number, 130, 273, 161.5f},     {K::Audit, 141, 256, 165},
    {K::Number, 142, 257, 168.5f},     {K::Number, 143, 257, 172},
    {K::Number, 140, 273, 175.5f},     {K::Research, 151, 257, 179},
    {K::Number, 150, 273, 182.5f},     {K::Number, 200, 273, 186},
};

// Only captions 6 and 13 depart from the general caption layout, each with one value of its own
// and the remaining fields left empty.
constexpr CaptionOverride kCaptionOverrides[] = {
    {6, 22.0f, {}, {}, {}},
    {13, 22.0f, {}, {}, {}},
};

// Positions of the 2008 form. The heights repeat those of the label tables: equityY 154.5 and
// profitY 158 sit beside the labels at 154.6 and 158.2, so a moved label needs its value moved as
// well. Members not named here, rowPitch among them, keep what KekkaLayout gives them.
const KekkaLayout kLayout2008{
    .form = {kBoxes2008,
             kRules2008,
             {30.5f, 3.5f, kKekkaRows, 5, 229, 11},
             {276.5f, 11.8f, 9, 5.8f, 14, 11, 246, 15.5f, 10},
             kTexts2008},
    .titleX = 85,
    .titleY = 6,
    .titleSize = 15,
    .captions = {6, 12.5f, 12, 18.5f, 40, 31, 3.5f, Font::M, std::nullopt, 8},
    .captionOverrides = kekkaCaptionOverrides(),
    .rowTop = 31,
    .totalY = 143.5f,
    .yearsX = 93,
    .yearsY = 20.2f,
    .equityY = 154.5f,
    .profitY = 158,
    .x2Y = 161.2f,
    .basisMark = {"", Align::L, 35, 0, 154.6f, Font::PM, 8},
    .ratioTop = 24,
    .yScoreY = 52,
    .amountTop = 60.8f,
    .wCells = kWCells2008};

}  // namespace

const KekkaLayout& kekkaLayout2008() { return kLayout2008; }

// The span points at a constant array of static lifetime, so a caller may keep it.
std::span<const CaptionOverride> kekkaCaptionOverrides() { return kCaptionOverrides; }

const std::vector<int>& kekkaCodes2008() {
    // Each code used in kWCells2008 is in this list. The loader is asked for these items only, so
    // a new cell needs its code added here as well. The vector is built once, and the returned
    // reference stays valid until the program ends.
    static const std::vector<int> codes{1,   100, 101, 102, 103, 104, 105, 110, 111, 120, 121,
                                        130, 131, 140, 141, 142, 143, 150, 151, 152, 200};
    return codes;
}

// ------------------------------------------------------------- Rpt_Kekka

Rpt_Kekka::Rpt_Kekka(QWidget* parent)
    : Rpt_Kekka(kTraits, kekkaLayout2008(), kekkaCodes2008(), "Rpt_Kekka", parent) {}

// The public constructor delegates here with the 2008 values. Traits, layout, codes and object
// name are all that tell one such page from another; loading and drawing read them from the
// members.
Rpt_Kekka::Rpt_Kekka(const print::ReportTraits& traits, const KekkaLayout& layout,
                     const std::vector<int>& codes, const char* objectName, QWidget* parent)
    : ReportFrame(traits, parent), layout_(layout), codes_(codes) {
    setObjectName(QLatin1String(objectName));
}

// The mode is read when the data is loaded, so changing GLB_GenjoKaizen afterwards leaves a loaded
// sheet as it is.
void Rpt_Kekka::LoadReportData() {
    db::Connection c = db::OpenMainDatabase();
    sheet_ = LoadKekkaSheet(c, GLB.GLB_GenjoKaizen, codes_);
}

void Rpt_Kekka::DrawReport(print::PrintTarget& target) { DrawKekkaSheet(sheet_, layout_, target); }

// Only the loaded values are dropped; layout_ and codes_ stay, so the report can be loaded again.
void Rpt_Kekka::releaseReportData() { sheet_ = KekkaSheet{}; }

}  // namespace reports
