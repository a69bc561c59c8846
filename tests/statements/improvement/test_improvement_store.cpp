// The improvement sheets against the data file: what a sheet shows after
// an edit is what the recomputation stores when the sheet is saved, for
// both layouts and legal forms; the balance check over the saved data.
#include <QTest>
#include <random>

#include "TestAppFolder.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "state/GlobalState.h"
#include "statements/StatementTotals.h"
#include "statements/improvement/BalanceCheck.h"
#include "statements/improvement/ImprovementStore.h"

using namespace statements;
using namespace statements::improvement;

namespace {

// A company of the legal form in a region, every visible line of period 1
// holding an amount of its own, the stored totals recomputed.
void fillEveryLine(int legalForm, const QString& region, TestAppFolder& app) {
    app.createCompany(legalForm, 1, region);
    // The globals must name the same legal form and region as the company just created.
    GLB.GLB_HoKoKbn = legalForm;
    GLB.GLB_TiikiCD = region;
    GLB.GLB_Kessanki = 1;
    GLB.GLB_KiSelect = 1;
    db::Connection c = db::OpenMainDatabase();
    c.run(
        QStringLiteral("UPDATE Ks_Zaihyo SET 金額 = 建設科目CD * 1000 + 7 WHERE 決算期=1 AND "
                       "非表示識別=0 AND 金額編集識別<>0;"));
    // 法人税等 as the entry sheet stores it.
    c.run(
        QStringLiteral("UPDATE Ks_Zaihyo SET 金額 = (SELECT SUM(金額) FROM Ks_Zaihyo WHERE "
                       "決算期=1 AND 建設科目CD IN (511, 512)) WHERE 決算期=1 AND "
                       "建設科目CD=518;"));
    // The SQL above writes amounts directly, so the stored totals are recomputed only after all of
    // it, first those of the amounts and then the improvement's.
    CalcZaihyoTotals(c, kZaiColumnKingaku);
    CalcKaizenZaihyo(c);
}

db::Value storedValue(db::Connection& c, int code, const QString& column) {
    // A column name can't be bound as a parameter, so it is put into the text, while the code is
    // bound. The raw value is returned so that callers can tell Null from 0.
    return c.scalar(
        QStringLiteral("SELECT %1 FROM Ks_Zaihyo WHERE 決算期=1 AND 建設科目CD=?;").arg(column),
        {code});
}

ImprovementSheet sheetFor(int legalForm, const QString& region) {
    // Region "01" takes the regional layout with data version 6; the other regions take the
    // general layout with version 5.
    return ImprovementSheet(legalForm, region == QLatin1String("01"), region == "01" ? 6 : 5);
}

// Adjusts a line of the sheet by code, as the screen does.
void adjust(ImprovementSheet& s, int code, int column, Yen v) {
    // Stops at lineCount, because the rows beyond it don't belong to the loaded sheet.
    for (int i = 0; i < s.lineCount; ++i) {
        if (s.rows[size_t(i)].code == code) {
            // A refused edit, as on a locked row, marks the test as failed here. The return leaves
            // only this helper, so the caller still runs on to its save.
            QVERIFY(s.edit(i, column, v));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no line %1").arg(code)));
}

void saveOn(int from, int to, const std::function<void(ImprovementSheet&)>& edit,
            ImprovementSheet& s) {
    // Load, edit and save run on one connection that ends with this function. The sheet belongs to
    // the caller, who can pass the same one on to the next range.
    db::Connection c = db::OpenMainDatabase();
    loadSheet(c, 1, from, to, s);
    edit(s);
    saveSheet(c, 1, s);
}

}  // namespace

// Each test creates its own app folder and company, so none relies on data left by another.
class TestImprovementStore : public QObject {
    Q_OBJECT
  private slots:
    // Random adjustments on every sheet, each sheet saved after its edits:
    // every row the sheet showed, subtotals included, holds in 借方, 貸方 and
    // 改善後残高 what the recomputation stored for its line.
    void screenAgreesWithStoredTotals_data() {
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<QString>("region");
        QTest::newRow("Zk 法人") << 1 << QStringLiteral("13");
        QTest::newRow("Hk 法人") << 1 << QStringLiteral("01");
        QTest::newRow("Zk 個人") << 2 << QStringLiteral("13");
        QTest::newRow("Hk 個人") << 2 << QStringLiteral("01");
    }
    void screenAgreesWithStoredTotals() {
        QFETCH(int, legalForm);
        QFETCH(QString, region);
        TestAppFolder app;
        fillEveryLine(legalForm, region, app);
        ImprovementSheet s = sheetFor(legalForm, region);
        // The seed depends only on legal form and region (113 for the corporation in "13"), so a
        // failure repeats on the next run. Another standard library may still draw different
        // amounts, as the distribution's method is not laid down by the standard.
        std::mt19937 random(legalForm * 100 + region.toInt());
        std::uniform_int_distribution<int64_t> amount(-50000, 900000);
        int compared = 0;
        for (const codes::StatementSheet& sheet : codes::kStatementSheets) {
            const int from = sheet.improvement.from;
            if (from == 600 || (legalForm == 2 && from == 490)) continue;
            db::Connection c = db::OpenMainDatabase();
            loadSheet(c, 1, from, sheet.improvement.to, s);
            for (int i = 0; i < s.lineCount; ++i) {
                for (int column : {kDebit, kCredit}) {
                    // About one cell in three gets an amount, negative ones included. The result
                    // of edit() is ignored on purpose: locked rows refuse, and the comparison
                    // below covers them all the same.
                    if (random() % 3 == 0) s.edit(i, column, amount(random));
                }
            }
            // Copied before the save, so that the comparison uses what the screen held and nothing
            // the save may change in `s`.
            const ImprovementSheet shown = s;
            saveSheet(c, 1, s);
            for (int i = 0; i < shown.lineCount; ++i) {
                const Row& r = shown.rows[size_t(i)];
                for (int column : {kDebit, kCredit, kAfter}) {
                    const db::Value v = storedValue(c, r.code,
                                                    column == kDebit    ? "借方"
                                                    : column == kCredit ? "貸方"
                                                                        : "改善後残高");
                    // Null becomes an empty cell and not 0, a difference the comparison below
                    // depends on.
                    const Yen stored = v.isNull() ? Yen() : Yen(std::llround(db::toNumber(v)));
                    // A total the recomputation writes holds 0 where the
                    // screen shows an empty adjustment.
                    const Yen expected = r.cell[size_t(column)] ? r.cell[size_t(column)]
                                         : stored == Yen(0)     ? Yen(0)
                                                                : Yen();
                    // A shown amount must be stored exactly. An empty cell matches Null or 0 but
                    // no other number, and a shown 0 does not match Null. In the message -1 stands
                    // for an empty cell.
                    QVERIFY2(stored == expected,
                             qPrintable(QStringLiteral("sheet %1 row %2 line %3 column %4: "
                                                       "shown %5, stored %6")
                                            .arg(from)
                                            .arg(i)
                                            .arg(r.code)
                                            .arg(column)
                                            .arg(r.cell[size_t(column)].value_or(-1))
                                            .arg(stored.value_or(-1))));
                    ++compared;
                }
            }
        }
        // Without this the test would also pass if the sheets had loaded no lines and nothing had
        // been compared.
        QVERIFY(compared > 250);
        // The improved balance sheet balances: 281 took every difference.
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(
            db::toNumber(storedValue(c, 199, QStringLiteral("改善後残高"))),
            db::toNumber(storedValue(c, legalForm == 1 ? 399 : 299, QStringLiteral("改善後残高"))));
    }

    // An empty adjustment is saved as Null, not 0.
    void emptyCellSavedAsNull() {
        TestAppFolder app;
        fillEveryLine(1, QStringLiteral("13"), app);
        ImprovementSheet s = sheetFor(1, QStringLiteral("13"));
        // The 300 is saved first so that the second save has a stored value to clear; on an
        // untouched line Null would prove nothing.
        saveOn(
            100, 129, [](ImprovementSheet& s) { adjust(s, 101, kDebit, 300); }, s);
        saveOn(
            100, 129, [](ImprovementSheet& s) { adjust(s, 101, kDebit, std::nullopt); }, s);
        db::Connection c = db::OpenMainDatabase();
        QVERIFY(storedValue(c, 101, QStringLiteral("借方")).isNull());
        // With the adjustment gone the balance is the filled amount again, 101 * 1000 + 7.
        QCOMPARE(db::toNumber(storedValue(c, 101, QStringLiteral("改善後残高"))), 101007.0);
    }

    // Dr 建物・構築物 1,000,000 and Dr 減価償却累計額 600,000: the book value
    // 差引帳簿価額 (5,000,000 - 2,000,000) is stored 1,600,000 higher, as the
    // two lines around it give (6,000,000 - 1,400,000).
    void tripletSavedAsShown() {
        TestAppFolder app;
        app.createCompany(1, 1, QStringLiteral("13"));
        GLB.GLB_HoKoKbn = 1;
        GLB.GLB_TiikiCD = QStringLiteral("13");
        GLB.GLB_Kessanki = 1;
        {
            db::Connection c = db::OpenMainDatabase();
            // The first element spells out std::pair so that the list's type can be deduced; the
            // others are converted to it.
            for (auto [code, v] : {std::pair{130, 5000000}, {131, 3000000}, {132, 2000000}}) {
                c.run(QStringLiteral(
                          "UPDATE Ks_Zaihyo SET 金額 = ? WHERE 決算期=1 AND 建設科目CD=?;"),
                      {v, code});
            }
        }
        ImprovementSheet s = sheetFor(1, QStringLiteral("13"));
        saveOn(
            130, 149,
            [](ImprovementSheet& s) {
                adjust(s, 130, kDebit, 1000000);
                adjust(s, 132, kDebit, 600000);
            },
            s);
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(db::toNumber(storedValue(c, 131, QStringLiteral("借方"))), 1600000.0);
        QCOMPARE(db::toNumber(storedValue(c, 131, QStringLiteral("改善後残高"))), 4600000.0);
        QCOMPARE(db::toNumber(storedValue(c, 130, QStringLiteral("改善後残高"))), 6000000.0);
        QCOMPARE(db::toNumber(storedValue(c, 132, QStringLiteral("改善後残高"))), 1400000.0);
    }

    // Dr 貸倒引当金 200 / Cr 受取利息及び配当金 200 keeps 281 and the net
    // profit in step: the check holds.
    void balancedEntryOnADeduction() {
        TestAppFolder app;
        fillEveryLine(1, QStringLiteral("13"), app);
        {
            db::Connection c = db::OpenMainDatabase();
            // Sets 901 to 838 + 519 - 281, so that the check already holds before the entry. The
            // three values are read before the update runs, as arguments are evaluated first.
            c.run(
                QStringLiteral("UPDATE Ks_Zaihyo SET 金額 = ? WHERE 決算期=1 AND 建設科目CD=901;"),
                {db::toNumber(storedValue(c, 838, "金額")) +
                 db::toNumber(storedValue(c, 519, "金額")) -
                 db::toNumber(storedValue(c, 281, "金額"))});
        }
        ImprovementSheet s = sheetFor(1, QStringLiteral("13"));
        // The two halves of the entry lie on different sheets, so each is saved on its own, with
        // the same sheet object carried from one to the other.
        saveOn(
            100, 129, [](ImprovementSheet& s) { adjust(s, 114, kDebit, 200); }, s);
        saveOn(
            470, 489, [](ImprovementSheet& s) { adjust(s, 470, kCredit, 200); }, s);
        db::Connection c = db::OpenMainDatabase();
        const BalanceCheckResult r = loadBalanceCheck(c, 1, true, false);
        QVERIFY(r.holds);
        QCOMPARE(QString::fromUtf8(r.checkText), QStringLiteral("チェック ⇒ ＯＫ！"));
        QCOMPARE(r.checkColour, 0x00FFFFu);
        // The 8 is a position in the check's rows; a row added before it would shift it.
        QCOMPARE(r.after[8] - r.before[8], 200.0);  // 繰越利益剰余金
    }

    // An individual with drawings and no adjustment keeps 事業主利益.
    void drawingsKeepTheProprietorsProfit() {
        TestAppFolder app;
        fillEveryLine(2, QStringLiteral("13"), app);
        db::Connection c = db::OpenMainDatabase();
        c.run(
            QStringLiteral("UPDATE Ks_Zaihyo SET 金額 = 1000000 WHERE 決算期=1 AND "
                           "建設科目CD=273;"));
        CalcZaihyoTotals(c, kZaiColumnKingaku);
        CalcKaizenZaihyo(c);
        QCOMPARE(db::toNumber(storedValue(c, 281, QStringLiteral("改善後残高"))),
                 db::toNumber(storedValue(c, 281, QStringLiteral("金額"))));
        const BalanceCheckResult r = loadBalanceCheck(c, 1, false, false);
        QCOMPARE(r.before.back(), r.after.back());
    }

    // The check's rows by region, a missing line as 0, an empty period.
    void checkRowsAndGaps() {
        TestAppFolder app;
        app.createCompany(1, 1, QStringLiteral("01"));
        db::Connection c = db::OpenMainDatabase();
        // Each line holds its own code as its amount, so the number in a box tells which line it
        // was read from.
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額 = 建設科目CD WHERE 決算期=1;"));
        // Removes the tax line, so that the box PLIp_Hjz has nothing to read and must show 0.
        c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=1 AND 建設科目CD=518;"));
        c.run(QStringLiteral(
            "INSERT INTO Ks_Zaihyo (決算期, 建設科目CD, 金額) VALUES (1, 417, 417);"));
        const std::span<const CheckRow> rows = checkRows(true);
        // Finds a box's index by its exact name. An unknown name gives rows.size(), one past the
        // last valid index, so pass only names that checkRows(true) contains.
        auto rowOf = [&rows](const char* box) {
            for (size_t i = 0; i < rows.size(); ++i) {
                if (qstrcmp(rows[i].before, box) == 0) return i;
            }
            return rows.size();
        };
        QCOMPARE(loadBalanceCheck(c, 1, true, true).before[rowOf("PLIp_Kkg")], 409.0);
        QCOMPARE(loadBalanceCheck(c, 1, true, false).before[rowOf("PLIp_Kkg")], 417.0);
        QCOMPARE(loadBalanceCheck(c, 1, true, false).before[rowOf("PLIp_Hjz")], 0.0);
        QCOMPARE(loadBalanceCheck(c, 1, true, false).before[rowOf("BsIp_JKabu")], 1.0);
        // Period 9 has no lines. The corporation's result is then marked empty and has no check
        // text, while the individual's below still reports OK, in another colour than the
        // corporation's 0x00FFFF.
        const BalanceCheckResult none = loadBalanceCheck(c, 9, true, false);
        QVERIFY(none.empty);
        QVERIFY(!none.checkText);
        const BalanceCheckResult noneKJ = loadBalanceCheck(c, 9, false, false);
        QCOMPARE(QString::fromUtf8(noneKJ.checkText), QStringLiteral("チェック ⇒ ＯＫ！"));
        QCOMPARE(noneKJ.checkColour, 0xFF0000u);
    }
};

// No widgets are created here, so the main function without a GUI application is enough.
QTEST_GUILESS_MAIN(TestImprovementStore)
#include "test_improvement_store.moc"
