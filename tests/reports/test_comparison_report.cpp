/*
 * Checks the comparison report at three levels: the figures loaded for a case column, the texts
 * and lines the sheet drawing puts on the page, and the window with its work-type list, zoom,
 * preview and printing. Tests on loaded figures build the company in a fresh application folder
 * and read it back through the report's loaders; tests of the drawing alone use hand-made figures
 * and need no database. Drawn texts are matched by wording and position in millimetres, the five
 * value columns being 25 wide from 69.5 on. The cases and the period are chosen through the shared
 * GLB state, so several tests also check how a load leaves its flags.
 */
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "DrawnTexts.h"
#include "PageInk.h"
#include "PrintedPages.h"
#include "ReportFixture.h"
#include "TestAppFolder.h"
#include "analysis/YRun.h"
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

namespace {

// The current period of the company, which holds periods 4 and 5; the 第5期決算 expected in the
// sheet's head follows from it.
constexpr int kPeriod = 5;

using drawn::anyAt;
using drawn::at;
using drawn::near;
using drawn::shows;
using Drawn = drawn::Text;

// A W_Yoso value of any case column (an invalid value stores Null).
void setCell(db::Connection& c, int code, const char* column, const QVariant& v) {
    // Makes sure there is a row for the UPDATE below to hit; a row already there keeps its other
    // case columns.
    c.run(QStringLiteral("INSERT OR IGNORE INTO W_Yoso (決算期, 要素CD) VALUES (?, ?);"),
          {kPeriod, code});
    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the
    // values are bound.
    c.run(QStringLiteral("UPDATE W_Yoso SET %1=? WHERE 決算期=? AND 要素CD=?;")
              .arg(QString::fromUtf8(column)),
          {v, kPeriod, code});
}

// A statement line in the current state and the cases 2 and 3 (yen).
void setLine(db::Connection& c, int code, double current, double improved, double copy1) {
    // This call also creates the row if it is missing, so it has to come before the UPDATE of
    // 改善後残高1, which would otherwise change nothing.
    reportfixture::setLine(c, kPeriod, code, current, improved);
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 改善後残高1=? WHERE 決算期=? AND 建設科目CD=?;"),
          {copy1, kPeriod, code});
}

// Draws the sheet for the work type `position` straight onto a recording target, without window or
// database, and returns its texts. No margins are added here, so expected positions are those of
// the sheet itself.
std::vector<Drawn> draw(const ComparisonReportData& data, int position) {
    return drawn::drawnBy([&](auto& t) {
        reports::DrawComparisonSheet(reports::kaizen2012Layout(), data, position, t);
    });
}

// Hand-made figures with 自己資本額 40,000.
ComparisonReportData handData(int columns) {
    // P is 901, 902, ... by column, so a figure drawn in the wrong column shows up by its value.
    return reportfixture::handData(kPeriod, columns, 40000);
}

// The texts of a window's last preview drawing, without its margins.
std::vector<Drawn> previewTexts(const reports::ComparisonReport& r) {
    // The preview places texts with the page margins in GLB added. Taking them off gives the
    // coordinates draw() returns, so both can be checked against the same numbers; GLB must still
    // hold the margins the preview was drawn with.
    std::vector<Drawn> all = drawn::texts(r.previewOps());
    for (Drawn& d : all) {
        d.left -= GLB.GLB_LeftMargin;
        d.right -= GLB.GLB_LeftMargin;
        d.top -= GLB.GLB_TopMargin;
    }
    return all;
}

}  // namespace

