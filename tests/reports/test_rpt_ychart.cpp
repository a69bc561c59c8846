/*
 * Checks the Y radar chart reports, 15 for one run and 16 for two runs side by side, from bare
 * vertex geometry up to printed PDFs. The drawing tests build a page by hand with page(), record
 * its print operations with draw(), and pick out lines, circles or texts to compare with positions
 * in millimetres. The window tests create a yreports::Fixture first, then change GLB or database
 * rows, and only then call openReport(), which loads the page from them. The last test also prints
 * the related reports 11 and 12.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DrawnTexts.h"
#include "TestAppFolder.h"
#include "YReportCompany.h"
#include "database/ScoreReaders.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "print/SystemPrinter.h"
#include "reports/RadarChart.h"
#include "reports/Rpt_Keiei.h"
#include "reports/Rpt_KeieiHK.h"
#include "reports/Rpt_Ychart.h"
#include "reports/Rpt_YchartHK.h"
#include "state/GlobalState.h"

using drawn::at;
using drawn::one;
using print::PrintOp;
using reports::YchartPage;

namespace {

// Lines and circles are recorded in twips, so tests divide by this to compare in millimetres. The
// positions from drawn::texts are compared directly, without it.
constexpr double kTw = print::kTwipsPerMm;

using yreports::click;

// "top/left" of a report's row.
QString rowMargins(int reportNo) {
    // SQL's || gives NULL when either margin is NULL, and a deleted row gives no value either.
    // Both come back as an empty string, which equals QString() in the missing-row test.
    return db::OpenMainDatabase()
        .scalar(
            QStringLiteral("SELECT 上余白 || '/' || 左余白 FROM Report_Info WHERE レポートNo=?;"),
            {reportNo})
        .toString();
}

// The ratios are chosen for their formatting to three decimals: -0.3 must print as "-0.300" and
// 123.45678 must round to "123.457". One rate fills the whole array, so the polygon's expected
// vertices are easy to work out.
reports::YReportRun run(float rate, int y) {
    reports::YReportRun r;
    r.run.rates.fill(rate);
    r.run.ratios = {-0.3f, 18, 12.3456f, 0, 350, -68.6f, 0.05f, 123.45678f};
    r.run.y = y;
    return r;
}

// The second run has rate 0 and Y 0 on purpose: its polygon collapses onto the centre and its
// score prints as " 点" with no number. A single page leaves the second run, captions and heading
// at their defaults.
YchartPage page(bool comparison) {
    YchartPage p;
    p.header.jigyoMei = QStringLiteral("ドルヴァン建設");
    p.header.kessanki = 2;
    p.header.printDate = QStringLiteral("2026/12/12");
    p.comparison = comparison;
    p.first = run(100, 1234);
    if (comparison) {
        p.second = run(0, 0);
        p.caption1 = QStringLiteral("前期");
        p.caption2 = QStringLiteral("当期");
        p.heading = QStringLiteral("前期比較");
    }
    return p;
}

// No report margins are added here, so texts sit at the page's own positions. The same page in a
// window's previewOps() is shifted by that window's margins.
std::vector<PrintOp> draw(const YchartPage& p, bool toPrinter = false) {
    print::PrintState state;
    state.toPrinter = toPrinter;
    print::RecordingTarget t(state);
    reports::DrawYchartPage(p, t);
    return t.ops();
}

// Keeps the drawing order, which the tests rely on when they read circles[0], blue[7] or
// ys.front().
std::vector<PrintOp> ofKind(const std::vector<PrintOp>& ops, PrintOp::Kind kind) {
    std::vector<PrintOp> out;
    for (const PrintOp& op : ops) {
        if (op.kind == kind) out.push_back(op);
    }
    return out;
}

// Expected points are written to three decimals, so the tolerance is half of the last digit.
bool nearPoint(QPointF a, double x, double y) {
    return drawn::near(a.x(), x, 0.0005) && drawn::near(a.y(), y, 0.0005);
}

}  // namespace

class TestRptYchart : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }

    void printedVertices() {
        reports::RadarValues full;
        full.fill(100);
        const auto v = reports::printedRadarVertices(full);
        // The centre is (103, 103) and rate 100 reaches 48 mm, so the top vertex is at 103 - 48 =
        // 55. The diagonals lie 34.186 mm off on both axes, not 48 / √2 = 33.941, so exact 45
        // degree trigonometry would fail here.
        QVERIFY(nearPoint(v[0], 103, 55));
        QVERIFY(nearPoint(v[1], 137.186, 68.814));
        QVERIFY(nearPoint(v[2], 151, 103));
        QVERIFY(nearPoint(v[5], 68.814, 137.186));
        QVERIFY(nearPoint(v[7], 68.814, 68.814));
        for (const QPointF& p : reports::printedRadarVertices({})) QVERIFY(nearPoint(p, 103, 103));
        // The rate is used whole, not cut to one decimal.
        const auto cut = reports::printedRadarVertices({55.55f});
        // 103 - 48 * 0.5555 = 76.336. A rate cut to 55.5 would give 76.36, well outside the
        // tolerance.
        QVERIFY(drawn::near(cut[0].y(), 76.336, 0.0005));
    }

    void ringsTakeTheLastPen_data() {
        QTest::addColumn<bool>("comparison");
        QTest::addColumn<bool>("toPrinter");
        QTest::addColumn<int>("width");
        // The expected width depends on both the page kind and the target: the single page goes
        // from 2 on the preview to 4 on the printer, while the comparison preview uses 1.
        QTest::newRow("15 preview") << false << false << 2;
        QTest::newRow("15 printer") << false << true << 4;
        QTest::newRow("16 preview") << true << false << 1;
    }
    void ringsTakeTheLastPen() {
        QFETCH(bool, comparison);
        QFETCH(bool, toPrinter);
        QFETCH(int, width);
        const auto ops = draw(page(comparison), toPrinter);
        const auto circles = ofKind(ops, PrintOp::Kind::Circle);
        QCOMPARE(circles.size(), size_t(4));
        for (const PrintOp& c : circles) QCOMPARE(c.penWidth, width);
        QCOMPARE(circles[0].color, QColor(0x40, 0x40, 0x40));
        QCOMPARE(circles[3].color, QColor(0x80, 0x80, 0x80));
        // The first ring has the same 48 mm radius as a vertex at rate 100, so a full score
        // touches it.
        QVERIFY(drawn::near(circles[0].radius / kTw, 48));
    }

    void polygons() {
        const auto lines = ofKind(draw(page(true), true), PrintOp::Kind::Line);
        std::vector<PrintOp> blue, orange;
        for (const PrintOp& l : lines) {
            // On the printer target the polygon edges are 6 wide, which separates them from the
            // other lines. This is why the page is drawn with toPrinter set.
            if (l.penWidth != 6) continue;
            if (l.color == QColor(0, 0, 255)) blue.push_back(l);
            if (l.color == QColor(255, 128, 0)) orange.push_back(l);
        }
        QCOMPARE(blue.size(), size_t(8));
        QCOMPARE(orange.size(), size_t(8));
        // Series 1 (rate 100) from x1 to x2; series 2 (rate 0) on the centre.
        QVERIFY(nearPoint(blue[0].p1 / kTw, 103, 55));
        QVERIFY(nearPoint(blue[0].p2 / kTw, 137.186, 68.814));
        // The eighth edge must end where the first began, or the polygon would stay open.
        QVERIFY(nearPoint(blue[7].p2 / kTw, 103, 55));
        QVERIFY(nearPoint(orange[3].p1 / kTw, 103, 103));
    }

    // Row lines every 6.43 mm across the table (the texts go every 6.4).
    void tableRowLines_data() {
        QTest::addColumn<bool>("comparison");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("firstY");
        QTest::addColumn<double>("lastY");
        QTest::addColumn<double>("right");
        // Nine lines span eight steps: 188.43 + 8 * 6.43 = 239.87. The comparison table starts 6
        // mm lower and has one line more: 194.43 + 9 * 6.43 = 252.30.
        QTest::newRow("15") << false << 9 << 188.43 << 239.87 << 142.0;
        QTest::newRow("16") << true << 10 << 194.43 << 252.3 << 188.0;
    }
    void tableRowLines() {
        QFETCH(bool, comparison);
        QFETCH(int, count);
        QFETCH(double, firstY);
        QFETCH(double, lastY);
        QFETCH(double, right);
        std::vector<double> ys;
        for (const PrintOp& op : ofKind(draw(page(comparison)), PrintOp::Kind::Line)) {
            // Only horizontal lines running the full width from 18 mm to the right edge count, so
            // shorter rules and chart lines are left out.
            if (op.p1.y() == op.p2.y() && drawn::near(op.p1.x() / kTw, 18) &&
                drawn::near(op.p2.x() / kTw, right)) {
                ys.push_back(op.p1.y() / kTw);
            }
        }
        // QCOMPARE leaves the function on a mismatch, so front() and back() are never reached with
        // an empty list.
        QCOMPARE(int(ys.size()), count);
        QVERIFY(drawn::near(ys.front(), firstY, 0.001));
        QVERIFY(drawn::near(ys.back(), lastY, 0.001));
    }

    void singlePageTexts() {
        const auto texts = drawn::texts(draw(page(false)));
        QVERIFY(one(texts, QStringLiteral("経営状況（Ｙ）分析チャート"), 70, 15));
        // Row n of the table has its text at 190.2 + 6.4 * (n - 1): x5 at 215.8, x7 at 228.6, and
        // the Y score as the ninth row at 241.4.
        QVERIFY(one(texts, QStringLiteral("1,234 点"), 124, 241.4, true));
        QVERIFY(one(texts, QStringLiteral("-0.300"), 118, 190.2, true));
        QVERIFY(one(texts, QStringLiteral("350.000"), 118, 215.8, true));
        QVERIFY(one(texts, QStringLiteral("0.050"), 118, 228.6, true));
        QVERIFY(one(texts, QStringLiteral("123.457"), 118, 235, true));
        QVERIFY(one(texts, QStringLiteral("100.0%"), 137, 190.2, true));
        QVERIFY(one(texts, QStringLiteral("営業ｷｬｯｼｭﾌﾛｰ(X7)"), 54, 101, true));
        QVERIFY(one(texts, QStringLiteral("営業キャッシュフロー"), 27.5, 228.6));
        QVERIFY(at(texts, QStringLiteral("：前期"), 169).empty());
    }

    void comparisonPageTexts() {
        const auto texts = drawn::texts(draw(page(true)));
        QVERIFY(one(texts, QStringLiteral("経営状況（Ｙ）分析チャート（前期比較）"), 58, 13));
        QVERIFY(one(texts, QStringLiteral("：前期"), 134, 169));
        QVERIFY(one(texts, QStringLiteral("：当期"), 164, 169));
        // Rows lie 6 mm lower than on the single page, so 241.4 becomes 247.4. Both runs hold the
        // same ratios, so only the horizontal position tells their columns apart.
        QVERIFY(one(texts, QStringLiteral("1,234 点"), 130, 247.4, true));
        QVERIFY(one(texts, QStringLiteral(" 点"), 173, 247.4, true));  // Y of 0
        QVERIFY(one(texts, QStringLiteral("100.0%"), 137, 196.2, true));
        QVERIFY(one(texts, QStringLiteral("0.0%"), 185.5, 196.2, true));
        QVERIFY(one(texts, QStringLiteral("-0.300"), 164.5, 196.2, true));
    }

    void comparisonRunsByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("left5");
        QTest::addColumn<QString>("right5");
        // The current run changes sides with the mode: it is on the left against the improved run
        // in mode 2, and on the right against the previous period in mode 4.
        QTest::newRow("2") << 2 << QStringLiteral("経営状況（Ｙ）分析チャート（改善後比較）")
                           << yreports::kRate5Current << yreports::kRate5Improved;
        QTest::newRow("4") << 4 << QStringLiteral("経営状況（Ｙ）分析チャート（前期比較）")
                           << yreports::kRate5Previous << yreports::kRate5Current;
        // The chart screen's rates of XW_Yoso: own company 現状, other 入力値.
        QTest::newRow("3") << 3 << QStringLiteral("経営状況（Ｙ）分析チャート（他社比較）")
                           << QStringLiteral("40.0%") << QStringLiteral("60.0%");
    }
    void comparisonRunsByMode() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, left5);
        QFETCH(QString, right5);
        yreports::Fixture f;
        // Deleting first leaves exactly one row for the key whether or not the fixture had one. It
        // is present in every mode, but only mode 3 expects its 40 and 60.
        db::OpenMainDatabase().exec(QStringLiteral(
            "DELETE FROM XW_Yoso WHERE 決算期=2 AND 要素CD=37;"
            "INSERT INTO XW_Yoso (決算期, 要素CD, 現状, 入力値) VALUES (2, 37, 40, 60);"));
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(mode);
        reports::Rpt_YchartHK r;
        r.openReport();
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
        // Seed margins 10/10.
        QVERIFY(one(drawn::texts(r.previewOps()), title, 58 + 10, 13 + 10));
        // Drawn again from page() without margins, so x5's row is at 196.2 + 4 * 6.4 = 221.8
        // rather than 10 mm lower.
        const auto texts = drawn::texts(draw(r.page()));
        QVERIFY(one(texts, left5, 137, 221.8, true));
        QVERIFY(one(texts, right5, 185.5, 221.8, true));
        auto* note = r.findChild<QLabel*>(QStringLiteral("Lbl_Note"));
        QVERIFY(note);
        QCOMPARE(note->text(),
                 QStringLiteral(
                     "［頁設定］の用紙ｻｲｽﾞ・印刷の向きは、指定に関わらず「A4、縦」となります。"));
    }

    // An open chart must redraw from its own loaded run and margins, even after another window and
    // another engine run have changed the shared GLB state.
    void singleReportKeepsItsCopyAndItsPrintState() {
        yreports::Fixture f;
        reports::Rpt_Ychart chart;
        chart.openReport();
        QCOMPARE(chart.page().first.run.inputs[0], 10000);
        click(&chart, "Kakudai");
        click(&chart, "Kakudai");
        {
            // Another preview with other margins opens and closes.
            reports::Rpt_Keiei sheet;
            sheet.openReport();
            QCOMPARE(GLB.GLB_LeftMargin, 5.0);
            click(&sheet, "Tojiru");
        }
        GLB.GLB_KiSelect = 2;
        CalcYScore(1);  // another screen's engine run
        GLB.GLB_KiSelect = 1;
        // One step out and one back in forces redraws after the shared state changed, and ends at
        // the same 1.5 zoom.
        click(&chart, "SyukuSyo");
        click(&chart, "Kakudai");
        // The page as at zoom 1 with this window's margins, shown at 1.5.
        QCOMPARE(chart.pageImage().width(), qRound(1.5 * 11907 / 15));
        const auto title = at(drawn::texts(chart.previewOps()),
                              QStringLiteral("経営状況（Ｙ）分析チャート"), 15 + 10);
        QCOMPARE(title.size(), size_t(1));
        QVERIFY(drawn::near(title[0].left, 70 + 10));
        // Zoom enlarges the image only; the recorded font size and positions stay as at zoom 1.
        QCOMPARE(title[0].size, 16.0f);
        // x5's rate is still the one loaded.
        const double row5 = 215.8 + 10;
        QCOMPARE(at(drawn::texts(chart.previewOps()), yreports::kRate5Current, row5).size(),
                 size_t(1));
        click(&chart, "Tojiru");
        // Both reports must keep their own margins in their own rows: the chart closes last, after
        // the sheet had put 5.0 into the shared state.
        QCOMPARE(rowMargins(15), QStringLiteral("10.0/10.0"));
        QCOMPARE(rowMargins(11), QStringLiteral("5.0/5.0"));
    }

    void unreadableFileShowsAnErrorAndNoPage() {
        yreports::Fixture f;
        {
            // The inner scope closes the file, so the text is on disk before the report tries to
            // read it.
            QFile file(f.app.path() + QStringLiteral("/Dorvane.dat"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("this is no data file at all, only text in place of the company's data");
        }
        // The recorder must exist before openReport(), as the error box is raised while opening.
        platform::MessageRecorder rec;
        reports::Rpt_Ychart r;
        r.openReport();
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("印刷エラー"));
        QVERIFY(rec.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QVERIFY(r.pageImage().isNull());
        // With no page loaded, the print button must not send a job.
        click(&r, "Prt_Exe");
        QCOMPARE(f.jobs.jobs().size(), size_t(0));
    }

    void missingRowGivesAnA4PortraitPage() {
        yreports::Fixture f;
        db::OpenMainDatabase().run(QStringLiteral("DELETE FROM Report_Info WHERE レポートNo=15;"));
        reports::Rpt_Ychart r;
        r.openReport();
        // The size at zoom 1: the width of 793.8 pixels rounds to 794.
        QCOMPARE(r.pageImage().size(), QSize(794, 1123));
        QVERIFY(!r.previewOps().empty());
        // Closing writes no row back.
        click(&r, "Tojiru");
        QCOMPARE(rowMargins(15), QString());
    }

    // One PDF per Y report: the orientation, the title and a value on its row.
    void printsOnePdfEach_data() {
        QTest::addColumn<int>("reportNo");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("row");
        // Orientation 1 is portrait, as the chart reports demand whatever the page setup says.
        QTest::newRow("11") << 11 << 2 << QStringLiteral("経営状況分析8の指標(改善前)")
                            << QStringLiteral("固定資産\\s+10,000");
        QTest::newRow("12") << 12 << 2 << QStringLiteral("経営状況分析8の指標(前期比較)")
                            << QStringLiteral("固定資産\\s+30,000\\s+10,000");
        QTest::newRow("15") << 15 << 1 << QStringLiteral("経営状況（Ｙ）分析チャート")
                            << QStringLiteral(
                                   "自己資本対固定資産比率\\s+350\\.0\\s+-76\\.5.*100\\.0%");
        QTest::newRow("16") << 16 << 1 << QStringLiteral("経営状況（Ｙ）分析チャート（前期比較）")
                            << QStringLiteral("自己資本対固定資産比率.*57\\.0%.*100\\.0%");
    }
    void printsOnePdfEach() {
        QFETCH(int, reportNo);
        QFETCH(int, orientation);
        QFETCH(QString, title);
        QFETCH(QString, row);
        yreports::Fixture f;
        // Set before opening because the comparison reports choose their two runs by it; 4 gives
        // the 前期比較 titles expected for 12 and 16.
        GLB.GLB_GenjoKaizen = 4;
        std::unique_ptr<print::ReportFrame> r;
        switch (reportNo) {
            case 11:
                r = std::make_unique<reports::Rpt_Keiei>();
                break;
            case 12:
                r = std::make_unique<reports::Rpt_KeieiHK>();
                break;
            case 15:
                r = std::make_unique<reports::Rpt_Ychart>();
                break;
            default:
                r = std::make_unique<reports::Rpt_YchartHK>();
                break;
        }
        r->openReport();
        click(r.get(), "Prt_Exe");
        QCOMPARE(f.jobs.jobs().size(), size_t(1));
        QCOMPARE(f.jobs.jobs()[0].orientation, orientation);
        const QString layout = printed::pdfText(f.jobs.jobs()[0].file, QStringLiteral("-layout"));
        QVERIFY2(yreports::spaced(title).match(layout).hasMatch(), qPrintable(layout));
        // By default "." does not match a line break, so the label and its values must stand on
        // one line of the extracted text. The -layout option keeps table rows together for this.
        QVERIFY2(QRegularExpression(row).match(layout).hasMatch(), qPrintable(layout));
    }
};

// The test class is declared in a .cpp file, so its generated moc code has to be included below
// it, or the program would not link.
QTEST_MAIN(TestRptYchart)
#include "test_rpt_ychart.moc"
