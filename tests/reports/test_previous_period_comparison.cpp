// The previous-period comparison sheets: the period before and the current
// period side by side, each as it stands, on the sheets of the 2008 rules,
// the 2011 rules, and the 2012 rules and later.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "DrawnTexts.h"
#include "PrintedPages.h"
#include "ReportFixture.h"
#include "TestAppFolder.h"
#include "database/DataVersion.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "engine/PScore.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "print/SystemPrinter.h"
#include "reports/ComparisonReport.h"
#include "reports/Kekka2012Layout.h"
#include "state/GlobalState.h"

using reports::ComparisonColumn;
using reports::ComparisonReportData;
using reports::ComparisonReportSettings;

namespace {

// The earlier period is column 1 of the sheet and the current one column 2. Tests change one of
// them by passing its constant to setItem() or into the SQL.
constexpr int kBefore = 4;
constexpr int kCurrent = 5;

using drawn::anyAt;
using drawn::at;
using drawn::shows;
using Drawn = drawn::Text;

// The argument is the year of the sheet, not a rule version as stored in item 210. Every year but
// 2008 and 2011 falls to the 2012 sheet, which margins() makes use of.
ComparisonReportSettings settingsOf(int rules) {
    switch (rules) {
        case 2008:
            return reports::kaizenHKzenSettings();
        case 2011:
            return reports::kaizenzenHK2011Settings();
        default:
            return reports::kaizenzenHK2012Settings();
    }
}

// The data rows shared by tests that run alike on the three sheets; their _data() functions just
// call it.
void sheets() {
    QTest::addColumn<int>("rules");
    QTest::newRow("2008") << 2008;
    QTest::newRow("2011") << 2011;
    QTest::newRow("2012") << 2012;
}

// A W_Yoso value of a period in 現状 and 改善後0 (an invalid value stores Null).
void setItem(db::Connection& c, int period, int code, const QVariant& current,
             const QVariant& improved = QVariant()) {
    // With one value given, the improved one is invalid, so the call also empties 改善後0 for that
    // item.
    reportfixture::setItem(c, period, code, current, improved);
}

// Draws into a recorder without a window. The settings are held in a local for the whole call
// because the drawing uses the layout they point to.
std::vector<Drawn> draw(const ComparisonReportData& data, int rules, int position = 0) {
    const ComparisonReportSettings s = settingsOf(rules);
    return drawn::drawnBy(
        [&](auto& t) { reports::DrawComparisonSheet(*s.layout, data, position, t); });
}

// Hand-made figures in both columns.
ComparisonReportData handData() { return reportfixture::handData(kCurrent, 2); }

// Both periods with their own statements, work-type rows and W items, and
// the current one with improvement figures that must never show.
// With `before` false the period before holds nothing but what a period is
// made with.
std::unique_ptr<TestAppFolder> twoPeriods(int currentRule = 4, bool before = true) {
    // Makes the two empty periods first; everything below fills them through one connection.
    auto app = reportfixture::company(kBefore, kCurrent);
    db::Connection c = db::OpenMainDatabase();
    struct Line {
        int code;
        double before, current, improved;
    };
    // Statement code, then the figure of the period before, of the current period and of its
    // improvement case. The three differ wherever the sheet must tell the periods apart.
    const Line lines[] = {
        {179, 30e6, 40e6, 42e6}, {229, 20e6, 30e6, 25e6},    {319, 35e6, 50e6, 80e6},
        {829, 20e6, 30e6, 30e6}, {399, 150e6, 200e6, 220e6}, {402, 400e6, 500e6, 520e6},
        {419, 45e6, 60e6, 70e6}, {469, 8e6, 12e6, 20e6},     {489, 6e6, 10e6, 15e6},
    };
    for (const Line& l : lines) {
        // The period before gets the same figure in both cases, so it has no improvement of its
        // own. Without `before` its statements are left out entirely.
        if (before) reportfixture::setLine(c, kBefore, l.code, l.before, l.before);
        reportfixture::setLine(c, kCurrent, l.code, l.current, l.improved);
    }
    if (before) {
        reportfixture::setRow(c, kBefore, 0,
                              {0, 650, {0, 0, 900, 0, 0, 400}, {1, 1, 1, 1, 1, 1}, 750});
    }
    reportfixture::setRow(c, kCurrent, 0,
                          {0, 700, {0, 0, 1000, 0, 0, 500}, {2, 2, 2, 2, 2, 2}, 800});
    // Numbers that occur nowhere else in the data. columnsArePeriodsAsTheyStand() searches the
    // page for them, so an improvement figure that leaks in is recognised at once.
    reportfixture::setRow(c, kCurrent, 0,
                          {0, 7777, {0, 0, 8888, 0, 0, 6666}, {9, 9, 9, 9, 9, 9}, 5555},
                          QStringLiteral("改0"));
    // The period before is under rule 4 whatever the argument says; `currentRule` changes the
    // current period alone.
    setItem(c, kBefore, 210, 4);
    setItem(c, kCurrent, 210, currentRule);
    if (before) setItem(c, kBefore, 200, 850);
    setItem(c, kCurrent, 200, 900, 4444);
    if (before) setItem(c, kBefore, 100, 11);
    // An empty period before still holds what it was made with: the items
    // carried over from the later period (years in business, a flag).
    if (!before) {
        setItem(c, kBefore, 121, 30);
        setItem(c, kBefore, 101, 1);
    }
    // The improvement value 3333 is a marker like those of the 改0 row above.
    setItem(c, kCurrent, 100, 12, 3333);
    return app;
}

// Opens a connection for a single query, so it reads what the file holds after a window has saved.
QVariant scalar(const QString& sql) { return db::OpenMainDatabase().scalar(sql); }

}  // namespace

