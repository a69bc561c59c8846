#pragma once

// The model behind every statement sheet screen: the 31 grid rows with their
// line, texts and flags, the summary values per value column, and the steps
// that keep them consistent while the user types (row sums, the asset
// triplets, the sheet's subtotal layout, the totals step, the retained
// earnings check). The entry sheets use the 金額 column; the improvement
// grids use all four.
//
// Plain C++: no Qt, no data file. Cell texts are UTF-8.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "statements/SheetLayouts.h"
#include "statements/SheetSummary.h"

namespace statements {

// Value columns of a grid row.
inline constexpr int kAmount = 0;  // 金額
inline constexpr int kDebit = 1;   // 借方
inline constexpr int kCredit = 2;  // 貸方
inline constexpr int kAfter = 3;   // 改善後残高
inline constexpr int kValueColumns = 4;

struct SheetLine {
    int code = 0;  // 建設科目CD; 0 on a row without a line
    std::string name;
    std::string mark;
    std::array<std::string, kValueColumns> text{};
    bool excluded = false;      // 集計識別 False: left out of every row sum
    bool subtract = false;      // 内部処理正負 1: subtracted in row sums
    bool nameLocked = false;    // 科目編集識別 False
    bool amountLocked = false;  // 金額編集識別 False, or a derived triplet row
};

using SheetLines = std::array<SheetLine, kSheetRows>;
using Values = std::vector<double>;

// The number a cell text stands for: thousands separators are ignored; an
// empty text, a lone "-" or any other text that is no number has none.
std::optional<double> amountOf(std::string_view text);
// The text of a number with thousands separators, as FormatComma writes it:
// 1234567 -> "1,234,567", -1234.5 -> "-1,234.5", 0 -> "0".
std::string commaText(double value);
// The same without separators: what a focused cell shows for editing.
std::string plainText(double value);
// What an amount cell shows once it is left: its number with separators, or
// "" when it holds none.
std::string leftCellText(std::string_view text);

// A layout expression: its ranges (signed row sums) and cells read from one
// column of the lines, its values from `values`.
double evaluate(const Expr& expr, const SheetLines& lines, const Values& values, int column);

// The subtotal layout of a sheet over one column: writes the summary values
// and the cells its steps name.
void runSubtotals(std::span<const Step> steps, SheetLines& lines, Values& values, int column);
// The totals step: every value with a formula, in table order.
void runTotals(std::span<const SummaryEntry> summary, Values& values);

struct CheckResult {
    bool holds = false;
    double difference = 0;  // left - right
};
CheckResult runCheck(const CheckDef& check, const Values& values);

// The triplet rule for an edited row: the middle row becomes first - last,
// or the one of them that holds a number, or empty. False when the row is
// no first or last row of a triplet.
bool applyTriplet(std::span<const Triplet> triplets, SheetLines& lines, int row, int column);

class SheetModel {
  public:
    explicit SheetModel(const SheetDesign& design);

    // Chooses the sheet's subtotal layout and triplets.
    void setSheet(int firstCode, bool regional, int dataVersion);
    int firstCode() const { return firstCode_; }
    const SheetDesign& design() const { return *design_; }
    const Layout* layout() const { return layout_; }
    std::span<const Triplet> triplets() const { return triplets_; }

    // Empties the rows (the summary values stay).
    void clearLines();
    // Locks the amount cells of the derived triplet rows.
    void lockTriplets();

    void subtotals(int column = kAmount);
    void totals(int column = kAmount);
    // An amount cell was left: its text is reformatted, its triplet applied,
    // then the subtotals and the totals step run.
    void leaveAmount(int row, int column = kAmount);
    CheckResult check(int column = kAmount) const;

    double value(int v, int column = kAmount) const { return values[column][size_t(v)]; }
    // The sum a display shows.
    double display(const Expr& expr, int column = kAmount) const;

    SheetLines lines{};
    int lineCount = 0;  // rows 0 .. lineCount - 1 hold a line
    std::array<Values, kValueColumns> values;

  private:
    const SheetDesign* design_;
    const Layout* layout_ = nullptr;
    std::span<const Triplet> triplets_;
    int firstCode_ = 0;
};

}  // namespace statements
