#pragma once

// One sheet of the comparison reports as data, and the one routine that
// draws any of them: the ruled frame and the fixed texts, then the value
// cells of every column in use. A cell names where its value comes from,
// when it prints, how it is written and where it stands relative to its
// column, so a sheet is a table and never a drawing routine of its own.

#include <span>
#include <vector>

#include "print/PrintTarget.h"
#include "reports/ComparisonData.h"
#include "reports/ReportKit.h"

namespace reports {

// What a value cell prints.
enum class CellSource : uint8_t {
    Ratio,             // Y ratio `arg` (0 to 7)
    Y,                 //
    CompletedAverage,  // 完工高平均 of the work type
    X1,                // 評点X1
    AverageYears,      // the adopted average basis (2 or 3)
    Staff,             // 技術者 `arg` (1 to 6)
    Z1,
    PrimeAverage,  // 元請完工高平均
    Z2,
    Z,
    Equity,       // 自己資本額, floored at 0
    EquityBasis,  // the effective equity basis (1 or 2)
    Profit,       // 平均利益額, floored at 0
    X2,
    Item,        // W_Yoso `arg`
    YoungStaff,  // count `arg`, all staff `arg2`, ratio `arg3` (W_Yoso codes)
    // Research and development cost of the two periods, W_Yoso `arg` (the
    // previous) and `arg2` (the current): Int of the half sum.
    ResearchAverage,
    P,
};

// When a cell prints: always, when its block is stored for the case, or
// (the later rules' W items) only when the column's period is under rule
// version 4 as well.
enum class CellGate : uint8_t { Always, X1, Z, W, WRule4 };

// How a cell writes its value.
enum class CellFormat : uint8_t {
    Comma,           // commaText, then `unit`
    Digits,          // plain digits, then `unit`
    Ratio,           // the shortest text of the single value (2.5 "2.5")
    Ratio3,          // three decimals ("0.000")
    YearsMark,       // ② for 2, ③ for 3, nothing otherwise
    EquityMark,      // ① for 1, ② for 2, nothing otherwise
    ThreeWay,        // 無, 有, or 適用なし 4 mm further left
    TwoWay,          // 無, 有, or nothing
    Audit,           // 無; 書類提出 and 会計参与 4 mm left; 監査人 3 mm left
    LawSuspension,   // code 131 on 営業停止処分の有無
    LawInstruction,  // code 131 on 指示処分の有無
    YoungStaff,      // count "/" all "(" ratio "%)"
};

enum class ColumnEdge : uint8_t { Left, Right };

struct ValueCell {
    CellSource source = CellSource::Item;
    int arg = 0;
    CellGate gate = CellGate::Always;
    CellFormat format = CellFormat::Comma;
    const char* unit = "";
    Align align = Align::R;
    ColumnEdge edge = ColumnEdge::Right;
    float dx = 0;  // from the edge
    float y = 0;
    Font font = Font::M;
    uint8_t size = 10;
    int arg2 = 0;
    int arg3 = 0;
    // The part of the column the text keeps to, from its left edge (a
    // cell split in two halves); `to` 0: to the column's right edge.
    float from = 0;
    float to = 0;
};

struct ComparisonLayout {
    // Value column k (1 to 5) starts at firstColumnLeft + columnPitch (k - 1)
    // and ends columnPitch further right, the last at tableRight.
    float firstColumnLeft = 69.5f;
    float columnPitch = 25;
    float tableRight = 194.4f;

    std::span<const Rule> boxes;
    std::span<const Rule> rules;
    // Drawn in each of the five columns, x from the column's left edge.
    std::span<const Rule> columnRules;
    // Drawn after the column rules (heavy lines over the thin ones).
    std::span<const Rule> lastRules;

    HeaderLayout header;
    const char* title = "";  // followed by 工種略 and "）"
    float titleX = 0, titleY = 0;
    Font titleFont = Font::PG;
    uint8_t titleSize = 16;

    // Column heads at the column's left edge + headDx; an empty head is
    // not drawn.
    std::array<const char*, 5> heads{};
    float headDx = 0, headY = 0;
    Font headFont = Font::PM;
    uint8_t headSize = 10;

    std::span<const TextItem> texts;
    // Drawn in each of the five columns, x from the column's left edge.
    std::span<const TextItem> columnTexts;

    std::span<const ValueCell> cells;

    // The items of the 2011 rules (211 to 216) read 0 in a column whose
    // period holds no row 211: such a period was kept before they existed,
    // and a stray row of it means nothing.
    bool itemsOf2011NeedRow211 = false;
    // The welfare cells name the codes of the split order (101 to 106); a
    // column of the 2008 or 2011 rules reads each from where those rules
    // keep it.
    bool welfareOfOlderRulesMapped = false;

    float columnLeft(int k) const { return firstColumnLeft + columnPitch * float(k - 1); }
    float columnRight(int k) const { return k >= 5 ? tableRight : columnLeft(k) + columnPitch; }
};

// The W_Yoso codes a layout prints, 200 included.
std::vector<int> layoutCodes(const ComparisonLayout& layout);

// The whole sheet for the work type at `position` (-1: none listed, the
// frame, heads and labels only, the title ending "（）").
void DrawComparisonSheet(const ComparisonLayout& layout, const ComparisonReportData& data,
                         int position, print::PrintTarget& t);

// The sheets of the improvement comparison: 2008 rules, 2011 rules, 2012
// rules and later.
const ComparisonLayout& kaizen2008Layout();
const ComparisonLayout& kaizen2011Layout();
const ComparisonLayout& kaizen2012Layout();

// The sheets of the previous-period comparison: the 2008 rules, the 2011
// rules, and the 2012 rules and later.
const ComparisonLayout& previousPeriod2008Layout();
const ComparisonLayout& previousPeriod2011Layout();
const ComparisonLayout& previousPeriod2012Layout();

}  // namespace reports