class TestPreviousPeriodComparison : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;

  private slots:
    // Runs once, before any page is drawn or printed.
    void initTestCase() { platform::installFontSubstitutions(); }
    // Called after each data row, failed or not. Besides the company it resets the two
    // process-wide settings, so that a message hook left in place cannot answer for a later test.
    void cleanup() {
        app_.reset();
        GLB.GLB_Kanrisya = 0;
        platform::setMessageHook(nullptr);
    }

    void columnsArePeriodsAsTheyStand_data() { sheets(); }

    // Column 1 is the engine's current-state run of the period before,
    // column 2 that of the current period; saved improvement cases add no
    // column and show nowhere.
    void columnsArePeriodsAsTheyStand() {
        // Loads the sheet once and then runs the engine by hand for either period, so that each
        // loaded score is compared with an independent run over the same file.
        QFETCH(int, rules);
        app_ = twoPeriods();
        db::Connection c = db::OpenMainDatabase();
        // On the improvement sheets item 100 in these slots would call up further columns. Here
        // the count must stay at 2.
        for (const char* slot : {"改善後1", "改善後2", "改善後3"}) {
            c.run(QStringLiteral("UPDATE W_Yoso SET %1=5 WHERE 決算期=? AND 要素CD=100;")
                      .arg(QString::fromUtf8(slot)),
                  {kCurrent});
        }
        // The global chooses the period the engine reads: 1 the current one, 2 the one before. It
        // is set wrong on purpose; the load must neither follow it nor leave it at 2.
        GLB.GLB_KiSelect = 2;  // left by another window: not read
        const ComparisonReportData d = reports::LoadComparisonReportData(c, settingsOf(rules));
        QCOMPARE(GLB.GLB_KiSelect, uint8_t(1));
        QCOMPARE(d.columnCount, 2);
        QCOMPARE(int(d.columns.size()), 2);
        const int period[] = {kBefore, kCurrent};
        const int x1[] = {650, 700};
        const int z[] = {750, 800};
        const int w[] = {850, 900};
        const int equity[] = {35000, 50000};  // basis empty: the period alone
        // Index 0 is the period before, so the global goes to 2 for it and to 1 for the other. It
        // is put back to 1 after the two engine calls, before any comparison can end the test.
        for (int k = 0; k < 2; ++k) {
            const ComparisonColumn& col = d.columns[size_t(k)];
            QCOMPARE(col.period, period[k]);
            GLB.GLB_KiSelect = uint8_t(k == 0 ? 2 : 1);
            const engine::YResult y = CalcYScoreResult(c, 1);
            const engine::X2Result x2 = CalcX2ScoreResult(c, 1, 0);
            GLB.GLB_KiSelect = 1;
            QCOMPARE(col.y.y, y.score.y);
            QCOMPARE(col.y.ratios, y.ratioValues());
            QCOMPARE(col.x2.x2, x2.x2);
            QCOMPARE(col.x2.x21Base, equity[k]);
            QCOMPARE(col.workType(0).x1, x1[k]);
            QCOMPARE(col.workType(0).z, z[k]);
            QCOMPARE(col.stored.item(200), w[k]);
            // P is worked out again from X1, X2, Y, Z and W, in that order, with the stored scores
            // of the period in question.
            QCOMPARE(col.p[0], engine::CalcPScore(x1[k], x2.x2, y.score.y, z[k], w[k]).p);
        }
        // Guards the checks above: with equal results, a load that read one period twice would go
        // unnoticed.
        QVERIFY(d.columns[0].y.y != d.columns[1].y.y);
        const auto all = draw(d, rules);
        for (const Drawn& t : all) {
            // The markers set by twoPeriods(), written with the thousands comma as the sheet
            // prints them.
            for (const char* improved : {"7,777", "8,888", "6,666", "5,555", "4,444", "3,333"}) {
                QVERIFY2(!t.text.contains(QString::fromLatin1(improved)), qPrintable(t.text));
            }
        }
        QVERIFY(anyAt(all, 0, 119.5, 194.4).empty());
    }

    // P of the current period as the result sheet prints it once the
    // current-state screens have saved it.
    void pAsTheResultSheetPrintsIt() {
        app_ = twoPeriods();
        db::Connection c = db::OpenMainDatabase();
        RecalcPAllKoshu(c, 1);
        // LoadKekka2012Sheet() takes no case as an argument; the global tells it to read the
        // current state.
        GLB.GLB_GenjoKaizen = 1;
        const reports::Kekka2012Sheet sheet = reports::LoadKekka2012Sheet(c);
        const ComparisonReportData d =
            reports::LoadComparisonReportData(c, reports::kaizenzenHK2012Settings());
        // Makes sure a real score is compared and not two zeros.
        QVERIFY(sheet.data.workTypes[0].p > 0);
        // Column 2 is the current period.
        QCOMPARE(d.columns[1].p[0], int(sheet.data.workTypes[0].p));
    }

    // Without X1, Z or W stored in the period before, its cells stay blank
    // and its P counts them 0.
    void previousWithoutScores() {
        app_ = twoPeriods();
        db::Connection c = db::OpenMainDatabase();
        // Just X1 goes from the row; its Z of 750 stays stored.
        c.run(QStringLiteral("UPDATE Kandaka_Gj SET 評点X1=NULL WHERE 決算期=? AND 工種CD=0;"),
              {kBefore});
        setItem(c, kBefore, 200, QVariant());
        // Gives 雇用保険 something to print. The row must be blank nevertheless, because the W total
        // of the period is missing.
        setItem(c, kBefore, 101, 1);
        const ComparisonReportData d =
            reports::LoadComparisonReportData(c, reports::kaizenHKzenSettings());
        const ComparisonColumn& col = d.columns[0];
        // The missing X1 and W enter as 0, while the stored Z still counts with 750.
        QCOMPARE(col.p[0], engine::CalcPScore(0, col.x2.x2, col.y.y, 750, 0).p);
        const auto all = draw(d, 2008);
        // Completed amount, X1 with its mark, 雇用保険 and W of column 1.
        for (double y : {86.2, 92.2, 152.2, 254.2}) {
            QVERIFY2(anyAt(all, y, 69.5, 94.5).empty(), qPrintable(QString::number(y)));
            QVERIFY2(!anyAt(all, y, 94.5, 119.5).empty(), qPrintable(QString::number(y)));
        }
        // P is printed even when scores are missing, with its right edge at 69.5 + 22 = 91.5.
        QVERIFY(shows(all, QStringLiteral("%1 点@>91.5@259.2").arg(col.p[0])));
    }

    // The marks of the effective bases of the period before, and its X2 as
    // its current-state screen scores it.
    void effectiveBases_data() {
        QTest::addColumn<QVariant>("equityBasis");  // W_Yoso 1
        QTest::addColumn<QVariant>("years");        // W_Yoso 201
        QTest::addColumn<QString>("equityMark");
        QTest::addColumn<QString>("yearsMark");
        const QVariant null;
        QTest::newRow("empty, empty") << null << null << "①"
                                      << "②";
        QTest::newRow("1, 0") << QVariant(1) << QVariant(0) << "①"
                              << "②";
        QTest::newRow("0, 2") << QVariant(0) << QVariant(2) << "②"
                              << "②";
        QTest::newRow("2, 3") << QVariant(2) << QVariant(3) << "②"
                              << "③";
        QTest::newRow("2, 1") << QVariant(2) << QVariant(1) << "②"
                              << "";
    }
    // Sets both bases in the period before and checks two effects: the X2 score against a direct
    // engine run, and the marks printed beside the figures.
    void effectiveBases() {
        QFETCH(QVariant, equityBasis);
        QFETCH(QVariant, years);
        QFETCH(QString, equityMark);
        QFETCH(QString, yearsMark);
        app_ = twoPeriods();
        db::Connection c = db::OpenMainDatabase();
        setItem(c, kBefore, 1, equityBasis);
        setItem(c, kBefore, 201, years);
        const ComparisonReportData d =
            reports::LoadComparisonReportData(c, reports::kaizenHKzenSettings());
        // The direct run must read the period before, so the global is 2 for this one call.
        GLB.GLB_KiSelect = 2;
        const engine::X2Result x2 = CalcX2ScoreResult(c, 1, 0);
        GLB.GLB_KiSelect = 1;
        QCOMPARE(d.columns[0].x2.x2, x2.x2);
        const auto all = draw(d, 2008);
        QVERIFY(shows(all, equityMark + QStringLiteral("@71.5@134.2")));
        // The mark stands at the left of the cell and the score is set to its right edge, so the
        // search stops at 80 to leave the score out.
        const auto marks = anyAt(all, 92.2, 69.5, 80);
        QCOMPARE(marks.size(), size_t(yearsMark.isEmpty() ? 0 : 1));
        if (!yearsMark.isEmpty()) QCOMPARE(marks[0].text, yearsMark);
    }

    // Each row lists items put into column 1 of the hand-made data, the texts they must produce
    // and the row heights that must stay empty. Texts are written text@left@y or text@>right@y, in
    // millimetres.
    void values_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<int>("previousRule");
        QTest::addColumn<QList<int>>("items");  // code, value, ... of column 1
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<double>>("blank");  // rows with nothing in column 1
        using L = QList<int>;
        using B = QList<double>;
        // No items are set here; the figures come from the hand-made data, with P 901 in column 1
        // and 902 in column 2. The heads lie 25 mm apart, one column width.
        QTest::newRow("2008 heads and P")
            << 2008 << 4 << L{}
            << QStringList{"前期当期の全分析値比較表 （土木一式）@73@6", "前　期@75.4@25.7",
                           "当　期@100.4@25.7", "901 点@>91.5@259.2", "902 点@>116.5@259.2"}
            << B{};
        // The value 2 is not treated alike: 101 prints 適用なし, whereas 103 leaves its row empty.
        QTest::newRow("2008 101 not applicable, 103 other")
            << 2008 << 4 << L{101, 2, 103, 2} << QStringList{"適用なし@75.5@152.2"} << B{164.2};
        // One item fills two rows: 2 puts 有 on the upper, 1 on the lower, and 0 on neither. The
        // next two cases cover the other values.
        QTest::newRow("2008 131 suspension")
            << 2008 << 4 << L{131, 2} << QStringList{"有@79.5@200.2", "無@79.5@206.2"} << B{};
        QTest::newRow("2008 131 instruction")
            << 2008 << 4 << L{131, 1} << QStringList{"無@79.5@200.2", "有@79.5@206.2"} << B{};
        QTest::newRow("2008 131 none")
            << 2008 << 4 << L{131, 0} << QStringList{"無@79.5@200.2", "無@79.5@206.2"} << B{};
        QTest::newRow("2008 141 auditor")
            << 2008 << 4 << L{141, 3} << QStringList{"監査人@76.5@218.2"} << B{};
        // The two amounts are printed as their mean: (1001 + 2000) / 2 = 1500.5, shown as 1,500.
        QTest::newRow("2008 research")
            << 2008 << 4 << L{151, 1001, 152, 2000} << QStringList{"1,500@>92.5@242.2"} << B{};
        QTest::newRow("2008 years") << 2008 << 4 << L{111, 35, 110, 20}
                                    << QStringList{"35 年@>82.5@188.2", "20 点@>92.5@188.2"} << B{};
        QTest::newRow("2011 machines and P")
            << 2011 << 4 << L{212, 12, 211, 1}
            << QStringList{"12台@74.5@239.9", "有@82.5@177.5", "901 点@>91.5@265.4",
                           "前　期@77.4@30.0"}
            << B{};
        // On this sheet health and pension share one row, each with half the column: 有 for 102 on
        // the left, 無 for 103 on the right.
        QTest::newRow("2012 health 1, pension 0")
            << 2012 << 4 << L{102, 1, 103, 0} << QStringList{"有@73.5@148.3", "無@85.5@148.3"}
            << B{};
        // The longer 適用なし starts further left in its half, at 70 and 82.5 where 有 and 無 stand at
        // 73.5 and 85.5.
        QTest::newRow("2012 health 2, pension 2")
            << 2012 << 4 << L{102, 2, 103, 2}
            << QStringList{"適用なし@70@148.3", "適用なし@82.5@148.3"} << B{};
        // Young staff over all staff with the percentage, 1,250 of 5,000 being 25%, and then the
        // points from item 224.
        QTest::newRow("2012 young staff")
            << 2012 << 4 << L{222, 1250, 221, 5000, 223, 25, 224, 3}
            << QStringList{"1,250/5,000(25%)@>88.5@262.7", "3点@>93.5@262.7"} << B{};
        // The same items with the period under rule 3: both young-staff rows must stay empty, so
        // the stored rule decides and not the presence of figures.
        QTest::newRow("2012 young staff under rule 3")
            << 2012 << 3 << L{222, 1250, 221, 5000, 223, 25, 224, 3, 227, 1} << QStringList{}
            << B{262.7, 268.3};
        // Under rule 2 item 102 answers for health and pension together: both cells show 有
        // although 103 is 0. The rows below then read 無, 有, 有, as 103, 104 and 105 are 0, 1, 1.
        QTest::newRow("2012 welfare of the 2011 rules")
            << 2012 << 2 << L{101, 0, 102, 1, 103, 0, 104, 1, 105, 1, 106, 0}
            << QStringList{"無@79.5@143.1", "有@73.5@148.3", "有@85.5@148.3",
                           "無@79.5@153.5", "有@79.5@158.7", "有@79.5@163.9"}
            << B{};
        // The machine count is printed without a thousands comma, unlike the staff figures above.
        QTest::newRow("2012 machines, years and P")
            << 2012 << 4 << L{212, 1200, 111, 35}
            << QStringList{"1200台@74.5@241.9", "35 年@>92.5@174.3", "901 点@>91.5@277.8",
                           "前期当期の全分析値比較表 （土木一式）@73@13"}
            << B{};
    }

    // Column 1 of the hand-made figures, written where each sheet puts it.
    void values() {
        QFETCH(int, rules);
        QFETCH(int, previousRule);
        QFETCH(QList<int>, items);
        QFETCH(QStringList, shown);
        QFETCH(QList<double>, blank);
        ComparisonReportData d = handData();
        // The rule is set on the column and not on the sheet, since each period is read under its
        // own.
        d.columns[0].ruleVersion = previousRule;
        // Code and value by turns, as in the data rows. An item already in the hand-made data is
        // overwritten.
        for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
            d.columns[0].stored.items[items[i]] = items[i + 1];
        }
        d.columns[0].y.ratios[0] = 2.5f;
        const auto all = draw(d, rules);
        for (const QString& s : shown) QVERIFY2(shows(all, s), qPrintable(s));
        // 69.5 to 94.5 is column 1; column 2 may well have texts at the same height.
        for (double y : blank) {
            QVERIFY2(anyAt(all, y, 69.5, 94.5).empty(), qPrintable(QString::number(y)));
        }
        // The staff: five counts, 技術者6 nowhere.
        QCOMPARE(anyAt(all,
                       rules == 2008   ? 99.3
                       : rules == 2011 ? 94.9
                                       : 96.9,
                       69.5, 94.5)
                     .size(),
                 size_t(3));
        // The sixth count would read 16, so no text of the whole page may be exactly that.
        for (const Drawn& t : all) QVERIFY2(t.text != QStringLiteral("16"), qPrintable(t.text));
    }

    // The 2008 sheet writes a ratio with three decimals, 2.500; the later two write 2.5. The
    // negative value checks that the sign and the leading zero are kept.
    void ratios_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("half");
        QTest::addColumn<QString>("negative");
        QTest::newRow("2008") << 2008 << 32.2 << "2.500"
                              << "-0.300";
        QTest::newRow("2011") << 2011 << 35.5 << "2.5"
                              << "-0.3";
        QTest::newRow("2012") << 2012 << 37.5 << "2.5"
                              << "-0.3";
    }
    // Sets the first two ratios of column 1 and looks for them on two rows running.
    void ratios() {
        QFETCH(int, rules);
        QFETCH(double, y);
        QFETCH(QString, half);
        QFETCH(QString, negative);
        ComparisonReportData d = handData();
        d.columns[0].y.ratios[0] = 2.5f;
        d.columns[0].y.ratios[1] = -0.3f;
        const auto all = draw(d, rules);
        // The second ratio stands one row lower: 32.2 + 6 = 38.2 on the 2008 sheet, 35.5 + 5.2 =
        // 40.7 on the 2011 one. Both end 1 mm inside the column, at 93.5.
        const double pitch = rules == 2008 ? 6 : 5.2;
        QVERIFY(shows(all, half + QStringLiteral("@>93.5@") + QString::number(y)));
        QVERIFY(shows(all, negative + QStringLiteral("@>93.5@") + QString::number(y + pitch)));
    }

    // The name keeps its right edge at 192 and moves down with the heading: 15.5, 20.5 and 22.5.
    void officeName_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<int>("kanrisya");
        QTest::addColumn<double>("y");
        QTest::newRow("2008 single company") << 2008 << 0 << 15.5;
        QTest::newRow("2008 office mode") << 2008 << 11 << 15.5;
        QTest::newRow("2011 office mode") << 2011 << 11 << 20.5;
        QTest::newRow("2012 office mode") << 2012 << 11 << 22.5;
    }
    // Mode and name go into the header data directly. The name is filled in for the single company
    // as well, so its absence there shows that the mode decides.
    void officeName() {
        QFETCH(int, rules);
        QFETCH(int, kanrisya);
        QFETCH(double, y);
        ComparisonReportData d = handData();
        d.header.officeMode = kanrisya == 11;
        d.header.jimusyoMei = QStringLiteral("山田会計");
        const auto all = draw(d, rules);
        QCOMPARE(at(all, QStringLiteral("山田会計"), y).size(), size_t(kanrisya == 11 ? 1 : 0));
        if (kanrisya == 11)
            QVERIFY(shows(all, QStringLiteral("山田会計@>192@") + QString::number(y)));
    }

    // The same division may have another weight on another sheet: the line that splits X1 is 3
    // wide for 2011 and 1 for 2012. The health divider is looked for in columns 1 and 5, at 69.5 +
    // 12.5 = 82 and 169.5 + 12.5 = 182, as it is drawn for unused columns too.
    void frame_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<QList<double>>("line");  // x1, y1, x2, y2, printer width
        using D = QList<double>;
        QTest::newRow("2008 box") << 2008 << D{15.5, 24.2, 194.4, 264.2, 5};
        QTest::newRow("2008 above P") << 2008 << D{15.5, 258.2, 194.4, 258.2, 5};
        QTest::newRow("2008 staff cells") << 2008 << D{77.5, 96.2, 77.5, 108.2, 1};
        QTest::newRow("2008 W weight") << 2008 << D{57.5, 252.2, 57.5, 258.2, 1};
        QTest::newRow("2011 box") << 2011 << D{15.5, 29.2, 194.4, 270.0, 5};
        QTest::newRow("2011 X1 split") << 2011 << D{69.5, 86.4, 194.4, 86.4, 3};
        QTest::newRow("2011 above P") << 2011 << D{15.5, 264.8, 194.4, 264.8, 5};
        QTest::newRow("2011 under ISO") << 2011 << D{19.5, 259.6, 194.4, 259.6, 1};
        QTest::newRow("2012 box") << 2012 << D{15.5, 31.2, 194.4, 282.4, 5};
        QTest::newRow("2012 X1 split") << 2012 << D{69.5, 88.4, 194.4, 88.4, 1};
        QTest::newRow("2012 health, column 1") << 2012 << D{82.0, 147.2, 82.0, 152.4, 1};
        QTest::newRow("2012 health, column 5") << 2012 << D{182.0, 147.2, 182.0, 152.4, 1};
        QTest::newRow("2012 under young staff") << 2012 << D{19.5, 272.0, 194.4, 272.0, 1};
        QTest::newRow("2012 above P") << 2012 << D{15.5, 277.2, 194.4, 277.2, 5};
    }
    // Lines of each sheet as printed (no preview halving), one each.
    void frame() {
        QFETCH(int, rules);
        QFETCH(QList<double>, line);
        print::PrintState state;
        // Set before drawing: the widths in the data rows are those for the printer, and the
        // preview uses thinner ones.
        state.toPrinter = true;
        print::RecordingTarget t(state);
        reports::DrawComparisonSheet(*settingsOf(rules).layout, ComparisonReportData{}, -1, t);
        // The recorder holds twips and the data rows millimetres, so the first argument is
        // converted before comparing.
        const auto near = [](double twips, double mm) {
            return drawn::near(twips / drawn::kTw, mm);
        };
        int found = 0;
        for (const print::PrintOp& op : t.ops()) {
            // Boxes count as well as lines; for a box the two points are opposite corners.
            if (op.kind != print::PrintOp::Kind::Line && op.kind != print::PrintOp::Kind::Box)
                continue;
            if (near(op.p1.x(), line[0]) && near(op.p1.y(), line[1]) && near(op.p2.x(), line[2]) &&
                near(op.p2.y(), line[3])) {
                // Counts on instead of stopping at the first match, so a line drawn twice, which
                // would print too heavy, fails the final check.
                ++found;
                QCOMPARE(op.penWidth, int(line[4]));
            }
        }
        QCOMPARE(found, 1);
    }

    // A period before kept under the 2008 rules shows none of the 2011
    // items, not even a stray machine count; the current period its own.
    void previousWithout2011Items() {
        app_ = twoPeriods();
        db::Connection c = db::OpenMainDatabase();
        // The row of 211 is removed and not just emptied. The strays 212 = 3 and 213 = 9 that
        // follow must then print as 0台 and 0 点.
        c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=? AND 要素CD=211;"), {kBefore});
        setItem(c, kBefore, 212, 3);
        setItem(c, kBefore, 213, 9);
        setItem(c, kCurrent, 211, 1);
        setItem(c, kCurrent, 212, 4);
        setItem(c, kCurrent, 214, 1);
        const auto all =
            draw(reports::LoadComparisonReportData(c, reports::kaizenzenHK2011Settings()), 2011);
        // The first four texts belong to column 1 and the last three to column 2, whose own items
        // 211, 212 and 214 show as stored.
        for (const char* s :
             {"無@82.5@177.5", "0台@74.5@239.9", "0 点@>92.5@239.9", "無@79.5@245.1",
              "有@107.5@177.5", "4台@99.5@239.9", "有@104.5@245.1"}) {
            QVERIFY2(shows(all, QString::fromUtf8(s)), s);
        }
    }

    // The layout follows neither the current period's rule version nor
    // its figures beyond the later items' rows.
    void rule3AndRule4Alike() {
        std::vector<Drawn> pages[2];
        for (int rule : {3, 4}) {
            app_ = twoPeriods(rule);
            db::Connection c = db::OpenMainDatabase();
            // Rule 3 goes to index 0 and rule 4 to index 1. The texts are copied out, so they
            // outlast the company they came from.
            pages[rule - 3] = draw(
                reports::LoadComparisonReportData(c, reports::kaizenzenHK2012Settings()), 2012);
            app_.reset();
        }
        // The period before is under rule 4 both times, so the four extra texts are those of the
        // current column.
        QCOMPARE(pages[0].size() + 4, pages[1].size());  // the two young-staff rows
        // Compares text and height; since every text of the rule 3 page must recur, no row may
        // have moved.
        for (const Drawn& t : pages[0]) {
            QVERIFY2(!at(pages[1], t.text, t.top).empty(), qPrintable(t.text));
        }
    }

    void window_data() { sheets(); }

    // Opened by name, modal; a work-type choice, a zoom step or a print runs
    // no engine: after a run elsewhere, 拡大 changes no text.
    void window() {
        // Opens the sheet, changes the file behind it and then works every control that redraws.
        // Texts still equal to the first ones show that the figures were read once, on opening.
        QFETCH(int, rules);
        app_ = twoPeriods();
        const ComparisonReportSettings s = settingsOf(rules);
        reports::ComparisonReport r(s);
        r.openReport();
        QCOMPARE(r.objectName(), s.name);
        // Just the one work type of the fixture is offered.
        QCOMPARE(r.Kosyu_Sti->count(), 1);
        const auto before = drawn::texts(r.previewOps());
        {
            // Another window's run: the period before's figures change.
            db::Connection c = db::OpenMainDatabase();
            // Both changes would alter column 1 if the file were read again.
            reportfixture::setLine(c, kBefore, 179, 99e6, 99e6);
            c.run(QStringLiteral("UPDATE Kandaka_Gj SET 評点X1=1 WHERE 決算期=?;"), {kBefore});
            // A load leaves this global at 1, so finding 2 further down shows that none has run.
            GLB.GLB_KiSelect = 2;
        }
        // Taken up before the print button is clicked, so the job goes to the recorder.
        printed::PrintJobs jobs;
        r.Kosyu_Sti_Click(0);
        r.findChild<QToolButton*>(QStringLiteral("Kakudai"))->click();
        r.findChild<QToolButton*>(QStringLiteral("SyukuSyo"))->click();
        r.findChild<QToolButton*>(QStringLiteral("Prt_Exe"))->click();
        QCOMPARE(jobs.jobs().size(), size_t(1));
        const auto again = drawn::texts(r.previewOps());
        QCOMPARE(GLB.GLB_KiSelect, uint8_t(2));
        // Sizes first, since the loop reads both lists by the same index.
        QCOMPARE(again.size(), before.size());
        for (size_t i = 0; i < again.size(); ++i) QCOMPARE(again[i].text, before[i].text);
        // Back to the current period for the tests that follow, as cleanup() does not reset it.
        GLB.GLB_KiSelect = 1;
    }

    void margins_data() { sheets(); }

    // 閉じる keeps the page setup in row 34, and the next of the three opens
    // with it.
    void margins() {
        // One window saves the page setup on closing, and another sheet must then open with it.
        QFETCH(int, rules);
        app_ = twoPeriods();
        {
            reports::ComparisonReport r(settingsOf(rules));
            r.openReport();
            QCOMPARE(GLB.GLB_TopMargin, 0.0);
            // Changed behind the window; 閉じる stores whatever the global holds at that moment.
            GLB.GLB_TopMargin = 7;
            // The saving happens on this click, while the connection of the fixture is still good
            // and before the window is destroyed.
            r.findChild<QToolButton*>(QStringLiteral("Tojiru"))->click();
        }
        QCOMPARE(scalar(QStringLiteral("SELECT 上余白 FROM Report_Info WHERE レポートNo=34;"))
                     .toDouble(),
                 7.0);
        // Cleared so that the 7 found after the next opening must have come from the file.
        GLB.GLB_TopMargin = 0;
        // Moves on to another sheet: 2008 + 3 is 2011, 2011 + 3 is 2014, which settingsOf()
        // answers with the 2012 sheet, and 2012 goes back to 2008.
        reports::ComparisonReport next(settingsOf(rules == 2012 ? 2008 : rules + 3));
        next.openReport();
        QCOMPARE(GLB.GLB_TopMargin, 7.0);
    }

    // Without row 34: an A4 portrait page and nothing written.
    void withoutItsRow() {
        app_ = twoPeriods();
        db::OpenMainDatabase().run(QStringLiteral("DELETE FROM Report_Info WHERE レポートNo=34;"));
        // Taken after the deletion and before the window opens, so the comparison at the end
        // covers opening and closing alone.
        const QString file = fixture::dumpMain();
        reports::ComparisonReport r(reports::kaizenzenHK2012Settings());
        r.openReport();
        QVERIFY(!r.previewOps().empty());
        // A4 in twips, 1440 to the inch: 297 mm is about 16,840 and 210 mm about 11,907.
        QCOMPARE(r.PageHeight(), 16840.0f);
        QCOMPARE(r.PageWidth(), 11907.0);
        r.findChild<QToolButton*>(QStringLiteral("Tojiru"))->click();
        QCOMPARE(fixture::dumpMain(), file);
    }

    void failedLoad_data() { sheets(); }

    // An unreadable file is said, and no page is shown.
    void failedLoad() {
        QFETCH(int, rules);
        app_ = twoPeriods();
        // Renaming the table makes every query on it fail while the file itself still opens, so
        // the failure comes in the middle of the load.
        db::OpenMainDatabase().run(QStringLiteral("ALTER TABLE W_Yoso RENAME TO W_Gone;"));
        reportfixture::checkFailedOpening(settingsOf(rules));
    }

    void noWorkTypeListed_data() { sheets(); }
    // Opens the window with nothing to select and checks that the title, the row labels and the
    // frame heads remain while the figures are gone.
    void noWorkTypeListed() {
        QFETCH(int, rules);
        app_ = twoPeriods();
        // Just the current period loses its amounts. The period before keeps its own, and still
        // nothing is selected: the list follows the current period.
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE Kandaka_Gj SET 完工高平均=NULL WHERE 決算期=?;"), {kCurrent});
        reports::ComparisonReport r(settingsOf(rules));
        r.openReport();
        QCOMPARE(r.selected(), -1);
        std::vector<Drawn> all = drawn::texts(r.previewOps());
        // The preview includes the page margins. The top one is taken off here; the left one is
        // added to the limit in the loop below.
        for (Drawn& t : all) t.top -= GLB.GLB_TopMargin;
        // The height of the title differs from sheet to sheet.
        const double titleY = rules == 2008 ? 6 : rules == 2011 ? 11 : 13;
        QCOMPARE(at(all, QStringLiteral("前期当期の全分析値比較表 （）"), titleY).size(),
                 size_t(1));
        QCOMPARE(at(all, QStringLiteral("総合評点（Ｐ）"),
                    rules == 2008   ? 259.2
                    : rules == 2011 ? 265.4
                                    : 277.8)
                     .size(),
                 size_t(1));
        // Nothing in the value columns but the heads and the staff heads.
        for (const Drawn& t : all) {
            // The heights 33 and 280 leave out the title and the footnote. In between, heads are
            // set in 7.5 point or less, so larger type would be a figure.
            if (t.left >= 69.5 + GLB.GLB_LeftMargin && t.top > 33 && t.top < 280) {
                QVERIFY2(t.size <= 7.5f, qPrintable(t.text));
            }
        }
    }

    // `footnote` is the height of the last line without margins, the text most likely to leave the
    // paper: on the 2012 sheet 288.2 of 297 mm.
    void printsOnePage_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<double>("footnote");
        // A file whose report rows hold an earlier template's margins (34 at
        // 10/10, 35 at 2/3), opened as every company file is.
        QTest::addColumn<bool>("earlierMargins");
        QTest::addColumn<bool>("emptyBefore");  // the period before holds nothing
        QTest::newRow("2008") << 2008 << 266.2 << false << false;
        QTest::newRow("2011") << 2011 << 272.2 << false << false;
        QTest::newRow("2012") << 2012 << 288.2 << false << false;
        QTest::newRow("2012 earlier margins") << 2012 << 288.2 << true << false;
        QTest::newRow("2012 empty period before") << 2012 << 288.2 << false << true;
    }

    // One portrait page: the title, both heads and P on its line; the
    // footnote inside the page, where the preview shows it, also on a
    // printer that cannot print the outer 4.2 mm of the paper; every word
    // 5 mm inside the paper. A period that holds nothing prints its head
    // and no figure.
    void printsOnePage() {
        // Prints the same window twice, first to the recorder and then through a QPrinter writing
        // a PDF. The first gives the wording, the second the places of the words on the paper.
        QFETCH(int, rules);
        QFETCH(double, footnote);
        QFETCH(bool, earlierMargins);
        QFETCH(bool, emptyBefore);
        app_ = twoPeriods(4, !emptyBefore);
        if (earlierMargins) {
            db::Connection c = db::OpenMainDatabase();
            // Puts the file back into the state from before the margins were changed, several
            // statements in one call, so that the upgrade below has work to do.
            c.exec(
                QStringLiteral("DELETE FROM sys_info WHERE Info_No=22;"
                               "UPDATE Report_Info SET 上余白=10, 左余白=10 WHERE レポートNo=34;"
                               "UPDATE Report_Info SET 上余白=2, 左余白=3 WHERE レポートNo=35;"));
            // The version is read from the altered file and set before UpgradeTables(), which is
            // handed nothing but the connection.
            GLB.GLB_DataVer = GetDataVersion(c, GLB.GLB_Kessanki);
            UpgradeTables(c);
        }
        // Built after the upgrade, since the margins are read when the report opens, and kept
        // beyond the recorder so that it can print a second time.
        reports::ComparisonReport r(settingsOf(rules));
        QString text;
        {
            // The block bounds the recorder's life. The second print below must find none in
            // place.
            printed::PrintJobs jobs;
            r.openReport();
            r.findChild<QToolButton*>(QStringLiteral("Prt_Exe"))->click();
            QCOMPARE(jobs.jobs().size(), size_t(1));
            QCOMPARE(jobs.jobs().back().orientation, 1);
            text = printed::pdfText(jobs.jobs().back().file, QStringLiteral("-layout"));
        }
        QVERIFY2(text.contains(QStringLiteral("前期当期の全分析値比較表 （土木一式）")),
                 qPrintable(text));
        // The PDF text reads the heads' blanks as one word.
        QVERIFY2(text.contains(QStringLiteral("前期")) && text.contains(QStringLiteral("当期")),
                 qPrintable(text));
        // P of the current period, looked for on the line that carries its label and not just
        // anywhere on the page.
        const QString p = QStringLiteral("%1 点").arg(r.data().columns[1].p[0]);
        bool found = false;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("総合評点（Ｐ）"))) found = line.contains(p);
        }
        QVERIFY2(found, qPrintable(text));
        // The footnote with the margins of a new company's row.
        const auto foot =
            at(drawn::texts(r.previewOps()),
               QStringLiteral("①②③：採用平均年を表します。（①：基準決算　②：２期平均　"
                              "③：３期平均）"),
               footnote + GLB.GLB_TopMargin);
        QCOMPARE(foot.size(), size_t(1));

        // Through the path a real printer takes: no recorder, a printer
        // whose page layout leaves 4.2 mm unprintable on every side.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
        {
            // The printer is the shared one that the report itself uses, hence the reference: the
            // settings made here take effect on the next print.
            QPrinter& printer = print::SystemPrinter::printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // The margin is given twice, as the page margin and as the smallest the printer
            // allows, so Qt treats the outer 4.2 mm as out of reach.
            const QMarginsF edge(4.2, 4.2, 4.2, 4.2);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, edge,
                                              QPageLayout::Millimeter, edge));
            r.findChild<QToolButton*>(QStringLiteral("Prt_Exe"))->click();
            // Created after the click, so the print itself has already gone through the printer.
            printed::PrintJobs dropsThePrinter;
        }
        // The -bbox option lists each word with its box in points, measured from the top left of
        // the page.
        const QString bbox = printed::pdfText(pdf, QStringLiteral("-bbox"));
        const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">[^<]*採用平均年)re"));
        const auto m = word.match(bbox);
        QVERIFY2(m.hasMatch(), qPrintable(bbox));
        // A point is 1/72 inch, so 842 points come to about 297 mm.
        const double mm = 25.4 / 72;
        const double left = m.captured(1).toDouble() * mm;
        const double top = m.captured(2).toDouble() * mm;
        const double bottom = m.captured(4).toDouble() * mm;
        // Where the preview has it (the PDF's box is the glyphs' own, within
        // a millimetre of the text cell), and 5 mm clear of the paper's edge.
        QVERIFY2(qAbs(left - foot[0].left) < 1, qPrintable(QString::number(left)));
        QVERIFY2(qAbs(top - foot[0].top) < 1, qPrintable(QString::number(top)));
        // The lower edge of the text has to be at 292 mm or above.
        QVERIFY2(bottom <= 297 - 5, qPrintable(QString::number(bottom)));
        QVERIFY(left >= 5);

        const QRegularExpression anyWord(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        // The limits below are places on the sheet; the margins are added because the PDF is
        // measured from the paper's edge.
        const double column1 = 69.5 + GLB.GLB_LeftMargin;
        const double heads = 36.4 + GLB.GLB_TopMargin;  // under the heading row
        const double frameBottom = 282.4 + GLB.GLB_TopMargin;
        // Column 1 of an empty period: nothing but the staff heads every
        // column carries.
        const QStringList staffHeads = {QStringLiteral("監理"), QStringLiteral("1級"),
                                        QStringLiteral("基幹"), QStringLiteral("2級"),
                                        QStringLiteral("他")};
        // Gathers the offending words, so that a failure names them together and does not stop at
        // the first.
        QStringList faults;
        for (auto it = anyWord.globalMatch(bbox); it.hasNext();) {
            const auto w = it.next();
            const QRectF box(QPointF(w.captured(1).toDouble() * mm, w.captured(2).toDouble() * mm),
                             QPointF(w.captured(3).toDouble() * mm, w.captured(4).toDouble() * mm));
            // From 5 to 205 mm across and 5 to 292 mm down, which is A4 less 5 mm on every side.
            if (!QRectF(5, 5, 200, 287).contains(box)) faults << w.captured(5);
            // For the empty period, a word that starts within the 25 mm of column 1 and lies
            // between the heading row and the bottom of the frame must be one of the staff heads.
            if (emptyBefore && box.left() >= column1 && box.left() < column1 + 25 &&
                box.top() > heads && box.bottom() < frameBottom &&
                !staffHeads.contains(w.captured(5))) {
                faults << w.captured(5);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char(' '))));
        // With every word inside these limits the window has nothing to warn of.
        QVERIFY(r.edgeWarning().isEmpty());
    }

    // The footnote stands at 288.2. With a top margin of 10 it comes to 298.2, below the 297 mm
    // sheet; with 2 it starts at 290.2, and its own height carries it past the 292 mm that leave 5
    // mm clear.
    void warnsOfInkOffThePaper_data() {
        QTest::addColumn<double>("top");
        QTest::addColumn<QString>("said");
        QTest::newRow("off the paper") << 10.0 << QStringLiteral("印刷できる範囲からはみ出す");
        // The printer here reports no unprintable edge.
        QTest::newRow("within 5 mm of the edge")
            << 2.0 << QStringLiteral("用紙の端から5mm以内に印刷される");
    }

    // A margin that puts ink where the printer cannot reach, or within 5 mm
    // of the paper's edge, is said on the preview, whole in a window 1024
    // pixels wide, and said no more once it is mended.
    void warnsOfInkOffThePaper() {
        // Goes from a bad margin to a mended one within the same open window, so the warning has
        // to be worked out again when the page setup changes.
        QFETCH(double, top);
        QFETCH(QString, said);
        app_ = twoPeriods();
        // Stored before the window opens, because the margins are taken from row 34 on opening.
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE Report_Info SET 上余白=? WHERE レポートNo=34;"), {top});
        reports::ComparisonReport r(reports::kaizenzenHK2012Settings());
        r.openReport();
        QVERIFY2(r.edgeWarning().contains(said), qPrintable(r.edgeWarning()));
        QVERIFY(r.edgeWarning().endsWith(QStringLiteral("［頁設定］で余白を調整してください。")));
        auto* note = r.findChild<QLabel*>(QStringLiteral("Lbl_Note"));
        // isVisibleTo() asks whether the label would show along with its window, so the check
        // works without the window being on the screen.
        QVERIFY(note && note->isVisibleTo(&r) && note->text() == r.edgeWarning());
        QVERIFY2(note->geometry().right() < 1024, qPrintable(QString::number(note->x())));
        // Measures how tall the text becomes when wrapped at the label's own width. The 1000 is
        // just room to grow; if the result exceeds the label, the last lines would be cut off.
        const QRect needed = note->fontMetrics().boundingRect(QRect(0, 0, note->width(), 1000),
                                                              Qt::TextWordWrap, note->text());
        QVERIFY2(note->wordWrap() && needed.height() <= note->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(note->height())));
        // Has to be queued before the click: the page setup is modal and the click does not return
        // until it closes. The timer fires in the dialog's own event loop, fills in 0 and
        // confirms.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            auto* top = d->findChild<QLineEdit*>(QStringLiteral("Ue_Mrg"));
            top->setText(QStringLiteral("0"));
            d->findChild<QPushButton*>(QStringLiteral("Cmd_OK"))->click();
        });
        // Returns once the queued step has pressed OK, so the checks after it see the new margin.
        r.findChild<QToolButton*>(QStringLiteral("Pg_Set"))->click();
        QCOMPARE(GLB.GLB_TopMargin, 0.0);
        QVERIFY(r.edgeWarning().isEmpty());
        // The label must go as well, not just its text.
        QVERIFY(!note->isVisibleTo(&r));
    }
};

// Supplies main() with an application object for the windows and dialogs. The .moc include has to
// follow, as the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPreviousPeriodComparison)
#include "test_previous_period_comparison.moc"
