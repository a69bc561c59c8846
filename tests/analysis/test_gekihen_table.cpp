// The transitional-measure table: the averages it uses, which rows it
// computes, the best marks, and W for each total of the averages.
#include <QtTest>
#include <algorithm>

#include "CompanyFixture.h"
#include "TestAppFolder.h"
#include "analysis/GekihenTable.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

using namespace analysis;

namespace {

scores::WorkTypeRowInput row(std::array<engine::Amount, 3> completed,
                             std::array<engine::Amount, 3> prime, std::array<int, 6> staff = {}) {
    scores::WorkTypeRowInput r;
    r.stored = true;
    for (std::size_t i = 0; i < 3; ++i) {
        r.completed[i] = completed[i];
        r.prime[i] = prime[i];
    }
    for (std::size_t k = 0; k < 6; ++k) r.staff[k] = staff[k];
    return r;
}

GekihenInputs inputs(int ruleVersion = 4) {
    GekihenInputs in;
    in.ruleVersion = ruleVersion;
    in.y = 700;
    in.x2e = 800;
    in.x2a = 780;
    in.w2 = 1000;
    in.w3 = 1010;
    return in;
}

// W_Yoso 現状 of period 2, the row added when the period lacks it.
void setElement(db::Connection& c, int code, double value) {
    c.run(QStringLiteral("INSERT OR IGNORE INTO W_Yoso (決算期, 要素CD) VALUES (2, ?);"), {code});
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=2 AND 要素CD=?;"), {value, code});
}

// Rule 4, period end 2022-03-31: W items of the worked example.
void setWExample(db::Connection& c, int w1) {
    const std::pair<int, double> items[] = {
        {100, w1}, {110, 0},  {111, 35}, {211, 0}, {120, 20}, {130, 0},     {150, 0},
        {213, 15}, {216, 10}, {141, 0},  {142, 1}, {143, 0},  {202, 90000}, {203, 120000},
    };
    for (const auto& [code, value] : items) setElement(c, code, value);
}

}  // namespace

class TestGekihenTable : public QObject {
    Q_OBJECT
  private slots:
    // 100/201/300: the 2-year average 251, the 3-year one by the nested
    // formula 201 (not the plain mean 200), for both kinds of amount.
    void averages() {
        scores::WorkTypeRowInputs rows{};
        rows[0] = row({100, 201, 300}, {100, 201, 300});
        const GekihenTable t = computeGekihenTable(rows, inputs());
        QCOMPARE(t.rows[0].completed2, 251);
        QCOMPARE(t.rows[0].completed3, 201);
        QCOMPARE(t.rows[0].prime2, 251);
        QCOMPARE(t.rows[0].prime3, 201);
        QVERIFY(t.rows[0].computed());
    }

