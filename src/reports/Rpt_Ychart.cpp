/*
 * Draws the radar chart page for one run or two and opens the preview window for one.
 * DrawYchartPage picks one of two fixed layouts by the page's comparison flag, then draws from top
 * to bottom: chart frame, header, title, radar, table and score row. The helpers keep no state;
 * they take positions from the layout and figures from the page. Order matters, because the
 * radar's rings inherit the pen of the line drawn before them and later shapes cover earlier ones.
 * The window's constructor only hands DrawYchartPage to its base frame.
 */
#include "reports/Rpt_Ychart.h"

#include <array>
#include <span>

#include "analysis/NumberText.h"
#include "analysis/YRatioRows.h"
#include "print/Prt_ModSet.h"
#include "reports/RadarChart.h"

namespace reports {

namespace {

using analysis::kYRatioCount;
using analysis::qText;

constexpr Rule kChartFrame{18, 30, 188, 175, 4, 0};

// What differs between the page of one run and the page of two.
struct PageLayout {
    HeaderLayout header;
    float titleX, titleY;
    Rule tableBox;
    float firstRowLine;  // then every 6.43 mm
    // Counts the line under the headings as well. With one run, 9 lines end at 188.43 + 8 × 6.43 =
    // 239.87, the top of the score row; with two, the tenth falls on the box's bottom edge, 194.43
    // + 9 × 6.43 = 252.3.
    int rowLines;
    // The spans own nothing; they view the constant arrays below, which must therefore stay at
    // namespace scope.
    std::span<const Rule> tableLines;
    std::span<const TextItem> headings;
    float firstRowText;               // then every 6.4 mm
    // Right edges of the figures. The page of one run leaves the second slot 0, which is not read
    // because series 2 is drawn only in a comparison.
    std::array<float, 2> valueRight;  // series 1, series 2
    std::array<float, 2> rateRight;
    float scoreY;
    std::array<float, 2> scoreRight;
};

// The code column's line starts at 188.43, below the heading band, so that the first heading spans
// codes and names. Only the line at 102 crosses the score row, parting its caption from the score.
constexpr std::array<Rule, 5> kSingleLines{{
    {25.5f, 188.43f, 25.5f, 239.87f, 1, 0},  // after the codes
    {72, 182, 72, 239.87f, 1, 0},            // after the names
    {87, 182, 87, 239.87f, 1, 0},            // between the bounds
    {102, 182, 102, 246.3f, 1, 0},           // before the values, through the score row
    {122, 182, 122, 239.87f, 1, 0},          // between value and rate
}};

constexpr std::array<TextItem, 5> kSingleHeadings{{
    {"Ｙ評価項目", Align::L, 38, 0, 183.5f, Font::PM, 10},
    {"上限", Align::L, 76, 0, 183.5f, Font::PM, 10},
    {"下限", Align::L, 90.5f, 0, 183.5f, Font::PM, 10},
    {"計算結果", Align::L, 105, 0, 183.5f, Font::PM, 10},
    {"達成率", Align::L, 126.8f, 0, 183.5f, Font::PM, 10},
}};

// Each series takes half of the space right of 102, split by the double line, and its inner line
// halves it again: (102 + 144.75) / 2 = 123.375 and (145.25 + 188) / 2 = 166.625.
constexpr std::array<Rule, 9> kComparisonLines{{
    {102, 188, 188, 188, 1, 0},  // under the two series captions
    {25.5f, 194.43f, 25.5f, 245.87f, 1, 0},
    {72, 182, 72, 245.87f, 1, 0},
    {87, 182, 87, 245.87f, 1, 0},
    {102, 182, 102, 252.3f, 1, 0},
    {123.375f, 188, 123.375f, 245.87f, 1, 0},  // inside series 1
    {144.75f, 182, 144.75f, 252.3f, 1, 0},     // double line between the series
    {145.25f, 182, 145.25f, 252.3f, 1, 0},
    {166.625f, 188, 166.625f, 245.87f, 1, 0},  // inside series 2
}};

// The first three headings stand midway in the two-storey heading band; the other four sit lower,
// under the line at 188 that closes the captions.
constexpr std::array<TextItem, 7> kComparisonHeadings{{
    {"Ｙ評価項目", Align::L, 38, 0, 186.5f, Font::PM, 10},
    {"上限", Align::L, 76, 0, 186.5f, Font::PM, 10},
    {"下限", Align::L, 90.5f, 0, 186.5f, Font::PM, 10},
    {"計算結果", Align::L, 106, 0, 189.5f, Font::PM, 10},
    {"達成率", Align::L, 128.7f, 0, 189.5f, Font::PM, 10},
    {"計算結果", Align::L, 149, 0, 189.5f, Font::PM, 10},
    {"達成率", Align::L, 172, 0, 189.5f, Font::PM, 10},
}};

// Initialised by position, so a new or moved field in PageLayout must be matched here and in
// kComparison.
const PageLayout kSingle{
    {188, 20.5f, 9, 18, 25, 11, 153, 25, 11},
    70,
    15,
    {18, 182, 142, 246.3f, 4, 0},
    188.43f,
    9,
    kSingleLines,
    kSingleHeadings,
    190.2f,
    {118, 0},
    {137, 0},
    241.4f,
    {124, 0},
};

// The second heading storey pushes the table down by 6 mm: first line, row text, score and box
// bottom are each 6 more than in kSingle.
const PageLayout kComparison{
    {188, 20.5f, 9, 20, 24, 11, 152.5f, 24, 11},
    58,
    13,
    {18, 182, 188, 252.3f, 4, 0},
    194.43f,
    10,
    kComparisonLines,
    kComparisonHeadings,
    196.2f,
    {118, 164.5f},
    {137, 185.5f},
    247.4f,
    {130, 173},
};

// Lines and text step differently, so text creeps up within its row: 1.77 mm below the line in row
// 0, 1.56 mm in row 7. Changing one pitch alone widens that drift.
constexpr float kRowLinePitch = 6.43f;
constexpr float kRowTextPitch = 6.4f;

const QString& pm() { return fontName(Font::PM); }

void drawTitle(const YchartPage& p, const PageLayout& l, print::PrintTarget& t) {
    QString title = QStringLiteral("経営状況（Ｙ）分析チャート");
    if (p.comparison) title += QStringLiteral("（") + p.heading + QStringLiteral("）");
    Prt_Text(title, t, l.titleX, l.titleY, fontName(Font::PG), 16);
}

void drawLegend(const YchartPage& p, print::PrintTarget& t) {
    Prt_Text(QStringLiteral("：") + p.caption1, t, 134, 169, pm(), 10);
    Prt_Text(QStringLiteral("：") + p.caption2, t, 164, 169, pm(), 10);
    Prt_LineColor(t, 122, 170.8f, 132, 170.8f, 8, 0, kSeries1Colour);
    Prt_LineColor(t, 152, 170.8f, 162, 170.8f, 8, 0, kSeries2Colour);
}

void drawTableGrid(const PageLayout& l, print::PrintTarget& t) {
    const Rule& b = l.tableBox;
    Prt_Box(t, b.x1, b.y1, b.x2, b.y2, b.width, b.style);
    for (int k = 0; k < l.rowLines; ++k) {
        const float y = l.firstRowLine + kRowLinePitch * static_cast<float>(k);
        Prt_Line(t, b.x1, y, b.x2, y, 1, 0);
    }
    drawRules(l.tableLines, t);
}

// One series' value and rate cells of row k (0 to 7).
void drawSeriesCells(const YReportRun& s, int k, float y, float valueRight, float rateRight,
                     print::PrintTarget& t) {
    // An unscored run leaves its value cell empty, yet its rate is still printed below.
    if (s.scored) {
        Prt_FigureRight(groupedRatioText(s.run.ratios[size_t(k)]), t, valueRight, y, pm(), 10);
    }
    // Rates are divided by 100 before formatting: 85 is passed on as 0.85.
    Prt_FigureRight(analysis::percentText(s.run.rates[size_t(k)] / 100.0f), t, rateRight, y, pm(),
                  10);
}

void drawScore(const YReportRun& s, float right, float y, print::PrintTarget& t) {
    if (!s.scored) return;
    Prt_FigureRight(analysis::commaOrBlank(s.run.y) + QStringLiteral(" 点"), t, right, y,
                  fontName(Font::PG), 10);
}

}  // namespace

void DrawYchartPage(const YchartPage& p, print::PrintTarget& t) {
    const PageLayout& l = p.comparison ? kComparison : kSingle;
    // The rings take the pen of the last line before them: the chart
    // frame's width 4 on the page of one run, the underline's width 1 on
    // the page of two.
    Prt_Box(t, kChartFrame.x1, kChartFrame.y1, kChartFrame.x2, kChartFrame.y2, kChartFrame.width,
            kChartFrame.style);
    drawHeader(p.header, l.header, t);
    drawTitle(p, l, t);
    if (p.comparison) Prt_Line(t, 19, 28.5f, 100, 28.5f, 1, 0);

    // Series 2 goes over series 1, and the axis labels come last so that neither polygon covers
    // them.
    drawRadarGrid(t);
    drawRadarPolygon(p.first.run.rates, kSeries1Colour, t);
    if (p.comparison) drawRadarPolygon(p.second.run.rates, kSeries2Colour, t);
    drawRadarAxisLabels(t);
    if (p.comparison) drawLegend(p, t);

    drawTableGrid(l, t);
    drawTexts(l.headings, t);
    if (p.comparison) {
        Prt_TextCenter(p.caption1, t, 123.5f, 183.7f, pm(), 10);
        Prt_TextCenter(p.caption2, t, 167, 183.7f, pm(), 10);
    }
    // Labels, names and bounds come from the shared ratio table, whose index k must match the
    // order of each run's ratios and rates.
    for (int k = 0; k < kYRatioCount; ++k) {
        const analysis::YRatioRow& r = analysis::kYRatioRows[size_t(k)];
        const float y = l.firstRowText + kRowTextPitch * static_cast<float>(k);
        Prt_Text(qText(r.label), t, 20.3f, y, pm(), 9);
        Prt_Text(qText(r.name), t, 27.5f, y, pm(), 10);
        Prt_FigureRight(qText(r.upper), t, 85, y, pm(), 10);
        Prt_FigureRight(qText(r.lower), t, 98, y, pm(), 10);
        drawSeriesCells(p.first, k, y, l.valueRight[0], l.rateRight[0], t);
        if (p.comparison) drawSeriesCells(p.second, k, y, l.valueRight[1], l.rateRight[1], t);
    }
    Prt_Text(QStringLiteral("経 営 状 況 Ｙ 評 点"), t, 50, l.scoreY, fontName(Font::PG), 10);
    drawScore(p.first, l.scoreRight[0], l.scoreY, t);
    if (p.comparison) drawScore(p.second, l.scoreRight[1], l.scoreY, t);
}

// ----------------------------------------------------------- the windows

Rpt_Ychart::Rpt_Ychart(QWidget* parent) : YReportFrame(kTraits, false, DrawYchartPage, parent) {
    setObjectName(QStringLiteral("Rpt_Ychart"));
    unloadWhenClosed(this);
}

}  // namespace reports
