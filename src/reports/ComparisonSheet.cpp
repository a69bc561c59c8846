#include "reports/ComparisonSheet.h"

#include <algorithm>
#include <optional>

#include "database/NumberText.h"
#include "print/Prt_ModSet.h"

namespace reports {

namespace {

bool gateOpen(CellGate gate, const ComparisonColumn& col, const WorkTypeLine& line) {
    switch (gate) {
        case CellGate::Always:
            return true;
        case CellGate::X1:
            return line.x1Stored;
        case CellGate::Z:
            return line.zStored;
        case CellGate::W:
            return col.wStored();
        case CellGate::WRule4:
            // The items of the 2015 rules and later: a period under older
            // rules need not hold their rows, and its screens leave them
            // empty too.
            return col.wStored() && col.ruleVersion >= 4;
    }
    return false;
}

struct CellValue {
    int64_t n = 0;
    float f = 0;
};

// A W_Yoso item of the column as the layout names it.
int64_t itemOf(const ComparisonLayout& layout, const ComparisonColumn& col, int code) {
    if (layout.itemsOf2011NeedRow211 && code >= 211 && code <= 216 && !col.holdsRow211) return 0;
    if (layout.welfareOfOlderRulesMapped &&
        (col.ruleVersion == codes::kRule2008 || col.ruleVersion == codes::kRule2011)) {
        code = codes::olderWelfareCode(code);
    }
    return col.stored.item(code);
}

CellValue valueOf(const ComparisonLayout& layout, const ValueCell& cell,
                  const ComparisonColumn& col, int position) {
    const WorkTypeLine& line = col.workType(position);
    switch (cell.source) {
        case CellSource::Ratio:
            return {0, col.y.ratios.at(static_cast<size_t>(cell.arg))};
        case CellSource::Y:
            return {col.y.y};
        case CellSource::CompletedAverage:
            return {line.completed[2]};
        case CellSource::X1:
            return {line.x1};
        case CellSource::AverageYears:
            return {col.bases.years};
        case CellSource::Staff:
            return {line.staff.at(static_cast<size_t>(cell.arg - 1))};
        case CellSource::Z1:
            return {line.z1};
        case CellSource::PrimeAverage:
            return {line.prime[2]};
        case CellSource::Z2:
            return {line.z2};
        case CellSource::Z:
            return {line.z};
        case CellSource::Equity:
            return {col.x2.x21Base};
        case CellSource::EquityBasis:
            return {col.bases.equity};
        case CellSource::Profit:
            return {col.x2.x22Base};
        case CellSource::X2:
            return {col.x2.x2};
        case CellSource::Item:
            return {itemOf(layout, col, cell.arg)};
        case CellSource::YoungStaff:
            return {col.stored.item(cell.arg)};
        case CellSource::ResearchAverage:
            return {researchAverage(col.stored.item(cell.arg), col.stored.item(cell.arg2))};
        case CellSource::P:
            if (position < 0 || position >= kComparisonPositions) return {};
            return {col.p[static_cast<size_t>(position)]};
    }
    return {};
}

QString markText(int64_t v, int64_t first) {
    static const QString marks[] = {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③")};
    if (v < first || v > 3) return QString();
    return marks[v - 1];
}

// A value of a column as its cell writes it, and where.
struct CellText {
    const ValueCell* cell = nullptr;
    QString text;
    float x = 0;
    float lo = 0, hi = 0;  // the part of the column it keeps to
    float start = 0;       // L and C: where it starts once kept inside
    float end = 0;         // where its ink ends once drawn
};

std::optional<CellText> cellText(const ComparisonLayout& layout, const ValueCell& cell,
                                 const ComparisonColumn& col, int position, float left,
                                 float right) {
    if (!gateOpen(cell.gate, col, col.workType(position))) return std::nullopt;
    const CellValue v = valueOf(layout, cell, col, position);
    float x = (cell.edge == ColumnEdge::Left ? left : right) + cell.dx;
    const QString unit = QString::fromUtf8(cell.unit);
    QString text;
    switch (cell.format) {
        case CellFormat::Comma:
            text = db::commaText(v.n) + unit;
            break;
        case CellFormat::Digits:
            text = QString::number(v.n) + unit;
            break;
        case CellFormat::Ratio:
            text = db::singleText(v.f);
            break;
        case CellFormat::Ratio3:
            text = db::fixedText(v.f, 3);
            break;
        case CellFormat::YearsMark:
            text = markText(v.n, 2);
            break;
        case CellFormat::EquityMark:
            text = v.n <= 2 ? markText(v.n, 1) : QString();
            break;
        case CellFormat::ThreeWay: {
            const PlacedText p = codeTextA(static_cast<int>(v.n), x, x - 4);
            text = p.text;
            x = p.x;
            break;
        }
        case CellFormat::TwoWay:
            text = codeTextB(static_cast<int>(v.n), x).text;
            break;
        case CellFormat::Audit:
            // The words of the audit code; their places are this sheet's.
            text = auditText(static_cast<int>(v.n), x).text;
            if (v.n == 1 || v.n == 2) {
                x -= 4;
            } else if (v.n != 0) {
                x -= 3;
            }
            break;
        case CellFormat::LawSuspension:
            text = lawComplianceTexts(static_cast<int>(v.n)).suspension;
            break;
        case CellFormat::LawInstruction:
            text = lawComplianceTexts(static_cast<int>(v.n)).instruction;
            break;
        case CellFormat::YoungStaff:
            text = db::commaText(v.n) + QStringLiteral("/") +
                   db::commaText(col.stored.item(cell.arg2)) + QStringLiteral("(") +
                   QString::number(col.stored.item(cell.arg3)) + QStringLiteral("%)");
            break;
    }
    if (text.isEmpty()) return std::nullopt;
    CellText c;
    c.cell = &cell;
    c.text = text;
    c.x = x;
    c.lo = left + cell.from;
    c.hi = cell.to > 0 ? left + cell.to : right;
    return c;
}

// Ink keeps this far from the column's rules and from its neighbour.
constexpr float kGap = 0.5f;

// The values of one column: each within its part of the column and clear
// of the others on its row. Words and marks (left-aligned or centred) come
// first and end where the next one on the row starts; a figure
// right-aligned on the row then takes the room that they leave.
void drawColumn(const ComparisonLayout& layout, const ComparisonColumn& col, int position,
                float left, float right, print::PrintTarget& t) {
    std::vector<CellText> cells;
    for (const ValueCell& cell : layout.cells) {
        if (auto c = cellText(layout, cell, col, position, left, right)) cells.push_back(*c);
    }
    const auto sameRow = [](const CellText& a, const CellText& b) {
        return &a != &b && a.cell->y == b.cell->y;
    };
    for (CellText& c : cells) c.start = std::max(c.x, c.lo + kGap);
    for (CellText& c : cells) {
        const ValueCell& v = *c.cell;
        if (v.align == Align::R) continue;
        float hi = c.hi - kGap;
        for (const CellText& o : cells) {
            if (sameRow(c, o) && o.cell->align != Align::R && o.start > c.start) {
                hi = std::min(hi, o.start - kGap);
            }
        }
        const float room = v.align == Align::C ? 2 * std::min(c.x - c.lo, c.hi - c.x) - 2 * kGap
                                               : hi - c.start;
        const float x = v.align == Align::C ? c.x : c.start;
        const float w = drawFitted(c.text, v.align, x, v.y, v.font, v.size, room, t);
        c.end = v.align == Align::C ? c.x + w / 2 : c.start + w;
    }
    // Right-aligned figures from the left: each keeps clear of the words
    // before it and of the figure that ends before it.
    std::vector<CellText*> figures;
    for (CellText& c : cells) {
        if (c.cell->align == Align::R) figures.push_back(&c);
    }
    for (CellText* c : figures) c->end = std::min(c->x, c->hi - kGap);
    for (CellText* c : figures) {
        const ValueCell& v = *c->cell;
        float lo = c->lo + kGap;
        for (const CellText& o : cells) {
            if (!sameRow(*c, o)) continue;
            if (o.cell->align != Align::R && o.start < c->end) lo = std::max(lo, o.end + kGap);
            if (o.cell->align == Align::R && o.end < c->end) lo = std::max(lo, o.end + kGap);
        }
        drawFitted(c->text, Align::R, c->end, v.y, v.font, v.size, c->end - lo, t);
    }
}

}  // namespace

std::vector<int> layoutCodes(const ComparisonLayout& layout) {
    std::vector<int> codes{200};
    const auto add = [&codes](int code) {
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    };
    for (const ValueCell& cell : layout.cells) {
        if (cell.source == CellSource::Item) add(cell.arg);
        if (cell.source == CellSource::ResearchAverage) {
            add(cell.arg);
            add(cell.arg2);
        }
        if (cell.source == CellSource::YoungStaff) {
            add(cell.arg);
            add(cell.arg2);
            add(cell.arg3);
        }
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

void DrawComparisonSheet(const ComparisonLayout& layout, const ComparisonReportData& data,
                         int position, print::PrintTarget& t) {
    drawBoxes(layout.boxes, t);
    drawRules(layout.rules, t);
    for (int k = 1; k <= 5; ++k) drawRules(layout.columnRules, t, layout.columnLeft(k));
    drawRules(layout.lastRules, t);

    drawHeader(data.header, layout.header, t);
    drawText(QString::fromUtf8(layout.title) + data.nameOf(position) + QStringLiteral("）"),
             Align::L, layout.titleX, 0, layout.titleY, layout.titleFont, layout.titleSize, t);
    for (int k = 1; k <= 5; ++k) {
        drawText(QString::fromUtf8(layout.heads[static_cast<size_t>(k - 1)]
                                       ? layout.heads[static_cast<size_t>(k - 1)]
                                       : ""),
                 Align::L, layout.columnLeft(k) + layout.headDx, 0, layout.headY, layout.headFont,
                 layout.headSize, t);
    }
    drawTexts(layout.texts, t);
    for (int k = 1; k <= 5; ++k) drawTexts(layout.columnTexts, t, layout.columnLeft(k));

    // Without a listed work type there are no figures to show: none of
    // position 0's under an empty name.
    if (position < 0 || position >= kComparisonPositions) return;
    const int count = std::min<int>(data.columnCount, static_cast<int>(data.columns.size()));
    for (int k = 1; k <= count; ++k) {
        const ComparisonColumn& col = data.columns[static_cast<size_t>(k - 1)];
        // A saved copy that holds nothing keeps its head and shows no
        // figures: scores computed from nothing would pass for results.
        if (!col.holdsData) continue;
        drawColumn(layout, col, position, layout.columnLeft(k), layout.columnRight(k), t);
    }
}

}  // namespace reports
