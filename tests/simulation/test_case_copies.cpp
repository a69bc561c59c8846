// The copies between the calculation cases: save, load and the two copies
// between the current state and the working case move every case column of
// the period in all three tables, a Null as a Null; the statements of the
// copy back lose their adjustments into the amounts; the period's rule
// version stays; a saved copy is found by any value; a failure leaves the
// file as it was.
//
// The columns of a case are found here from the table's own columns, not
// from the list the copies use, so that a column left out of that list
// shows.

#include <QtTest>

#include "CompanyFixture.h"
#include "TestFiles.h"
#include "database/Openers.h"
#include "simulation/CaseCopies.h"
#include "statements/StatementTotals.h"

namespace {

QStringList tableColumns(db::Connection& c, const QString& table) {
    QStringList names;
    db::Statement s = c.prepare(QStringLiteral("PRAGMA table_info(%1);").arg(table));
    while (s.next()) names << s.value(1).toString();
    return names;
}

// The Kandaka_Gj columns of a case, in one order for every case: those the
// table has with the working case's prefix, under the prefix of the case
// (none for the current state).
QStringList workTypeCase(db::Connection& c, int caseCode) {
    const QString prefix = caseCode == 1 ? QString() : QStringLiteral("改%1").arg(caseCode - 2);
    QStringList names;
    for (const QString& n : tableColumns(c, QStringLiteral("Kandaka_Gj"))) {
        if (n.startsWith(QStringLiteral("改0"))) names << prefix + n.mid(2);
    }
    return names;
}

QString elementColumn(int caseCode) {
    return caseCode == 1 ? QStringLiteral("現状") : QStringLiteral("改善後%1").arg(caseCode - 2);
}

QStringList statementCase(int caseCode) {
    if (caseCode == 1) return {QStringLiteral("金額")};
    const QString n = caseCode == 2 ? QString() : QString::number(caseCode - 2);
    return {QStringLiteral("借方") + n, QStringLiteral("貸方") + n,
            QStringLiteral("改善後残高") + n};
}

QString rowsOf(db::Connection& c, const QString& table, const QStringList& columns,
               const QString& key, int period) {
    db::Statement s = c.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE 決算期=? ORDER BY %2;")
                                    .arg(columns.join(QStringLiteral(", ")), key, table));
    s.bindAll(period);
    return fixture::rowTexts(s).join(QLatin1Char('\n'));
}

// A case of a period in all three tables, comparable between cases (the
// current state has only amounts in Ks_Zaihyo, so it is left out there).
QString caseDump(int caseCode, int period = 2) {
    db::Connection c = db::OpenMainDatabase();
    QString out = rowsOf(c, QStringLiteral("Kandaka_Gj"), workTypeCase(c, caseCode),
                         QStringLiteral("工種CD"), period) +
                  QLatin1Char('\n') +
                  rowsOf(c, QStringLiteral("W_Yoso"), {elementColumn(caseCode)},
                         QStringLiteral("要素CD"), period);
    if (caseCode > 1) {
        out += QLatin1Char('\n') + rowsOf(c, QStringLiteral("Ks_Zaihyo"), statementCase(caseCode),
                                          QStringLiteral("建設科目CD"), period);
    }
    return out;
}

// The current state: its work-type and element columns and the amounts.
QString currentDump() {
    db::Connection c = db::OpenMainDatabase();
    return caseDump(1) + QLatin1Char('\n') +
           rowsOf(c, QStringLiteral("Ks_Zaihyo"), {QStringLiteral("金額")},
                  QStringLiteral("建設科目CD"), 2);
}

QString tableDump(const QString& table, int period) {
    db::Connection c = db::OpenMainDatabase();
    return rowsOf(c, table, tableColumns(c, table), QStringLiteral("rowid"), period);
}

