// Equity and profit score X2: the X21 and X22 tables, the bases and X2.

#include <QtTest>

#include "engine/X2Score.h"

// Checks the equity and profit score: first the X21 and X22 tables alone, then computeX2, which
// derives a base for each table from the statement amounts, looks both up and halves the sum of
// their points. The table tests call the lookups directly with a finished base. The later tests
// fill an X2Inputs and read the intermediate results as well as the score, so a failure shows
// which stage went wrong. Fields a test leaves unset are expected to start at zero.
class TestEngineX2 : public QObject {
    Q_OBJECT

  private slots:
    void x21_data() {
        QTest::addColumn<qint64>("base");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("band");
        QTest::newRow("0") << 0LL << 361 << 46;
        QTest::newRow("9,999") << 9999LL << 583 << 46;
        QTest::newRow("10,000") << 10000LL << 584 << 45;
        // The last base below the top band: one more adds a single point and moves to band 0.
        QTest::newRow("299,999,999") << 299999999LL << 2113 << 1;
        QTest::newRow("300,000,000") << 300000000LL << 2114 << 0;
    }

    void x21() {
        QFETCH(qint64, base);
        QFETCH(int, points);
        QFETCH(int, band);
        const engine::PointLookup r = engine::CalcX21Score(base);
        QCOMPARE(r.points, points);
        QCOMPARE(r.band, band);
    }

    // X22 reaches its top band at 30,000,000, a tenth of the base X21 needs, so the two tables
    // cannot stand in for each other.
    void x22_data() {
        QTest::addColumn<qint64>("base");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("band");
        QTest::newRow("0") << 0LL << 547 << 36;
        QTest::newRow("9,999") << 9999LL << 624 << 36;
        QTest::newRow("10,000") << 10000LL << 625 << 35;
        QTest::newRow("29,999,999") << 29999999LL << 2446 << 1;
        QTest::newRow("30,000,000") << 30000000LL << 2447 << 0;
    }

    void x22() {
        QFETCH(qint64, base);
        QFETCH(int, points);
        QFETCH(int, band);
        const engine::PointLookup r = engine::CalcX22Score(base);
        QCOMPARE(r.points, points);
        QCOMPARE(r.band, band);
    }

    void negativeEquityAndNoProfitGiveTheFloor() {
        engine::X2Inputs in;
        in.equity = -5000;
        in.equityBasis = 1;
        const engine::X2Result r = engine::computeX2(in);
        // The raw base keeps its sign, while the base used for the lookup is raised to 0. Without
        // that step −5,000 would be looked up below the lowest row tested, 0.
        QCOMPARE(qint64(r.x21BaseRaw), -5000LL);
        QCOMPARE(qint64(r.x21Base), 0LL);
        QCOMPARE(r.x21.points, 361);
        QCOMPARE(r.x22.points, 547);
        QCOMPARE(r.x2BeforeFloor, 454);  // Int(908 / 2)
        QCOMPARE(r.x2, 454);
    }

    void zeroInputsGiveTheFloor() {
        const engine::X2Result r = engine::computeX2(engine::X2Inputs{});
        // A base of 0 earns points in both tables, so a company without any figures still scores
        // (361 + 547) / 2 = 454.
        QCOMPARE(r.x21.points, 361);
        QCOMPARE(r.x22.points, 547);
        QCOMPARE(r.x2, 454);
    }

    void equityBasis_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<qint64>("equity");
        QTest::addColumn<qint64>("equityPrevious");
        QTest::addColumn<qint64>("base");
        QTest::newRow("period alone") << 1 << 100001LL << 100000LL << 100001LL;
        // The two-year average is rounded down, without an addend.
        QTest::newRow("two-year average") << 2 << 100001LL << 100000LL << 100000LL;
        // Only basis 1 takes the period alone in these rows; 0 stands for a setting that is
        // neither 1 nor 2.
        QTest::newRow("any other basis averages") << 0 << 100001LL << 100000LL << 100000LL;
        // −3 / 2 is −1.5 and goes down to −2. Plain C++ integer division would cut toward zero and
        // give −1.
        QTest::newRow("negative average rounds down") << 2 << -3LL << 0LL << -2LL;
    }

    void equityBasis() {
        QFETCH(int, basis);
        QFETCH(qint64, equity);
        QFETCH(qint64, equityPrevious);
        QFETCH(qint64, base);
        engine::X2Inputs in;
        in.equityBasis = basis;
        in.equity = equity;
        in.equityPrevious = equityPrevious;
        QCOMPARE(qint64(engine::computeX2(in).x21BaseRaw), base);
    }

    void workAreaAndProfitSums() {
        // Distinct powers of ten show every line in its slot of the work area.
        engine::X2Inputs in;
        in.equity = 1;
        in.equityPrevious = 2;
        in.operatingProfit = 10;
        in.depreciation = {100, 1000, 10000, 100000};  // 436, 536, 724, 729
        in.operatingProfitPrevious = 1000000;
        in.depreciationPrevious = {10000000, 100000000, 1000000000, 10000000000};
        const engine::X2Result r = engine::computeX2(in);
        // The slots do not follow the input order throughout: the second current depreciation
        // line, 1,000, comes after the third and fourth, while the previous period keeps its lines
        // in order. Sorting the current lines would break the work area.
        const std::array<engine::Amount, 12> expected{1,        2,         10,         100,
                                                      10000,    100000,    1000,       1000000,
                                                      10000000, 100000000, 1000000000, 10000000000};
        QVERIFY(r.calcWork == expected);
        QCOMPARE(qint64(r.profitCurrent), 111110LL);
        QCOMPARE(qint64(r.profitPrevious), 11111000000LL);
        // This exceeds 32 bits, so the sums and the base must stay in 64-bit amounts. It also lies
        // far above 30,000,000, hence band 0 below.
        QCOMPARE(qint64(r.x22BaseRaw), 5555555555LL);  // Int(11,111,111,110 / 2)
        QCOMPARE(r.x22.band, 0);
    }
};

QTEST_APPLESS_MAIN(TestEngineX2)
#include "test_engine_x2.moc"
