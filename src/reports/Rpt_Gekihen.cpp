/*
 * Gathers and prints a one-page table of 総合評点 (P) by work type under four combinations of sales
 * average and equity basis. LoadReportData fills sheet_ through LoadGekihenSheet, which copies the
 * P rows from the comparison table and reads the side figures from the database. DrawReport passes
 * sheet_ to DrawGekihenSheet, which works from that copy, so loading has to come before drawing.
 * The constexpr tables describe the fixed form, and its grid, captions and P figures share a row
 * pitch of 4.85 that must change in all three places together.
 */
#include "reports/Rpt_Gekihen.h"

#include <cmath>

#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "print/Prt_ModSet.h"
#include "reports/ResultSheetData.h"
#include "state/GlobalState.h"

namespace reports {

namespace {

// The equity X21 takes: whole thousand yen, the fraction cut toward zero.
int64_t thousandYen(double yen) { return static_cast<int64_t>(std::trunc(yen / 1000)); }

}  // namespace

// A null `table` leaves the rows at their defaults, so the side figures are still loaded while the
// P columns stay blank.
GekihenSheet LoadGekihenSheet(db::Connection& c, const analysis::GekihenTable* table) {
    GekihenSheet s;
    s.header = ReportHeader::load();
    if (table) s.rows = table->rows;
    const int period = GLB.GLB_Kessanki;
    s.y = yOf(c, analysis::YPeriod::Current, 1).y;
    // W and the two sales averages are looked up by item code in one stored set, that of 現状 for
    // this period.
    const ResultSheetData stored = LoadStoredSheetValues(
        c, period, QString(), QStringLiteral("現状"),
        {0, {codes::kWTotal, codes::kAverage2YearTotal, codes::kAverage3YearTotal}});
    s.w = stored.item(codes::kWTotal);
    s.total2Years = stored.item(codes::kAverage2YearTotal);
    s.total3Years = stored.item(codes::kAverage3YearTotal);
    // The bases the P columns were computed with: X21 of basis 1 and 2.
    s.equityCurrent = thousandYen(GetKamokuAmount(c, period, 319));
    // The previous equity is account 829 of the same period, not account 319 of the period before.
    s.equityPrevious = thousandYen(GetKamokuAmount(c, period, 829));
    // Both halves are already cut to thousand yen before they are averaged: 1,500,900 and
    // 2,001,000 yen become 1500 and 2001, and their half sum 1750.5 becomes 1750.
    s.equityAverage = halfSumFloor(s.equityPrevious, s.equityCurrent);
    return s;
}

namespace {

using A = Align;
using F = Font;

constexpr Rule kBoxes[] = {
    {195, 17.5f, 237.2f, 44, 5},
    {195, 47.5f, 237.2f, 66.5f, 5},
    {200, 70, 237.2f, 83, 5},
    {36, 17.5f, 171.24f, 189.7f, 5},
};

// The pairs 79.5/80 and 29.15/29.65 form double lines that set off the captions and the heading
// from the figures.
constexpr Rule kRules[] = {
    // side summary
    {214, 24, 214, 44},
    {214, 53.6f, 214, 66.59f},
    {220.6f, 70, 220.6f, 83},
    {195, 24, 237.2f, 24},
    {195, 30.5f, 237.2f, 30.5f},
    {195, 37, 237.2f, 37},
    {195, 53.6f, 237.2f, 53.6f},
    {195, 60, 237.2f, 60},
    {200, 76.2f, 237.2f, 76.2f},
    // table
    {79.5f, 17.5f, 79.5f, 189.7f},
    {80, 17.5f, 80, 189.7f},
    {102.81f, 23.65f, 102.8f, 189.7f},
    {125.62f, 17.95f, 125.62f, 189.7f},
    {148.43f, 23.65f, 148.43f, 189.7f},
    {97.5f, 29.65f, 97.5f, 189.7f, 1, 2},
    {120.3f, 29.65f, 120.3f, 189.7f, 1, 2},
    {143.1f, 29.65f, 143.1f, 189.7f, 1, 2},
    {165.9f, 29.65f, 165.9f, 189.7f, 1, 2},
    {36, 23, 171.24f, 23},
    {36, 29.15f, 171.24f, 29.15f},
    {36, 29.65f, 171.24f, 29.65f},
};

// 33 rows of 4.85 from 29.65 end at 189.7, the bottom of the table box and of its vertical rules.
constexpr RowGrid kGrid{29.65f, 4.85f, 33, 36, 171.24f, 46};

constexpr TextItem kTexts[] = {
    {"自　己　資　本　額", A::L, 203.5f, 0, 19.3f, F::PM, 9},
    {"前　　期", A::L, 198.7f, 0, 26, F::M, 9},
    {"基準決算", A::L, 198.7f, 0, 32.5f, F::M, 9},
    {"(２年平均)", A::L, 196.5f, 0, 39, F::M, 9},
    {"年平均完成工事高", A::L, 206, 0, 49, F::PM, 9},
    {"3期平均", A::L, 198.7f, 0, 55.3f, F::M, 9},
    {"2期平均", A::L, 198.7f, 0, 61.8f, F::M, 9},
    {"評点(Ｙ)", A::L, 205, 0, 71.6f, F::PM, 9},
    {"評点(Ｗ)", A::L, 205, 0, 78.2f, F::PM, 9},
    {"経営事項審査 シミュレーション激変緩和措置総合評点（P）比較表", A::L, 72, 0, 5, F::PG, 13},
    {"完成工事高", A::L, 50, 0, 19, F::PM, 9},
    {"２期平均", A::L, 96, 0, 19, F::PM, 9},
    {"３期平均", A::L, 142, 0, 19, F::PM, 9},
    {"自己資本額", A::L, 50, 0, 24.5f, F::PM, 9},
    {"基準決算", A::L, 85, 0, 24.5f, F::PM, 9},
    {"２期平均", A::L, 108, 0, 24.5f, F::M, 9},
    {"基準決算", A::L, 131, 0, 24.5f, F::M, 9},
    {"２期平均", A::L, 153, 0, 24.5f, F::M, 9},
    {"（金額単位：千円）", A::L, 211, 0, 12, F::PM, 10},
    {"◎は総合評点(Ｐ)が最大になる組み合わせを表します。", A::L, 38, 0, 190.85f, F::PM, 9},
};

// The overrides count rows from 0 and replace single positions: row 2 would fall at 30.85 + 2 ×
// 4.85 = 40.55 and is moved to 40.35.
constexpr CaptionLayout kCaptions{37.5f, 47.2f, 46, 54, 74.7f, 30.85f, 4.85f, F::M, {}, 9};
constexpr CaptionOverride kCaptionOverrides[] = {
    {1, {}, 76.0f, {}, {}},  {2, {}, {}, {}, 40.35f},        {5, {}, 76.0f, {}, {}},
    {11, {}, 76.0f, {}, {}}, {29, {}, {}, 171.39f, 171.45f},
};

// Columns a to d: the right edge of the P and the x of its mark.
constexpr std::array<float, 4> kNumberX{94, 116.82f, 139.64f, 162.46f};
// Each mark starts 4.5 to the right of its P's right edge, beyond the thin rule between them (94,
// 97.5, 98.5 in column a).
constexpr std::array<float, 4> kMarkX{98.5f, 121.32f, 144.14f, 166.96f};

}  // namespace

void DrawGekihenSheet(const GekihenSheet& s, print::PrintTarget& t) {
    drawForm({kBoxes, kRules, kGrid, {277, 8, 9, 38, 13, 11, 246, 12, 10}, kTexts}, s.header, t);

    // sideX, sideY and side are matched by index, so a figure is moved or added in all three. The
    // three-year average comes before the two-year one, as in the printed labels.
    const std::array<float, 7> sideX{234, 233.8f, 233.8f, 234, 233.8f, 234, 234};
    const std::array<float, 7> sideY{26, 32.5f, 39, 55.3f, 61.7f, 71.6f, 78.2f};
    const std::array<int64_t, 7> side{
        s.equityPrevious, s.equityCurrent, s.equityAverage, s.total3Years, s.total2Years, s.y, s.w};
    for (size_t i = 0; i < side.size(); ++i) {
        drawText(commaText(side[i]), A::R, sideX[i], 0, sideY[i], F::M, 10, t);
    }

    // Captions and P rows are paired by position alone; s.rows must follow the order of
    // captionRowsInOrder.
    drawCaptions(kCaptions, captionRowsInOrder().first(analysis::kGekihenRows), t,
                 kCaptionOverrides);

    // By the printed headings, columns 0 and 1 use the two-year sales average and 2 and 3 the
    // three-year one; within each pair the base-year equity comes first, then the averaged equity.
    for (size_t col = 0; col < kNumberX.size(); ++col) {
        for (int k = 0; k < analysis::kGekihenRows; ++k) {
            const analysis::GekihenRow& row = s.rows[size_t(k)];
            const std::optional<int>& p = row.p[col];
            // A combination without a P leaves its cell empty, and its mark is skipped too, even
            // if best is set.
            if (!p) continue;
            const float y = 30.5f + 4.85f * static_cast<float>(k);
            drawText(QString::number(*p), A::R, kNumberX[col], 0, y, F::M, 10, t);
            if (row.best[col]) drawText(QStringLiteral("◎"), A::L, kMarkX[col], 0, y, F::M, 10, t);
        }
    }
}

Rpt_Gekihen::Rpt_Gekihen(QWidget* parent) : ReportFrame(kTraits, parent) {
    setObjectName(QStringLiteral("Rpt_Gekihen"));
}

// The connection lives only for this call; the sheet keeps copies of the values, so later drawing
// needs neither it nor the comparison table.
void Rpt_Gekihen::LoadReportData() {
    db::Connection c = db::OpenMainDatabase();
    sheet_ = LoadGekihenSheet(c, analysis::openGekihenTable());
}

void Rpt_Gekihen::DrawReport(print::PrintTarget& target) { DrawGekihenSheet(sheet_, target); }

// Resets the sheet to its defaults, so the report has to be loaded again before it can show these
// figures.
void Rpt_Gekihen::releaseReportData() { sheet_ = GekihenSheet{}; }

}  // namespace reports
