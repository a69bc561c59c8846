#pragma once

// The pieces every comparison sheet is made of: the value cells whose kind
// and placement the sheets share, the ruled lines of the value columns, and
// the part of a layout that only points at a sheet's tables. A sheet keeps
// its own rows, positions and wording; what it passes here is numbers.

#include <span>
#include <vector>

#include "reports/ComparisonSheet.h"

namespace reports::sheetkit {

constexpr float kTableLeft = 15.5f;
constexpr float kTableRight = 194.4f;
constexpr float kValueLeft = 69.5f;  // where the labels end

// Short names the sheets' tables are written in.
using S = CellSource;
using G = CellGate;
using F = CellFormat;
constexpr ColumnEdge CL = ColumnEdge::Left;
constexpr ColumnEdge CR = ColumnEdge::Right;
constexpr Align L = Align::L;
constexpr Align R = Align::R;
constexpr Font M = Font::M;
constexpr Font PM = Font::PM;

// ------------------------------------------------------------ value cells

// A number written with commas and `unit`, right-aligned dx from the
// column's `edge`.
constexpr ValueCell number(S s, ColumnEdge edge, float dx, float y, const char* unit = "",
                           G g = G::Always, int code = 0) {
    return {s, code, g, F::Comma, unit, R, edge, dx, y};
}

// The count of 技術者 n (1 to 6), small, ending dx from the column's left
// edge.
constexpr ValueCell staff(int n, float dx, float y) {
    return {S::Staff, n, G::Z, F::Comma, "", R, CL, dx, y, M, 7};
}

// A word of a W item starting dx from the column's left edge.
constexpr ValueCell word(int code, F f, float dx, float y, G g = G::W) {
    return {S::Item, code, g, f, "", L, CL, dx, y};
}

// A cell of a column split at `middle` (from the column's left edge):
// kept to the part before it or the part after it.
constexpr ValueCell before(float middle, ValueCell c) {
    c.to = middle;
    return c;
}
constexpr ValueCell after(float middle, ValueCell c) {
    c.from = middle;
    return c;
}

// A mark (the average basis, the equity basis) 2 mm inside the column's
// left edge.
constexpr ValueCell mark(S s, F f, G g, float y) { return {s, 0, g, f, "", L, CL, 2, y}; }

// The machines owned or leased, 5 mm inside the column's left edge.
constexpr ValueCell machines(float y) { return {S::Item, 212, G::W, F::Digits, "台", L, CL, 5, y}; }

// The young staff of the later rules: count, all staff and ratio.
constexpr ValueCell youngStaff(int count, int ratio, float y) {
    return {S::YoungStaff, count, G::WRule4, F::YoungStaff, "", R, CL, 19, y, M, 9, 221, ratio};
}

// The points of the later rules' items, size 9, 1 mm inside the column.
constexpr ValueCell laterPoints(int code, float y) {
    return {S::Item, code, G::WRule4, F::Digits, "点", R, CR, -1, y, M, 9};
}

// The research and development cost, the half sum of the two periods.
constexpr ValueCell research(ColumnEdge edge, float dx, float y) {
    return {S::ResearchAverage, 151, G::W, F::Comma, "", R, edge, dx, y, M, 10, 152};
}

// 総合評点 P, size 11.
constexpr ValueCell pScore(ColumnEdge edge, float dx, float y) {
    return {S::P, 0, G::Always, F::Comma, " 点", R, edge, dx, y, M, 11};
}

// ------------------------------------------------------------ ruled lines

// The lines of the value columns from `top` to `bottom`: the heavier one
// where the labels end, then the four between the columns.
inline std::vector<Rule> valueColumnLines(float top, float bottom) {
    std::vector<Rule> r{{kValueLeft, top, kValueLeft, bottom, 3}};
    for (float x : {94.5f, 119.5f, 144.5f, 169.5f}) r.push_back({x, top, x, bottom, 1});
    return r;
}

// ------------------------------------------------------------ the layout

// The tables a sheet's layout points into.
struct SheetTables {
    std::span<const Rule> boxes, rules, columnRules, lastRules;
    std::span<const TextItem> texts, columnTexts;
    std::span<const ValueCell> cells;
};

inline void pointAt(ComparisonLayout& l, const SheetTables& t) {
    l.boxes = t.boxes;
    l.rules = t.rules;
    l.columnRules = t.columnRules;
    l.lastRules = t.lastRules;
    l.texts = t.texts;
    l.columnTexts = t.columnTexts;
    l.cells = t.cells;
}

// A sheet of the improvement comparison: its tables, its header, and the
// heights of the title and of the column heads 改善前 to 保存値３.
inline ComparisonLayout improvementLayout(const SheetTables& t, const HeaderLayout& header,
                                          float titleY, float headY) {
    ComparisonLayout l;
    pointAt(l, t);
    l.header = header;
    l.title = "改善前後の全分析値比較表 （";
    l.titleX = 73.0f;
    l.titleY = titleY;
    l.heads = {"改 善 前", "改 善 後", "保存値１", "保存値２", "保存値３"};
    l.headDx = 5.9f;
    l.headY = headY;
    return l;
}

}  // namespace reports::sheetkit
