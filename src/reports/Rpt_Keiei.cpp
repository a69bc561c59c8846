#include "reports/Rpt_Keiei.h"

#include <array>

#include "analysis/NumberText.h"
#include "analysis/YRatioRows.h"
#include "print/Prt_ModSet.h"

namespace reports {

namespace {

using analysis::kYRatioCount;
using analysis::qText;

// ------------------------------------------------------ the indicator table

constexpr std::array<Rule, 3> kTableBoxes{{
    {27, 24, 264, 33, 1, 0},           // heading band
    {27, 24, 264, 114.8f, 5, 0},       // outline
    {215, 114.8f, 264, 132.8f, 5, 0},  // A and Y, under the right end
}};

// Columns: label 27-34, name 34-95, weight 95-110 (one heading cell),
// 上限値 110-129, 計算結果 129-147, 下限値 147-166, bars 166-245 and rates
// 245-264 (one heading cell).
constexpr std::array<Rule, 7> kColumnLines{{
    {34, 33, 34, 114.8f, 1, 0},
    {95, 33, 95, 114.8f, 1, 0},
    {110, 24, 110, 114.8f, 1, 0},
    {129, 24, 129, 114.8f, 1, 0},
    {147, 24, 147, 114.8f, 1, 0},
    {166, 24, 166, 114.8f, 1, 0},
    {245, 33, 245, 114.8f, 1, 0},
}};

constexpr float kBarLeft = 166;
constexpr float kBarStep = 3.95f;      // 5 % of the 79 mm bar column
constexpr float kBarPerPoint = 0.79f;  // mm per percentage point: 100 reaches 245
constexpr float kRowPitch = 10.2f;

// The rows are 10.2 mm high but for the seventh (10) and the eighth (10.6).
constexpr std::array<float, 7> kRowLines{43.2f, 53.4f, 63.6f, 73.8f, 84, 94.2f, 104.2f};

// Drawn again over the left ends of the bars; the second one, longer,
// also divides the A and Y box.
constexpr std::array<Rule, 2> kBarEdges{{
    {166, 24, 166, 114.8f, 1, 0},
    {245, 33, 245, 132.8f, 1, 0},
}};

// Text tops of the eight rows.
constexpr std::array<float, kYRatioCount> kRowTextY{37, 47, 57, 67, 78, 88, 98, 108};
// Two runs: the upper and the lower line of a row.
constexpr float kUpperLine = -2.2f;
constexpr float kLowerLine = 1.8f;

constexpr float kRatioRight = 145;
constexpr float kRateRight = 260;

constexpr std::array<TextItem, 5> kHeadings{{
    {"指　　　　　　　標", Align::L, 61, 0, 27, Font::PM, 10},
    {"上限値", Align::L, 114, 0, 27, Font::PM, 10},
    {"計算結果", Align::L, 131, 0, 27, Font::PM, 10},
    {"下限値", Align::L, 151, 0, 27, Font::PM, 10},
    {"達　　　　　成　　　　　率", Align::L, 197, 0, 25, Font::PM, 10},
}};

constexpr std::array<TextItem, 5> kScale{{
    {"0", Align::L, 167, 0, 29.5f, Font::PM, 9},
    {"25", Align::L, 184, 0, 29.5f, Font::PM, 9},
    {"50", Align::L, 204, 0, 29.5f, Font::PM, 9},
    {"75", Align::L, 223.5f, 0, 29.5f, Font::PM, 9},
    {"100％", Align::L, 241.5f, 0, 29.5f, Font::PM, 9},
}};

constexpr std::array<TextItem, 2> kAYLabels{{
    {"経営状況点数", Align::L, 217, 0, 117.8f, Font::PM, 10},
    {"経営状況評点 (Y)", Align::L, 217, 0, 126.8f, Font::PM, 10},
}};
constexpr float kAY = 117.8f;
constexpr float kYY = 126.8f;

// Bars: top and bottom of row 1; colour.
struct BarLine {
    float top;
    float bottom;
    quint32 colour;
};
constexpr BarLine kSingleBar{36.2f, 40.2f, print::kAppWorkspaceColor};
constexpr BarLine kUpperBar{35.7f, 37.7f, 0xFF0000};  // blue
constexpr BarLine kLowerBar{38.4f, 40.4f, 0xFFFF};    // yellow

// ------------------------------------------------------ the amount tables

struct AmountTable {
    float left;
    float nameX;
    std::array<float, 2> amountRight;  // first run, second run
    std::array<float, 2> headingX;     // over the two amount columns
    float singleHeadingX;              // "金　額" over the one amount column
    float headingNameX;
    int firstInput;  // the run's input of row 1
};
constexpr std::array<AmountTable, 2> kAmountTables{{
    {27, 30, {90, 115}, {71, 96}, 75, 39, 0},
    {122, 125, {185, 210}, {166, 191}, 170, 134, 7},
}};
constexpr float kAmountTop = 120;
constexpr float kAmountBottom = 180;
constexpr float kAmountPitch = 7.5f;
constexpr float kNameColumn = 40;    // from the table's left edge to the amounts
constexpr float kAmountColumn = 25;  // width of one amount column

constexpr std::array<const char*, 14> kAmountNames{
    "固定資産",           "流動負債",           "固定負債",     "利益剰余金",
    "自己資本",           "総資本(当期)",       "総資本(前期)", "売上高",
    "売上総利益",         "受取利息配当金",     "支払利息",     "経常利益",
    "営業ｷｬｯｼｭﾌﾛｰ(当期)", "営業ｷｬｯｼｭﾌﾛｰ(前期)",
};

constexpr HeaderLayout kHeader{283, 15, 9, 28, 19.5f, 10, 236, 19.5f, 9};

const QString& pm() { return fontName(Font::PM); }

float rowY(int i, float offset = 0) { return kRowTextY[size_t(i)] + offset; }

// The rules and boxes of the indicator table and of the two amount tables.
void drawGrid(bool comparison, print::PrintTarget& t) {
    drawBoxes(kTableBoxes, t);
    drawRules(kColumnLines, t);
    for (int k = 1; k <= 19; ++k) {
        const float x = kBarLeft + kBarStep * static_cast<float>(k);
        Prt_Line(t, x, 33, x, 114.8f, 1, 2);
    }
    Prt_Line(t, 27, 33, 264, 33, 5, 0);
    drawHLines(kRowLines, 27, 264, t);
    Prt_Line(t, 215, 123.8f, 264, 123.8f, 1, 0);

    const int columns = comparison ? 2 : 1;
    for (const AmountTable& a : kAmountTables) {
        const float right = a.left + kNameColumn + kAmountColumn * static_cast<float>(columns);
        Prt_Box(t, a.left, kAmountTop, right, kAmountBottom, 5, 0);
        Prt_Line(t, a.left, kAmountTop + kAmountPitch, right, kAmountTop + kAmountPitch, 5, 0);
        for (int k = 2; k <= 7; ++k) {
            const float y = kAmountTop + kAmountPitch * static_cast<float>(k);
            Prt_Line(t, a.left, y, right, y, 1, 0);
        }
        for (int c = 0; c < columns; ++c) {
            const float x = a.left + kNameColumn + kAmountColumn * static_cast<float>(c);
            Prt_Line(t, x, kAmountTop, x, kAmountBottom, 1, 0);
        }
    }
}

void drawTitle(const KeieiSheet& s, print::PrintTarget& t) {
    if (s.comparison) {
        Prt_Text(
            QStringLiteral("経 営 状 況 分 析 8 の 指 標 ( ") + s.heading + QStringLiteral(" )"), t,
            88, 11, fontName(Font::PG), 16);
    } else {
        // No mode or setting changes the title of the single sheet.
        Prt_Text(QStringLiteral("経 営 状 況 分 析 8 の 指 標 (改 善 前)"), t, 95, 11,
                 fontName(Font::PG), 16);
    }
}

void drawRowCaptions(print::PrintTarget& t) {
    for (int i = 0; i < kYRatioCount; ++i) {
        const analysis::YRatioRow& r = analysis::kYRatioRows[size_t(i)];
        const float y = rowY(i);
        const QString weight = qText(r.weight);
        Prt_Text(qText(r.label), t, 28.5f, y, pm(), 10);
        Prt_Text(qText(r.name), t, 36, y, pm(), 10);
        // Two digits before the point start further left.
        Prt_Text(weight, t, weight.size() >= 5 ? 98.3f : 100.0f, y, pm(), 10);
        Prt_FigureRight(qText(r.upper), t, 126, y, pm(), 10);
        Prt_FigureRight(qText(r.lower), t, 160, y, pm(), 10);
    }
}

// One run's ratio and rate texts, `offset` from the rows' text tops.
void drawRunValues(const YReportRun& run, float offset, print::PrintTarget& t) {
    for (int i = 0; i < kYRatioCount; ++i) {
        const float y = rowY(i, offset);
        if (run.scored) {
            Prt_FigureRight(analysis::fixedText(run.run.ratios[size_t(i)], 3), t, kRatioRight, y,
                          pm(), 10);
        }
        Prt_FigureRight(analysis::percentText(run.run.rates[size_t(i)] / 100.0f), t, kRateRight, y,
                      pm(), 10);
    }
}

void drawAY(const YReportRun& run, print::PrintTarget& t) {
    if (run.scored) {
        drawText(analysis::singleText(run.run.a), Align::R, kRateRight, 0, kAY, Font::PG, 11, t);
        drawText(analysis::commaOrBlank(run.run.y), Align::R, kRateRight, 0, kYY, Font::PG, 11, t);
    }
    drawTexts(kAYLabels, t);
}

void drawBars(const YReportRun& run, const BarLine& bar, print::PrintTarget& t) {
    for (int i = 0; i < kYRatioCount; ++i) {
        const float step = kRowPitch * static_cast<float>(i);
        const float right = kBarLeft + kBarPerPoint * run.run.rates[size_t(i)];
        Prt_BoxFill(t, kBarLeft, bar.top + step, right, bar.bottom + step, 1, 0, bar.colour);
    }
}

void drawAmounts(const KeieiSheet& s, print::PrintTarget& t) {
    const float head = kAmountTop + 2;
    for (const AmountTable& a : kAmountTables) {
        Prt_Text(QStringLiteral("科  目  名"), t, a.headingNameX, head, pm(), 10);
        if (s.comparison) {
            Prt_Text(s.caption1 + QStringLiteral("金額"), t, a.headingX[0], head, pm(), 10);
            Prt_Text(s.caption2 + QStringLiteral("金額"), t, a.headingX[1], head, pm(), 10);
        } else {
            Prt_Text(QStringLiteral("金　額"), t, a.singleHeadingX, head, pm(), 10);
        }
        for (int k = 1; k <= 7; ++k) {
            const float y = head + kAmountPitch * static_cast<float>(k);
            const int input = a.firstInput + k - 1;
            Prt_Text(QString::fromUtf8(kAmountNames[size_t(input)]), t, a.nameX, y, pm(), 10);
            const YReportRun* runs[2] = {&s.first, s.comparison ? &s.second : nullptr};
            for (int c = 0; c < 2; ++c) {
                if (!runs[c] || !runs[c]->scored) continue;
                drawText(analysis::commaOrBlank(runs[c]->run.inputs[size_t(input)]), Align::R,
                         a.amountRight[size_t(c)], 0, y, Font::PM, 10, t);
            }
        }
    }
}

}  // namespace

void DrawKeieiSheet(const KeieiSheet& s, print::PrintTarget& t) {
    drawGrid(s.comparison, t);
    drawHeader(s.header, kHeader, t);
    drawTitle(s, t);
    drawTexts(kHeadings, t);
    drawRowCaptions(t);
    if (s.comparison) {
        drawRunValues(s.first, kUpperLine, t);
        drawRunValues(s.second, kLowerLine, t);
        drawAY(s.second, t);
    } else {
        drawRunValues(s.first, 0, t);
        drawAY(s.first, t);
    }
    drawTexts(kScale, t);
    if (s.comparison) {
        drawBars(s.first, kUpperBar, t);
        drawBars(s.second, kLowerBar, t);
    } else {
        drawBars(s.first, kSingleBar, t);
    }
    drawRules(kBarEdges, t);
    drawAmounts(s, t);
    if (s.comparison) {
        Prt_Text(QStringLiteral("上段：") + s.caption1, t, 242, 137, fontName(Font::PG), 10);
        Prt_Text(QStringLiteral("下段：") + s.caption2, t, 242, 143, fontName(Font::PG), 10);
    }
}

// -------------------------------------------------------------- Rpt_Keiei

Rpt_Keiei::Rpt_Keiei(QWidget* parent) : YReportFrame(kTraits, false, DrawKeieiSheet, parent) {
    setObjectName(QStringLiteral("Rpt_Keiei"));
}

}  // namespace reports
