#pragma once

// Management-state score Y (経営状況評点): eight financial ratios x1 to x8,
// their chart scale, the management-state value A and Y.
//
// The ratios, the x3 and x7 averages, the chart values and A are kept in
// single precision, and every later step works on the stored single value,
// exactly as the published scores are computed.

#include <array>

#include "engine/StatementLines.h"

namespace engine {

// The nine lines that enter the operating cash flow, of one period.
// Current period / period before (lines 820..828) / two before (800..808).
struct WorkingCapitalLines {
    Amount receivableNotes = 0;       // 売掛債権: 101 / 820 / 800
    Amount receivableWorks = 0;       //           103 / 821 / 801
    Amount inventoryWorks = 0;        // 棚卸資産: 106 / 822 / 802
    Amount inventoryMaterials = 0;    //           107 / 823 / 803
    Amount allowanceCurrent = 0;      // 貸倒引当金: 114 (115 regional) / 824 / 804
    Amount allowanceInvestments = 0;  //             177 / 825 / 805
    Amount payableNotes = 0;          // 仕入債務: 200 / 826 / 806
    Amount payableWorks = 0;          //           201 / 827 / 807
    Amount advancesReceived = 0;      // 受入金: 209 (210 in statement format 6) / 828 / 808

    constexpr Amount receivables() const { return receivableNotes + receivableWorks; }
    constexpr Amount inventories() const { return inventoryWorks + inventoryMaterials; }
    constexpr Amount allowance() const { return allowanceCurrent + allowanceInvestments; }
    constexpr Amount payables() const { return payableNotes + payableWorks; }
};

// Statement amounts of the period read, thousand yen, each line converted
// with toThousandYen. A missing line or an empty amount stays 0; a period
// without statement rows is scored from all zeros.
struct YInputs {
    Amount fixedAssets = 0;                  // 179 固定資産
    Amount currentLiabilities = 0;           // 229 流動負債
    Amount fixedLiabilities = 0;             // 248 固定負債
    Amount retainedEarnings = 0;             // 利益剰余金: 289 (corporation), 319 (individual)
    Amount equity = 0;                       // 319 自己資本
    Amount totalCapital = 0;                 // 399 総資本（当期）
    Amount totalCapitalPrevious = 0;         // 830 総資本（前期）
    Amount sales = 0;                        // 売上高: 402 (regional: 400 + 410)
    Amount grossProfit = 0;                  // 419 売上総利益
    Amount interestDividendsReceived = 0;    // 470 受取利息配当金
    Amount interestPaid = 0;                 // 480 支払利息
    Amount ordinaryProfit = 0;               // 489 経常（事業主）利益
    Amount ordinaryProfitPrevious = 0;       // 833 経常利益（前期）
    Amount incomeTaxes = 0;                  // 511 法人税等（当期）
    Amount incomeTaxesPrevious = 0;          // 834 法人税等（前期）
    DepreciationLines depreciation;          // 436, 536|552, 724, 729
    DepreciationLines depreciationPrevious;  // 831, 835, 836, 837
    WorkingCapitalLines current;
    WorkingCapitalLines previous;
    WorkingCapitalLines beforePrevious;
};

// A bound a ratio passed and took in place of its value.
enum class YLimit { None, Upper, Lower };

// One ratio with the steps the check window explains.
struct YRatio {
    double numerator = 0;
    double denominator = 0;  // x3: the floored average capital; x7, x8: 100,000
    // The denominator was 0: the ratio is the fixed value of its table,
    // taken without the formula.
    bool zeroDenominator = false;
    double quotient = 0;  // numerator / denominator
    double rounded = 0;   // after the review's rounding, in double
    float value = 0;      // stored single value before the bounds
    float bounded = 0;    // the ratio used from here on
    // The value lay beyond a bound and became that bound (a value on the
    // bound is left as it is and names none).
    YLimit limit = YLimit::None;
};

struct YValueA {
    double sum = 0;  // the weighted sum before rounding
    float a = 0;     // Int(sum × 100 + 0.501) / 100
};

struct YScore {
    int beforeFloor = 0;  // Int(167.3 × A + 583 + 0.501)
    int y = 0;            // at least 0
};

struct YResult {
    // The calculation work area of a Y run, indexes 0 to 13: 0 固定資産,
    // 1 流動負債, 2 固定負債, 3 利益剰余金, 4 自己資本, 5 総資本（当期）,
    // 6 総資本（前期）, 7 売上高, 8 売上総利益, 9 受取利息配当金, 10 支払利息,
    // 11 経常（事業主）利益, 12 営業キャッシュフロー（当期）, 13 the same of
    // the period before.
    std::array<Amount, 14> calcWork{};
    // The twenty amounts behind the cash flows: 0 経常利益（前期）,
    // 1 減価償却実施額（前期）, 2 減価償却実施額（当期）, 3 法人税等（前期）,
    // 4 法人税等（当期）, then 貸倒引当金, 売掛債権, 仕入債務, 棚卸資産 and
    // 受入金, each as 前々期, 前期, 当期 (5..19).
    std::array<Amount, 20> cashFlowItems{};
    float averageCapital = 0;      // x3: (総資本（当期） + 総資本（前期）) / 2, or
                                   // 総資本（当期） alone when 総資本（前期） is 0
    float averageCapitalUsed = 0;  // x3: the same, at least 30,000
    float averageCashFlow = 0;     // x7: the two-period average
    // x3 took 総資本（当期） alone: the period had no total capital of the
    // period before (yCapitalOfPeriodAlone), and a single period is not
    // averaged. The check window writes out the formula that was used.
    bool capitalOfPeriodAlone = false;
    std::array<YRatio, 8> ratios{};
    std::array<float, 8> chart{};  // 0 to 100, distance from the worse bound
    YValueA valueA;
    YScore score;

