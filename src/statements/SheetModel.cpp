/*
 * Keeps the cell texts of a statement sheet and its summary values in step. Texts are parsed to
 * numbers, the layout engine runs over them through a thin adapter, and results go back as
 * comma-grouped text. Leaving a cell runs its triplet, the subtotal steps and then the totals
 * formulas, each reading what the one before wrote. Summary values are held per value column and
 * survive a change of sheet, so results from one sheet can feed formulas on another.
 */
#include "statements/SheetModel.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "statements/LayoutRun.h"

namespace statements {

namespace {

// The number as FormatComma reads it: whole numbers below 1e15 as their
// digits, anything else with 15 significant digits.
std::string numberText(double v) {
    // The bound keeps the cast within long long, and the integer route turns -0.0 into "0".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

std::optional<double> amountOf(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char ch : text) {
        if (ch != ',') digits.push_back(ch);
    }
    if (digits.empty() || digits == "-") return std::nullopt;
    // from_chars takes no leading "+" and no blanks: neither gets into a cell.
    double v = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, v);
    // A partial parse counts as no number: "12a" stops at the "a", so ptr falls short of end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v == 0 ? 0.0 : v;  // no "-0"
}

std::string commaText(double value) {
    std::string text = numberText(value);
    const bool negative = !text.empty() && text.front() == '-';
    // The sign comes off so that grouping counts digits only; left on, -123456 would become
    // "-,123,456".
    if (negative) text.erase(0, 1);
    const size_t dot = text.find('.');
    std::string integer = text.substr(0, dot);
    const std::string tail = dot == std::string::npos ? std::string() : text.substr(dot);
    // Working from the right keeps the remaining positions valid: 1234567 gets a comma at 4, then
    // at 1.
    for (int i = int(integer.size()) - 3; i > 0; i -= 3) integer.insert(size_t(i), 1, ',');
    return (negative ? "-" : "") + integer + tail;
}

std::string plainText(double value) { return numberText(value == 0 ? 0.0 : value); }

std::string leftCellText(std::string_view text) {
    const std::optional<double> v = amountOf(text);
    return v ? commaText(*v) : std::string();
}

namespace {

// The texts of the entry grid as a grid of numbers: a written value shows
// as FormatComma writes it. Over const lines it only reads.
template <class Lines>
struct TextGrid {
    // Not owned. For const lines, write and clear are never instantiated, which lets evaluate
    // share this adapter.
    Lines* lines;
    std::optional<double> number(int row, int column) const {
        return amountOf((*lines)[size_t(row)].text[size_t(column)]);
    }
    bool excluded(int row) const { return (*lines)[size_t(row)].excluded; }
    bool subtract(int row) const { return (*lines)[size_t(row)].subtract; }
    void write(int row, int column, double v) {
        (*lines)[size_t(row)].text[size_t(column)] = commaText(v);
    }
    void clear(int row, int column) { (*lines)[size_t(row)].text[size_t(column)].clear(); }
};

}  // namespace

double evaluate(const Expr& expr, const SheetLines& lines, const Values& values, int column) {
    return layoutrun::evaluate(expr, TextGrid{&lines}, values, column);
}

void runSubtotals(std::span<const Step> steps, SheetLines& lines, Values& values, int column) {
    TextGrid g{&lines};
    layoutrun::runSteps(steps, g, values, column);
}

void runTotals(std::span<const SummaryEntry> summary, Values& values) {
    static const SheetLines kNoLines{};
    for (const SummaryEntry& e : summary) {
        // Entries without a formula keep what the subtotals stored. A formula sees the new results
        // of entries before it, so table order matters; range and cell terms would add 0 here.
        if (!e.totals.empty()) values[size_t(e.value)] = evaluate(e.totals, kNoLines, values, 0);
    }
}

CheckResult runCheck(const CheckDef& check, const Values& values) {
    static const SheetLines kNoLines{};
    const double left = evaluate(check.left, kNoLines, values, 0);
    const double right = evaluate(check.right, kNoLines, values, 0);
    // Exact comparison, without tolerance.
    return {left == right, left - right};
}

bool applyTriplet(std::span<const Triplet> triplets, SheetLines& lines, int row, int column) {
    TextGrid g{&lines};
    return layoutrun::runTriplet(triplets, g, row, column, layoutrun::TripletBoth::FirstLessLast);
}

// Only a pointer to the design is kept, so it must outlive the model.
SheetModel::SheetModel(const SheetDesign& design) : design_(&design) {
    // Steps and formulas index these vectors by value number, hence one slot per summary entry.
    for (Values& v : values) v.assign(design.summary.size(), 0.0);
}

void SheetModel::setSheet(int firstCode, bool regional, int dataVersion) {
    firstCode_ = firstCode;
    // Without a matching layout this is nullptr and subtotals() does nothing.
    layout_ = findLayout(design_->legalForm, firstCode, regional, dataVersion);
    triplets_ = findTriplets(design_->legalForm, firstCode, dataVersion);
}

void SheetModel::clearLines() {
    lines = SheetLines{};
    lineCount = 0;
}

void SheetModel::lockTriplets() {
    // clearLines() resets these flags, so lock after clearing.
    for (const Triplet& t : triplets_) lines[size_t(t.middle)].amountLocked = true;
}

void SheetModel::subtotals(int column) {
    if (layout_) runSubtotals(layout_->steps, lines, values[size_t(column)], column);
}

void SheetModel::totals(int column) { runTotals(design_->summary, values[size_t(column)]); }

void SheetModel::leaveAmount(int row, int column) {
    std::string& text = lines[size_t(row)].text[size_t(column)];
    text = leftCellText(text);
    // Must precede the subtotals, whose row ranges span the middle row too. With 1000 in the first
    // row and 300 in the last, the middle becomes 700.
    applyTriplet(triplets_, lines, row, column);
    subtotals(column);
    totals(column);
}

CheckResult SheetModel::check(int column) const {
    return runCheck(design_->check, values[size_t(column)]);
}

double SheetModel::display(const Expr& expr, int column) const {
    static const SheetLines kNoLines{};
    return evaluate(expr, kNoLines, values[size_t(column)], column);
}

}  // namespace statements
