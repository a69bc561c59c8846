// Management-state score Y: statement amounts, the eight ratios with their
// rounding, bounds and zero-denominator values, A and Y.

#include <QtTest>

#include "engine/YScore.h"

namespace {

using Ratios = std::array<float, 8>;

// Ratios at the better and at the worse bounds.
constexpr Ratios kBetter{-0.3f, 0.9f, 63.6f, 5.1f, 350.0f, 68.5f, 15.0f, 100.0f};
// For the first two ratios a smaller figure is better, so their worse bound is the larger number;
// for the other six it is the smaller one.
constexpr Ratios kWorse{5.1f, 18.0f, 6.5f, -8.5f, -76.5f, -68.6f, -10.0f, -3.0f};

// Statements that push every ratio past its better bound.
engine::YInputs betterStatements() {
    // Liabilities are left at zero, which puts x2 at 0, below its better bound of 0.9.
    engine::YInputs in;
    in.sales = 1000000;
    in.interestDividendsReceived = 10000;  // x1 −1 %
    in.grossProfit = 1000000;              // x3 1000 %
    in.totalCapital = 100000;
    in.totalCapitalPrevious = 100000;
    in.ordinaryProfit = 100000;  // x4 10 %
    in.equity = 100000;          // x6 100 %
    in.fixedAssets = 10000;      // x5 1000 %
    in.depreciation.sellingAndAdmin = 2000000;
    // With the depreciation above, the two cash flows are 100,000 + 2,000,000 and 2,000,000
    // thousand yen. Their mean is 2,050,000, or 20.5 in units of a hundred million yen.
    in.ordinaryProfitPrevious = 2000000;  // x7 20.5 hundred million
    in.retainedEarnings = 20000000;       // x8 200 hundred million
    return in;
}

// Statements that push every ratio to its worse bound (no sales).
engine::YInputs worseStatements() {
    // Sales and fixed assets stay zero, so x1, x2, x4 and x5 get the fixed values for a zero
    // denominator, which here equal the worse bounds. x3 is 0 % of a real capital and is raised to
    // its lower bound.
    engine::YInputs in;
    in.totalCapital = 100000;
    in.totalCapitalPrevious = 100000;
    in.equity = -100000;  // x6 −100 %
    in.ordinaryProfit = -2000000;
    in.ordinaryProfitPrevious = -2000000;  // x7 −20 hundred million
    in.retainedEarnings = -1000000;        // x8 −10 hundred million
    return in;
}

// Compares exactly on purpose. QCOMPARE allows floats a small relative difference, which could
// hide a last-digit rounding error.
bool sameFloat(float a, float b) { return a == b; }

// Nine significant digits are enough to tell any two different floats apart, so a failure message
// never shows two unequal values as the same text.
QByteArray show(const Ratios& r) {
    QByteArray s;
    for (float v : r) s += QByteArray::number(double(v), 'g', 9) + ' ';
    return s;
}

}  // namespace

// QTest stores row values by meta type, so types used in addColumn and QFETCH need this
// declaration. It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Ratios)
Q_DECLARE_METATYPE(engine::YInputs)

class TestEngineY : public QObject {
    Q_OBJECT

  private slots:
    void thousandYenPerLine_data() {
        QTest::addColumn<qint64>("yen");
        QTest::addColumn<qint64>("thousand");
        QTest::newRow("999") << 999LL << 0LL;
        QTest::newRow("-999 cuts toward zero") << -999LL << 0LL;
        QTest::newRow("1,500") << 1500LL << 1LL;
        QTest::newRow("-1,500") << -1500LL << -1LL;
        // The amount is below 2^53, so its conversion to double in the test is exact and both
        // overloads must give the same result.
        QTest::newRow("beyond 32 bits") << 1234567890123456LL << 1234567890123LL;
    }

    void thousandYenPerLine() {
        QFETCH(qint64, yen);
        QFETCH(qint64, thousand);
        // Integer and floating-point amounts go through separate overloads, which must cut in the
        // same way.
        QCOMPARE(qint64(engine::toThousandYen(std::int64_t(yen))), thousand);
        QCOMPARE(qint64(engine::toThousandYen(double(yen))), thousand);
    }

    // 1,999.9 yen is 1.9999 thousand and becomes 1, not 2; the negative amount is likewise cut
    // toward zero.
    void thousandYenOfAFractionalAmount() {
        QCOMPARE(qint64(engine::toThousandYen(1999.9)), 1LL);
        QCOMPARE(qint64(engine::toThousandYen(-1999.9)), -1LL);
    }