class TestComparisonReport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;

    // Period 5 under the rules from 2015 with three distinct cases: the
    // current state, the working improvement case and saved copy 1.
    void company() {
        // app_ keeps the folder, and with it the database, until cleanup(), so connections and
        // report windows of the test can open it at any time.
        app_ = reportfixture::company(kPeriod - 1, kPeriod);
        db::Connection c = db::OpenMainDatabase();
        // Item 210 selects the rules: 4 those from 2015, 3 the 2012 ones as in
        // rule3WithoutLaterRows.
        setCell(c, 210, "現状", 4);
        setLine(c, 179, 40e6, 42e6, 44e6);
        setLine(c, 229, 30e6, 25e6, 20e6);
        // The equity line. Amounts are stored in yen and compared in thousands: 50e6, 80e6 and
        // 90e6 come back as 50,000, 80,000 and 90,000 in columnsAreTheirCases.
        setLine(c, 319, 50e6, 80e6, 90e6);
        setLine(c, 829, 30e6, 30e6, 30e6);
        setLine(c, 399, 200e6, 220e6, 240e6);
        setLine(c, 402, 500e6, 520e6, 540e6);
        setLine(c, 419, 60e6, 70e6, 75e6);
        setLine(c, 469, 12e6, 20e6, 22e6);
        setLine(c, 489, 10e6, 15e6, 18e6);
        // Stored P is 0 in all three rows, so a P on the sheet has to come from a calculation. The
        // two amounts filled are 完工高平均 and 元請完工高平均; X1, Z and the first staff count differ by
        // case, the last being 1, 2 and 3 like the case codes.
        reportfixture::setRow(c, kPeriod, 0,
                              {0, 700, {0, 0, 1000, 0, 0, 500}, {1, 2, 3, 4, 5, 6}, 800});
        reportfixture::setRow(c, kPeriod, 0,
                              {0, 720, {0, 0, 1100, 0, 0, 550}, {2, 2, 3, 4, 5, 6}, 810},
                              QStringLiteral("改0"));
        reportfixture::setRow(c, kPeriod, 0,
                              {0, 740, {0, 0, 1200, 0, 0, 600}, {3, 2, 3, 4, 5, 6}, 820},
                              QStringLiteral("改1"));
        // Item 200 is W. Item 100 becomes 9 in all three columns, since 900, 920 and 940 are
        // divided as integers; what counts is that it is not Null, because the column count goes
        // by it (see columnCount).
        for (auto [column, w] : {std::pair{"現状", 900}, {"改善後0", 920}, {"改善後1", 940}}) {
            setCell(c, 200, column, w);
            setCell(c, 100, column, w / 100);
        }
    }

  private slots:
    // Runs once before the first test, so the substitutions are in place before any text is
    // measured or drawn.
    void initTestCase() { platform::installFontSubstitutions(); }
    // Qt Test calls this after each test, a failed one included, so a folder does not outlive its
    // test. Of GLB it resets GLB_Kanrisya alone.
    void cleanup() {
        app_.reset();
        GLB.GLB_Kanrisya = 0;
    }

    // Each column is the engine's run of its own case; P from the stored
    // X1, Z and W with that case's X2 and Y.
    void columnsAreTheirCases() {
        company();
        db::Connection c = db::OpenMainDatabase();
        const auto codes = reports::layoutCodes(reports::kaizen2012Layout());
        const int equity[] = {50000, 80000, 90000};  // basis empty: the period alone
        const int x1[] = {700, 720, 740};
        const int z[] = {800, 810, 820};
        const int w[] = {900, 920, 940};
        // k is the case code: 1 the current state, 2 the working improvement case (改善後0, 改0), 3
        // saved copy 1 (改善後1, 改1). The expected values sit at k - 1.
        for (int k = 1; k <= 3; ++k) {
            GLB.GLB_KiSelect = 2;  // left by another window: not read
            const ComparisonColumn col = reports::LoadComparisonColumn(c, {0, k}, codes);
            // The load must hand back both flags at rest, GLB_KiSelect at 1 even though it came in
            // as 2, or the next reader would work on another period or case.
            QCOMPARE(GLB.GLB_KiSelect, uint8_t(1));
            QCOMPARE(GLB.GLB_YKaizenFlag, uint8_t(0));
            // The engine's own run gets its case both here and as an argument. The flag stands at
            // k around this one call and is back at 0 before X2 is calculated.
            GLB.GLB_YKaizenFlag = uint8_t(k);
            const engine::YResult y = CalcYScoreResult(c, uint8_t(k));
            GLB.GLB_YKaizenFlag = 0;
            const engine::X2Result x2 = CalcX2ScoreResult(c, uint8_t(k), 0);
            QCOMPARE(col.x2.x21Base, equity[k - 1]);
            QCOMPARE(col.x2.x2, x2.x2);
            QCOMPARE(col.y.y, y.score.y);
            QCOMPARE(col.y.ratios, y.ratioValues());
            QCOMPARE(col.workType(0).x1, x1[k - 1]);
            QCOMPARE(col.workType(0).z, z[k - 1]);
            QCOMPARE(col.workType(0).staff[0], k);
            QCOMPARE(col.stored.item(200), w[k - 1]);
            // The arguments go X1, X2, Y, Z, W. As the company's stored P is 0, a column that
            // merely read P from the row would fail here.
            QCOMPARE(col.p[0],
                     engine::CalcPScore(x1[k - 1], x2.x2, y.score.y, z[k - 1], w[k - 1]).p);
        }
    }

    // The P the result sheet prints once the case's screen has saved it.
    void pAsTheResultSheetPrintsIt_data() {
        QTest::addColumn<int>("caseCode");
        // The code serves three times: for the recalculation, for the case the result sheet loads,
        // and, less one, as the index of the comparison column.
        QTest::newRow("current state") << 1;
        QTest::newRow("working improvement case") << 2;
    }
    void pAsTheResultSheetPrintsIt() {
        QFETCH(int, caseCode);
        company();
        db::Connection c = db::OpenMainDatabase();
        // Stores the case's P for the work types. It has to run before the result sheet is loaded,
        // which would otherwise find the 0 from company().
        RecalcPAllKoshu(c, caseCode);
        // Tells the result sheet which case to load; the comparison data below loads its cases by
        // itself.
        GLB.GLB_GenjoKaizen = uint8_t(caseCode);
        const reports::Kekka2012Sheet sheet = reports::LoadKekka2012Sheet(c);
        const ComparisonReportData d =
            reports::LoadComparisonReportData(c, reports::kaizenHK2012Settings());
        QCOMPARE(d.columns[size_t(caseCode - 1)].p[0], int(sheet.data.workTypes[0].p));
        // Without this, the comparison above would also pass with 0 on both sides.
        QVERIFY(sheet.data.workTypes[0].p > 0);
    }

    // Without its statement table the run throws midway. It is started with GLB_KiSelect at 2 and
    // for case 4, so a flag not put back on the way out would be seen at a value other than 1 or
    // 0.
    void flagsAfterAFailedRun() {
        company();
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("ALTER TABLE Ks_Zaihyo RENAME TO Ks_Gone;"));
        GLB.GLB_KiSelect = 2;
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 analysis::loadYRunOfCase(c, analysis::YPeriod::Current, 4));
        QCOMPARE(GLB.GLB_KiSelect, uint8_t(1));
        QCOMPARE(GLB.GLB_YKaizenFlag, uint8_t(0));
    }

    // A failed load is said, and no page is shown or printed.
    void failedLoad() {
        company();
        // The connection is a temporary and is gone at the end of this statement, before the
        // report is opened.
        db::OpenMainDatabase().run(QStringLiteral("ALTER TABLE W_Yoso RENAME TO W_Gone;"));
        reportfixture::checkFailedOpening(reports::kaizenHK2012Settings());
        QCOMPARE(GLB.GLB_YKaizenFlag, uint8_t(0));
    }

    // Null and 0 differ for the equity basis: Null prints ① with the period's own 50,000, while 0
    // prints ② with 40,000, just as 2 does. For the years, Null, 0 and 2 all print ②, 3 prints ③,
    // and 1 prints no mark.
    void stored_data() {
        QTest::addColumn<QVariant>("equityBasis");  // W_Yoso 1
        QTest::addColumn<QVariant>("years");        // W_Yoso 201
        QTest::addColumn<QString>("equityMark");
        QTest::addColumn<QString>("equity");
        QTest::addColumn<QString>("yearsMark");
        const QVariant null;
        QTest::newRow("empty, empty") << null << null << "①"
                                      << "50,000"
                                      << "②";
        QTest::newRow("0, 0") << QVariant(0) << QVariant(0) << "②"
                              << "40,000"
                              << "②";
        QTest::newRow("1, 2") << QVariant(1) << QVariant(2) << "①"
                              << "50,000"
                              << "②";
        QTest::newRow("2, 3") << QVariant(2) << QVariant(3) << "②"
                              << "40,000"
                              << "③";
        QTest::newRow("2, 1") << QVariant(2) << QVariant(1) << "②"
                              << "40,000"
                              << "";
    }
    void stored() {
        QFETCH(QVariant, equityBasis);
        QFETCH(QVariant, years);
        QFETCH(QString, equityMark);
        QFETCH(QString, equity);
        QFETCH(QString, yearsMark);
        company();
        db::Connection c = db::OpenMainDatabase();
        // A Null row of the table is an invalid QVariant, which stores Null rather than 0; the two
        // give different marks here.
        setCell(c, 1, "現状", equityBasis);
        setCell(c, 201, "現状", years);
        const auto all =
            draw(reports::LoadComparisonReportData(c, reports::kaizenHK2012Settings()), 0);
        // The mark is checked by its left edge and the amount by its right one (the `>`), since
        // amounts of different length share only their right end.
        QVERIFY(shows(all, equityMark + QStringLiteral("@71.5@122.5")));
        QVERIFY(shows(all, equity + QStringLiteral("@>92.5@122.5")));
        QVERIFY(shows(all, QStringLiteral("700 点@>92.5@84.5")));
        // Looks at the left part of column 1 alone, 69.5 to 80, because the 700 点 of X1 stands on
        // the same row further right and must not be counted as a mark.
        const auto marks = anyAt(all, 84.5, 69.5, 80);
        QCOMPARE(marks.size(), size_t(yearsMark.isEmpty() ? 0 : 1));
        if (!yearsMark.isEmpty()) QCOMPARE(marks[0].text, yearsMark);
    }

    // Under the 2012 rules a period need not hold the later items' rows.
    void rule3WithoutLaterRows() {
        company();
        db::Connection c = db::OpenMainDatabase();
        setCell(c, 210, "現状", 3);
        // Removes the rows altogether instead of setting them to Null, so the load has to cope
        // with items that are missing under rule 3.
        c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=? AND 要素CD BETWEEN 221 AND 241;"),
              {kPeriod});
        setCell(c, 101, "現状", 1);
        const auto all =
            draw(reports::LoadComparisonReportData(c, reports::kaizenHK2012Settings()), 0);
        // The rows that must stay blank, searched across all five columns: 69.5 + 5 × 25 = 194.5.
        for (double y : {164.1, 169.7, 174.9, 180.1, 185.3, 257.7}) {
            QVERIFY2(anyAt(all, y, 69.5, 194.4).empty(), qPrintable(QString::number(y)));
        }
        // Earlier items still print: item 101, set to 1 above, gives 有, and the next check finds
        // the stored W of 900.
        QVERIFY(shows(all, QStringLiteral("有@79.5@138.1")));
        QVERIFY(shows(all, QStringLiteral("900 点@>92.5@273.3")));
    }

    // Column 1 is the current state and 改善後n is column n + 2, so the count runs to the last saved
    // case: 改善後2 gives 4, 改善後3 gives 5.
    void columnCount_data() {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("blank");
        QTest::newRow("none") << QStringList{} << 1 << QList<int>{};
        QTest::newRow("改善後0") << QStringList{"改善後0"} << 2 << QList<int>{};
        // 改善後1, column 3, lies in the gap here, but company() gave it figures, so its P is still
        // expected. 改善後2 in the next row has none, which is why column 4 is blank there.
        QTest::newRow("改善後0 and 改善後2")
            << QStringList{"改善後0", "改善後2"} << 4 << QList<int>{};
        // Saved copy 2 never saved, between copies that hold data: its
        // column keeps its head and shows no figures.
        QTest::newRow("改善後0 and 改善後3, copy 2 empty")
            << QStringList{"改善後0", "改善後3"} << 5 << QList<int>{4};
    }
    void columnCount() {
        QFETCH(QStringList, saved);
        QFETCH(int, count);
        QFETCH(QList<int>, blank);
        company();
        db::Connection c = db::OpenMainDatabase();
        // Empties the item that tells whether a case was saved. The other figures of 改善後0 and 改善後1
        // stay, so a case can be unsaved and still have something to show.
        c.run(QStringLiteral("UPDATE W_Yoso SET 改善後0=NULL, 改善後1=NULL, 改善後2=NULL, "
                             "改善後3=NULL WHERE 決算期=? AND 要素CD=100;"),
              {kPeriod});
        // The UTF-8 buffer is a temporary that lives until the end of this statement, long enough
        // for setCell, which puts the name into the SQL before it returns.
        for (const QString& s : saved) setCell(c, 100, s.toUtf8().constData(), 5);
        const ComparisonReportData d =
            reports::LoadComparisonReportData(c, reports::kaizenHK2012Settings());
        QCOMPARE(d.columnCount, count);
        QCOMPARE(int(d.columns.size()), count);
        const auto all = draw(d, 0);
        // P in every column in use, the empty slot before the last included
        // unless its copy holds nothing; a blank column shows no value at all.
        for (int k = 1; k <= 5; ++k) {
            const bool shown = k <= count && !blank.contains(k);
            // Column k spans 69.5 + 25(k - 1) to 25 further on, for instance 144.5 to 169.5 for
            // column 4; 278.0 is the row of P.
            QCOMPARE(anyAt(all, 278.0, 69.5 + 25 * (k - 1), 94.5 + 25 * (k - 1)).size(),
                     size_t(shown ? 1 : 0));
            if (blank.contains(k)) {
                for (const Drawn& t : all) {
                    const bool inColumn =
                        t.left >= 69.5 + 25 * (k - 1) && t.left < 94.5 + 25 * (k - 1);
                    // What may stand in a blank column is its head, above 28, and the staff heads
                    // on the rows 88.9 and 95.0.
                    QVERIFY2(!inColumn || t.top < 28 || near(t.top, 88.9) || near(t.top, 95.0),
                             qPrintable(t.text));
                }
            }
        }
        // The head of column 5 is printed whatever the number of columns in use.
        QCOMPARE(at(all, QStringLiteral("保存値３"), 27.0).size(), size_t(1));
    }

    void noWorkTypeListed() {
        company();
        db::Connection c = db::OpenMainDatabase();
        // A work type without 完工高平均 is not listed, so the window opens with nothing to select.
        c.run(QStringLiteral("UPDATE Kandaka_Gj SET 完工高平均=NULL WHERE 決算期=?;"), {kPeriod});
        reports::ComparisonReport r(reports::kaizenHK2012Settings());
        r.openReport();
        QCOMPARE(r.Kosyu_Sti->count(), 0);
        QCOMPARE(r.selected(), -1);
        const auto all = previewTexts(r);
        // With no work type selected, the brackets of the title stay empty.
        QCOMPARE(at(all, QStringLiteral("改善前後の全分析値比較表 （）"), 8.0).size(), size_t(1));
        QCOMPARE(at(all, QStringLiteral("改 善 後"), 27.0).size(), size_t(1));
        QCOMPARE(at(all, QStringLiteral("補佐"), 88.9).size(), size_t(5));
        // Nothing in the value columns but the heads and the staff heads.
        for (const Drawn& d : all) {
            // Bounds the area of the figures: right of the labels, below the column heads and
            // above the foot of the page.
            if (d.left >= 69.5 && d.top > 28 && d.top < 282) {
                QVERIFY2(near(d.top, 88.9) || near(d.top, 95.0), qPrintable(d.text));
            }
        }
    }

    void window() {
        company();
        {
            // The inner block closes this connection before the report opens the database.
            db::Connection c = db::OpenMainDatabase();
            // Gives work type 2 a 完工高平均 of 700, which puts it on the list next to work type 0; 工種略
            // below supplies the name in the title.
            reportfixture::setRow(c, kPeriod, 2, {0, 650, {0, 0, 700, 0, 0, 0}, {}, 0});
            c.run(QStringLiteral(
                      "UPDATE Kandaka_Gj SET 工種略='建築一式' WHERE 決算期=? AND 工種CD=2;"),
                  {kPeriod});
        }
        reports::ComparisonReport r(reports::kaizenHK2012Settings());
        r.openReport();
        QCOMPARE(r.objectName(), QStringLiteral("Rpt_KaizenHK_2012"));
        QCOMPARE(r.windowTitle(), QStringLiteral(" 印刷プレビュー"));
        QVERIFY(r.findChild<QFrame*>(QStringLiteral("Picture1")));
        QCOMPARE(r.findChild<QLabel*>(QStringLiteral("Label70"))->text(),
                 QStringLiteral("工事種類指定"));
        QCOMPARE(r.Kosyu_Sti->count(), 2);
        QCOMPARE(r.selected(), 0);
        // The argument is the row in the list, whereas selected() gives the work type's code: row
        // 1 is work type 2.
        r.Kosyu_Sti_Click(1);
        QCOMPARE(r.selected(), 2);
        const auto before = previewTexts(r);
        QCOMPARE(at(before, QStringLiteral("改善前後の全分析値比較表 （建築一式）"), 8.0).size(),
                 size_t(1));
        // Zooming in and out draws the same page again.
        r.findChild<QToolButton*>(QStringLiteral("Kakudai"))->click();
        r.findChild<QToolButton*>(QStringLiteral("SyukuSyo"))->click();
        const auto again = previewTexts(r);
        // Compared first, as the loop below indexes both lists together.
        QCOMPARE(again.size(), before.size());
        for (size_t i = 0; i < again.size(); ++i) {
            QCOMPARE(again[i].text, before[i].text);
            QVERIFY(near(again[i].left, before[i].left) && near(again[i].top, before[i].top));
        }
    }

    // The preview at 0.5, 1 and 1.5 is the page of zoom 1 scaled, margins
    // and all: both ends of each figure's ink lie at the zoom times where
    // they lie at zoom 1, within a pixel, whatever the size of its text.
    void zoomScalesEveryFigure() {
        company();
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE Report_Info SET 上余白=12.5, 左余白=10 WHERE レポートNo=34;"));
        reports::ComparisonReport r(reports::kaizenHK2012Settings());
        r.openReport();
        // Shows that the window took its margins from the Report_Info row. They have to be other
        // than 0, or a preview that scaled the figures but not the margins would pass.
        QCOMPARE(GLB.GLB_LeftMargin, 10.0);
        const auto figures = [&] {
            std::vector<print::PrintOp> out;
            for (const print::PrintOp& op : r.previewOps()) {
                // From twips to millimetres on the sheet, less the margin, so that 69.5 is again
                // where the value columns begin and figures among the labels are left out.
                const float mm = float(op.p1.x() / drawn::kTw - GLB.GLB_LeftMargin);
                // Takes 50,000, 3/20(15%) and 35 年, but not 12台 or words such as 有.
                static const QRegularExpression figure(
                    QStringLiteral("^-?[0-9][0-9,./()%]*( ?[点年人])?$"));
                if (op.kind == print::PrintOp::Kind::Text && mm >= 69.5f &&
                    figure.match(op.text).hasMatch()) {
                    out.push_back(op);
                }
            }
            return out;
        };
        // Where the ink of a figure's cell (as placed at zoom 1) begins and
        // ends on the picture at `zoom`. The search reaches a pixel of zoom
        // 1 beyond the cell either side (the same stretch of the page at
        // every zoom, short of the figure beside it); the rules crossing
        // the row or along it are not the text's ink.
        const auto inkEnds = [&](const print::PrintOp& op, double zoom) {
            const double k = zoom / print::kTwipsPerPixel;
            // The pixels whose centres lie within the stretch.
            const QPoint from(int(std::ceil(op.p1.x() * k - zoom - 0.5)),
                              int(std::ceil(op.p1.y() * k - 0.5)));
            // Pixel i has its centre at i + 0.5, so floor(b - 0.5) is the last pixel whose centre
            // is not beyond b, and ceil(a - 0.5) above is the first not before a: an end of 20.7
            // gives 20, a start of 10.7 gives 11. The height is the font size in twips, 20 to the
            // point.
            const QPoint to(int(std::floor((op.p1.x() + op.width) * k + zoom - 0.5)),
                            int(std::floor((op.p1.y() + op.fontSize * 20) * k - 0.5)));
            const pageink::Edges e = pageink::inkEdges(r.pageImage(), QRect(from, to), true);
            return std::pair{e.left, e.right};
        };
        const auto click = [&](const char* button, int times) {
            for (int i = 0; i < times; ++i) {
                r.findChild<QToolButton*>(QLatin1String(button))->click();
            }
        };
        const std::vector<print::PrintOp> atOne = figures();
        // Guards against a filter that matches next to nothing, with which the loops below would
        // check little.
        QVERIFY(atOne.size() >= 20);
        std::vector<std::pair<double, double>> inkAtOne;
        for (const print::PrintOp& op : atOne) {
            inkAtOne.push_back(inkEnds(op, 1));
            // A negative end means no ink was found in the cell, and there would be nothing to
            // scale.
            QVERIFY2(inkAtOne.back().first >= 0, qPrintable(op.text));
        }
        bool smallFigures = false;
        // The second row starts where the first ended. Two steps out lead from 1 to 0.5, then four
        // steps in lead from 0.5 to 1.5, a quarter per click; changing the order changes the
        // counts needed.
        for (const auto& [zoom, out, in] : {std::tuple{0.5, 2, 0}, std::tuple{1.5, 0, 4}}) {
            click("SyukuSyo", out);
            click("Kakudai", in);
            QCOMPARE(GLB.GLB_PrtZoom, zoom);
            // The page is laid out as at zoom 1 ...
            const auto zoomed = figures();
            QCOMPARE(zoomed.size(), atOne.size());
            for (size_t i = 0; i < zoomed.size(); ++i) {
                QCOMPARE(zoomed[i].text, atOne[i].text);
                // The drawing operations stay in page units at any zoom; only the picture grows or
                // shrinks. That is why inkEnds can search the zoomed picture with the cells taken
                // at zoom 1.
                QCOMPARE(zoomed[i].p1, atOne[i].p1);
                QCOMPARE(zoomed[i].fontSize, atOne[i].fontSize);
                smallFigures = smallFigures || zoomed[i].fontSize <= 7;
                // ... and its picture scaled.
                const auto [left, right] = inkEnds(atOne[i], zoom);
                // Ink from 100 to 130 at zoom 1 has to lie from 150 to 195 at 1.5, each end within
                // one pixel.
                const double wantLeft = zoom * inkAtOne[i].first;
                const double wantRight = zoom * inkAtOne[i].second;
                QVERIFY2(qAbs(left - wantLeft) <= 1.0 && qAbs(right - wantRight) <= 1.0,
                         qPrintable(QStringLiteral("%1 (%2 pt) at %3: ink %4 to %5, not %6 to %7")
                                        .arg(zoomed[i].text)
                                        .arg(zoomed[i].fontSize)
                                        .arg(zoom)
                                        .arg(left)
                                        .arg(right)
                                        .arg(wantLeft)
                                        .arg(wantRight)));
            }
        }
        QVERIFY(smallFigures);  // the staff counts, 3.5 pt at 0.5, among them
    }

    void printsOnePortraitPage() {
        company();
        // Keeps print jobs as PDF files; it has to exist by the time Prt_Exe is clicked.
        printed::PrintJobs jobs;
        reports::ComparisonReport r(reports::kaizenHK2012Settings());
        r.openReport();
        r.findChild<QToolButton*>(QStringLiteral("Prt_Exe"))->click();
        QCOMPARE(jobs.jobs().size(), size_t(1));
        QCOMPARE(jobs.jobs().back().orientation, 1);
        // With -layout, pdftotext keeps what stands side by side on one line, which the search for
        // P beside its label relies on.
        const QString text = printed::pdfText(jobs.jobs().back().file, QStringLiteral("-layout"));
        QVERIFY2(text.contains(QStringLiteral("改善前後の全分析値比較表 （土木一式）")),
                 qPrintable(text));
        // The PDF text reads the head's blanks as one word.
        QVERIFY2(text.contains(QStringLiteral("改善後")), qPrintable(text));
        const QString p = QStringLiteral("%1 点").arg(r.data().columns[0].p[0]);
        bool found = false;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            // P must be on the same line as its label, not just somewhere on the page. If several
            // lines held the label, the last one would decide.
            if (line.contains(QStringLiteral("総合評点（Ｐ）"))) found = line.contains(p);
        }
        QVERIFY2(found, qPrintable(text));
    }

    void header_data() {
        QTest::addColumn<int>("kanrisya");
        QTest::newRow("single company") << 0;
        QTest::newRow("office mode") << 11;
    }
    void header() {
        QFETCH(int, kanrisya);
        ComparisonReportData d = handData(2);
        // The sheet takes the office mode from its header data, so the test sets it there and
        // leaves GLB alone.
        d.header.officeMode = kanrisya == 11;
        d.header.jimusyoMei = QStringLiteral("山田会計");
        const auto all = draw(d, 0);
        QVERIFY(shows(all, QStringLiteral("改 善 前@75.4@27.0")));
        // Column 5's head, 4 × 25 to the right of the 75.4 of column 1, is there although only two
        // columns are in use.
        QVERIFY(shows(all, QStringLiteral("保存値３@175.4@27.0")));
        QVERIFY(shows(all, QStringLiteral("事業所名：ドルヴァン建設 （第5期決算）@16.5@21.0")));
        QVERIFY(shows(all, QStringLiteral("改善前後の全分析値比較表 （土木一式）@73.0@8.0")));
        QCOMPARE(at(all, QStringLiteral("山田会計"), 17.5).size(), size_t(kanrisya == 11 ? 1 : 0));
        if (kanrisya == 11) QVERIFY(shows(all, QStringLiteral("山田会計@>192.0@17.5")));
    }

    void frame_data() {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<int>("heavy");
        QTest::newRow("preview") << false << 2;
        QTest::newRow("printer") << true << 5;
    }
    // Draws with empty data and no work type, so what is recorded is the frame alone. The heavy
    // pen is 2 wide on the preview and 5 on the printer.
    void frame() {
        QFETCH(bool, printer);
        QFETCH(int, heavy);
        print::PrintState state;
        state.toPrinter = printer;
        print::RecordingTarget t(state);
        reports::DrawComparisonSheet(reports::kaizen2012Layout(), ComparisonReportData{}, -1, t);
        const auto mm = [](double twips) { return twips / drawn::kTw; };
        int weightEdges = 0, dividers = 0, staffCells = 0;
        bool heavyUnderP = false;
        for (const print::PrintOp& op : t.ops()) {
            // Boxes are drawn with the heavy pen without exception, while lines are told apart by
            // position below.
            if (op.kind == print::PrintOp::Kind::Box) QCOMPARE(op.penWidth, heavy);
            if (op.kind != print::PrintOp::Kind::Line) continue;
            const double x1 = mm(op.p1.x()), y1 = mm(op.p1.y()), x2 = mm(op.p2.x());
            if (near(x1, 59.5) && near(x2, 59.5)) ++weightEdges;
            // The label dividers stand in the label area only.
            if ((near(x1, 42.5) || near(x1, 40.5)) && near(x1, x2)) {
                ++dividers;
                // The dividers may start only at these two heights, so one running on through
                // other rows is caught.
                QVERIFY(near(y1, 142.2) || near(y1, 261.8));
            }
            // 185.5 lies 16 into column 5, which begins at 169.5; even with no column in use the
            // division is drawn there.
            if (near(x1, 185.5) && near(x2, 185.5)) ++staffCells;
            // The rule starts at the left edge of the sheet, 15.5, just above the 278.0 on which P
            // is printed.
            if (near(y1, 277.4) && near(x1, 15.5) && op.penWidth == heavy) heavyUnderP = true;
        }
        QCOMPARE(weightEdges, 4);
        QCOMPARE(dividers, 2);
        QCOMPARE(staffCells, 1);  // column 5, whatever the count
        QVERIFY(heavyUnderP);
    }

    void values_data() {
        QTest::addColumn<QList<int>>("items");  // code, value, ...
        QTest::addColumn<QStringList>("shown");
        using L = QList<int>;
        // 2 prints 適用なし and 1 prints 有. The two items share a cell, 102 in its left half and 103
        // in its right.
        QTest::newRow("102 not applicable, 103 yes")
            << L{102, 2, 103, 1} << QStringList{"適用なし@70@143.3", "有@85.5@143.3"};
        // Each 適用なし within its half of the cell, clear of the middle rule.
        QTest::newRow("102 and 103 not applicable")
            << L{102, 2, 103, 2} << QStringList{"適用なし@70@143.3", "適用なし@82.5@143.3"};
        QTest::newRow("ISO yes and no")
            << L{214, 1, 215, 0} << QStringList{"有@73.5@262.9", "無@85.5@262.9"};
        // Two rows come from the one value: 2 gives 有 on the upper and 無 on the lower.
        QTest::newRow("131 suspension")
            << L{131, 2} << QStringList{"有@79.5@216.1", "無@79.5@221.3"};
        QTest::newRow("141 auditor") << L{141, 3} << QStringList{"監査人@76.5@231.7"};
        // Item 222 over item 221, 3 of 20, with the 15 of item 223 as the percentage and item 224
        // as the points.
        QTest::newRow("young staff") << L{222, 3, 221, 20, 223, 15, 224, 2}
                                     << QStringList{"3/20(15%)@>88.5@164.1", "2点@>93.5@164.1"};
        QTest::newRow("machines and years")
            << L{212, 12, 111, 35} << QStringList{"12台@74.5@252.5", "35 年@>92.5@195.3"};
    }
    void values() {
        QFETCH(QList<int>, items);
        QFETCH(QStringList, shown);
        ComparisonReportData d = handData(5);
        // The list is read in pairs, code then value, and goes into column 1 alone; the other
        // columns keep the hand-made figures.
        for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
            d.columns[0].stored.items[items[i]] = items[i + 1];
        }
        const auto all = draw(d, 0);
        for (const QString& s : shown) QVERIFY2(shows(all, s), qPrintable(s));
        QVERIFY(shows(all, QStringLiteral("16@>92.5@91.9")));  // 技術者6
        QVERIFY(shows(all, QStringLiteral("15@>92.5@98.0")));  // 技術者5
        // The P of columns 2 and 5 shows that values land 25 further right per column.
        QVERIFY(shows(all, QStringLiteral("902 点@>116.5@278.0")));
        QVERIFY(shows(all, QStringLiteral("905 点@>191.4@278.0")));
        QVERIFY(shows(all, QStringLiteral("812 点@>93.5@74.1")));
    }

    // Column 2 lacks a stored X1 and a stored W, while column 1 stays complete. The same rows are
    // looked up in both, so a blank in column 2 is not just a row nobody prints.
    void gates() {
        ComparisonReportData d = handData(2);
        ComparisonColumn& col = d.columns[1];
        col.stored.workTypes[0].x1Stored = false;
        // Takes W out of the stored items while its value 950 stays in `items`; the value alone
        // must not be enough to print it.
        col.stored.storedItems.clear();
        // Column 2 holds item 101 and must still leave its row, 138.1, blank, while column 1
        // prints there without holding the item: the row goes by whether W is stored.
        col.stored.items[101] = 1;
        const auto all = draw(d, 0);
        for (double y : {79.3, 84.5, 138.1, 273.3}) {
            QVERIFY2(anyAt(all, y, 94.5, 119.5).empty(), qPrintable(QString::number(y)));
            // Row 84.5 has two texts in column 1, the years mark and the points of X1.
            QCOMPARE(anyAt(all, y, 69.5, 94.5).size(), size_t(y == 84.5 ? 2 : 1));
        }
        // X2 and P do not depend on what was left out and still print in column 2.
        QVERIFY(shows(all, QStringLiteral("650 点@>117.5@132.9")));
        QVERIFY(shows(all, QStringLiteral("902 点@>116.5@278.0")));
    }

    void loadedPLeavesOutWhatIsNotStored() {
        company();
        db::Connection c = db::OpenMainDatabase();
        // Case 2 loses its X1 here and its W below, both as Null and not 0, while its Z of 810
        // stays.
        c.run(QStringLiteral("UPDATE Kandaka_Gj SET 改0評点X1=NULL WHERE 決算期=? AND 工種CD=0;"),
              {kPeriod});
        setCell(c, 200, "改善後0", QVariant());
        const ComparisonColumn col = reports::LoadComparisonColumn(
            c, {0, 2}, reports::layoutCodes(reports::kaizen2012Layout()));
        QVERIFY(!col.workType(0).x1Stored);
        QVERIFY(!col.wStored());
        // What is not stored counts as 0 in P: X1 and W go in as 0, next to the loaded X2 and Y
        // and the stored Z. P itself is still calculated.
        QCOMPARE(col.p[0], engine::CalcPScore(0, col.x2.x2, col.y.y, 810, 0).p);
    }
};

// Supplies main() with the application object the widgets need. The test class is declared in this
// .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestComparisonReport)
#include "test_comparison_report.moc"
