#include "engine/YScore.h"

#include <cmath>

namespace engine {

namespace {

// x1, x3..x6: the quotient rounded to five decimals, as a percentage.
double roundPercent(double q) { return Int(q * 100000 + 0.501) / 100000 * 100; }

// x2: months, three decimals.
double roundMonths(double q) { return Int(q * 1000 + 0.501) / 1000; }

// x7, x8: hundred million yen from thousand yen, three decimals.
double roundHundredMillion(double v) { return Int(v / 100000 * 1000 + 0.501) / 1000; }

struct Bounds {
    float upper;
    float lower;
    float zeroDenominator;  // taken as it stands, neither rounded nor bounded
};

constexpr Bounds kX1{5.1f, -0.3f, 5.1f};
constexpr Bounds kX2{18.0f, 0.9f, 18.0f};
constexpr Bounds kX3{63.6f, 6.5f, 0.0f};  // its denominator is at least 30,000
constexpr Bounds kX4{5.1f, -8.5f, -8.5f};
constexpr Bounds kX5{350.0f, -76.5f, -76.5f};  // zero denominator: see CalcYRatioX5
constexpr Bounds kX6{68.5f, -68.6f, 0.0f};
constexpr Bounds kX7{15.0f, -10.0f, 0.0f};  // no denominator
constexpr Bounds kX8{100.0f, -3.0f, 0.0f};  // no denominator

// Stores the rounded value in single precision and bounds it; the bounds are
// compared as single values, a value on a bound taking that bound.
void finish(YRatio& r, double rounded, const Bounds& b) {
    r.rounded = rounded;
    r.value = static_cast<float>(rounded);
    float v = r.value;
    if (v >= b.upper) v = b.upper;
    if (v <= b.lower) v = b.lower;
    r.bounded = v;
    if (v != r.value) r.limit = v == b.upper ? YLimit::Upper : YLimit::Lower;
}

YRatio quotientRatio(double numerator, double denominator, const Bounds& b,
                     double (*round)(double)) {
    YRatio r;
    r.numerator = numerator;
    r.denominator = denominator;
    if (denominator == 0) {
        r.zeroDenominator = true;
        r.value = b.zeroDenominator;
        r.bounded = b.zeroDenominator;
        return r;
    }
    r.quotient = numerator / denominator;
    finish(r, round(r.quotient), b);
    return r;
}

YRatio hundredMillionRatio(double v, const Bounds& b) {
    YRatio r;
    r.numerator = v;
    r.denominator = 100000;
    r.quotient = v / 100000;
    finish(r, roundHundredMillion(v), b);
    return r;
}

double d(Amount v) { return static_cast<double>(v); }

}  // namespace

YRatio CalcYRatioX1(Amount interestPaid, Amount interestDividendsReceived, Amount sales) {
    return quotientRatio(d(interestPaid - interestDividendsReceived), d(sales), kX1, roundPercent);
}

YRatio CalcYRatioX2(Amount currentLiabilities, Amount fixedLiabilities, Amount sales) {
    return quotientRatio(d(currentLiabilities + fixedLiabilities), d(sales) / 12, kX2, roundMonths);
}

float yAverageCapital(Amount totalCapital, Amount totalCapitalPrevious) {
    // A company in its first period has no total capital of the period
    // before: it is measured on its own capital rather than half of it.
    if (yCapitalOfPeriodAlone(totalCapitalPrevious)) return static_cast<float>(d(totalCapital));
    return static_cast<float>(d(totalCapital + totalCapitalPrevious) / 2);
}

float yAverageCapitalUsed(float averageCapital) {
    constexpr auto floor = static_cast<float>(kYCapitalFloor);
    return averageCapital <= floor ? floor : averageCapital;
}

YRatio CalcYRatioX3(Amount totalCapital, Amount totalCapitalPrevious, Amount grossProfit) {
    const float used = yAverageCapitalUsed(yAverageCapital(totalCapital, totalCapitalPrevious));
    return quotientRatio(d(grossProfit), static_cast<double>(used), kX3, roundPercent);
}

YRatio CalcYRatioX4(Amount ordinaryProfit, Amount sales) {
    return quotientRatio(d(ordinaryProfit), d(sales), kX4, roundPercent);
}

YRatio CalcYRatioX5(Amount equity, Amount fixedAssets) {
    // Without fixed assets, positive equity covers them without limit and
    // takes the upper bound; none or negative equity takes the lower one.
    Bounds b = kX5;
    b.zeroDenominator = equity > 0 ? kX5.upper : kX5.lower;
    return quotientRatio(d(equity), d(fixedAssets), b, roundPercent);
}

YRatio CalcYRatioX6(Amount equity, Amount totalCapital) {
    return quotientRatio(d(equity), d(totalCapital), kX6, roundPercent);
}

float yAverageCashFlow(Amount cashFlowPrevious, Amount cashFlowCurrent) {
    return static_cast<float>(d(cashFlowPrevious + cashFlowCurrent) / 2);
}

YRatio CalcYRatioX7(Amount cashFlowPrevious, Amount cashFlowCurrent) {
    const float average = yAverageCashFlow(cashFlowPrevious, cashFlowCurrent);
    return hundredMillionRatio(static_cast<double>(average), kX7);
}

YRatio CalcYRatioX8(Amount retainedEarnings) {
    return hundredMillionRatio(d(retainedEarnings), kX8);
}

std::array<float, 8> computeYChart(const std::array<float, 8>& x) {
    auto scale = [](double distance, double range) {
        return static_cast<float>(std::fabs(distance) / range * 100);
    };
    return {scale(static_cast<double>(x[0]) - 5.1, 5.4),
            scale(static_cast<double>(x[1]) - 18, 17.1),
            scale(static_cast<double>(x[2]) - 6.5, 57.1),
            scale(static_cast<double>(x[3]) + 8.5, 13.6),
            scale(static_cast<double>(x[4]) + 76.5, 426.5),
            scale(static_cast<double>(x[5]) + 68.6, 137.1),
            scale(static_cast<double>(x[6]) + 10, 25),
            scale(static_cast<double>(x[7]) + 3, 103)};
}

YValueA computeYValueA(const std::array<float, 8>& x) {
    YValueA r;
    r.sum = -0.4650 * x[0] - 0.0508 * x[1] + 0.0264 * x[2] + 0.0277 * x[3] + 0.0011 * x[4] +
            0.0089 * x[5] + 0.0818 * x[6] + 0.0172 * x[7] + 0.1906;
    r.a = static_cast<float>(Int(r.sum * 100 + 0.501) / 100);
    return r;
}

YScore computeYScore(float a) {
    YScore r;
    r.beforeFloor = static_cast<int>(Int(167.3 * static_cast<double>(a) + 583 + 0.501));
    r.y = r.beforeFloor < 0 ? 0 : r.beforeFloor;
    return r;
}

std::array<float, 8> YResult::ratioValues() const {
    std::array<float, 8> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = ratios[i].bounded;
    return values;
}

YResult computeY(const YInputs& in) {
    YResult r;
    auto& cw = r.calcWork;
    cw[0] = in.fixedAssets;
    cw[1] = in.currentLiabilities;
    cw[2] = in.fixedLiabilities;
    cw[3] = in.retainedEarnings;
    cw[4] = in.equity;
    cw[5] = in.totalCapital;
    cw[6] = in.totalCapitalPrevious;
    cw[7] = in.sales;
    cw[8] = in.grossProfit;
    cw[9] = in.interestDividendsReceived;
    cw[10] = in.interestPaid;
    cw[11] = in.ordinaryProfit;

    auto& c = r.cashFlowItems;
    c[0] = in.ordinaryProfitPrevious;
    c[1] = in.depreciationPrevious.total();
    c[2] = in.depreciation.total();
    c[3] = in.incomeTaxesPrevious;
    c[4] = in.incomeTaxes;
    c[5] = in.beforePrevious.allowance();
    c[6] = in.previous.allowance();
    c[7] = in.current.allowance();
    c[8] = in.beforePrevious.receivables();
    c[9] = in.previous.receivables();
    c[10] = in.current.receivables();
    c[11] = in.beforePrevious.payables();
    c[12] = in.previous.payables();
    c[13] = in.current.payables();
    c[14] = in.beforePrevious.inventories();
    c[15] = in.previous.inventories();
    c[16] = in.current.inventories();
    c[17] = in.beforePrevious.advancesReceived;
    c[18] = in.previous.advancesReceived;
    c[19] = in.current.advancesReceived;

    // Operating cash flow: ordinary profit plus depreciation less taxes, plus
    // the increase of the bad-debt allowance, less the increase of receivables,
    // plus the increase of payables, less the increase of inventories, plus the
    // increase of advances received.
    cw[12] = cw[11] + c[2] - c[4] + (c[7] - c[6]) - (c[10] - c[9]) + (c[13] - c[12]) -
             (c[16] - c[15]) + (c[19] - c[18]);
    cw[13] = c[0] + c[1] - c[3] + (c[6] - c[5]) - (c[9] - c[8]) + (c[12] - c[11]) -
             (c[15] - c[14]) + (c[18] - c[17]);

    r.capitalOfPeriodAlone = yCapitalOfPeriodAlone(cw[6]);
    r.averageCapital = yAverageCapital(cw[5], cw[6]);
    r.averageCapitalUsed = yAverageCapitalUsed(r.averageCapital);
    r.averageCashFlow = yAverageCashFlow(cw[13], cw[12]);

    r.ratios[0] = CalcYRatioX1(cw[10], cw[9], cw[7]);
    r.ratios[1] = CalcYRatioX2(cw[1], cw[2], cw[7]);
    r.ratios[2] = CalcYRatioX3(cw[5], cw[6], cw[8]);
    r.ratios[3] = CalcYRatioX4(cw[11], cw[7]);
    r.ratios[4] = CalcYRatioX5(cw[4], cw[0]);
    r.ratios[5] = CalcYRatioX6(cw[4], cw[5]);
    r.ratios[6] = CalcYRatioX7(cw[13], cw[12]);
    r.ratios[7] = CalcYRatioX8(cw[3]);

    const auto values = r.ratioValues();
    r.chart = computeYChart(values);
    r.valueA = computeYValueA(values);
    r.score = computeYScore(r.valueA.a);
    return r;
}

}  // namespace engine
