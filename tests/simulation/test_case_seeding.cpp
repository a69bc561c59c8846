// The seeding of the working improvement case: every case column and every
// element value taken from the current state, nothing else touched, and
// each side of a case the user has begun (a P of the work-type rows, any
// W item) never seeded again.

#include <QtTest>

#include "CompanyFixture.h"
#include "database/Openers.h"
#include "simulation/CaseSeeding.h"

namespace {

// Periods 1 and 2, period 2 current. Period 2's current state: rows 0, 32
// and 33 filled (position 33 and 技術者6 included), row 5 with a Null P;
// W_Yoso 現状 on 1, 100, 200 and 201.
void makeCompany(TestAppFolder& app) {
    // The rows have to exist before the updates below, because an UPDATE that matches no row
    // changes nothing and raises no error.
    fixture::buildPeriods(app, 1, 2);
    db::Connection c = db::OpenMainDatabase();
    // The first three updates name no period, so period 1 gets the same current state as period 2
    // and a seeding that ignored the period would show there. Elements hold ten times their code,
    // so 201 holds 2010. The last two updates give saved copy 1 of period 2 values found nowhere
    // in the current state, so that overwriting them is noticed.
    c.exec(QStringLiteral(
        "UPDATE Kandaka_Gj SET 完工高前々期=100, 完工高前期=200, 完工高前平均=200, 完工高基準=300, "
        "完工高平均=250, 評点X1=700, 技術者1=1, 技術者2=2, 技術者3=3, 技術者4=4, 技術者5=5, "
        "技術者6=6, 評点Z1=800, 元請完工高前々期=10, 元請完工高前期=20, 元請完工高前平均=20, "
        "元請完工高基準=30, 元請完工高平均=25, 評点Z2=600, 評点Z=760, 総合評点P=650 "
        "WHERE 工種CD IN (0, 32, 33);"
        "UPDATE Kandaka_Gj SET 完工高基準=40, 技術者6=2 WHERE 工種CD=5;"
        "UPDATE W_Yoso SET 現状=要素CD * 10 WHERE 要素CD IN (1, 100, 200, 201);"
        "UPDATE Kandaka_Gj SET 改1総合評点P=111, 改1完工高基準=9 WHERE 決算期=2 AND 工種CD=0;"
        "UPDATE W_Yoso SET 改善後1=5 WHERE 決算期=2;"));
}

// The period's rows of `table`, those that `rows` (after "AND") keeps.
QString periodDump(const QString& table, int period, const QString& rows = QString()) {
    db::Connection c = db::OpenMainDatabase();
    // Every column is read, so a change outside the case columns shows too. Table name and extra
    // condition go into the SQL text, since SQLite binds values only; the period is bound. The
    // rowid order keeps two dumps of the same rows comparable as text.
    db::Statement s = c.prepare(
        QStringLiteral("SELECT * FROM %1 WHERE 決算期=?%2 ORDER BY rowid;").arg(table, rows));
    s.bindAll(period);
    return fixture::rowTexts(s).join(QLatin1Char('\n'));
}

QString statementDump() {
    db::Connection c = db::OpenMainDatabase();
    return c
        .scalar(QStringLiteral("SELECT group_concat(t, ';') FROM (SELECT 決算期 || ',' || "
                               "建設科目CD || ',' || ifnull(金額,'-') || ',' || ifnull(借方,'-') "
                               "|| ',' || ifnull(改善後残高,'-') AS t FROM Ks_Zaihyo ORDER BY "
                               "決算期, 建設科目CD);"))
        .toString();
}

QString cell(int position, const char* column) {
    db::Connection c = db::OpenMainDatabase();
    const db::Value v =
        c.scalar(QStringLiteral("SELECT %1 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;")
                     .arg(QString::fromUtf8(column)),
                 {position});
    // The sign keeps a Null apart from a 0 and from an empty text, which a plain conversion to
    // text could blur.
    return v.isNull() ? QStringLiteral("∅") : v.toString();
}

}  // namespace