// Periods 1 and 2, period 2 current; in both, every case column of every
// row of the three tables holds a value of its own (column, row, period
// and a case digit apart), but for a few Nulls in the working case.
void makeCompany(TestAppFolder& app) {
    fixture::buildPeriods(app, 1, 2);
    db::Connection c = db::OpenMainDatabase();
    for (int period : {1, 2}) {
        for (int caseCode = 1; caseCode <= 5; ++caseCode) {
            QStringList set;
            int i = 0;
            for (const QString& n : workTypeCase(c, caseCode))
                set << QStringLiteral("%1=%2+工種CD")
                           .arg(n)
                           .arg(period * 1000000 + caseCode * 100000 + ++i * 100);
            c.run(QStringLiteral("UPDATE Kandaka_Gj SET %1 WHERE 決算期=?;")
                      .arg(set.join(QStringLiteral(", "))),
                  {period});
            c.run(QStringLiteral("UPDATE W_Yoso SET %1=?+要素CD WHERE 決算期=?;")
                      .arg(elementColumn(caseCode)),
                  {period * 1000000 + caseCode * 100000, period});
            set.clear();
            i = 0;
            for (const QString& n : statementCase(caseCode))
                set << QStringLiteral("%1=%2+建設科目CD")
                           .arg(n)
                           .arg(period * 1000000 + caseCode * 100000 + ++i * 10000);
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET %1 WHERE 決算期=?;")
                      .arg(set.join(QStringLiteral(", "))),
                  {period});
        }
    }
    c.exec(QStringLiteral(
        "UPDATE Kandaka_Gj SET 改0完工高基準=NULL, 改0技術者6=NULL WHERE 決算期=2 AND 工種CD=5;"
        "UPDATE W_Yoso SET 改善後0=NULL WHERE 決算期=2 AND 要素CD=141;"
        "UPDATE Ks_Zaihyo SET 借方=NULL WHERE 決算期=2 AND 建設科目CD=101;"));
}

// Every case column of the working case changed, in all three tables.
void editWorkingCase() {
    db::Connection c = db::OpenMainDatabase();
    QStringList set;
    for (const QString& n : workTypeCase(c, 2)) set << n + QStringLiteral("=7");
    c.run(
        QStringLiteral("UPDATE Kandaka_Gj SET %1 WHERE 決算期=2;").arg(set.join(QLatin1Char(','))));
    c.exec(
        QStringLiteral("UPDATE W_Yoso SET 改善後0=7 WHERE 決算期=2;"
                       "UPDATE Ks_Zaihyo SET 借方=7, 貸方=NULL, 改善後残高=7 WHERE 決算期=2;"));
}

// An entry line of current assets, its balance growing with a debit.
constexpr int kDebitLine = 131;

QVariant value(const QString& sql) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(sql);
}

QString periodDump(int period) {
    return tableDump(QStringLiteral("Kandaka_Gj"), period) +
           tableDump(QStringLiteral("W_Yoso"), period) +
           tableDump(QStringLiteral("Ks_Zaihyo"), period);
}

// The working file's bytes.
QByteArray testBytes(TestAppFolder& app) {
    return testfiles::bytesOf(app.file(QStringLiteral("Dorvane.dat")));
}

enum class Op { Save1, Load1, MaeToGo, GoToMae };