    void rowsComputed_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("staffClass");  // -1: an amount instead
        QTest::addColumn<bool>("computed");
        QTest::newRow("技術者6 alone") << 3 << 5 << true;
        QTest::newRow("技術者1 alone") << 3 << 0 << true;
        QTest::newRow("sub-type 011") << 1 << -1 << true;
        QTest::newRow("sub-type 051") << 6 << -1 << true;
        QTest::newRow("sub-type 111") << 13 << -1 << true;
    }
    void rowsComputed() {
        QFETCH(int, position);
        QFETCH(int, staffClass);
        QFETCH(bool, computed);
        scores::WorkTypeRowInputs rows{};
        for (auto& r : rows) r = row({0, 0, 0}, {0, 0, 0});  // stored, all zero
        std::array<int, 6> staff{};
        if (staffClass >= 0) staff[size_t(staffClass)] = 2;
        rows[size_t(position)] = row({0, 0, staffClass < 0 ? 5000 : 0}, {0, 0, 0}, staff);
        const GekihenTable t = computeGekihenTable(rows, inputs());
        QCOMPARE(t.rows[size_t(position)].computed(), computed);
        for (int r = 0; r < kGekihenRows; ++r) {
            if (r == position) continue;
            QVERIFY(!t.rows[size_t(r)].computed());
            QVERIFY(std::none_of(t.rows[size_t(r)].best.begin(), t.rows[size_t(r)].best.end(),
                                 [](bool b) { return b; }));
        }
    }

    // X1 and Z2 from the tables of the row's rule version: 2008 for rule 1.
    // Averages of 5,000, no prime contracts, no staff (Z1 510): rule 1 X1
    // 454, Z 450; rule 4 X1 462, Z 456.
    void tablesByRule_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QList<int>>("p");
        QTest::newRow("rule 1, 2008 tables") << 1 << QList<int>{636, 633, 638, 635};
        QTest::newRow("rule 4, 2011 tables") << 4 << QList<int>{640, 637, 641, 638};
    }
    void tablesByRule() {
        QFETCH(int, rule);
        QFETCH(QList<int>, p);
        scores::WorkTypeRowInputs rows{};
        rows[0] = row({5000, 5000, 5000}, {0, 0, 0});
        const GekihenTable t = computeGekihenTable(rows, inputs(rule));
        for (std::size_t k = 0; k < 4; ++k) QCOMPARE(*t.rows[0].p[k], p[qsizetype(k)]);
    }

    // Equal years and equal equity give four equal P, all of them marked;
    // otherwise exactly the largest ones.
    void bestMarks() {
        scores::WorkTypeRowInputs rows{};
        rows[0] = row({300000, 300000, 300000}, {100000, 100000, 100000}, {2, 0, 0, 0, 0, 0});
        rows[2] = row({100000, 200000, 900000}, {0, 0, 0}, {1, 0, 0, 0, 0, 0});
        GekihenInputs in = inputs();
        in.x2a = in.x2e;
        in.w3 = in.w2;
        const GekihenTable t = computeGekihenTable(rows, in);
        const GekihenRow& equal = t.rows[0];
        QVERIFY(equal.p[0] == equal.p[1] && equal.p[1] == equal.p[2] && equal.p[2] == equal.p[3]);
        QCOMPARE(equal.best, (std::array<bool, 4>{true, true, true, true}));
        const GekihenRow& grown = t.rows[2];
        const int best = std::max({*grown.p[0], *grown.p[1], *grown.p[2], *grown.p[3]});
        for (std::size_t k = 0; k < 4; ++k) QCOMPARE(grown.best[k], *grown.p[k] == best);
        // A year of growth: the 2-year average is the larger one here.
        QVERIFY(grown.best[0] && !grown.best[2]);
    }

    // W for each total: W5 from 202 or 203, W2 from the years, the other
    // items as stored; 224, 227 and 233 are already inside 100.
    void wOfEachAverage_data() {
        QTest::addColumn<int>("w1");
        QTest::addColumn<bool>("youngStaffRows");
        QTest::addColumn<int>("w2");
        QTest::addColumn<int>("w3");
        QTest::newRow("worked example") << 45 << false << 1520 << 1501;
        QTest::newRow("young staff already in 100") << 52 << true << 1586 << 1567;
    }
    void wOfEachAverage() {
        QFETCH(int, w1);
        QFETCH(bool, youngStaffRows);
        QFETCH(int, w2);
        QFETCH(int, w3);
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        {
            db::Connection c = db::OpenMainDatabase();
            setWExample(c, w1);
            if (youngStaffRows) {
                setElement(c, 224, 1);
                setElement(c, 227, 1);
                setElement(c, 233, 5);
            }
        }
        GLB.GLB_RuleVersion = 4;
        const GekihenTable t = loadGekihenTable();
        QCOMPARE(t.w2, w2);
        QCOMPARE(t.w3, w3);
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
    }

    // Rows by their 工種CD: a period without row 5 or the rows from 20 on
    // shows those empty and every other row under its own name.
    void rowsByCode() {
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(
                QStringLiteral("UPDATE Kandaka_Gj SET 完工高基準=5000 WHERE 決算期=2 AND "
                               "工種CD IN (6, 19);"));
            c.run(QStringLiteral(
                "DELETE FROM Kandaka_Gj WHERE 決算期=2 AND (工種CD=5 OR 工種CD>=20);"));
        }
        const GekihenTable t = loadGekihenTable();
        for (int r = 0; r < kGekihenRows; ++r) {
            QCOMPARE(t.rows[size_t(r)].computed(), r == 6 || r == 19);
        }
    }

    // The open screen hands its table to its sheet through the models.
    void openTableHandOver() {
        QCOMPARE(openGekihenTable(), nullptr);
        GekihenTable t;
        setOpenGekihenTable(&t);
        QCOMPARE(openGekihenTable(), &t);
        setOpenGekihenTable(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestGekihenTable)
#include "test_gekihen_table.moc"