    void x1RoundsAtTheFifthDecimalWithTheReviewAddend_data() {
        QTest::addColumn<qint64>("netInterest");
        QTest::addColumn<qint64>("sales");
        QTest::addColumn<float>("x1");
        // Quotient 0.012344995: half up at the fifth decimal would give 1.234.
        QTest::newRow("0.012344995") << 2468999LL << 200000000LL << 1.235f;
        // In units of the fifth decimal this quotient is 1,234.45 and the one above 1,234.4995.
        // The first must stay at 1,234 and the other reach 1,235, so the addend is slightly more
        // than one half, at least 0.5005 but below 0.55.
        QTest::newRow("0.0123445") << 24689LL << 2000000LL << 1.234f;
    }

    void x1RoundsAtTheFifthDecimalWithTheReviewAddend() {
        QFETCH(qint64, netInterest);
        QFETCH(qint64, sales);
        QFETCH(float, x1);
        // The second argument, interest received, is 0, so the first is the net interest. Both
        // results lie within the bounds of x1 and show the rounding alone.
        const engine::YRatio r = engine::CalcYRatioX1(netInterest, 0, sales);
        QVERIFY2(sameFloat(r.bounded, x1), QByteArray::number(double(r.bounded), 'g', 9));
    }

    void zeroAmountsGiveTheZeroDenominatorValues() {
        // A period without statement rows is scored from zeros.
        const engine::YResult r = engine::computeY(engine::YInputs{});
        // x3 divides by the capital floor, gets 0 % and is raised to 6.5. x6 has a fixed value of
        // 0 for a zero denominator, and x7 and x8 are plainly 0, which lies within their bounds.
        const Ratios expected{5.1f, 18.0f, 6.5f, -8.5f, -76.5f, 0.0f, 0.0f, 0.0f};
        QVERIFY2(r.ratioValues() == expected, show(r.ratioValues()));
        QVERIFY(r.ratios[0].zeroDenominator);
        QVERIFY(r.ratios[1].zeroDenominator);
        QVERIFY(!r.ratios[2].zeroDenominator);  // the 30,000 floor
        QVERIFY(r.ratios[3].zeroDenominator);
        QVERIFY(r.ratios[4].zeroDenominator);
        QVERIFY(r.ratios[5].zeroDenominator);
    }

    // The ratio functions are called directly with amounts above the line that are not zero: the
    // fixed value depends on the zero denominator, so even a profit of 300 gives x4 its worst
    // value.
    void zeroDenominatorValuesAreNotRounded() {
        // Sales 0 with interest and liabilities still on the books.
        QVERIFY(sameFloat(engine::CalcYRatioX1(5000, 10, 0).bounded, 5.1f));
        QVERIFY(sameFloat(engine::CalcYRatioX2(7000, 8000, 0).bounded, 18.0f));
        QVERIFY(sameFloat(engine::CalcYRatioX4(300, 0).bounded, -8.5f));
        QVERIFY(sameFloat(engine::CalcYRatioX5(-300, 0).bounded, -76.5f));
        // Total capital 0 gives 0, not the lower bound −68.6.
        QVERIFY(sameFloat(engine::CalcYRatioX6(-300, 0).bounded, 0.0f));
    }

    void x3AverageCapitalFloor_data() {
        QTest::addColumn<qint64>("capital");
        QTest::addColumn<qint64>("capitalPrevious");
        QTest::addColumn<float>("averageUsed");
        QTest::addColumn<float>("x3");      // gross profit 3,000
        QTest::addColumn<bool>("floored");  // the floor, not the capital, was divided
        QTest::newRow("20,000 both") << 20000LL << 20000LL << 30000.0f << 10.0f << true;
        // On the floor the capital and the floor give the same figure.
        QTest::newRow("exactly 30,000") << 30000LL << 30000LL << 30000.0f << 10.0f << false;
        QTest::newRow("0 both") << 0LL << 0LL << 30000.0f << 10.0f << true;
        // 3,000 / 30,001 is 9.9997 % and rounds to 10, the same x3 as on the floor. Only the
        // average used and the floored flag tell this row from the ones above.
        QTest::newRow("above the floor") << 30001LL << 30001LL << 30001.0f << 10.0f << false;
        // A first period (line 830 empty) is measured on its own capital,
        // not on half of it, and still on at least 30,000.
        QTest::newRow("no capital before: own 40,000")
            << 40000LL << 0LL << 40000.0f << 7.5f << false;
        // The capital stands for itself before the floor applies: 20,000 is not halved to 10,000,
        // but is still raised to 30,000.
        QTest::newRow("no capital before: own 20,000 floored")
            << 20000LL << 0LL << 30000.0f << 10.0f << true;
        // The exception works one way only. A missing earlier capital is left out of the average,
        // but a current capital of 0 counts: (0 + 80,000) / 2 = 40,000.
        QTest::newRow("no capital now: still the average")
            << 0LL << 80000LL << 40000.0f << 7.5f << false;
    }

