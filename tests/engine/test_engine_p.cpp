// Total score P of one work type.

#include <QtTest>

#include "engine/PScore.h"

// Feeds five part scores to CalcPScore and checks both the unrounded weighted sum and the whole
// number P made from it.
class TestEngineP : public QObject {
    Q_OBJECT

  private slots:
    void p_data() {
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("w");
        QTest::addColumn<double>("weighted");
        QTest::addColumn<int>("p");
        // 0.25×700 + 0.15×800 + 0.20×900 + 0.25×750 + 0.15×1000 = 812.5; the exact half goes up.
        QTest::newRow("812.5 rounds up") << 700 << 800 << 900 << 750 << 1000 << 812.5 << 813;
        QTest::newRow("813.45 rounds down") << 700 << 803 << 900 << 752 << 1000 << 813.45 << 813;
        QTest::newRow("the floors alone") << 0 << 454 << 0 << 450 << 0 << 180.6 << 181;
    }

    void p() {
        QFETCH(int, x1);
        QFETCH(int, x2);
        QFETCH(int, y);
        QFETCH(int, z);
        QFETCH(int, w);
        QFETCH(double, weighted);
        QFETCH(int, p);
        const engine::PResult r = engine::CalcPScore(x1, x2, y, z, w);
        // QCOMPARE on doubles allows a tiny relative difference, so binary rounding in the sum
        // does no harm; p below must match exactly.
        QCOMPARE(r.weightedSum, weighted);
        QCOMPARE(r.p, p);
    }
};

QTEST_APPLESS_MAIN(TestEngineP)
#include "test_engine_p.moc"
