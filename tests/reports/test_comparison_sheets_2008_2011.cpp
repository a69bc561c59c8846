// The improvement comparison sheets of the 2008 and the 2011 rules: where
// each value stands, what a missing block leaves blank, the fixed part and
// the printed page.

#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <tuple>

#include "DrawnTexts.h"
#include "PrintedPages.h"
#include "ReportFixture.h"
#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/NumberText.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "engine/PScore.h"
#include "platform/Fonts.h"
#include "reports/ComparisonReport.h"
#include "reports/Rpt_Kekka.h"
#include "state/GlobalState.h"

using reports::ComparisonColumn;
using reports::ComparisonReportData;
using reports::ComparisonReportSettings;

namespace {

// Period 5 is the one the sheets are loaded for; ruleCompany() also makes period 4 before it. The
// heading tests spell the number out as 第5期決算, so a change here has to be carried into
// header_data().
constexpr int kPeriod = 5;

using drawn::anyAt;
using drawn::at;
using drawn::near;
using drawn::shows;
using Drawn = drawn::Text;

// Rule 1 picks the 2008 sheet and any other number the 2011 one. The data rows pass 1 or 2, and
// ruleCompany() stores the same number as item 210, so sheet and stored rule agree.
ComparisonReportSettings settingsOf(int rule) {
    return rule == 1 ? reports::kaizenHK2008Settings() : reports::kaizenHK2011Settings();
}

// Writes one item of period 5 in the one case named by `column` and leaves the other cases to
// themselves. An invalid QVariant empties the item, which blocksNotStored() uses to take the W
// total away.
void setCell(db::Connection& c, int code, const char* column, const QVariant& v) {
    reportfixture::setCaseItem(c, kPeriod, code, column, v);
}

// Period 5 under rule version `rule` with three cases in use: the current
// state, the working improvement case and saved copy 1.
std::unique_ptr<TestAppFolder> ruleCompany(int rule) {
    auto app = reportfixture::company(kPeriod - 1, kPeriod);
    db::Connection c = db::OpenMainDatabase();
    setCell(c, 210, "現状", rule);
    // Each tuple is a statement code with its figure in the current state and in the working case.
    // The two figures differ on every line, so the second column cannot pass by repeating the
    // first.
    for (auto [code, current, improved] : {std::tuple{179, 40e6, 42e6},
                                           {229, 30e6, 25e6},
                                           {319, 50e6, 80e6},
                                           {399, 200e6, 220e6},
                                           {402, 500e6, 520e6},
                                           {419, 60e6, 70e6},
                                           {469, 12e6, 20e6},
                                           {489, 10e6, 15e6}}) {
        reportfixture::setLine(c, kPeriod, code, current, improved);
    }
    // Without a slot name the row goes to the current state; 改0 and 改1 address the working case
    // and copy 1. X1 climbs 700, 720, 740 and Z 800, 810, 820, so a figure printed in the wrong
    // column is noticed.
    reportfixture::setRow(c, kPeriod, 0,
                          {0, 700, {0, 0, 1000, 0, 0, 500}, {1, 2, 3, 4, 5, 6}, 800});
    reportfixture::setRow(c, kPeriod, 0, {0, 720, {0, 0, 1100, 0, 0, 550}, {2, 2, 3, 4, 5, 6}, 810},
                          QStringLiteral("改0"));
    reportfixture::setRow(c, kPeriod, 0, {0, 740, {0, 0, 1200, 0, 0, 600}, {3, 2, 3, 4, 5, 6}, 820},
                          QStringLiteral("改1"));
    // Item 200 holds the W total and item 100 a value whose presence makes a saved case count as
    // in use, see fourColumns(). The division is between integers: 900, 920 and 940 all give 9,
    // printed as 9 点 in positions().
    for (auto [column, w] : {std::pair{"現状", 900}, {"改善後0", 920}, {"改善後1", 940}}) {
        setCell(c, 200, column, w);
        setCell(c, 100, column, w / 100);
    }
    return app;
}

// Draws straight from the data into a recorder, without a window, so the positions checked are
// those of the sheet itself. A position of -1 draws the page with no work type chosen.
std::vector<Drawn> draw(int rule, const ComparisonReportData& data, int position) {
    return drawn::drawnBy([&](auto& t) {
        reports::DrawComparisonSheet(*settingsOf(rule).layout, data, position, t);
    });
}

// Reads through a connection of its own, so it has to be called after a test has made its changes;
// later ones are not in the returned data.
ComparisonReportData load(int rule) {
    db::Connection c = db::OpenMainDatabase();
    return reports::LoadComparisonReportData(c, settingsOf(rule));
}

// The y of the lines a sheet leaves blank when a block is not stored.
struct Lines {
    // The heading row and the footnote line. noWorkTypeListed() examines what lies between them.
    double head, noteY;
    std::vector<double> z;  // staff counts, Z1, prime amount, Z2, Z
    std::vector<double> w;  // first and last W rows and some between
    // The row of P, looked for once in every column in use.
    double p;
    double title;
};

// The two sheets differ in row pitch, mostly 6 mm for 2008 and 5.2 mm for 2011. On the 2011 sheet
// the W rows start at 141.1, and five rows on is 141.1 + 5 x 5.2 = 167.1. The members are filled
// by order, so a new one in Lines needs its value at the same place in both lists.
Lines linesOf(int rule) {
    if (rule == 1) {
        return {25.7,
                266.2,
                {99.2, 105.2, 110.2, 116.2, 122.2, 128.2},
                {152.2, 182.2, 188.2, 218.2, 242.2, 254.2},
                259.2,
                6.0};
    }
    return {30.0,
            272.2,
            {94.9, 101.0, 104.7, 109.9, 115.1, 120.3},
            {141.1, 167.1, 177.5, 208.7, 229.5, 239.9, 260.7},
            265.4,
            11.0};
}

}  // namespace

