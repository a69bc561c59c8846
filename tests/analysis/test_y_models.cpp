// The Y run as a value: which period and column the loader reads, what it
// leaves in the shared state, and the two runs of the comparison by mode.
#include <QtTest>

#include "BoundStatements.h"
#include "CompanyFixture.h"
#include "TestAppFolder.h"
#include "analysis/YRun.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

using namespace analysis;

namespace {

// Periods 1 and 2: period 1 at the better bounds in 金額, period 2 at the
// worse bounds in 金額 and the better bounds in 改善後残高.
struct Fixture {
    TestAppFolder app;
    Fixture() {
        fixture::buildPeriods(app, 1, 2);
        db::Connection c = db::OpenMainDatabase();
        bounds::setLines(c, 1, QStringLiteral("金額"), bounds::kBetterStatements);
        bounds::setLines(c, 2, QStringLiteral("金額"), bounds::kWorseStatements);
        bounds::setLines(c, 2, QStringLiteral("改善後残高"), bounds::kBetterStatements);
    }
};

constexpr float kWorseX2 = 18.0f;  // current liabilities of 24 months, held at 18

}  // namespace

class TestYModels : public QObject {
    Q_OBJECT
  private slots:
    void loaderNamesPeriodAndColumn_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("y");
        QTest::addColumn<float>("x2");
        QTest::newRow("previous 金額") << 1 << 0 << 1595 << 0.9f;
        QTest::newRow("current 金額") << 0 << 0 << 0 << kWorseX2;
        QTest::newRow("current 改善後残高") << 0 << 1 << 1595 << 0.9f;
    }
    void loaderNamesPeriodAndColumn() {
        QFETCH(int, period);
        QFETCH(int, column);
        QFETCH(int, y);
        QFETCH(float, x2);
        Fixture f;
        GLB.GLB_KiSelect = 2;  // whatever an opener left
        const YRun run = loadYRun(period ? YPeriod::Previous : YPeriod::Current,
                                  column ? YColumn::Improved : YColumn::Entered);
        QCOMPARE(run.y, y);
        QCOMPARE(run.ratios[1], x2);
        // The shared results hold this run for the check window; the period
        // choice is back at rest.
        QCOMPARE(int(GLB.GLB_YScore), y);
        QCOMPARE(GLB.GLB_CalcWork[1], run.inputs[1]);
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
    }

    void comparisonByMode() {
        Fixture f;
        const YComparison four = loadYComparison(4);
        QCOMPARE(four.side1.y, 1595);
        QCOMPARE(four.side2.ratios[1], kWorseX2);
        QCOMPARE(four.caption1, QStringLiteral("前期"));
        QCOMPARE(four.caption2, QStringLiteral("当期"));
        QCOMPARE(four.heading, QStringLiteral("前期比較"));

        const YComparison two = loadYComparison(2);
        QCOMPARE(two.side1.ratios[1], kWorseX2);
        QCOMPARE(two.side2.y, 1595);
        QCOMPARE(two.side2.a, 6.05f);
        QCOMPARE(two.caption1, QStringLiteral("改善前"));
        QCOMPARE(two.caption2, QStringLiteral("改善後"));
        // The second run is the last: the results hold it.
        QCOMPARE(int(GLB.GLB_YScore), 1595);
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
    }

    // A run that fails still leaves the current period selected.
    void failedRunRestoresPeriod() {
        Fixture f;
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("ALTER TABLE Ks_Zaihyo RENAME TO Ks_Zaihyo_old;"));
        }
        GLB.GLB_KiSelect = 0;
        QVERIFY_THROWS_EXCEPTION(db::Error, loadYComparison(4));
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
        GLB.GLB_KiSelect = 0;
        QVERIFY_THROWS_EXCEPTION(db::Error, loadYRun(YPeriod::Previous, YColumn::Entered));
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
    }
};

QTEST_GUILESS_MAIN(TestYModels)
#include "test_y_models.moc"