    void x3AverageCapitalFloor() {
        QFETCH(qint64, capital);
        QFETCH(qint64, capitalPrevious);
        QFETCH(float, averageUsed);
        QFETCH(float, x3);
        QFETCH(bool, floored);
        engine::YInputs in;
        in.totalCapital = capital;
        in.totalCapitalPrevious = capitalPrevious;
        in.grossProfit = 3000;
        const engine::YResult r = engine::computeY(in);
        QVERIFY(sameFloat(r.averageCapitalUsed, averageUsed));
        // The denominator kept with the ratio must be the average after the floor, so that the
        // figures reported beside x3 agree with it.
        QVERIFY(sameFloat(float(r.ratios[2].denominator), averageUsed));
        QVERIFY2(sameFloat(r.ratios[2].bounded, x3),
                 QByteArray::number(double(r.ratios[2].bounded), 'g', 9));
        QCOMPARE(r.capitalFloored(), floored);
    }

    // Without fixed assets x5 has no quotient, and the sign of the equity picks the value: above
    // zero gives the upper bound, zero gives the lower one. The ratio still counts as having a
    // zero denominator.
    void x5WithoutFixedAssetsFollowsTheEquity_data() {
        QTest::addColumn<qint64>("equity");
        QTest::addColumn<float>("x5");
        QTest::newRow("equity 1: upper bound") << 1LL << 350.0f;
        QTest::newRow("equity 0: lower bound") << 0LL << -76.5f;
    }

    void x5WithoutFixedAssetsFollowsTheEquity() {
        QFETCH(qint64, equity);
        QFETCH(float, x5);
        engine::YInputs in;
        in.equity = equity;
        const engine::YResult r = engine::computeY(in);
        QVERIFY(r.ratios[4].zeroDenominator);
        QVERIFY2(sameFloat(r.ratios[4].bounded, x5),
                 QByteArray::number(double(r.ratios[4].bounded), 'g', 9));
        // Equity over no total capital is still the fixed 0 of x6.
        QVERIFY(sameFloat(r.ratios[5].bounded, 0.0f));
    }

    void valueAAndY_data() {
        QTest::addColumn<Ratios>("ratios");
        QTest::addColumn<float>("a");
        QTest::addColumn<int>("y");
        QTest::newRow("better bounds") << kBetter << 6.05f << 1595;
        // The other two rows rise by about 167 points per unit of A. That slope would take −4.72
        // to about −206, so the expected 0 shows that Y is held at zero.
        QTest::newRow("worse bounds") << kWorse << -4.72f << 0;
        // With all ratios at 0 only the constant part of A remains, 0.19 after rounding.
        QTest::newRow("all ratios 0") << Ratios{} << 0.19f << 615;
    }

    void valueAAndY() {
        QFETCH(Ratios, ratios);
        QFETCH(float, a);
        QFETCH(int, y);
        const engine::YValueA valueA = engine::computeYValueA(ratios);
        QVERIFY2(sameFloat(valueA.a, a), QByteArray::number(double(valueA.a), 'g', 9));
        // Y is computed from the A already rounded to two decimals, not from the exact sum.
        QCOMPARE(engine::computeYScore(valueA.a).y, y);
    }

    void statementsAtTheBounds_data() {
        QTest::addColumn<engine::YInputs>("inputs");
        QTest::addColumn<Ratios>("ratios");
        QTest::addColumn<float>("a");
        QTest::addColumn<int>("y");
        QTest::addColumn<float>("chart");
        // The bound each ratio took, x1 to x8: U upper, L lower, - none (a
        // zero denominator's fixed value is none).
        QTest::addColumn<QString>("limits");
        QTest::newRow("better") << betterStatements() << kBetter << 6.05f << 1595 << 100.0f
                                << "LLUUUUUU";
        // The first two ratios, x4 and x5 show no limit although their values equal the worse
        // bounds: they were set for a zero denominator and not cut back to a bound.
        QTest::newRow("worse") << worseStatements() << kWorse << -4.72f << 0 << 0.0f << "--L--LLL";
    }