    std::array<float, 8> ratioValues() const;

    // x3 was measured on the floor kYCapitalFloor, not on the capital above:
    // that came to the floor or less.
    bool capitalFloored() const { return averageCapitalUsed != averageCapital; }
};

// One ratio each, bounded; the arguments are thousand yen.
YRatio CalcYRatioX1(Amount interestPaid, Amount interestDividendsReceived, Amount sales);
YRatio CalcYRatioX2(Amount currentLiabilities, Amount fixedLiabilities, Amount sales);
YRatio CalcYRatioX3(Amount totalCapital, Amount totalCapitalPrevious, Amount grossProfit);
YRatio CalcYRatioX4(Amount ordinaryProfit, Amount sales);
// x5 with fixed assets 0: 350 when equity is above 0, else -76.5.
YRatio CalcYRatioX5(Amount equity, Amount fixedAssets);
YRatio CalcYRatioX6(Amount equity, Amount totalCapital);
YRatio CalcYRatioX7(Amount cashFlowPrevious, Amount cashFlowCurrent);
YRatio CalcYRatioX8(Amount retainedEarnings);

// x3: the average total capital as a single value, and the one used (at
// least kYCapitalFloor: an average of 30,000 or less counts as 30,000). Without a
// total capital of the period before (0: a first period, or a line left
// empty) the period's own total capital stands in for the average, floored
// all the same.
inline constexpr Amount kYCapitalFloor = 30000;
constexpr bool yCapitalOfPeriodAlone(Amount totalCapitalPrevious) {
    return totalCapitalPrevious == 0;
}
float yAverageCapital(Amount totalCapital, Amount totalCapitalPrevious);
float yAverageCapitalUsed(float averageCapital);
// x7: the average of the two cash flows as a single value.
float yAverageCashFlow(Amount cashFlowPrevious, Amount cashFlowCurrent);

std::array<float, 8> computeYChart(const std::array<float, 8>& ratios);
YValueA computeYValueA(const std::array<float, 8>& ratios);
YScore computeYScore(float a);

YResult computeY(const YInputs& in);

}  // namespace engine