void run(Op op) {
    db::Connection c = db::OpenMainDatabase();
    switch (op) {
        case Op::Save1:
            simulation::SaveKaizenSlot(c, 2, 1);
            break;
        case Op::Load1:
            simulation::LoadKaizenSlot(c, 2, 1);
            break;
        case Op::MaeToGo:
            simulation::CopyMaeToGo(c, 2);
            break;
        case Op::GoToMae:
            simulation::CopyGoToMae(c, 2);
            break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Op)

class TestCaseCopies : public QObject {
    Q_OBJECT

  private slots:
    // Save 1, edit, load 1: the working case is back; load 2 and save 3:
    // copies 2 and 3 equal. The current state and period 1 stay.
    void saveAndLoadRoundTrip() {
        TestAppFolder app;
        makeCompany(app);
        const QString working = caseDump(2);
        const QString current = currentDump();
        const QString period1 = periodDump(1);
        const QString copy2 = caseDump(4);
        QVERIFY(working != copy2);

        run(Op::Save1);
        QCOMPARE(caseDump(3), working);
        editWorkingCase();
        QVERIFY(caseDump(2) != working);
        run(Op::Load1);
        QCOMPARE(caseDump(2), working);

        {
            db::Connection c = db::OpenMainDatabase();
            simulation::LoadKaizenSlot(c, 2, 2);
            simulation::SaveKaizenSlot(c, 2, 3);
        }
        QCOMPARE(caseDump(2), copy2);
        QCOMPARE(caseDump(4), copy2);
        QCOMPARE(caseDump(5), copy2);
        QCOMPARE(caseDump(3), working);
        QCOMPARE(currentDump(), current);
        QCOMPARE(periodDump(1), period1);
    }

    // 改善前 ⇒ 改善後: every row (32 and 33 too) and every column (改0技術者6
    // too) of the working case as the current state; the statements as they
    // were.
    void currentStateIntoWorkingCase() {
        TestAppFolder app;
        makeCompany(app);
        const QString current = caseDump(1);
        const QString statements = tableDump(QStringLiteral("Ks_Zaihyo"), 2);
        const QString period1 = periodDump(1);
        const QString copies = caseDump(3) + caseDump(4) + caseDump(5);
        run(Op::MaeToGo);
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(rowsOf(c, QStringLiteral("Kandaka_Gj"), workTypeCase(c, 2),
                        QStringLiteral("工種CD"), 2),
                 rowsOf(c, QStringLiteral("Kandaka_Gj"), workTypeCase(c, 1),
                        QStringLiteral("工種CD"), 2));
        QCOMPARE(rowsOf(c, QStringLiteral("W_Yoso"), {QStringLiteral("改善後0")},
                        QStringLiteral("要素CD"), 2),
                 rowsOf(c, QStringLiteral("W_Yoso"), {QStringLiteral("現状")},
                        QStringLiteral("要素CD"), 2));
        QCOMPARE(
            value(QStringLiteral("SELECT 改0技術者6 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=33;"))
                .toInt(),
            value(QStringLiteral("SELECT 技術者6 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=33;"))
                .toInt());
        QCOMPARE(caseDump(1), current);
        QCOMPARE(tableDump(QStringLiteral("Ks_Zaihyo"), 2), statements);
        QCOMPARE(caseDump(3) + caseDump(4) + caseDump(5), copies);
        QCOMPARE(periodDump(1), period1);
    }

    // 改善後 ⇒ 改善前 on a line of 1,000 with a debit of 200: the amount is
    // 1,200 and stays the balance; the adjustment is not counted again when
    // the balances are recomputed. The rule version stays the period's.
    void workingCaseIntoCurrentState() {
        TestAppFolder app;
        makeCompany(app);
        db::Connection c = db::OpenMainDatabase();
        const int line = kDebitLine;
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT 貸借正負 FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=?;"),
                          {line})
                     .toInt(),
                 1);
        c.exec(QStringLiteral(
            "UPDATE Ks_Zaihyo SET 借方=NULL, 貸方=NULL, 改善後残高=NULL WHERE 決算期=2;"
            "UPDATE Ks_Zaihyo SET 金額=NULL WHERE 決算期=2 AND 集計識別<>0;"));
        c.run(QStringLiteral(
                  "UPDATE Ks_Zaihyo SET 金額=1000, 借方=200 WHERE 決算期=2 AND 建設科目CD=?;"),
              {line});
        c.exec(QStringLiteral(
            "UPDATE W_Yoso SET 現状=4, 改善後0=3 WHERE 決算期=2 AND 要素CD=210;"
            "UPDATE W_Yoso SET 現状=1, 改善後0=2 WHERE 決算期=2 AND 要素CD IN (1, 201);"));
        statements::CalcKaizenZaihyo(c);
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT 改善後残高 FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=?;"),
                          {line})
                     .toDouble(),
                 1200.0);
        const QString working = rowsOf(c, QStringLiteral("Kandaka_Gj"), workTypeCase(c, 2),
                                       QStringLiteral("工種CD"), 2);
        const QString period1 = periodDump(1);
        const QString copies = caseDump(3) + caseDump(4) + caseDump(5);

        // A line whose balance was never computed keeps its amount.
        c.exec(QStringLiteral(
            "UPDATE Ks_Zaihyo SET 金額=500, 改善後残高=NULL WHERE 決算期=2 AND 建設科目CD=134;"));

        run(Op::GoToMae);
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT 金額 FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=134;"))
                     .toDouble(),
                 500.0);
        const auto cell = [&](const char* column) {
            return c.scalar(
                QStringLiteral("SELECT %1 FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=?;")
                    .arg(QString::fromUtf8(column)),
                {line});
        };
        QCOMPARE(cell("金額").toDouble(), 1200.0);
        QVERIFY(cell("借方").isNull());
        QVERIFY(cell("貸方").isNull());
        QCOMPARE(cell("改善後残高").toDouble(), 1200.0);
        statements::CalcKaizenZaihyo(c);
        QCOMPARE(cell("改善後残高").toDouble(), 1200.0);
        // Every line, totals included: the balance is the amount.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 決算期=2 AND "
                                         "ifnull(改善後残高,0) <> ifnull(金額,0);"))
                     .toInt(),
                 0);
        QCOMPARE(rowsOf(c, QStringLiteral("Kandaka_Gj"), workTypeCase(c, 1),
                        QStringLiteral("工種CD"), 2),
                 working);
        const auto element = [&](int code) {
            return c
                .scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=?;"),
                        {code})
                .toInt();
        };
        QCOMPARE(element(210), 4);
        QCOMPARE(element(1), 2);
        QCOMPARE(element(201), 2);
        QCOMPARE(element(100), 2 * 1000000 + 2 * 100000 + 100);
        QVERIFY(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=141;"))
                    .isNull());
        QCOMPARE(caseDump(3) + caseDump(4) + caseDump(5), copies);
        QCOMPARE(periodDump(1), period1);
    }

    // A saved copy holds data as soon as one of its columns does, in any of
    // the three tables; a P is not needed.
    void savedCopyMarker_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("holds");
        QTest::newRow("never saved") << QString() << false;
        QTest::newRow("a P")
            << QStringLiteral("UPDATE Kandaka_Gj SET 改2総合評点P=600 WHERE 決算期=2 AND 工種CD=4;")
            << true;
        QTest::newRow("staff without P")
            << QStringLiteral("UPDATE Kandaka_Gj SET 改2技術者6=1 WHERE 決算期=2 AND 工種CD=33;")
            << true;
        QTest::newRow("a W item")
            << QStringLiteral("UPDATE W_Yoso SET 改善後2=1 WHERE 決算期=2 AND 要素CD=121;") << true;
        QTest::newRow("an adjustment")
            << QStringLiteral("UPDATE Ks_Zaihyo SET 貸方2=5 WHERE 決算期=2 AND 建設科目CD=101;")
            << true;
        QTest::newRow("a balance")
            << QStringLiteral(
                   "UPDATE Ks_Zaihyo SET 改善後残高2=0 WHERE 決算期=2 AND 建設科目CD=101;")
            << true;
        QTest::newRow("the scoring settings alone")
            << QStringLiteral(
                   "UPDATE W_Yoso SET 改善後2=2 WHERE 決算期=2 AND 要素CD IN (1, 201, 210);")
            << false;
        QTest::newRow("another copy")
            << QStringLiteral(
                   "UPDATE Kandaka_Gj SET 改1総合評点P=600, 改3総合評点P=600 WHERE 決算期=2;")
            << false;
        QTest::newRow("another period")
            << QStringLiteral("UPDATE Kandaka_Gj SET 改2総合評点P=600 WHERE 決算期=1;") << false;
    }
    void savedCopyMarker() {
        QFETCH(QString, edit);
        QFETCH(bool, holds);
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        db::Connection c = db::OpenMainDatabase();
        if (!edit.isEmpty()) c.exec(edit);
        QCOMPARE(simulation::HasKaizenSlot(c, 2, 2), holds);
    }

    // A working case of W items and adjustments without any P, saved: the
    // copy is found and loads.
    void aCopyWithoutPIsFound() {
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        db::Connection c = db::OpenMainDatabase();
        c.exec(
            QStringLiteral("UPDATE W_Yoso SET 改善後0=1 WHERE 決算期=2 AND 要素CD=121;"
                           "UPDATE Ks_Zaihyo SET 借方=300 WHERE 決算期=2 AND 建設科目CD=101;"));
        QVERIFY(!simulation::HasKaizenSlot(c, 2, 1));
        simulation::SaveKaizenSlot(c, 2, 1);
        QVERIFY(simulation::HasKaizenSlot(c, 2, 1));
        c.exec(
            QStringLiteral("UPDATE W_Yoso SET 改善後0=NULL WHERE 決算期=2;"
                           "UPDATE Ks_Zaihyo SET 借方=NULL WHERE 決算期=2;"));
        simulation::LoadKaizenSlot(c, 2, 1);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 改善後0 FROM W_Yoso WHERE 決算期=2 AND 要素CD=121;"))
                .toInt(),
            1);
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT 借方 FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=101;"))
                     .toInt(),
                 300);
    }

    // A failure of the last statement of an operation rolls back all of it.
    void aFailureLeavesTheFileUnchanged_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("trigger");
        const QString onElements = QStringLiteral(
            "CREATE TRIGGER fail BEFORE UPDATE ON W_Yoso BEGIN SELECT RAISE(ABORT, 'x'); END;");
        QTest::newRow("save") << Op::Save1 << onElements;
        QTest::newRow("load") << Op::Load1 << onElements;
        QTest::newRow("改善前 ⇒ 改善後") << Op::MaeToGo << onElements;
        // The copy back ends with the clear of the adjustments.
        QTest::newRow("改善後 ⇒ 改善前")
            << Op::GoToMae
            << QStringLiteral(
                   "CREATE TRIGGER fail BEFORE UPDATE OF 借方 ON Ks_Zaihyo WHEN NEW.借方 IS NULL "
                   "BEGIN SELECT RAISE(ABORT, 'x'); END;");
    }
    void aFailureLeavesTheFileUnchanged() {
        QFETCH(Op, op);
        QFETCH(QString, trigger);
        TestAppFolder app;
        makeCompany(app);
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(trigger);
        }
        const QByteArray before = testBytes(app);
        QVERIFY_THROWS_EXCEPTION(db::Error, run(op));
        QCOMPARE(testBytes(app), before);
    }
};

QTEST_GUILESS_MAIN(TestCaseCopies)
#include "test_case_copies.moc"
