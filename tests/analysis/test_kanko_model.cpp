// The row model of the current-state work-type grid: averages, Z1, the rule
// tables and the W floor from plain inputs, and the saves of both halves on a
// company file.

#include <QtTest>
#include <optional>

#include "CompanyFixture.h"
#include "analysis/KankoModel.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "state/GlobalState.h"

using analysis::KankoModel;
using Amount = engine::Amount;
using Half = KankoModel::Half;

namespace {

// Builds a model from plain inputs, with no company file. The constructor already computes: the
// tests read averages and scores through line() and w() without calling recompute(). basis is the
// number of years averaged, 2 or 3.
KankoModel plainModel(int ruleVersion, int basis, const scores::WorkTypeRowInputs& rows = {},
                      const scores::WItemInputs& w = {}) {
    analysis::KankoSettings s;
    s.ruleVersion = ruleVersion;
    s.storedBasis = basis;
    s.w = w;
    return KankoModel(2, rows, s);
}

// A company with periods 1 and 2, period 2 current, rule version 4.
void makeCompany(TestAppFolder& app, const QString& sql = QString()) {
    fixture::buildPeriods(app, 1, 2);
    GLB.GLB_KiSelect = 1;
    GLB.GLB_GenjoKaizen = 1;
    // The extra SQL changes rows of the built periods, so it runs after them. It may hold several
    // statements separated by semicolons.
    if (!sql.isEmpty()) {
        db::Connection c = db::OpenMainDatabase();
        c.exec(sql);
    }
}

// Puts the whole row into one text, so comparing it before and after a save shows a change in any
// column.
QString rowDump(int position) {
    db::Connection c = db::OpenMainDatabase();
    db::Statement s =
        c.prepare(QStringLiteral("SELECT * FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;"));
    s.bindAll(position);
    // (工種CD is the key within a period: one row at most.)
    return fixture::rowTexts(s).join(QLatin1Char('\n'));
}

// A column name cannot be a bound parameter, so it goes into the SQL text; the position is bound.
db::Value stored(int position, const char* column) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;")
                        .arg(QString::fromUtf8(column)),
                    {position});
}

// P of period 2 in work-type order. group_concat skips Null, so an empty P is written as '-';
// otherwise a value moving from one row to another could leave the text the same.
QString pColumn() {
    db::Connection c = db::OpenMainDatabase();
    return c
        .scalar(QStringLiteral("SELECT group_concat(ifnull(総合評点p,'-')) FROM (SELECT 総合評点p "
                               "FROM Kandaka_Gj WHERE 決算期=2 ORDER BY 工種CD);"))
        .toString();
}

}  // namespace

// Qt Test runs a slot once for each row of the _data slot with the same name. The slots up to
// ruleTables work on plain inputs; those after it create their own TestAppFolder and company
// first, so no test depends on what another one saved.
class TestKankoModel : public QObject {
    Q_OBJECT