    void statementsAtTheBounds() {
        QFETCH(engine::YInputs, inputs);
        QFETCH(Ratios, ratios);
        QFETCH(float, a);
        QFETCH(int, y);
        QFETCH(float, chart);
        QFETCH(QString, limits);
        const engine::YResult r = engine::computeY(inputs);
        QVERIFY2(r.ratioValues() == ratios, show(r.ratioValues()));
        QString taken;
        // Builds one letter per ratio, so a single comparison covers all eight and a failure shows
        // which ratio took another bound.
        for (const engine::YRatio& x : r.ratios) {
            taken += x.limit == engine::YLimit::Upper   ? QLatin1Char('U')
                     : x.limit == engine::YLimit::Lower ? QLatin1Char('L')
                                                        : QLatin1Char('-');
        }
        QCOMPARE(taken, limits);
        QVERIFY(sameFloat(r.valueA.a, a));
        QCOMPARE(r.score.y, y);
        // The chart runs from 0 at the worse bound to 100 at the better one, also for the ratios
        // where less is better. These are computed positions, so a small tolerance is allowed.
        for (float c : r.chart) QVERIFY2(qAbs(c - chart) < 1e-3f, QByteArray::number(double(c)));
    }

    void workAreaAndCashFlows() {
        engine::YInputs in;
        in.fixedAssets = 11;
        in.currentLiabilities = 12;
        in.fixedLiabilities = 13;
        in.retainedEarnings = 14;
        in.equity = 15;
        in.totalCapital = 16;
        in.totalCapitalPrevious = 17;
        in.sales = 18;
        in.grossProfit = 19;
        in.interestDividendsReceived = 20;
        in.interestPaid = 21;
        // The cash-flow amounts are distinct powers of two, so a term that is dropped, doubled or
        // given the wrong sign changes the total by an amount that points to it. The small numbers
        // above only mark slots of the work area.
        in.ordinaryProfit = 67108864;
        in.ordinaryProfitPrevious = 1;
        in.depreciationPrevious = {2, 4, 8, 16};
        in.depreciation = {32, 64, 128, 256};
        in.incomeTaxesPrevious = 512;
        in.incomeTaxes = 1024;
        // Each pair of lines is split in two so that a line left out shows.
        auto period = [](engine::Amount allowance, engine::Amount receivables,
                         engine::Amount payables, engine::Amount inventories,
                         engine::Amount advances) {
            engine::WorkingCapitalLines p;
            p.allowanceCurrent = allowance / 2;
            p.allowanceInvestments = allowance / 2;
            p.receivableNotes = receivables / 2;
            p.receivableWorks = receivables / 2;
            p.payableNotes = payables / 2;
            p.payableWorks = payables / 2;
            p.inventoryWorks = inventories / 2;
            p.inventoryMaterials = inventories / 2;
            p.advancesReceived = advances;
            return p;
        };
        // Three periods are needed for two cash flows, since each uses the change in working
        // capital from the period before it.
        in.beforePrevious = period(2048, 16384, 131072, 1048576, 8388608);
        in.previous = period(4096, 32768, 262144, 2097152, 16777216);
        in.current = period(8192, 65536, 524288, 4194304, 33554432);

        const engine::YResult r = engine::computeY(in);
        // After the previous ordinary profit come depreciation and taxes, previous period first,
        // then five groups of three balances from the oldest period to the current one.
        // Depreciation appears as sums: 2 + 4 + 8 + 16 = 30 and 32 + 64 + 128 + 256 = 480.
        const std::array<engine::Amount, 20> items{
            1,     30,     480,    512,    1024,    2048,    4096,    8192,    16384,    32768,
            65536, 131072, 262144, 524288, 1048576, 2097152, 4194304, 8388608, 16777216, 33554432};
        QVERIFY(r.cashFlowItems == items);
        // The last two slots are the current and previous cash flows. Allowances, payables and
        // advances add their increase; receivables and inventories subtract it. Current:
        // 67,108,864 + 480 − 1,024 + 4,096 − 32,768 + 262,144 − 2,097,152 + 16,777,216 =
        // 82,021,856. Previous: 1 + 30 − 512 + 2,048 − 16,384 + 131,072 − 1,048,576 + 8,388,608 =
        // 7,456,287.
        const std::array<engine::Amount, 14> work{11, 12, 13, 14, 15,       16,       17,
                                                  18, 19, 20, 21, 67108864, 82021856, 7456287};
        QVERIFY(r.calcWork == work);
    }
};

QTEST_APPLESS_MAIN(TestEngineY)
#include "test_engine_y.moc"
