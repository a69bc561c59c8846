// The improvement sheet's model: the after-balance rule, row sums, the
// asset triplets, the subtotal layouts in four columns and the chain of
// carried totals, with the numbers of worked examples.
#include <QTest>

#include "statements/ImprovementRule.h"
#include "statements/improvement/ImprovementSheet.h"

using namespace statements;
using namespace statements::improvement;

namespace {

// A sheet of `lines` plain lines (counted, added, not locked) with codes
// from `firstCode` on.
ImprovementSheet sheetOf(int legalForm, int firstCode, int lines, bool regional = false,
                         int dataVersion = 5) {
    ImprovementSheet s(legalForm, regional, dataVersion);
    s.setSheet(firstCode);
    s.lineCount = lines;
    for (int i = 0; i < lines; ++i) s.rows[size_t(i)].code = firstCode + i;
    return s;
}

Yen at(const ImprovementSheet& s, int row, int column) {
    return s.rows[size_t(row)].cell[size_t(column)];
}

}  // namespace

class TestImprovementSheet : public QObject {
    Q_OBJECT
  private slots:
    // 1,000 / 200 / 50 under the four flag combinations: a line grows with
    // a debit when it is a debit line or a subtracted credit line.
    void afterBalance_data() {
        QTest::addColumn<bool>("debitLine");
        QTest::addColumn<bool>("subtracted");
        QTest::addColumn<double>("after");
        QTest::newRow("debit line") << true << false << 1150.0;
        QTest::newRow("credit line") << false << false << 850.0;
        QTest::newRow("deduction of a debit section") << true << true << 850.0;
        QTest::newRow("273: deduction of a credit section") << false << true << 1150.0;
    }
    void afterBalance() {
        QFETCH(bool, debitLine);
        QFETCH(bool, subtracted);
        QFETCH(double, after);
        QCOMPARE(AfterImprovementBalance(1000, 200, 50, debitLine, subtracted), after);
        // The model's rows take the same rule; three empty cells give 0.
        ImprovementSheet s = sheetOf(1, 100, 2);
        s.rows[0].cell = {1000, 200, 50, std::nullopt};
        s.rows[0].debitLine = debitLine;
        s.rows[0].subtract = subtracted;
        s.rowBalances();
        QCOMPARE(at(s, 0, kAfter), Yen(int64_t(after)));
        QCOMPARE(at(s, 1, kAfter), Yen(0));
    }

    void sumRows() {
        ImprovementSheet s = sheetOf(1, 100, 4);
        s.rows[0].cell[kDebit] = 1200;
        s.rows[2].cell[kDebit] = 300;
        s.rows[2].subtract = true;
        s.rows[2].debitLine = true;  // plays no part in a sum
        QCOMPARE(s.sumRows(0, 2, kDebit), 900.0);
        s.rows[3].cell[kDebit] = 5000;
        s.rows[3].excluded = true;
        QCOMPARE(s.sumRows(0, 3, kDebit), 900.0);
        QCOMPARE(s.sumRows(2, 1, kDebit), 0.0);
        QCOMPARE(s.sumRows(0, 40, kDebit), 900.0);  // past the grid: nothing
    }

