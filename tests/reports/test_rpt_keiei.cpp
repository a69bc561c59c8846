/*
 * Checks the sheet of eight management ratios in its single form and in the form that compares two
 * runs. The layout tests fill a KeieiSheet by hand, draw it into a recording target and measure
 * texts, lines and bars in millimetres. The report tests store statements through a fixture, set
 * the global mode and period, open Rpt_Keiei or Rpt_KeieiHK, and look at both the preview and the
 * page it holds. Page positions are without margins, while preview positions include the shift the
 * margins cause.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DrawnTexts.h"
#include "PageInk.h"
#include "TestAppFolder.h"
#include "YReportCompany.h"
#include "database/ScoreReaders.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "print/SystemPrinter.h"
#include "reports/Rpt_Keiei.h"
#include "reports/Rpt_KeieiHK.h"
#include "state/GlobalState.h"

using drawn::at;
using drawn::one;
using print::PrintOp;
using reports::KeieiSheet;

namespace {

constexpr double kTw = print::kTwipsPerMm;

using yreports::click;

// A run whose every figure can be told apart on the page.
reports::YReportRun handRun(float rate1, float rate8) {
    reports::YReportRun r;
    // The values test the formatting as well: -0.3 must print as -0.300, and 12.3456 is rounded to
    // 12.346.
    r.run.ratios = {-0.3f, 18, 12.3456f, 0, 350, -68.6f, 1.25f, 100};
    // The first and last rates are parameters because they sit at the ends of the chart; tests set
    // them to 0 or 100 to check both limits of a bar.
    r.run.rates = {rate1, 0, 57.1234f, 45.67f, 100, 0, 50, rate8};
    // The 0 in second place must leave its cell empty, and -12345 checks the sign together with
    // the separator.
    r.run.inputs = {12345, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -12345, 13};
    r.run.a = 1.2f;
    r.run.y = 1012;
    return r;
}

KeieiSheet singleSheet(bool officeMode) {
    KeieiSheet s;
    s.header.jigyoMei = QStringLiteral("ドルヴァン建設");
    s.header.kessanki = 2;
    s.header.officeMode = officeMode;
    s.header.jimusyoMei = QStringLiteral("山田会計");
    s.header.printDate = QStringLiteral("2026/12/12");
    s.first = handRun(100, 0);
    return s;
}

KeieiSheet comparisonSheet(int mode) {
    KeieiSheet s = singleSheet(false);
    s.comparison = true;
    // The rates are the reverse of the first run's, 0 and 100 against 100 and 0, so swapped runs
    // would show in the first and last rows.
    s.second = handRun(0, 100);
    // A Y of 0 stands for an empty cell in the comparison; the first run keeps 1012.
    s.second.run.y = 0;
    const analysis::YComparison words = analysis::yComparisonCaptions(mode);
    s.caption1 = words.caption1;
    s.caption2 = words.caption2;
    s.heading = words.heading;
    return s;
}

// The default state has no margins, so the recorded positions are those of the page itself.
std::vector<PrintOp> draw(const KeieiSheet& s, const print::PrintState& state = {}) {
    print::RecordingTarget t(state);
    reports::DrawKeieiSheet(s, t);
    return t.ops();
}

// The filled bars, in drawing order, in millimetres.
std::vector<QRectF> bars(const std::vector<PrintOp>& ops, QColor* firstColour = nullptr) {
    std::vector<QRectF> out;
    for (const PrintOp& op : ops) {
        // Bars of zero width are kept, since a rate of 0 still records a fill. The counts of 8 and
        // 16 below depend on this.
        if (op.kind != PrintOp::Kind::BoxFill) continue;
        // The colour is taken from the first bar alone and stays untouched if there is none.
        if (out.empty() && firstColour) *firstColour = op.color;
        out.push_back(QRectF(op.p1 / kTw, op.p2 / kTw));
    }
    return out;
}

}  // namespace

class TestRptKeiei : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }

    void singleSheetRowsAndCells() {
        const auto texts = drawn::texts(draw(singleSheet(false)));
        QVERIFY(one(texts, QStringLiteral("X1"), 28.5, 37));
        QVERIFY(one(texts, QStringLiteral("-0.300"), 145, 37, true));
        QVERIFY(one(texts, QStringLiteral("100.0%"), 260, 37, true));
        QVERIFY(one(texts, QStringLiteral("12.346"), 145, 57, true));
        // Rates get one decimal and a percent sign: 57.1234 becomes 57.1%.
        QVERIFY(one(texts, QStringLiteral("57.1%"), 260, 57, true));
        QVERIFY(one(texts, QStringLiteral("350.000"), 145, 78, true));
        // Rows 4 and 7 carry the same weight, from the shorter text's x.
        QVERIFY(one(texts, QStringLiteral("5.7％"), 100, 67));
        QVERIFY(one(texts, QStringLiteral("5.7％"), 100, 98));
        QVERIFY(one(texts, QStringLiteral("29.9％"), 98.3, 37));
        QVERIFY(one(texts, QStringLiteral("1.2"), 260, 117.8, true));
        QVERIFY(one(texts, QStringLiteral("1,012"), 260, 126.8, true));
        QVERIFY(one(texts, QStringLiteral("12,345"), 90, 129.5, true));
        QVERIFY(one(texts, QStringLiteral("-12,345"), 185, 167, true));
        QVERIFY(one(texts, QStringLiteral("金　額"), 75, 122));
        QVERIFY(one(texts, QStringLiteral("経 営 状 況 分 析 8 の 指 標 (改 善 前)"), 95, 11));
        // An amount of 0 leaves its cell empty.
        QVERIFY(drawn::anyAt(texts, 137, 67, 92).empty());
        // The legend for upper and lower lines belongs to the comparison and must not appear here.
        QVERIFY(at(texts, QStringLiteral("上段：改善前"), 137).empty());
    }

    void singleSheetBars() {
        QColor colour;
        const auto b = bars(draw(singleSheet(false)), &colour);
        QCOMPARE(b.size(), size_t(8));
        QCOMPARE(colour, print::vbColor(print::kAppWorkspaceColor));
        QVERIFY(colour != QColor(0x0C, 0, 0));  // a system colour, not near-black
        // Rate 100 reaches 245, rate 0 has no width.
        QVERIFY(drawn::near(b[0].left(), 166) && drawn::near(b[0].right(), 245));
        QVERIFY(drawn::near(b[0].top(), 36.2) && drawn::near(b[0].bottom(), 40.2));
        QCOMPARE(b[1].width(), 0.0);
        // The bars keep a step of 10.2 mm down to the last one: 36.2 + 7 × 10.2 = 107.6. The
        // shorter seventh row moves a line but not the bars.
        QVERIFY(drawn::near(b[7].top(), 107.6));
    }

    // The seventh row is 10 mm high: its lower line lies at 104.2, not 104.4.
    void rowLines() {
        std::vector<double> ys;
        for (const PrintOp& op : draw(singleSheet(false))) {
            // Keeps horizontal lines, then those that span the table from 27 to 264. The remaining
            // lines of the page do not matter here.
            if (op.kind != PrintOp::Kind::Line || op.p1.y() != op.p2.y()) continue;
            if (drawn::near(op.p1.x() / kTw, 27) && drawn::near(op.p2.x() / kTw, 264)) {
                ys.push_back(op.p1.y() / kTw);
            }
        }
        const std::vector<double> expected{33, 43.2, 53.4, 63.6, 73.8, 84, 94.2, 104.2};
        QCOMPARE(ys.size(), expected.size());
        // The lines are compared in drawing order, so they must also be drawn from top to bottom.
        for (size_t i = 0; i < ys.size(); ++i) QVERIFY(drawn::near(ys[i], expected[i]));
    }

    void officeNameOnlyInOfficeMode_data() {
        QTest::addColumn<bool>("officeMode");
        QTest::newRow("single company") << false;
        QTest::newRow("office") << true;
    }
    void officeNameOnlyInOfficeMode() {
        QFETCH(bool, officeMode);
        const auto texts = drawn::texts(draw(singleSheet(officeMode)));
        const auto office = at(texts, QStringLiteral("山田会計"), 15);
        QCOMPARE(office.size(), size_t(officeMode ? 1 : 0));
        // The name is measured at its right edge, and the size check above guards the index.
        if (officeMode) QVERIFY(drawn::near(office[0].right, 283));
    }

    // The preview at 1.5 lays the page out as at zoom 1 and scales its
    // picture, the margins with it.
    void zoomScalesThePageWithItsMargins() {
        print::PrintState state;
        state.offsetX = 10;
        state.offsetY = 5;
        const auto preview = [&](double zoom) {
            // The paper size is in twips, landscape A4. At zoom 1 a pixel is 15 twips.
            auto t = std::make_unique<print::PreviewTarget>(state, 16840, 11907,
                                                            print::vbColor(print::kWhite), zoom);
            reports::DrawKeieiSheet(singleSheet(false), *t);
            return t;
        };
        // This local hides the helper drawn::one for the rest of the test, so texts are searched
        // by hand below.
        const auto one = preview(1);
        const auto zoomed = preview(1.5);
        // Without this flag the loop would pass on a preview that never draws X1.
        bool found = false;
        for (const PrintOp& op : zoomed->ops()) {
            if (op.kind != PrintOp::Kind::Text || op.text != QLatin1String("X1")) continue;
            // The recorded operations stay in unzoomed units with the margins added: X1 is at 38.5
            // and 42 mm and at 10 pt, although the zoom is 1.5. The zoom shows in the picture
            // alone.
            QVERIFY(qAbs(op.p1.x() - (28.5 + 10) * kTw) < 0.05);
            QVERIFY(qAbs(op.p1.y() - (37 + 5) * kTw) < 0.05);
            QCOMPARE(op.fontSize, 10.0f);
            found = true;
        }
        QVERIFY(found);
        const QImage atOne = one->image();
        const QImage atZoom = zoomed->image();
        // For example, the width is 1.5 × 16840 / 15 = 1684 pixels.
        QCOMPARE(atZoom.size(), QSize(qRound(1.5 * 16840 / 15), qRound(1.5 * 11907 / 15)));
        const pageink::Edges a = pageink::inkEdges(atOne, atOne.rect());
        const pageink::Edges b = pageink::inkEdges(atZoom, atZoom.rect());
        // The ink of the zoomed picture must lie 1.5 times as far out on all four sides. Margins
        // left unscaled would shift the left and top edges. One pixel is allowed for rounding.
        QVERIFY(qAbs(b.left - 1.5 * a.left) <= 1.0);
        QVERIFY(qAbs(b.top - 1.5 * a.top) <= 1.0);
        QVERIFY(qAbs(b.right - 1.5 * a.right) <= 1.0);
        QVERIFY(qAbs(b.bottom - 1.5 * a.bottom) <= 1.0);
    }

    void comparisonLinesBarsAndWords_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading1");
        QTest::addColumn<QString>("heading2");
        QTest::addColumn<QString>("legend1");
        QTest::addColumn<QString>("legend2");
        QTest::newRow("2") << 2 << QStringLiteral("経 営 状 況 分 析 8 の 指 標 ( 改善後比較 )")
                           << QStringLiteral("改善前金額") << QStringLiteral("改善後金額")
                           << QStringLiteral("上段：改善前") << QStringLiteral("下段：改善後");
        QTest::newRow("4") << 4 << QStringLiteral("経 営 状 況 分 析 8 の 指 標 ( 前期比較 )")
                           << QStringLiteral("前期金額") << QStringLiteral("当期金額")
                           << QStringLiteral("上段：前期") << QStringLiteral("下段：当期");
    }
    void comparisonLinesBarsAndWords() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, heading1);
        QFETCH(QString, heading2);
        QFETCH(QString, legend1);
        QFETCH(QString, legend2);
        const auto ops = draw(comparisonSheet(mode));
        const auto texts = drawn::texts(ops);
        QVERIFY(one(texts, title, 88, 11));
        QVERIFY(one(texts, heading1, 71, 122));
        // The amounts stand in two blocks, so each heading appears twice, 95 mm apart.
        QVERIFY(one(texts, heading1, 166, 122));
        QVERIFY(one(texts, heading2, 96, 122));
        QVERIFY(one(texts, heading2, 191, 122));
        QVERIFY(one(texts, legend1, 242, 137));
        QVERIFY(one(texts, legend2, 242, 143));
        // First run on the upper line, second on the lower; rate 100 above, 0 below.
        QVERIFY(one(texts, QStringLiteral("100.0%"), 260, 34.8, true));
        QVERIFY(one(texts, QStringLiteral("0.0%"), 260, 38.8, true));
        // Y of the second run, 0: an empty cell; amounts in two columns.
        QVERIFY(drawn::anyAt(texts, 126.8, 245, 264).empty());
        // Both runs hold the same amounts, so the figure appears twice on this line, ending at 90
        // and at 115.
        QCOMPARE(at(texts, QStringLiteral("12,345"), 129.5).size(), size_t(2));
        QVERIFY(one(texts, QStringLiteral("12,345"), 115, 129.5, true));

        const auto b = bars(ops);
        QCOMPARE(b.size(), size_t(16));
        // The first run's eight bars are drawn first, then the second's, so b[0] and b[8] share a
        // row. Each is 2 mm high with a gap of 0.7 between them: 35.7 to 37.7, then 38.4 to 40.4.
        QVERIFY(drawn::near(b[0].top(), 35.7) && drawn::near(b[0].bottom(), 37.7));
        QVERIFY(drawn::near(b[8].top(), 38.4) && drawn::near(b[8].bottom(), 40.4));
        QVERIFY(drawn::near(b[7].top(), 107.1) && drawn::near(b[7].bottom(), 109.1));
        QVERIFY(drawn::near(b[15].top(), 109.8) && drawn::near(b[15].bottom(), 111.8));
        QVERIFY(drawn::near(b[0].right(), 245) && drawn::near(b[8].right(), 166));
        int blue = 0, yellow = 0;
        for (const PrintOp& op : ops) {
            if (op.kind != PrintOp::Kind::BoxFill) continue;
            // Adds one when the colour matches. Bars of zero width count too, so each run reaches
            // 8.
            blue += op.color == QColor(0, 0, 255);
            yellow += op.color == QColor(255, 255, 0);
        }
        QCOMPARE(blue, 8);
        QCOMPARE(yellow, 8);
    }

    // Which run fills which line and column, from the stored statements.
    void comparisonRunsByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("upperAmount");
        QTest::addColumn<QString>("lowerAmount");
        QTest::addColumn<QString>("upperRate5");
        QTest::addColumn<QString>("lowerRate5");
        // The current period's 10,000 is the upper amount in mode 2 and the lower one in mode 4,
        // so a swapped pair cannot pass both rows.
        QTest::newRow("2 before, after")
            << 2 << QStringLiteral("10,000") << QStringLiteral("20,000") << yreports::kRate5Current
            << yreports::kRate5Improved;
        QTest::newRow("4 previous, current")
            << 4 << QStringLiteral("30,000") << QStringLiteral("10,000") << yreports::kRate5Previous
            << yreports::kRate5Current;
    }
    void comparisonRunsByMode() {
        QFETCH(int, mode);
        QFETCH(QString, upperAmount);
        QFETCH(QString, lowerAmount);
        QFETCH(QString, upperRate5);
        QFETCH(QString, lowerRate5);
        yreports::Fixture f;
        // Mode and period are set before openReport, which picks the two runs from them.
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(mode);
        GLB.GLB_KiSelect = 1;
        reports::Rpt_KeieiHK r;
        r.openReport();
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
        // Drawn 5 mm left of the left margin (seed 10): x lands at x + 5.
        QVERIFY(one(drawn::texts(r.previewOps()), QStringLiteral("X1"), 28.5 + 5, 37 + 5));
        // The page is drawn again without margins, so the positions match those of the hand-made
        // sheets.
        const auto texts = drawn::texts(draw(r.page()));
        QVERIFY(one(texts, upperAmount, 90, 129.5, true));
        QVERIFY(one(texts, lowerAmount, 115, 129.5, true));
        QVERIFY(one(texts, upperRate5, 260, 75.8, true));
        QVERIFY(one(texts, lowerRate5, 260, 79.8, true));

        // Another window runs the engine on other data: nothing here moves.
        QStringList before;
        for (const auto& t : drawn::texts(r.previewOps())) before << t.text;
        // Runs the engine for the other selection and then restores the selection, so that the
        // engine's results are the part left changed.
        GLB.GLB_KiSelect = 2;
        CalcYScore(2);
        GLB.GLB_KiSelect = 1;
        // Zooming in and out again makes the window redraw. The texts stay the same if it draws
        // from its own page and not from the engine's latest results.
        click(&r, "Kakudai");
        click(&r, "SyukuSyo");
        QStringList after;
        for (const auto& t : drawn::texts(r.previewOps())) after << t.text;
        QCOMPARE(after, before);
    }

    void otherCompanyModePrintsRatesOnly() {
        yreports::Fixture f;
        db::Connection c = db::OpenMainDatabase();
        // The old row is removed first so that item 33 exists once, with 100 as its current value
        // and 25 as its entered value.
        c.run(QStringLiteral("DELETE FROM XW_Yoso WHERE 決算期=2 AND 要素CD=33;"));
        c.run(QStringLiteral(
            "INSERT INTO XW_Yoso (決算期, 要素CD, 現状, 入力値) VALUES (2, 33, 100, 25);"));
        GLB.GLB_GenjoKaizen = 3;
        reports::Rpt_KeieiHK r;
        r.openReport();
        const KeieiSheet& s = r.page();
        QCOMPARE(s.heading, QStringLiteral("他社比較"));
        // The first run takes the current value and the second the entered one, so the upper line
        // shows 100.0% and the lower 25.0%.
        QCOMPARE(s.first.run.rates[0], 100.0f);
        QCOMPARE(s.second.run.rates[0], 25.0f);
        const auto texts = drawn::texts(draw(s));
        QVERIFY(one(texts, QStringLiteral("100.0%"), 260, 34.8, true));
        QVERIFY(one(texts, QStringLiteral("25.0%"), 260, 38.8, true));
        QVERIFY(drawn::anyAt(texts, 34.8, 129, 147).empty());   // no ratio
        QVERIFY(drawn::anyAt(texts, 117.8, 245, 264).empty());  // no A
        QVERIFY(drawn::anyAt(texts, 129.5, 67, 117).empty());   // no amounts
    }

    void singleReportScoresTheCurrentPeriodOnce() {
        yreports::Fixture f;
        GLB.GLB_KiSelect = 1;
        // 11 is the value for office mode, which brings the office name onto the page.
        GLB.GLB_Kanrisya = 11;
        GLB.GLB_JimusyoMei = QStringLiteral("山田会計");
        reports::Rpt_Keiei r;
        r.openReport();
        QCOMPARE(r.page().first.run.inputs[0], 10000);
        // Seed margins 5/5; the office name of office mode at the top right.
        const auto preview = drawn::texts(r.previewOps());
        QVERIFY(one(preview, QStringLiteral("X1"), 28.5 + 5, 37 + 5));
        QVERIFY(one(preview, QStringLiteral("山田会計"), 283 + 5, 15 + 5, true));
        const auto texts = drawn::texts(draw(r.page()));
        QVERIFY(one(texts, QStringLiteral("10,000"), 90, 129.5, true));
        // The single sheet has one line per row, so the fifth rate is at 78, between the 75.8 and
        // 79.8 of the comparison.
        QVERIFY(one(texts, yreports::kRate5Current, 260, 78, true));
    }
};

QTEST_MAIN(TestRptKeiei)
#include "test_rpt_keiei.moc"