// Every test builds its own company in a fresh folder, so none depends on what another wrote. Qt
// Test runs the private slots as tests, and a slot ending in _data supplies the rows for the slot
// of the same name; helpers therefore stay in the namespace above.
class TestCaseSeeding : public QObject {
    Q_OBJECT

  private slots:
    void seedsTheWorkingCaseFromTheCurrentState() {
        TestAppFolder app;
        makeCompany(app);
        // Both snapshots must be taken before the seeding; they are what the last two comparisons
        // of this test are held against.
        const QString period1 =
            periodDump(QStringLiteral("Kandaka_Gj"), 1) + periodDump(QStringLiteral("W_Yoso"), 1);
        const QString statements = statementDump();
        {
            db::Connection c = db::OpenMainDatabase();
            // Both questions are asked before and after the same call. The copied P of 650 is
            // itself the marker of the work-type side, so a seeded case counts as begun from then
            // on.
            QVERIFY(simulation::WorkTypeCaseIsEmpty(c, 2));
            QVERIFY(simulation::ElementCaseIsEmpty(c, 2));
            QVERIFY(simulation::SeedWorkingCaseIfEmpty(c, 2));
            QVERIFY(!simulation::WorkTypeCaseIsEmpty(c, 2));
            QVERIFY(!simulation::ElementCaseIsEmpty(c, 2));
        }
        // Written out by hand, not from the column list the seeding uses.
        for (int position : {0, 32, 33}) {
            QCOMPARE(cell(position, "改0完工高前々期"), QStringLiteral("100"));
            QCOMPARE(cell(position, "改0完工高前期"), QStringLiteral("200"));
            QCOMPARE(cell(position, "改0完工高前平均"), QStringLiteral("200"));
            QCOMPARE(cell(position, "改0完工高基準"), QStringLiteral("300"));
            QCOMPARE(cell(position, "改0完工高平均"), QStringLiteral("250"));
            QCOMPARE(cell(position, "改0評点X1"), QStringLiteral("700"));
            // The staff columns count up from 1 to 6, so a copy shifted by one column would give a
            // wrong number here.
            QCOMPARE(cell(position, "改0技術者1"), QStringLiteral("1"));
            QCOMPARE(cell(position, "改0技術者2"), QStringLiteral("2"));
            QCOMPARE(cell(position, "改0技術者3"), QStringLiteral("3"));
            QCOMPARE(cell(position, "改0技術者4"), QStringLiteral("4"));
            QCOMPARE(cell(position, "改0技術者5"), QStringLiteral("5"));
            QCOMPARE(cell(position, "改0技術者6"), QStringLiteral("6"));
            QCOMPARE(cell(position, "改0評点Z1"), QStringLiteral("800"));
            QCOMPARE(cell(position, "改0元請完工高前々期"), QStringLiteral("10"));
            QCOMPARE(cell(position, "改0元請完工高前期"), QStringLiteral("20"));
            QCOMPARE(cell(position, "改0元請完工高前平均"), QStringLiteral("20"));
            QCOMPARE(cell(position, "改0元請完工高基準"), QStringLiteral("30"));
            QCOMPARE(cell(position, "改0元請完工高平均"), QStringLiteral("25"));
            QCOMPARE(cell(position, "改0評点Z2"), QStringLiteral("600"));
            QCOMPARE(cell(position, "改0評点Z"), QStringLiteral("760"));
            QCOMPARE(cell(position, "改0総合評点P"), QStringLiteral("650"));
        }
        // A Null stays Null.
        QCOMPARE(cell(5, "改0完工高基準"), QStringLiteral("40"));
        QCOMPARE(cell(5, "改0技術者6"), QStringLiteral("2"));
        // Row 5 is copied although its own P is Null: whether to seed is decided for the period's
        // rows together, not row by row.
        QCOMPARE(cell(5, "改0総合評点P"), QStringLiteral("∅"));
        QCOMPARE(cell(5, "改0完工高前期"), QStringLiteral("∅"));

        db::Connection c = db::OpenMainDatabase();
        // IS NOT treats Null as an ordinary value. With <>, a row holding a value on one side and
        // Null on the other would compare as Null and escape the count.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=2 AND "
                                         "改善後0 IS NOT 現状;"))
                     .toInt(),
                 0);
        // The count above would also be 0 if both columns were Null throughout, so one copied
        // value is pinned: 201 * 10 = 2010.
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 改善後0 FROM W_Yoso WHERE 決算期=2 AND 要素CD=201;"))
                .toInt(),
            2010);
        // The saved copies, 工種略, the statements and the other period keep theirs.
        QCOMPARE(cell(0, "改1総合評点P"), QStringLiteral("111"));
        QCOMPARE(cell(0, "改1完工高基準"), QStringLiteral("9"));
        QCOMPARE(cell(32, "工種略"), QStringLiteral("と・解"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=2 AND "
                                         "改善後1 IS NOT 5;"))
                     .toInt(),
                 0);
        QCOMPARE(statementDump(), statements);
        QCOMPARE(
            periodDump(QStringLiteral("Kandaka_Gj"), 1) + periodDump(QStringLiteral("W_Yoso"), 1),
            period1);
    }

    // Each side has its own marker: a P of the work-type rows keeps those
    // rows, any 改善後0 value keeps the W items; the other side is seeded.
    // Amounts or staff without a P (a new period carries amounts into the
    // 改0 columns) do not keep the work-type rows.
    void eachSideIsSeededByItsOwnMarker_data() {
        // The edit is SQL run on the finished company before the seeding; the two flags say which
        // side is then expected to be filled from the current state.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("workTypesSeeded");
        QTest::addColumn<bool>("elementsSeeded");
        // One P in a single row is enough to keep all work-type rows of the period, those without
        // a P included.
        QTest::newRow("a P")
            << QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=640 WHERE 決算期=2 AND 工種CD=3;")
            << false << true;
        QTest::newRow("staff without P")
            << QStringLiteral("UPDATE Kandaka_Gj SET 改0技術者6=4 WHERE 決算期=2 AND 工種CD=7;")
            << true << true;
        QTest::newRow("carried amounts without P")
            << QStringLiteral("UPDATE Kandaka_Gj SET 改0完工高前期=300 WHERE 決算期=2;") << true
            << true;
        QTest::newRow("a W item without P")
            << QStringLiteral("UPDATE W_Yoso SET 改善後0=1 WHERE 決算期=2 AND 要素CD=141;") << true
            << false;
        // The basis is a setting of the work-type rows, not a W item.
        QTest::newRow("a basis without P")
            << QStringLiteral("UPDATE W_Yoso SET 改善後0=3 WHERE 決算期=2 AND 要素CD=201;") << true
            << true;
        // With both sides begun the call has nothing to do: it returns false and the database dump
        // stays the same.
        QTest::newRow("a P and a W item")
            << QStringLiteral(
                   "UPDATE Kandaka_Gj SET 改0総合評点P=640 WHERE 決算期=2 AND 工種CD=3;"
                   "UPDATE W_Yoso SET 改善後0=1 WHERE 決算期=2 AND 要素CD=141;")
            << false << false;
    }

    void eachSideIsSeededByItsOwnMarker() {
        QFETCH(QString, edit);
        QFETCH(bool, workTypesSeeded);
        QFETCH(bool, elementsSeeded);
        TestAppFolder app;
        makeCompany(app);
        db::Connection c = db::OpenMainDatabase();
        c.exec(edit);
        // The snapshots come after the edit, so a side that is kept must still contain what the
        // edit wrote.
        const QString workTypes = periodDump(QStringLiteral("Kandaka_Gj"), 2);
        // Element 201 is left out because it may change while the W items stay: in "a W item
        // without P" the work-type side is seeded and takes 201 along.
        const QString wItems = QStringLiteral(" AND 要素CD<>201");
        const QString elements = periodDump(QStringLiteral("W_Yoso"), 2, wItems);
        const QString before = fixture::dumpMain();
        QCOMPARE(simulation::SeedWorkingCaseIfEmpty(c, 2), workTypesSeeded || elementsSeeded);
        if (!workTypesSeeded && !elementsSeeded) QCOMPARE(fixture::dumpMain(), before);
        // The averaging basis (201) goes with the work-type rows, never with
        // the W items.
        const auto basis = [&] {
            // The value is read anew at each call, so the checks below see it as it is after the
            // seeding.
            return c.scalar(
                QStringLiteral("SELECT 改善後0 FROM W_Yoso WHERE 決算期=2 AND "
                               "要素CD=201;"));
        };
        if (workTypesSeeded) {
            QCOMPARE(cell(0, "改0総合評点P"), QStringLiteral("650"));
            // Seeding replaces the columns instead of filling gaps. The 4 from "staff without P"
            // gives way to the Null of the current state, as does the 300 of "carried amounts
            // without P" in the next check.
            QCOMPARE(cell(7, "改0技術者6"), QStringLiteral("∅"));
            QCOMPARE(cell(5, "改0完工高前期"), QStringLiteral("∅"));
            // In "a basis without P" this shows the 3 overwritten by the current state's 2010.
            QCOMPARE(basis().toInt(), 2010);
        } else {
            QCOMPARE(periodDump(QStringLiteral("Kandaka_Gj"), 2), workTypes);
            // No edit that sets a P touches 201, so it must still be Null, even where the W items
            // were seeded.
            QVERIFY(basis().isNull());
        }
        if (elementsSeeded) {
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=2 AND "
                                             "要素CD<>201 AND 改善後0 IS NOT 現状;"))
                         .toInt(),
                     0);
        } else {
            QCOMPARE(periodDump(QStringLiteral("W_Yoso"), 2, wItems), elements);
        }
    }

    // The marker looks at the period asked for only.
    void anotherPeriodsCaseDoesNotCount() {
        TestAppFolder app;
        makeCompany(app);
        db::Connection c = db::OpenMainDatabase();
        // Both markers are set on every row of period 1, so a check without the period condition
        // would report period 2 as begun.
        c.exec(
            QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=640 WHERE 決算期=1;"
                           "UPDATE W_Yoso SET 改善後0=1 WHERE 決算期=1;"));
        QVERIFY(simulation::WorkTypeCaseIsEmpty(c, 2));
        QVERIFY(simulation::ElementCaseIsEmpty(c, 2));
    }

    void withoutWorkTypeRowsOnlyTheElementsAreSeeded() {
        TestAppFolder app;
        makeCompany(app);
        db::Connection c = db::OpenMainDatabase();
        c.exec(QStringLiteral("DELETE FROM Kandaka_Gj WHERE 決算期=2;"));
        QVERIFY(simulation::SeedWorkingCaseIfEmpty(c, 2));
        // Seeding only updates rows that exist; it does not create work-type rows. The call above
        // still returns true, because the elements were filled.
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT count(*) FROM Kandaka_Gj WHERE 決算期=2;")).toInt(), 0);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 改善後0 FROM W_Yoso WHERE 決算期=2 AND 要素CD=100;"))
                .toInt(),
            1000);
    }

    void aFailureLeavesTheFileUnchanged() {
        TestAppFolder app;
        makeCompany(app);
        db::Connection c = db::OpenMainDatabase();
        // The trigger lets other elements pass and stops at 200. RAISE(ABORT) undoes just the
        // failing statement, so anything the call wrote in earlier statements disappears only if
        // the call rolls back as a whole.
        c.exec(
            QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON W_Yoso WHEN NEW.要素CD=200 "
                           "BEGIN SELECT RAISE(ABORT, 'x'); END;"));
        // The dump is taken once the trigger exists, so that creating it does not count as a
        // difference.
        const QString before = fixture::dumpMain();
        QVERIFY_THROWS_EXCEPTION(db::Error, simulation::SeedWorkingCaseIfEmpty(c, 2));
        QCOMPARE(fixture::dumpMain(), before);
        // With both sides still empty, a later call can seed the case in full.
        QVERIFY(simulation::WorkTypeCaseIsEmpty(c, 2));
        QVERIFY(simulation::ElementCaseIsEmpty(c, 2));
    }
};

// The tests need no window system, so the main function runs them on a QCoreApplication. The moc
// include after it is required because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestCaseSeeding)
#include "test_case_seeding.moc"