    // Sheet 130, 建物 / 差引 / 減価償却累計額 as the template flags them, with
    // 5,000,000 / 3,000,000 / 2,000,000. An adjustment moves the book value
    // the same way on both rows, so the middle row takes their sum: Dr 建物
    // 1,000,000 with Dr 減価償却累計額 600,000 raises the book value by
    // 1,600,000 (6,000,000 - 1,400,000 = 4,600,000).
    void tripletRule_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Yen>("first");
        QTest::addColumn<Yen>("last");
        QTest::addColumn<Yen>("middle");
        QTest::addColumn<Yen>("middleAfter");
        const Yen none;
        QTest::newRow("借方 first only")
            << kDebit << Yen(1000000) << none << Yen(1000000) << Yen(4000000);
        QTest::newRow("借方 last only")
            << kDebit << none << Yen(600000) << Yen(600000) << Yen(3600000);
        QTest::newRow("借方 both")
            << kDebit << Yen(1000000) << Yen(600000) << Yen(1600000) << Yen(4600000);
        QTest::newRow("貸方 first only")
            << kCredit << Yen(1000000) << none << Yen(1000000) << Yen(2000000);
        QTest::newRow("貸方 last only")
            << kCredit << none << Yen(600000) << Yen(600000) << Yen(2400000);
        QTest::newRow("貸方 both")
            << kCredit << Yen(1000000) << Yen(600000) << Yen(1600000) << Yen(1400000);
    }
    void tripletRule() {
        QFETCH(int, column);
        QFETCH(Yen, first);
        QFETCH(Yen, last);
        QFETCH(Yen, middle);
        QFETCH(Yen, middleAfter);
        ImprovementSheet s = sheetOf(1, 130, 18);
        s.lockTriplets();
        const int64_t amounts[] = {5000000, 3000000, 2000000};
        for (int i = 0; i < 3; ++i) {
            s.rows[size_t(i)].cell[kAmount] = amounts[i];
            s.rows[size_t(i)].debitLine = true;
        }
        s.rows[1].excluded = true;
        s.rows[2].subtract = true;
        // Entered in either order, the middle row comes out the same.
        QVERIFY(s.edit(2, column, last));
        QVERIFY(s.edit(0, column, first));
        QCOMPARE(at(s, 1, column), middle);
        QCOMPARE(at(s, 1, kAfter), middleAfter);
        // The book value of the two rows around agrees with the middle row.
        QCOMPARE(*at(s, 0, kAfter) - *at(s, 2, kAfter), *middleAfter);
        // Both emptied: the middle row is empty again.
        QVERIFY(s.edit(0, column, std::nullopt));
        QVERIFY(s.edit(2, column, std::nullopt));
        QCOMPARE(at(s, 1, column), Yen());
    }

    // The middle row is locked; a row outside the triplets derives nothing;
    // no other sheet has triplets.
    void tripletRows() {
        ImprovementSheet s = sheetOf(1, 130, 18);
        s.lockTriplets();
        QVERIFY(!s.edit(1, kCredit, 5));
        QCOMPARE(at(s, 1, kCredit), Yen());
        QVERIFY(s.edit(9, kCredit, 7));
        QCOMPARE(at(s, 8, kCredit), Yen());
        QCOMPARE(at(s, 10, kCredit), Yen());
        // Data version 5: rows 14 and 16 fill row 15.
        QVERIFY(s.edit(14, kDebit, 300));
        QVERIFY(s.edit(16, kDebit, 200));
        QCOMPARE(at(s, 15, kDebit), Yen(500));
        ImprovementSheet other = sheetOf(1, 100, 14);
        QVERIFY(!other.applyTriplet(0, kCredit));
    }

    // Sheet 700, 借方: rows 6 and 7 reach 726, 728, 702 and 703; row 4 is
    // taken off 703 for 705, the carried side-business cost.
    void sideBusinessReport() {
        ImprovementSheet s = sheetOf(2, 700, 15);
        s.edit(6, kDebit, 100);
        s.edit(7, kDebit, 200);
        for (int row : {12, 14, 2, 3}) QCOMPARE(at(s, row, kDebit), Yen(300));
        s.edit(4, kDebit, 50);
        QCOMPARE(at(s, 5, kDebit), Yen(250));
        QCOMPARE(s.carried(kDebit, indiv::SideCost), 250.0);
    }

    // General sales sheet with only 完成工事高: sales total, completed-works
    // gross profit and gross profit show it; the cost totals show 0.
    void salesOnlyCompletedWorks() {
        ImprovementSheet s = sheetOf(1, 400, 9);
        s.rows[0].cell[kAmount] = 5000;
        s.subtotals();
        for (int row : {2, 6, 8}) QCOMPARE(at(s, row, kAmount), Yen(5000));
        for (int row : {5, 7}) QCOMPARE(at(s, row, kAmount), Yen(0));
        QCOMPARE(s.carried(kAmount, corp::Usr), 5000.0);
    }

    void taxTotal() {
        ImprovementSheet s = sheetOf(1, 490, 13);
        s.edit(9, kDebit, 70);
        s.edit(10, kDebit, 30);
        QCOMPARE(at(s, 11, kDebit), Yen(100));
        QCOMPARE(at(s, 12, kDebit), Yen(-100));  // 519 = 510 - 511 - 512
    }

    // 1,000 debited on an asset of sheet 100 raises 129, 199 and 281 in
    // 借方 and 改善後残高 by as much.
    void assetDebitReachesRetainedEarnings() {
        ImprovementSheet s = sheetOf(1, 100, 14);
        s.rows[0].debitLine = true;
        s.rows[0].cell[kAmount] = 4000;
        for (int k : {kDebit, kAfter}) {
            Values& v = s.carriedTotals[size_t(k)];
            v[corp::SSKei] = 9000;
            v[corp::FSiKei] = 5000;
            v[corp::Krj] = 4000;
        }
        s.rowBalances();
        s.subtotals();
        const double before129 = s.carried(kAfter, corp::Rds);
        const double before199 = s.carried(kAfter, corp::SSKei);
        const double before281 = s.carried(kAfter, corp::Krj);
        const double debit281 = s.carried(kDebit, corp::Krj);
        QVERIFY(s.edit(0, kDebit, 1000));
        QCOMPARE(at(s, 0, kAfter), Yen(5000));
        QCOMPARE(s.carried(kDebit, corp::Rds), 1000.0);
        QCOMPARE(at(s, 13, kDebit), Yen(1000));
        QCOMPARE(s.carried(kDebit, corp::Krj), debit281 + 1000);
        QCOMPARE(s.carried(kAfter, corp::Rds), before129 + 1000);
        QCOMPARE(s.carried(kAfter, corp::SSKei), before199 + 1000);
        QCOMPARE(s.carried(kAfter, corp::Krj), before281 + 1000);
    }

    // Region "01": a debit on a breakdown line of sheet 530 moves its total
    // (row 25), 経費 (row 4), the cost total (row 5) and the gross profit.
    void regionalCostBreakdown() {
        ImprovementSheet s = sheetOf(1, 530, 26, true, 6);
        s.edit(10, kDebit, 300);
        for (int row : {25, 4, 5}) QCOMPARE(at(s, row, kDebit), Yen(300));
        QCOMPARE(s.carried(kDebit, corp::Cost), 300.0);
        QCOMPARE(s.carried(kDebit, corp::Ksr), -300.0);
    }

    // An empty sheet shows 0 in every subtotal of all four columns; a
    // target row past the sheet's lines is not written.
    void emptySheetShowsZero() {
        ImprovementSheet s = sheetOf(1, 200, 27);
        s.subtotals();
        for (int row : {15, 25, 26}) {
            for (int k = 0; k < kValueColumns; ++k) QCOMPARE(at(s, row, k), Yen(0));
        }
        ImprovementSheet short200 = sheetOf(1, 200, 20);
        short200.subtotals();
        QCOMPARE(at(short200, 15, kAmount), Yen(0));
        QCOMPARE(short200.rows[25].cell[kAmount], Yen());
    }

    // The save writes the retained earnings and the cost totals to the lines
    // of the region's layout.
    void carriedLines() {
        auto lines = [](int form, bool regional) {
            QList<int> out;
            const auto& d = form == 1 ? corporationDesign() : individualDesign();
            for (const CarriedWrite& w : carriedWrites(d, regional)) out << w.line;
            return out;
        };
        QCOMPARE(lines(1, false), (QList<int>{281, 403, 413}));
        QCOMPARE(lines(1, true), (QList<int>{281, 401, 411}));
        QCOMPARE(lines(2, false), (QList<int>{281, 403, 413}));
    }
};

QTEST_GUILESS_MAIN(TestImprovementSheet)
#include "test_improvement_sheet.moc"