// Tests that read a database put a fresh company into app_, and cleanup() drops it after every
// data row, so no row sees the edits of another. header() and frame() draw from data in memory and
// need no company.
class TestComparisonSheets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;

  private slots:
    // Runs once, before the first page is drawn, so every test draws with the same fonts.
    void initTestCase() { platform::installFontSubstitutions(); }
    // QTest calls this after each data row, also after a failed one. The global is put back here
    // because it outlives the test object's company folder.
    void cleanup() {
        app_.reset();
        GLB.GLB_Kanrisya = 0;
    }

    // Stored items of the current state where the sheet puts them.
    void positions_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QList<int>>("items");  // code, value, ... of 現状
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<double>>("blank");  // column 1 lines left empty
        using L = QList<int>;
        // 101 = 2 prints 適用なし while 103 = 2 leaves its row at 164.2 empty. Items 151 and 152
        // appear as their mean: (101 + 200) / 2 = 150.5, shown as 150.
        QTest::newRow("2008")
            << 1 << L{111, 35, 110, 6, 131, 1, 101, 2, 103, 2, 151, 101, 152, 200}
            << QStringList{"改 善 前@75.4@25.7",
                           "改善前後の全分析値比較表 （土木一式）@73.0@6.0",
                           "②@71.5@92.2",
                           "700 点@>92.5@92.2",
                           "5@>84.5@105.2",
                           "4@>76.5@105.2",
                           "35 年@>82.5@188.2",
                           "6 点@>92.5@188.2",
                           "無@79.5@200.2",
                           "有@79.5@206.2",
                           "適用なし@75.5@152.2",
                           "150@>92.5@242.2",
                           "9 点@>92.5@182.2",
                           "900 点@>92.5@254.2",
                           "①②③：採用平均年を表します。（①：基準決算　②：２期平均　③：３期平均）"
                           "@19.5@266.2"}
            << QList<double>{164.2};
        // A stored 0 is still a figure: 212 = 0 prints 0台. The mean of 151 and 152 may be
        // negative: (-3 + 0) / 2 = -1.5, shown as -2. The head 保存値３ belongs to column 5 and is
        // drawn though just three columns are in use.
        QTest::newRow("2011")
            << 2 << L{211, 1, 121, 1, 120, 4, 212, 0, 214, 1, 215, 2, 151, -3, 152, 0}
            << QStringList{"改 善 前@75.4@30.0",
                           "保存値３@175.4@30.0",
                           "改善前後の全分析値比較表 （土木一式）@73.0@11.0",
                           "4@>76.5@101.0",
                           "3@>92.5@94.9",
                           "800 点@>92.5@120.3",
                           "有@82.5@177.5",
                           "有@79.5@187.9",
                           "4 点@>92.5@187.9",
                           "0台@74.5@239.9",
                           "有@79.5@245.1",
                           "-2@>92.5@229.5",
                           "900 点@>92.5@260.7",
                           "①②③：採用平均年を表します。（①：基準決算　②：２期平均　③：３期平均）"
                           "@19.5@272.2"}
            << QList<double>{250.3};
    }
    // Puts the items into the current state, which is column 1, then checks the texts expected
    // there. After that it compares the Y, ratio and P rows of all columns with the loaded data.
    void positions() {
        QFETCH(int, rule);
        QFETCH(QList<int>, items);
        QFETCH(QStringList, shown);
        QFETCH(QList<double>, blank);
        app_ = ruleCompany(rule);
        {
            // The inner block ends the writing connection before load() opens the next one.
            db::Connection c = db::OpenMainDatabase();
            // Steps by two through code and value; the i + 1 test keeps the last read inside the
            // list.
            for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
                setCell(c, items[i], "現状", items[i + 1]);
            }
        }
        const ComparisonReportData d = load(rule);
        // Current state, working case and saved copy 1.
        QCOMPARE(d.columnCount, 3);
        const auto all = draw(rule, d, 0);
        for (const QString& s : shown) QVERIFY2(shows(all, s), qPrintable(s));
        // 69.5 to 94.5 is the width of column 1, so texts of the other columns on the same row do
        // not count.
        for (double y : blank) {
            QVERIFY2(anyAt(all, y, 69.5, 94.5).empty(), qPrintable(QString::number(y)));
        }
        // Y and the first ratio 1 mm inside the column, P 3 mm, in each
        // column in use and no further.
        const Lines lines = linesOf(rule);
        const double yLine = rule == 1 ? 80.2 : 77.1;
        const double ratioLine = rule == 1 ? 32.2 : 35.5;
        // Columns are 25 mm wide from 69.5. Column 2 starts at 94.5, so its Y and ratio end at
        // 118.5 and its P at 116.5. In columns 4 and 5 no P may stand, and the loop moves on there
        // before d.columns is indexed.
        for (int k = 1; k <= 5; ++k) {
            const double left = 69.5 + 25 * (k - 1);
            const auto ys = anyAt(all, yLine, left, left + 25);
            const auto ratios = anyAt(all, ratioLine, left, left + 25);
            const auto ps = anyAt(all, lines.p, left, left + 25);
            QCOMPARE(ps.size(), size_t(k <= 3 ? 1 : 0));
            if (k > 3) continue;
            const ComparisonColumn& col = d.columns[size_t(k - 1)];
            QCOMPARE(ys.size(), size_t(1));
            QCOMPARE(ys[0].text, db::commaText(col.y.y) + QStringLiteral(" 点"));
            QVERIFY(near(ys[0].right, left + 24));
            QCOMPARE(ratios.size(), size_t(1));
            QVERIFY(near(ratios[0].right, left + 24));
            QCOMPARE(ps[0].text, db::commaText(col.p[0]) + QStringLiteral(" 点"));
            QVERIFY(near(ps[0].right, left + 22));
            QCOMPARE(ps[0].size, 11.0f);
        }
    }

    // 評点Z empty in the working case: its staff, Z1, prime rows and Z stay
    // blank and P counts Z as 0; W total empty: the whole W block blank.
    void blocksNotStored_data() {
        QTest::addColumn<int>("rule");
        QTest::newRow("2008") << 1;
        QTest::newRow("2011") << 2;
    }
    // Clears the two totals of the working case and leaves its other figures stored, so the blank
    // rows must come from the missing totals. Column 1 keeps its totals and serves as the
    // comparison.
    void blocksNotStored() {
        QFETCH(int, rule);
        app_ = ruleCompany(rule);
        {
            db::Connection c = db::OpenMainDatabase();
            // Work type 0 is the row on the page, drawn at position 0. Its staff and prime figures
            // stay in the table; just the Z score of the working case goes.
            c.run(
                QStringLiteral("UPDATE Kandaka_Gj SET 改0評点Z=NULL WHERE 決算期=? AND 工種CD=0;"),
                {kPeriod});
            setCell(c, 200, "改善後0", QVariant());
            // Gives the W block of this case an item that could be printed. Its row must stay
            // blank all the same, since the total is gone.
            setCell(c, 101, "改善後0", 1);
        }
        const ComparisonReportData d = load(rule);
        const auto all = draw(rule, d, 0);
        const Lines lines = linesOf(rule);
        std::vector<double> empty = lines.z;
        empty.insert(empty.end(), lines.w.begin(), lines.w.end());
        // The same row must be empty in column 2 and filled in column 1. The second check guards
        // the first: a wrong y in Lines would otherwise look like a blank row.
        for (double y : empty) {
            QVERIFY2(anyAt(all, y, 94.5, 119.5).empty(), qPrintable(QString::number(y)));
            QVERIFY2(!anyAt(all, y, 69.5, 94.5).empty(), qPrintable(QString::number(y)));
        }
        const ComparisonColumn& col = d.columns[1];
        // The arguments run X1, X2, Y, Z, W. X1 is the 720 of the working case, and the two
        // missing scores enter as 0.
        QCOMPARE(col.p[0], engine::CalcPScore(720, col.x2.x2, col.y.y, 0, 0).p);
        QVERIFY(shows(all, db::commaText(col.p[0]) + QStringLiteral(" 点@>116.5@%1").arg(lines.p)));
    }

    void fourColumns_data() { blocksNotStored_data(); }
    // Shows how the number of columns is found: it reaches to the last saved case in use, and
    // unused cases before it keep their columns.
    void fourColumns() {
        QFETCH(int, rule);
        app_ = ruleCompany(rule);
        {
            db::Connection c = db::OpenMainDatabase();
            // Item 100 stays filled in the current state and copy 2 and is emptied in the working
            // case and copies 1 and 3. Copy 2 is the fourth column, so the count is 4 despite the
            // two gaps.
            c.run(QStringLiteral("UPDATE W_Yoso SET 改善後0=NULL, 改善後1=NULL, 改善後2=5, "
                                 "改善後3=NULL WHERE 決算期=? AND 要素CD=100;"),
                  {kPeriod});
        }
        const ComparisonReportData d = load(rule);
        QCOMPARE(d.columnCount, 4);
        const auto all = draw(rule, d, 0);
        // P is printed in the gap columns too, and column 5 stays without one.
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(anyAt(all, linesOf(rule).p, 69.5 + 25 * (k - 1), 94.5 + 25 * (k - 1)).size(),
                     size_t(k <= 4 ? 1 : 0));
        }
    }

    // No listed work type: the frame, the heads and the labels only.
    void noWorkTypeListed_data() { blocksNotStored_data(); }
    void noWorkTypeListed() {
        QFETCH(int, rule);
        app_ = ruleCompany(rule);
        // A work type is listed by its average completed amount; with that empty throughout the
        // period nothing can be selected, and selected() is -1.
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE Kandaka_Gj SET 完工高平均=NULL WHERE 決算期=?;"), {kPeriod});
        reports::ComparisonReport r(settingsOf(rule));
        r.openReport();
        QVERIFY(!r.loadFailed());
        QCOMPARE(r.selected(), -1);
        const Lines lines = linesOf(rule);
        std::vector<Drawn> all = drawn::texts(r.previewOps());
        // The preview has the page margins added. They are taken off so that the positions of
        // linesOf() apply.
        for (Drawn& t : all) {
            t.left -= GLB.GLB_LeftMargin;
            t.top -= GLB.GLB_TopMargin;
        }
        // Without a work type the brackets of the title stay, empty.
        QCOMPARE(at(all, QStringLiteral("改善前後の全分析値比較表 （）"), lines.title).size(),
                 size_t(1));
        QCOMPARE(at(all, QStringLiteral("他"), rule == 1 ? 102.4 : 98.0).size(), size_t(5));
        // Looks at the value columns between the heading row and the footnote. The staff heads are
        // set in 7 point, so any text of another size there would be a figure that slipped
        // through.
        for (const Drawn& t : all) {
            if (t.left >= 69.5 && t.top > lines.head + 1 && t.top < lines.noteY) {
                QVERIFY2(t.size == 7, qPrintable(t.text));  // the staff heads
            }
        }
    }

    // The 2011 heading stands 5 mm lower than that of 2008: 19.0 becomes 24.0, and the office name
    // moves from 15.5 to 20.5. Just the office rows add that name to the expected texts.
    void header_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("kanrisya");
        QTest::addColumn<QStringList>("shown");
        const QStringList y2008{"事業所名：ドルヴァン建設 （第5期決算）@16.5@19.0",
                                "印刷日：2025/01/31@161.0@19.5", "経営事項審査@42.0@6.9"};
        const QStringList y2011{"事業所名：ドルヴァン建設 （第5期決算）@16.5@24.0",
                                "印刷日：2025/01/31@165.0@24.5", "経営事項審査@42.0@11.9"};
        QTest::newRow("2008 single company") << 1 << 0 << y2008;
        QTest::newRow("2008 office") << 1 << 11 << (QStringList(y2008) << "山田会計@>192.0@15.5");
        QTest::newRow("2011 single company") << 2 << 0 << y2011;
        QTest::newRow("2011 office") << 2 << 11 << (QStringList(y2011) << "山田会計@>192.0@20.5");
    }
    // Fills the header by hand. The value 11 is turned into officeMode here and never put into the
    // global, so the drawing is tested on its data alone.
    void header() {
        QFETCH(int, rule);
        QFETCH(int, kanrisya);
        QFETCH(QStringList, shown);
        ComparisonReportData d;
        d.header.jigyoMei = QStringLiteral("ドルヴァン建設");
        d.header.kessanki = kPeriod;
        d.header.printDate = QStringLiteral("2025/01/31");
        d.header.officeMode = kanrisya == 11;
        d.header.jimusyoMei = QStringLiteral("山田会計");
        const auto all = draw(rule, d, -1);
        for (const QString& s : shown) QVERIFY2(shows(all, s), qPrintable(s));
        // The list in `shown` can prove that the name is there, not that it is absent or single,
        // so it is counted: once in office mode, otherwise not at all.
        int office = 0;
        for (const Drawn& t : all) office += t.text == QStringLiteral("山田会計");
        QCOMPARE(office, kanrisya == 11 ? 1 : 0);
    }

    // Lines: the heavy line under the head row, and on the 2011 sheet the
    // three heavy lines drawn last over the full width and the lower row
    // lines starting where their rows begin.
    void frame_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<int>("heavy");
        QTest::addColumn<double>("headLine");
        QTest::newRow("2008 preview") << 1 << false << 2 << 30.2;
        QTest::newRow("2008 printer") << 1 << true << 5 << 30.2;
        QTest::newRow("2011 preview") << 2 << false << 2 << 34.4;
        QTest::newRow("2011 printer") << 2 << true << 5 << 34.4;
    }
    // Records the drawing of an empty sheet and sorts out its lines. toPrinter has to be set
    // before drawing, as the pen width depends on it: 5 on the printer, 2 in the preview.
    void frame() {
        QFETCH(int, rule);
        QFETCH(bool, printer);
        QFETCH(int, heavy);
        QFETCH(double, headLine);
        print::PrintState state;
        state.toPrinter = printer;
        print::RecordingTarget t(state);
        reports::DrawComparisonSheet(*settingsOf(rule).layout, ComparisonReportData{}, -1, t);
        const auto mm = [](double twips) { return twips / drawn::kTw; };
        struct H {
            double x1, y, x2;
            int width;
        };
        std::vector<H> lines;
        // Column 5 begins at 169.5, and one of its staff dividers is 16 mm further, at 185.5. It
        // must be there although the data holds no column.
        int staffCells = 0;
        for (const print::PrintOp& op : t.ops()) {
            if (op.kind != print::PrintOp::Kind::Line) continue;
            const double x1 = mm(op.p1.x()), y1 = mm(op.p1.y()), x2 = mm(op.p2.x()),
                         y2 = mm(op.p2.y());
            // Horizontal lines are kept in the order drawn; the check of the last three lines
            // relies on that order.
            if (near(y1, y2)) lines.push_back({x1, y1, x2, op.penWidth});
            if (near(x1, 185.5) && near(x2, 185.5)) ++staffCells;
        }
        QCOMPARE(staffCells, 1);  // column 5's, whatever the count
        const auto head = std::find_if(lines.begin(), lines.end(),
                                       [&](const H& h) { return near(h.y, headLine); });
        QVERIFY(head != lines.end());
        QVERIFY(near(head->x1, 15.5) && near(head->x2, 194.4));
        QCOMPARE(head->width, heavy);
        // The remaining checks concern the 2011 sheet.
        if (rule != 2) return;
        // Must come before the index below, which subtracts 3 from an unsigned size and would wrap
        // on a shorter list.
        QVERIFY(lines.size() >= 3);
        const double last[] = {124.4, 140.0, 264.8};
        for (int i = 0; i < 3; ++i) {
            const H& h = lines[lines.size() - 3 + size_t(i)];
            QVERIFY(near(h.y, last[i]) && near(h.x1, 15.5) && near(h.x2, 194.4));
            QCOMPARE(h.width, heavy);
        }
        // A lower row line per row (103.6 + 5.2 n): where it starts.
        const std::pair<double, double> starts[] = {{108.8, 19.5}, {114.0, 69.5}, {145.2, 27.5},
                                                    {171.2, 19.5}, {176.4, 27.5}, {192.0, 19.5},
                                                    {233.6, 27.5}, {244.0, 19.5}, {254.4, 27.5}};
        for (auto [y, x] : starts) {
            QVERIFY2(std::count_if(lines.begin(), lines.end(),
                                   [&](const H& h) {
                                       return near(h.y, y) && near(h.x1, x) && near(h.x2, 194.4);
                                   }) == 1,
                     qPrintable(QString::number(y)));
        }
    }

    // P of the current state and the working case as the result sheet of
    // the rule prints it once their screens have saved.
    void pAsTheResultSheetPrintsIt_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("caseCode");
        QTest::newRow("2008 current state") << 1 << 1;
        QTest::newRow("2008 working case") << 1 << 2;
        QTest::newRow("2011 current state") << 2 << 1;
        QTest::newRow("2011 working case") << 2 << 2;
    }
    // Two ways to the same figure: the result sheet reads P after a recalculation, while the
    // comparison sheet computes it when loading. They must agree for both cases under both rules.
    void pAsTheResultSheetPrintsIt() {
        QFETCH(int, rule);
        QFETCH(int, caseCode);
        app_ = ruleCompany(rule);
        // The recalculation takes no rule as an argument, so the global is set before it is
        // called.
        GLB.GLB_RuleVersion = uint8_t(rule);
        db::Connection c = db::OpenMainDatabase();
        // Has to run before the result sheet is loaded, since this is what stores the P it prints.
        RecalcPAllKoshu(c, caseCode);
        const reports::KekkaSheet sheet = reports::LoadKekkaSheet(
            c, caseCode, rule == 1 ? reports::kekkaCodes2008() : reports::kekkaCodes2011());
        const ComparisonReportData d = reports::LoadComparisonReportData(c, settingsOf(rule));
        // Without this, two zeros would pass as agreement.
        QVERIFY(sheet.rows[0].p > 0);
        // Case codes count from 1 and columns from 0.
        QCOMPARE(d.columns[size_t(caseCode - 1)].p[0], int(sheet.rows[0].p));
    }

    void printsOnePage_data() { blocksNotStored_data(); }
    void printsOnePage() {
        QFETCH(int, rule);
        app_ = ruleCompany(rule);
        // The recorder has to exist before the print button is clicked, as it is what receives the
        // job.
        printed::PrintJobs jobs;
        reports::ComparisonReport r(settingsOf(rule));
        r.openReport();
        r.findChild<QToolButton*>(QStringLiteral("Prt_Exe"))->click();
        QCOMPARE(jobs.jobs().size(), size_t(1));
        QCOMPARE(jobs.jobs().back().orientation, 1);
        // The -layout option keeps texts of one printed row on one line of output, so that the
        // label and the figure of P can be looked for together.
        const QString text = printed::pdfText(jobs.jobs().back().file, QStringLiteral("-layout"));
        QVERIFY2(text.contains(QStringLiteral("改善前後の全分析値比較表 （土木一式）")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("保存値１")), qPrintable(text));
        const QString p = db::commaText(r.data().columns[0].p[0]) + QStringLiteral(" 点");
        bool found = false;
        // Finds the row by its label and then asks for the P of column 1 in it; the same number
        // elsewhere on the page does not count.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("総合評点（Ｐ）"))) found = line.contains(p);
        }
        QVERIFY2(found, qPrintable(text));
    }
};

// Supplies main() with an application object, which the report window needs. The .moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestComparisonSheets)
#include "test_comparison_sheets_2008_2011.moc"
