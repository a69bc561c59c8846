// The previous-period comparison sheets (A4 portrait): the period before in
// the first value column, the current period in the second. The three
// sheets share their rows: the ratios, Y, X1, the staff, Z and X2 above,
// then the W items of their rules, W and P. A sheet is its geometry (the
// table's top, the row pitch and the places that do not follow the pitch),
// its lower rows and its ruled lines.

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "reports/ComparisonSheetKit.h"

namespace reports {

namespace {

using namespace sheetkit;

constexpr float kL = kTableLeft;
constexpr float kR = kTableRight;

// What differs between the sheets outside the lower rows; every y but the
// header's is measured from the table's top.
struct Geometry {
    float top = 0;
    float pitch = 0;
    float textDy = 0;  // from a row's top line to its text
    float height = 0;  // of the table
    // Texts that stand across two rows or off the pitch.
    float x1Label = 0;
    float staffLabel = 0;
    float staffHeadsTop = 0, staffTop = 0, staffHeadsBottom = 0, staffBottom = 0;
    float primeLabel = 0;
    float pRow = 0;
    float footnote = 0;
    float headingY = 0, headY = 0, headDx = 0;
    float titleY = 0, reviewY = 0;
    HeaderLayout header;
    CellFormat ratios = F::Ratio;
};

// Where a row of the lower part goes: a main item, a sub-item, or a main
// item whose long label is set small.
enum class Label : uint8_t { Main, Sub, Small };

// A row of the lower part with up to two value cells (one left as it is
// has code 0 and is not drawn), their y left 0: the row's text line gives
// it (plus dy).
struct LowerRow {
    const char* label = "";
    Label kind = Label::Main;
    ValueCell first{};
    ValueCell second{};
    float dy = 0;
};

constexpr ValueCell points(int code, const char* unit = " 点", float dx = -2) {
    return number(S::Item, CR, dx, 0, unit, G::W, code);
}
// A word of a W item starting dx from the column's left edge.
constexpr ValueCell word(int code, F f, float dx = 10) { return sheetkit::word(code, f, dx, 0); }

constexpr LowerRow kEmployment{"雇用保険加入の有無", Label::Sub, word(101, F::ThreeWay)};
constexpr LowerRow kHealthAndPension{"健康保険及び厚生年金保険", Label::Sub,
                                     word(102, F::ThreeWay)};
constexpr LowerRow kMutualAid2008{"建設業退職金共済制度加入", Label::Sub, word(103, F::TwoWay)};
constexpr LowerRow kPension2008{"退職一時金または企業年金", Label::Sub, word(104, F::TwoWay)};
constexpr LowerRow kAccident2008{"法定外労災制度加入の有無", Label::Sub, word(105, F::TwoWay)};
constexpr LowerRow kWelfare{"労働福祉の状況", Label::Main, points(100)};
constexpr LowerRow kDisaster{"防災協定の締結", Label::Main, word(121, F::TwoWay), points(120)};
constexpr LowerRow kSuspension{"営業停止処分の有無", Label::Sub, word(131, F::LawSuspension)};
constexpr LowerRow kInstruction{"指示処分の有無", Label::Sub, word(131, F::LawInstruction)};
constexpr LowerRow kLaw{"法令遵守の状況", Label::Main, points(130)};
constexpr LowerRow kAudit{"監査の受審状況", Label::Sub, word(141, F::Audit)};
constexpr LowerRow kAccountants{"公認会計士等の数", Label::Sub, points(142, " 人")};
constexpr LowerRow kClerks{"２級経理事務士の数", Label::Sub, points(143, " 人")};
constexpr LowerRow kAccounting{"建設業経理の状況", Label::Main, points(140)};
constexpr LowerRow kResearchCost{"研究開発費", Label::Sub, research(CR, -2, 0)};
constexpr LowerRow kResearch{"研究開発の状況", Label::Main, points(150)};

// The 2011 rules' rows, on both later sheets.
constexpr LowerRow kYears{"営業年数", Label::Sub, points(111, " 年")};
constexpr LowerRow kRehabilitation{"民事再生法など適用の有無", Label::Sub,
                                   word(211, F::TwoWay, 13)};
constexpr LowerRow kContinuity{"建設業の営業継続の状況", Label::Main, points(110)};
constexpr LowerRow kMachines{"建設機械の保有・リース台数", Label::Main, machines(0), points(213)};
constexpr LowerRow kIso9001{"ISO9001登録の有無", Label::Sub, word(214, F::TwoWay)};
constexpr LowerRow kIso14001{"ISO14001登録の有無", Label::Sub, word(215, F::TwoWay)};
constexpr LowerRow kIso{"ISO登録の状況", Label::Main, points(216)};

constexpr LowerRow kLower2008[] = {
    kEmployment,
    kHealthAndPension,
    kMutualAid2008,
    kPension2008,
    kAccident2008,
    kWelfare,
    {"営業年数", Label::Main, points(111, " 年", -12), points(110)},
    kDisaster,
    kSuspension,
    kInstruction,
    kLaw,
    kAudit,
    kAccountants,
    kClerks,
    kAccounting,
    kResearchCost,
    kResearch,
};

// The rows of the sheets of the 2011 rules and later after their welfare
// items: from 労働福祉 to ISO.
constexpr LowerRow kLaterRows[] = {
    kWelfare,      kYears,    kRehabilitation, kContinuity,  kDisaster, kSuspension,
    kInstruction,  kLaw,      kAudit,          kAccountants, kClerks,   kAccounting,
    kResearchCost, kResearch, kMachines,       kIso9001,     kIso14001, kIso,
};

constexpr LowerRow kWelfare2011[] = {
    kEmployment, kHealthAndPension, kMutualAid2008, kPension2008, kAccident2008,
};

constexpr LowerRow kWelfare2012[] = {
    kEmployment,
    // One cell, 健康保険 in the left half and 厚生年金保険 in the right.
    {"健康保険│厚生年金保険", Label::Sub, before(12.5f, word(102, F::ThreeWay, 4)),
     after(12.5f, word(103, F::ThreeWay, 16))},
    {"建設業退職金共済制度加入", Label::Sub, word(104, F::TwoWay)},
    {"退職一時金または企業年金", Label::Sub, word(105, F::TwoWay)},
    {"法定外労災制度加入の有無", Label::Sub, word(106, F::TwoWay)},
};

// The young-staff rows of the 2012 rules and later, under ISO.
constexpr LowerRow kYoungStaff[] = {
    {"若年技術職員の継続的な育成・確保", Label::Small, youngStaff(222, 223, 0),
     laterPoints(224, 0)},
    {"新規若年技術職員の育成・確保", Label::Small, youngStaff(225, 226, 0), laterPoints(227, 0),
     0.4f},
};

// The lower rows of a sheet, its parts in order.
std::vector<LowerRow> lowerRows(std::initializer_list<std::span<const LowerRow>> parts) {
    std::vector<LowerRow> rows;
    for (std::span<const LowerRow> part : parts) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

constexpr const char* kRatioLabels[] = {
    "純支払利息比率",       "負債回転期間", "総資本売上総利益率",   "売上高経常利益率",
    "自己資本固定資産比率", "自己資本比率", "営業キャッシュフロー", "利益剰余金",
};

// A sheet built once: the layout and the tables its spans point into.
struct Sheet {
    std::vector<Rule> boxes, rules, columnRules, lastRules;
    std::vector<TextItem> texts, columnTexts;
    std::vector<ValueCell> cells;
    ComparisonLayout layout;
};

// Ruled lines given from the table's top: horizontal from x to the right
// edge, vertical at x between two ys.
struct Lines {
    float top;
    std::vector<Rule>& out;
    void h(float y, float x, uint8_t width = 1) const {
        out.push_back({x, top + y, kR, top + y, width});
    }
    void v(float x, float y1, float y2) const { out.push_back({x, top + y1, x, top + y2, 1}); }
};

void build(Sheet& s, const Geometry& g, std::span<const LowerRow> lower, const char* footnote) {
    const float T = g.top;
    const float p = g.pitch;
    const auto rowText = [&](float band) { return T + band + g.textDy; };
    const auto text = [&](const char* t, float x, float y, Font f = M, uint8_t size = 10) {
        s.texts.push_back({t, L, x, 0, y, f, size});
    };
    const auto cell = [&](ValueCell c, float y) {
        c.y = y;
        s.cells.push_back(c);
    };
    const auto label = [&](const char* t, float y, const char* weight = nullptr) {
        text(t, kL + 6, y);
        if (weight) text(weight, kL + 45, y);
    };
    const auto score = [&](S src, float y, const char* unit, G gate = G::Always) {
        cell(number(src, CR, -2, 0, unit, gate), y);
    };

    s.boxes.push_back({kL, T, kR, T + g.height, 5});

    text("経営事項審査", 42, g.reviewY, Font::PG, 13);
    text("経営事項審査項目", 27.6f, T + g.headingY, PM, 10);

    // The ratios, Y and X1.
    for (int i = 0; i < 8; ++i) {
        const float y = rowText(p * float(1 + i));
        text(kRatioLabels[i], kL + 6, y, PM, 9);
        cell({S::Ratio, i, G::Always, g.ratios, "", R, CR, -1, 0}, y);
    }
    label("経営状況評点(Y)", rowText(9 * p), "20％");
    cell(number(S::Y, CR, -1, 0, " 点"), rowText(9 * p));
    label("完成工事高(X1)(千円)", T + g.x1Label, "25％");
    score(S::CompletedAverage, rowText(10 * p), "", G::X1);
    cell(mark(S::AverageYears, F::YearsMark, G::X1, 0), rowText(11 * p));
    score(S::X1, rowText(11 * p), " 点", G::X1);

    // The staff in four half rows of 3 mm, then Z.
    label("技術職員数", T + g.staffLabel);
    for (const TextItem& head : {TextItem{"監理", L, 2, 0, T + g.staffHeadsTop, M, 7},
                                 TextItem{"1級", L, 10, 0, T + g.staffHeadsTop, M, 7},
                                 TextItem{"基幹", L, 18, 0, T + g.staffHeadsTop, M, 7},
                                 TextItem{"2級", L, 2, 0, T + g.staffHeadsBottom, M, 7},
                                 TextItem{"他", L, 11, 0, T + g.staffHeadsBottom, M, 7}}) {
        s.columnTexts.push_back(head);
    }
    for (int n = 1; n <= 5; ++n) {
        const float dx = n <= 3 ? 7.0f + 8.0f * float(n - 1) : 7.0f + 8.0f * float(n - 4);
        cell(staff(n, dx, 0), T + (n <= 3 ? g.staffTop : g.staffBottom));
    }
    const float staffEnd = 12 * p + 12;
    score(S::Z1, rowText(staffEnd), " 点", G::Z);
    label("元請完成工事高(千円)", T + g.primeLabel);
    score(S::PrimeAverage, rowText(staffEnd + p), "", G::Z);
    score(S::Z2, rowText(staffEnd + 2 * p), " 点", G::Z);
    label("技術力(Z)", rowText(staffEnd + 3 * p), "25％");
    score(S::Z, rowText(staffEnd + 3 * p), " 点", G::Z);

    // X2.
    label("自己資本額 ", rowText(staffEnd + 4 * p));
    score(S::Equity, rowText(staffEnd + 4 * p), "");
    cell(mark(S::EquityBasis, F::EquityMark, G::Always, 0), rowText(staffEnd + 4 * p));
    label("平均利益額 ", rowText(staffEnd + 5 * p));
    score(S::Profit, rowText(staffEnd + 5 * p), "");
    text("自己資本額･職員数(X2)", kL + 4, rowText(staffEnd + 6 * p));
    text("15％", kL + 45, rowText(staffEnd + 6 * p));
    score(S::X2, rowText(staffEnd + 6 * p), " 点");

    // The W items, W and P.
    const float lowerTop = staffEnd + 7 * p;
    for (size_t r = 0; r < lower.size(); ++r) {
        const LowerRow& row = lower[r];
        const float y = rowText(lowerTop + p * float(r)) + row.dy;
        switch (row.kind) {
            case Label::Main:
                text(row.label, kL + 6, y);
                break;
            case Label::Sub:
                text(row.label, kL + 13, y, M, 8);
                break;
            case Label::Small:
                text(row.label, kL + 6, y, M, 8);
                break;
        }
        if (row.first.arg != 0) cell(row.first, y);
        if (row.second.arg != 0) cell(row.second, y);
    }
    const float wRow = lowerTop + p * float(lower.size());
    label("社会性等（Ｗ）", rowText(wRow), "15％");
    cell(points(200), rowText(wRow));
    text("総合評点（Ｐ）", kL + 12, T + g.pRow, M, 11);
    cell(pScore(CR, -3, 0), T + g.pRow);
    text(footnote, kL + 4, T + g.footnote, M, 9);

    ComparisonLayout& l = s.layout;
    pointAt(l, {s.boxes, s.rules, s.columnRules, s.lastRules, s.texts, s.columnTexts, s.cells});
    l.header = g.header;
    l.title = "前期当期の全分析値比較表 （";
    l.titleX = 73.0f;
    l.titleY = g.titleY;
    l.heads = {"前　期", "当　期"};
    l.headDx = g.headDx;
    l.headY = T + g.headY;
    l.itemsOf2011NeedRow211 = true;
}

constexpr const char* kFootnote =
    "①②③：採用平均年を表します。（①：基準決算　②：２期平均　③：３期平均）";

// The value column lines, the first at the end of the label area.
void columnLines(const Lines& at, float height) {
    const std::vector<Rule> lines = valueColumnLines(at.top, at.top + height);
    at.out.insert(at.out.end(), lines.begin(), lines.end());
}

void make2008(Sheet& s) {
    Geometry g;
    g.top = 24.2f;
    g.pitch = 6;
    g.textDy = 2;
    g.height = 240;
    g.x1Label = 65;
    g.staffLabel = 80;
    g.staffHeadsTop = 72.2f;
    g.staffTop = 75.1f;
    g.staffHeadsBottom = 78.2f;
    g.staffBottom = 81.1f;
    g.primeLabel = 95;
    g.pRow = 235;
    g.footnote = 242;
    g.headingY = 1.3f;
    g.headY = 1.5f;
    g.headDx = 5.9f;
    g.titleY = 6;
    g.reviewY = 6.9f;
    g.header = {192.0f, 15.5f, 9, 16.5f, 19.0f, 11, 161.0f, 19.5f, 10};
    g.ratios = F::Ratio3;

    const Lines at{g.top, s.rules};
    columnLines(at, g.height);
    for (float y = 12; y <= 54; y += 6) at.h(y, kL + 4);
    at.h(66, kL + 54);
    for (float y : {75, 78, 81, 84, 96}) at.h(y, kL + 54);
    for (float y : {90, 102, 114, 120, 162, 168, 174, 192, 216, 228}) at.h(y, kL + 4);
    for (float y : {132, 138, 144, 150, 156, 180, 186, 198, 204, 210, 222}) at.h(y, kL + 12);
    at.v(kL + 4, 6, 54);
    at.v(kL + 4, 72, 102);
    at.v(kL + 4, 108, 120);
    at.v(kL + 4, 126, 228);
    at.v(kL + 12, 126, 156);
    at.v(kL + 12, 174, 186);
    at.v(kL + 12, 192, 210);
    at.v(kL + 12, 216, 222);
    at.v(kL + 42, 54, 72);
    at.v(kL + 42, 102, 108);
    at.v(kL + 42, 120, 126);
    at.v(kL + 42, 228, 234);
    s.columnRules = {{8, g.top + 72, 8, g.top + 84, 1}, {16, g.top + 72, 16, g.top + 84, 1}};
    const Lines heavy{g.top, s.lastRules};
    for (float y : {60, 72, 108, 126}) heavy.h(y, kL, 3);
    for (float y : {6, 234}) heavy.h(y, kL, 5);
    build(s, g, kLower2008, kFootnote);
}

// The lines of the two sheets of pitch 5.2 mm; `rows` lower rows.
void lines52(Sheet& s, const Geometry& g, int rows) {
    const Lines at{g.top, s.rules};
    columnLines(at, g.height);
    for (int i = 2; i <= 9; ++i) at.h(5.2f * float(i), kL + 4);
    for (float y : {65.4f, 68.4f, 71.4f, 74.4f}) at.h(y, kL + 54);
    // Under each row of the lower part: from the first indent under a
    // main row, from the second under a sub-item.
    const float lowerTop = 110.8f;
    for (float y : {79.6f, 90.0f, 100.4f, 105.6f, 110.8f}) at.h(y, kL + 4);
    at.h(84.8f, kL + 54);
    at.h(95.2f, kL + 12);
    // Rows ending a group: 労働福祉, 営業継続, 防災, 法令, 経理, 研究,
    // 機械, ISO and the young-staff rows; the line under W is heavy.
    constexpr int kGroupEnds[] = {6, 9, 10, 13, 17, 19, 20, 23, 24, 25};
    for (int r = 1; r <= rows; ++r) {
        bool groupEnd = false;
        for (int m : kGroupEnds) groupEnd = groupEnd || m == r;
        at.h(lowerTop + 5.2f * float(r), groupEnd ? kL + 4 : kL + 12);
    }
    const float wTop = lowerTop + 5.2f * float(rows);
    at.v(kL + 4, 5.2f, 46.8f);
    at.v(kL + 4, 62.4f, 90.0f);
    at.v(kL + 4, 95.2f, 105.6f);
    at.v(kL + 4, 110.8f, wTop);
    for (auto [y1, y2] : {std::pair{110.8f, 136.8f},
                          {142.0f, 152.4f},
                          {162.8f, 173.2f},
                          {178.4f, 194.0f},
                          {199.2f, 204.4f},
                          {214.8f, 225.2f}}) {
        at.v(kL + 12, y1, y2);
    }
    for (auto [y1, y2] :
         {std::pair{46.8f, 62.4f}, {90.0f, 95.2f}, {105.6f, 110.8f}, {wTop, wTop + 5.2f}}) {
        at.v(kL + 42, y1, y2);
    }
    s.columnRules = {{8, g.top + 62.4f, 8, g.top + 74.4f, 1},
                     {16, g.top + 62.4f, 16, g.top + 74.4f, 1}};
    const Lines heavy{g.top, s.lastRules};
    for (float y : {52.0f, 62.4f}) heavy.h(y, kL, 3);
    for (float y : {5.2f, 95.2f, 110.8f, wTop + 5.2f}) heavy.h(y, kL, 5);
}

Geometry geometry52(float top, float height, float header) {
    Geometry g;
    g.top = top;
    g.pitch = 5.2f;
    g.textDy = 1.1f;
    g.height = height;
    g.x1Label = 55.7f;
    g.staffLabel = 70.3f;
    g.staffHeadsTop = 62.7f;
    g.staffTop = 65.7f;
    g.staffHeadsBottom = 68.8f;
    g.staffBottom = 71.8f;
    g.primeLabel = 83.3f;
    g.headingY = 0.8f;
    g.headY = 0.8f;
    g.headDx = 7.9f;
    // The header stands `header` mm lower than on the sheet of 2011.
    g.titleY = 11 + header;
    g.reviewY = 11.9f + header;
    g.header = {192.0f, 20.5f + header, 9, 16.5f, 24.0f + header, 11, 165.0f, 24.5f + header, 10};
    g.ratios = F::Ratio;
    return g;
}

void make2011(Sheet& s) {
    Geometry g = geometry52(29.2f, 240.8f, 0);
    g.pRow = 236.2f;
    g.footnote = 243.0f;
    const std::vector<LowerRow> lower = lowerRows({kWelfare2011, kLaterRows});
    lines52(s, g, int(lower.size()));
    // The completed amount and X1 split by a heavier line here.
    s.lastRules.push_back({kL + 54, g.top + 57.2f, kR, g.top + 57.2f, 3});
    build(s, g, lower, kFootnote);
}

void make2012(Sheet& s) {
    Geometry g = geometry52(31.2f, 251.2f, 2);
    g.pRow = 246.6f;
    g.footnote = 257.0f;
    const std::vector<LowerRow> lower = lowerRows({kWelfare2012, kLaterRows, kYoungStaff});
    lines52(s, g, int(lower.size()));
    s.rules.push_back({kL + 54, g.top + 57.2f, kR, g.top + 57.2f, 1});
    // The middle of the 健康保険│厚生年金保険 cell.
    s.columnRules.push_back({12.5f, g.top + 116.0f, 12.5f, g.top + 121.2f, 1});
    build(s, g, lower, kFootnote);
    s.layout.welfareOfOlderRulesMapped = true;
}

// The layout of the sheet `make` builds, built once. Built in place: the
// layout's spans point into the sheet's tables.
template <void (*make)(Sheet&)>
const ComparisonLayout& builtOnce() {
    static Sheet sheet;
    static const bool built = (make(sheet), true);
    (void)built;
    return sheet.layout;
}

}  // namespace

const ComparisonLayout& previousPeriod2008Layout() { return builtOnce<make2008>(); }

const ComparisonLayout& previousPeriod2011Layout() { return builtOnce<make2011>(); }

const ComparisonLayout& previousPeriod2012Layout() { return builtOnce<make2012>(); }

}  // namespace reports