  private slots:
    void averages_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<qint64>("p2");
        QTest::addColumn<qint64>("p1");
        QTest::addColumn<qint64>("p0");
        QTest::addColumn<qint64>("heikin");
        QTest::addColumn<qint64>("maeHeikin");
        QTest::addColumn<qint64>("pair");
        // Amounts run from the earliest year to the base year. With 2 years the average is (201 +
        // 300) / 2 = 250.5, so 251; the part before the base year is 201 alone, and the earlier
        // pair is (100 + 201) / 2 = 150.5, so 151.
        QTest::newRow("2 years") << 2 << 100LL << 201LL << 300LL << 251LL << 201LL << 151LL;
        // With 3 years the part before the base year is the rounded pair 151, and (2 × 151 + 300)
        // / 3 = 200.67 gives 201. The plain mean, 200.33, would give 200.
        QTest::newRow("3 years") << 3 << 100LL << 201LL << 300LL << 201LL << 151LL << 151LL;
        // The pair (1 + 0) / 2 = 0.5 becomes 1, then (2 × 1 + 0) / 3 = 0.67 becomes 1 again; the
        // plain mean 0.33 would give 0.
        QTest::newRow("a half goes up") << 3 << 1LL << 0LL << 0LL << 1LL << 1LL << 1LL;
    }

    // Both amount groups average the same way.
    void averages() {
        QFETCH(int, basis);
        QFETCH(qint64, p2);
        QFETCH(qint64, p1);
        QFETCH(qint64, p0);
        QFETCH(qint64, heikin);
        QFETCH(qint64, maeHeikin);
        QFETCH(qint64, pair);
        scores::WorkTypeRowInputs rows;
        rows[4].completed = {p2, p1, p0};
        rows[4].prime = {p2, p1, p0};
        const KankoModel m = plainModel(4, basis, rows);
        for (const engine::KandakaAverage& a :
             {m.line(4).completedAverage, m.line(4).primeAverage}) {
            QCOMPARE(a.average, heikin);
            QCOMPARE(a.prevPart, maeHeikin);
            QCOMPARE(a.earlierHalf, pair);
        }
    }

    // With a 2-year basis the earliest year is outside the average, so the average is 0. The
    // amount still puts the line in use, and X1 is then the score of 0 instead of staying empty.
    void onlyTheEarliestAmount() {
        scores::WorkTypeRowInputs rows;
        rows[0].completed = {Amount(500), std::nullopt, std::nullopt};
        const KankoModel m = plainModel(4, 2, rows);
        QCOMPARE(m.line(0).completedAverage.average, Amount(0));
        QVERIFY(m.line(0).completedInUse());
        QCOMPARE(m.line(0).x1, engine::CalcX1Score2011(0).points);
    }

    // Counts of 技術者1 to 技術者6; −1 is a blank cell.
    void staff_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("z1");
        QTest::addColumn<bool>("inUse");
        // Value 10 is 6 for the one 監理 plus 4 for the one 管理補佐; the last row agrees, 3 × 4 = 12. A
        // z1 of −1 means the points are not compared for that row.
        QTest::newRow("監理 and 管理補佐")
            << QList<int>{1, -1, -1, -1, -1, 1} << 10LL << -1 << true;
        QTest::newRow("no staff") << QList<int>{-1, -1, -1, -1, -1, -1} << 0LL << 510 << false;
        // An entered 0 scores like a blank, 510, but puts the line in use.
        QTest::newRow("0 in 監理") << QList<int>{0, -1, -1, -1, -1, -1} << 0LL << 510 << true;
        QTest::newRow("管理補佐 alone") << QList<int>{-1, -1, -1, -1, -1, 3} << 12LL << -1 << true;
    }

    void staff() {
        QFETCH(QList<int>, counts);
        QFETCH(qint64, value);
        QFETCH(int, z1);
        QFETCH(bool, inUse);
        scores::WorkTypeRowInputs rows;
        for (int k = 0; k < 6; ++k) {
            // Blank cells must stay unset: storing 0 for them would make the "no staff" row count
            // as in use.
            if (counts[k] >= 0) rows[9].staff[static_cast<std::size_t>(k)] = counts[k];
        }
        const KankoModel m = plainModel(4, 2, rows);
        QCOMPARE(m.line(9).z1.staffValue, value);
        if (z1 >= 0) QCOMPARE(m.line(9).z1.z1.points, z1);
        QCOMPARE(m.line(9).staffPrimeInUse(), inUse);
    }

    void ruleTables_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("later");
        QTest::addColumn<int>("w");
        // W4 −30 alone: 10 × −30 = −300, floored at 0 under the 2008 rules,
        // Fix(−300 × 190 / 200) = −285 under the later ones.
        QTest::newRow("rule 1") << 1 << false << 0;
        QTest::newRow("rule 2") << 2 << true << -285;
        QTest::newRow("rule 3") << 3 << true << -285;
        QTest::newRow("rule 4") << 4 << true << -285;
    }

    void ruleTables() {
        QFETCH(int, rule);
        QFETCH(bool, later);
        QFETCH(int, w);
        scores::WorkTypeRowInputs rows;
        // The earliest year is 0 but outside the 2-year basis, so both averages are exactly 60000,
        // the amount looked up in the tables below.
        rows[2].completed = {Amount(0), Amount(60000), Amount(60000)};
        rows[2].prime = {Amount(0), Amount(60000), Amount(60000)};
        scores::WItemInputs items;
        items.w4 = -30;
        const KankoModel m = plainModel(rule, 2, rows, items);
        QCOMPARE(m.line(2).x1, later ? engine::CalcX1Score2011(60000).points
                                     : engine::CalcX1Score2008(60000).points);
        QCOMPARE(m.line(2).z2, later ? engine::CalcZ2Score2011(60000).points
                                     : engine::CalcZ2Score2008(60000).points);
        // Shows that 60000 tells the two X1 tables apart; if they gave equal points there, the X1
        // check would pass with either one.
        QVERIFY(engine::CalcX1Score2011(60000).points != engine::CalcX1Score2008(60000).points);
        QCOMPARE(m.w(), w);
    }

    // Each half saved in turn never empties what the other half entered.
    void savesOfBothHalvesKeepEveryLine() {
        TestAppFolder app;
        makeCompany(app);
        {
            // This model is dropped after one save of the completed half, so the staff and prime
            // entries found later must have been written by that save too.
            KankoModel m = KankoModel::load();
            m.setBasis(3);
            m.setCompleted(0, analysis::kZenzenki, 100);
            m.setCompleted(0, analysis::kZenki, 201);
            m.setCompleted(0, analysis::kKijun, 300);
            m.setStaff(2, 0, 2);
            m.setStaff(5, 5, 3);
            m.setPrime(7, analysis::kKijun, 1);
            m.recompute();
            m.save(Half::Completed);
        }
        // Each of these saves starts from a fresh load, so it can only keep what the file itself
        // holds.
        KankoModel::load().save(Half::StaffPrime);
        KankoModel::load().save(Half::Completed);

        QCOMPARE(stored(0, "完工高基準").toLongLong(), 300LL);
        // 201 is the 3-year average; under a 2-year basis the same amounts give 251.
        QCOMPARE(stored(0, "完工高平均").toLongLong(), 201LL);
        QVERIFY(stored(0, "技術者1").isNull());
        QCOMPARE(stored(2, "技術者1").toInt(), 2);
        QCOMPARE(stored(2, "技術者6").toInt(), 0);
        QVERIFY(stored(2, "完工高基準").isNull());
        QCOMPARE(stored(5, "技術者6").toInt(), 3);
        QCOMPARE(stored(7, "元請完工高基準").toLongLong(), 1LL);
        // One unit in the base year alone: (0 + 1) / 3 = 0.33 rounds to 0. The line is in use all
        // the same, as the loop below checks.
        QCOMPARE(stored(7, "元請完工高平均").toLongLong(), 0LL);
        // These lines have entries in one half only, yet all four scores must be stored.
        for (int line : {0, 2, 5, 7}) {
            for (const char* col : {"評点z1", "評点z2", "評点z", "総合評点p"}) {
                QVERIFY2(!stored(line, col).isNull(), col);
            }
        }
        QVERIFY(stored(3, "総合評点p").isNull());

        // Z of line 5 comes from its 管理補佐 count, not from an old 評点z1.
        const KankoModel m = KankoModel::load();
        QCOMPARE(stored(5, "評点z1").toInt(), m.line(5).z1.z1.points);
        // 510 is the Z1 of a line without staff; three 管理補佐 have the value 12 and must score
        // differently.
        QVERIFY(m.line(5).z1.z1.points != 510);

        const QString before = pColumn();
        // The saves must already have left P as this recalculation writes it, or the column would
        // change here.
        RecalcPAllKoshu();
        QCOMPARE(pColumn(), before);
    }

    void position33CountsInTheFirstHalfOnly() {
        TestAppFolder app;
        makeCompany(app,
                    QStringLiteral("UPDATE Kandaka_Gj SET 完工高基準=1000, 元請完工高基準=1000 "
                                   "WHERE 決算期=2 AND 工種CD=33;"));
        // Taken before loading, so the comparison after both saves covers everything done in
        // between.
        const QString row33 = rowDump(33);
        KankoModel m = KankoModel::load();
        QCOMPARE(m.completedTotals().kijun, Amount(1000));
        // The 2-year average of 0 and 1000.
        QCOMPARE(m.completedTotals().heikin, Amount(500));  // the total W5 is scored on
        QCOMPARE(m.twoYearTotal(), Amount(500));
        // The same 1000 stands in the prime column of row 33, but the second half leaves that row
        // out of its totals.
        QCOMPARE(m.primeTotals().kijun, Amount(0));
        QCOMPARE(m.primeTotals().heikin, Amount(0));
        m.save(Half::Completed);
        m.save(Half::StaffPrime);
        // Row 33 counts in the total but is not written by either save.
        QCOMPARE(rowDump(33), row33);
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=202;"))
                     .toLongLong(),
                 500LL);
    }

    void failedSaveLeavesTheFileUnchanged() {
        TestAppFolder app;
        // The trigger stops only the update of element 200, so writes made before it in the same
        // save succeed and have to be rolled back.
        makeCompany(app,
                    QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON W_Yoso "
                                   "WHEN NEW.要素CD=200 BEGIN SELECT RAISE(ABORT, 'x'); END;"));
        const QString before = fixture::dumpMain();
        KankoModel m = KankoModel::load();
        m.setCompleted(0, analysis::kKijun, 900);
        m.recompute();
        QVERIFY_THROWS_EXCEPTION(db::Error, m.save(Half::Completed));
        QCOMPARE(fixture::dumpMain(), before);
    }

    // A screen still open on a period that was deleted meanwhile adds no
    // work-type row and no element for it.
    void aDeletedPeriodGetsNoRows() {
        TestAppFolder app;
        // Without row 3 the save would normally have to insert it, as
        // missingRowsAndElementsAreAdded shows; that insert must not happen once the period is
        // gone.
        makeCompany(app, QStringLiteral("DELETE FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=3;"));
        KankoModel m = KankoModel::load();
        m.setCompleted(3, analysis::kKijun, 50);
        m.recompute();
        db::Connection c = db::OpenMainDatabase();
        // Deleted after the model was loaded and changed, so the model still holds an entry for
        // period 2.
        DeleteFiscalPeriod(c, 2);
        m.save(c, Half::Completed);
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Kandaka_Gj")), QStringLiteral("1"));
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("W_Yoso")), QStringLiteral("1"));
    }

    void missingRowsAndElementsAreAdded() {
        TestAppFolder app;
        // Removes every work-type row of the period, so the rows counted after the save are the
        // ones it added.
        makeCompany(app, QStringLiteral("DELETE FROM Kandaka_Gj WHERE 決算期=2; "
                                        "DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=202;"));
        KankoModel m = KankoModel::load();
        m.setCompleted(3, analysis::kKijun, 50);
        m.setStaff(12, 1, 4);
        m.recompute();
        m.save(Half::Completed);
        QCOMPARE(m.line(3).completed[analysis::kKijun], std::optional<Amount>(50));
        QCOMPARE(m.line(12).staff[1], std::optional<int>(4));

        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT count(*) FROM Kandaka_Gj WHERE 決算期=2;")).toInt(), 2);
        QCOMPARE(stored(3, "工種略").toString(), QStringLiteral("大工"));
        QCOMPARE(stored(3, "完工高基準").toLongLong(), 50LL);
        QCOMPARE(stored(12, "技術者2").toInt(), 4);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=202;"))
                     .toLongLong(),
                 25LL);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 要素名 FROM W_Yoso WHERE 決算期=2 AND 要素CD=202;"))
                .toString(),
            QStringLiteral("完工高2年平均合計"));
    }
};

// Runs with a core application only; these tests open no window.
QTEST_GUILESS_MAIN(TestKankoModel)
#include "test_kanko_model.moc"
