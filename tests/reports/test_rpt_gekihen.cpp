/*
 * Checks the texts drawn and printed for the table that compares four P values per row. Most tests
 * build a company for periods 4 and 5, load a GekihenSheet with a hand-made table or none, and
 * compare the recorded texts with positions in millimetres. The window test takes the other path:
 * it registers its table through setOpenGekihenTable, opens the report and reads the preview and
 * the PDF. That registration is global state, so cleanup takes it back after each test.
 */
#include <QAbstractButton>
#include <QTest>
#include <memory>

#include "CompanyFixture.h"
#include "DrawnTexts.h"
#include "ReportFixture.h"
#include "TestAppFolder.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "print/SystemPrinter.h"
#include "reports/Rpt_Gekihen.h"
#include "state/GlobalState.h"

using namespace reportfixture;
using drawn::one;

namespace {

constexpr int kPeriod = 5;
// Top of the P values and marks in row k: row 2 lies at 30.5 + 9.7 = 40.2. The code column sits
// 0.35 mm lower, so its checks spell out 30.85.
double rowY(int k) { return 30.5 + 4.85 * k; }

std::vector<drawn::Text> draw(const reports::GekihenSheet& sheet) {
    return drawn::drawnBy([&](auto& t) { reports::DrawGekihenSheet(sheet, t); });
}

// Row 0 with four equal P, row 2 with two best columns, the rest empty.
analysis::GekihenTable handMadeTable() {
    analysis::GekihenTable table;
    table.rows[0].p = {700, 700, 700, 700};
    // The best flags are set by hand, not derived from p, so the marks on the page can be tested
    // without the code that picks the best column.
    table.rows[0].best = {true, true, true, true};
    table.rows[2].p = {610, 640, 640, 600};
    table.rows[2].best = {false, true, true, false};
    return table;
}

}  // namespace

class TestRptGekihen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;

    void company() {
        app_ = reportfixture::company(kPeriod - 1, kPeriod);
        db::Connection c = db::OpenMainDatabase();
        // These three items come back in marksAndRows as 812, 123,456 and 98,765.
        setItem(c, kPeriod, 200, 812);
        setItem(c, kPeriod, 202, 123456);
        setItem(c, kPeriod, 203, 98765);
    }

  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }
    void cleanup() {
        // The registered table is a local variable of the test and is gone by now, so the pointer
        // must not stay behind for the next test.
        analysis::setOpenGekihenTable(nullptr);
        app_.reset();
    }

    void marksAndRows() {
        company();
        const analysis::GekihenTable table = handMadeTable();
        db::Connection c = db::OpenMainDatabase();
        const auto all = draw(reports::LoadGekihenSheet(c, &table));
        // The four columns are 22.82 mm apart. The values keep the same step: their right edges
        // are 94 for the first column and 94 + 22.82 = 116.82 for the second.
        const double marks[] = {98.5, 121.32, 144.14, 166.96};
        for (double x : marks) QVERIFY(one(all, QStringLiteral("◎"), x, rowY(0)));
        QVERIFY(one(all, QStringLiteral("700"), 94, rowY(0), true));
        QVERIFY(one(all, QStringLiteral("640"), 116.82, rowY(2), true));
        QCOMPARE(drawn::at(all, QStringLiteral("◎"), rowY(2)).size(), size_t(2));
        // An empty row prints its code and name only.
        QCOMPARE(drawn::anyAt(all, rowY(3), 80, 172).size(), size_t(0));
        QVERIFY(one(all, QStringLiteral("040"), 37.5, 30.85 + 4.85 * 4));
        // Row 31 has code 290 while row 4 has 040, so a code cannot be computed as ten times the
        // row.
        QVERIFY(one(all, QStringLiteral("290"), 37.5, 30.85 + 4.85 * 31));
        QVERIFY(one(all, QStringLiteral("812"), 234, 78.2, true));
        QVERIFY(one(all, QStringLiteral("123,456"), 233.8, 61.7, true));
        QVERIFY(one(all, QStringLiteral("98,765"), 234, 55.3, true));
    }

    // The equity figures are the bases X21 used: whole thousand yen cut
    // toward zero, and Int of the half sum.
    void equityFigures_data() {
        QTest::addColumn<double>("previousYen");
        QTest::addColumn<double>("currentYen");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("average");
        // Each amount is cut before averaging: 2,500 and 1,500 yen give 2 and 1, and the half sum
        // 1.5 gives 1. Averaging the yen first would give 2.
        QTest::newRow("halves") << 2500.0 << 1500.0 << "2"
                                << "1"
                                << "1";
        QTest::newRow("3 and 4") << 3000.0 << 4000.0 << "3"
                                 << "4"
                                 << "3";
        // Int goes down, not toward zero: the half sum -3.5 becomes -4.
        QTest::newRow("-3 and -4") << -3000.0 << -4000.0 << "-3"
                                   << "-4"
                                   << "-4";
        QTest::newRow("separators") << -1234000.0 << 0.0 << "-1,234"
                                    << "0"
                                    << "-617";
    }
    void equityFigures() {
        QFETCH(double, previousYen);
        QFETCH(double, currentYen);
        QFETCH(QString, previous);
        QFETCH(QString, current);
        QFETCH(QString, average);
        company();
        db::Connection c = db::OpenMainDatabase();
        setLine(c, kPeriod, 829, previousYen, 0);
        setLine(c, kPeriod, 319, currentYen, 0);
        const auto all = draw(reports::LoadGekihenSheet(c, nullptr));
        QVERIFY(one(all, previous, 234, 26, true));
        QVERIFY(one(all, current, 233.8, 32.5, true));
        QVERIFY(one(all, average, 233.8, 39, true));
    }

    // The window copies the open screen's table and draws 5 mm left of its
    // left margin.
    void windowCopiesTheOpenTable() {
        company();
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE Report_Info SET 左余白=10, 上余白=0 WHERE レポートNo=14;"));
        analysis::GekihenTable table = handMadeTable();
        // The table must be registered before openReport, which takes the copy.
        analysis::setOpenGekihenTable(&table);
        printed::PrintJobs jobs;
        reports::Rpt_Gekihen r;
        r.openReport();
        table.rows[0].p = {1, 1, 1, 1};  // later changes are not printed
        const auto all = drawn::texts(r.previewOps());
        QVERIFY(one(all, QStringLiteral("◎"), 98.5 + 5, rowY(0)));
        QCOMPARE(drawn::at(all, QStringLiteral("700"), rowY(0)).size(), size_t(4));
        const QString text = drawn::printedText(&r, jobs);
        QVERIFY2(text.contains(QStringLiteral("激変緩和措置総合評点（P）比較表")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("700")));
    }
};

QTEST_MAIN(TestRptGekihen)
#include "test_rpt_gekihen.moc"
