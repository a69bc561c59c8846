/*
 * Tests a landscape score sheet from the stored figures to the printed PDF. Most tests build a
 * fresh company with company(), load a Kekka2012Sheet from its database, draw it into a recording
 * target and look up texts or lines by their place in millimetres. Tests of the frame, the
 * captions and the item codes skip the database and draw a sheet filled in by hand. The last ones
 * open the report window itself and check its margins row, its behaviour when loading fails, and
 * the print job. Rule version and case reach the loader through GLB, so a test that changes them
 * does so after company() and before loading.
 */
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "CompanyFixture.h"
#include "DrawnTexts.h"
#include "PageInk.h"
#include "ReportFixture.h"
#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "print/SystemPrinter.h"
#include "reports/Kekka2012Layout.h"
#include "reports/Rpt_Kekka_2012.h"
#include "state/GlobalState.h"

using print::PrintOp;
using reports::Kekka2012Sheet;

namespace {

constexpr int kPeriod = 5;
// Recorded operations carry twips while positions in the tests are millimetres; dividing an
// operation's coordinate by this factor gives millimetres.
constexpr double kTw = drawn::kTw;

using drawn::anyAt;
using drawn::at;
using drawn::near;
using Drawn = drawn::Text;

// Counts exact matches anywhere on the page. It suits figures that must not appear at all, where
// checking one position would miss a value drawn in the wrong place.
int count(const std::vector<Drawn>& all, const QString& s) {
    return int(std::count_if(all.begin(), all.end(), [&](const Drawn& d) { return d.text == s; }));
}

// Takes the sheet by value, so the fixed print date goes into a copy and the caller's sheet keeps
// the loaded one. Without it the date text would change from day to day.
std::vector<Drawn> draw(Kekka2012Sheet sheet) {
    sheet.header.printDate = QStringLiteral("2025/01/31");
    return drawn::drawnBy([&](auto& t) { reports::DrawKekka2012Sheet(sheet, t); });
}

void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    // On a missing button the macro records the failure and returns from this helper, so the null
    // pointer is not used.
    QVERIFY2(b, name);
    b->click();
}

using reportfixture::Row;
// These three wrappers fix the period to kPeriod. The prefix selects the row set: none for the
// current state, "改0" for position 0 of the improvement case.
void setRow(db::Connection& c, int position, const Row& r, const QString& prefix = QString()) {
    reportfixture::setRow(c, kPeriod, position, r, prefix);
}
// Leaving out the improved value passes a null QVariant, which suits tests that only look at the
// current state.
void setItem(db::Connection& c, int code, const QVariant& current,
             const QVariant& improved = QVariant()) {
    reportfixture::setItem(c, kPeriod, code, current, improved);
}
void setLine(db::Connection& c, int code, double amount, double improved) {
    reportfixture::setLine(c, kPeriod, code, amount, improved);
}

}  // namespace

// QTest runs init() and cleanup() around each data row, so no row sees the folder or print jobs of
// another. Tests that need stored figures call company() themselves; the others draw without a
// database.
class TestRptKekka2012 : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;
    // Holds the print jobs of the running test, so that a test can count them and open the file
    // each one produced.
    std::unique_ptr<printed::PrintJobs> jobs_;

    // Period 5 under the rules from 2015, with figures that differ between
    // the current state and the working improvement case.
    void company() {
        app_ = reportfixture::company(kPeriod, kPeriod);
        // Starting values only: modes() changes the case and ruleVersionItems() the rule version
        // once company() has returned. Set before the call, they would be overwritten here.
        GLB.GLB_GenjoKaizen = 1;
        GLB.GLB_RuleVersion = 4;
        db::Connection c = db::OpenMainDatabase();
        seedRowZero(c);
        setItem(c, 111, 20, 25);
        // Basis 1 is the base period alone, so the equity figure below comes through without
        // averaging.
        setItem(c, 1, 1, 1);
        setLine(c, 179, 40e6, 40e6);
        setLine(c, 229, 30e6, 25e6);
        // Amounts are stored in single units and scored in thousands: 50e6 becomes the 50000 and
        // 80e6 the 80000 that modes() expects as the X2 base.
        setLine(c, 319, 50e6, 80e6);
        setLine(c, 399, 200e6, 220e6);
        setLine(c, 402, 500e6, 520e6);
        setLine(c, 419, 60e6, 70e6);
        setLine(c, 469, 12e6, 20e6);
        setLine(c, 489, 10e6, 15e6);
    }
    // The first field is P. The current state has 612 and the "改0" row 650, so the P printed on
    // the sheet tells which of the two rows was read.
    static void seedRowZero(db::Connection& c) {
        setRow(c, 0, {612, 700, {1111, 2222, 3333, 4444, 5555, 6666}, {1, 2, 3, 4, 5, 6}, 800});
        setRow(c, 0, {650, 0, {1, 2, 3, 4, 5, 6}, {}, 0}, QStringLiteral("改0"));
    }

  private slots:
    void initTestCase() {
        // The sheet asks for ＭＳ 明朝 and printsToPdf() looks for IPA fonts in the file, so the
        // substitutions are installed once, before any test draws.
        platform::installFontSubstitutions();
        // Registers the window by name, which failedLoadShowsNothing() needs to open it through
        // platform::screens.
        platform::screens::registerFactory(QStringLiteral("Rpt_Kekka_2012"),
                                           [] { return new reports::Rpt_Kekka_2012; });
    }
    void init() { jobs_ = std::make_unique<printed::PrintJobs>(); }
    void cleanup() {
        jobs_.reset();
        app_.reset();
    }

    void modes_data() {
        // The years are the two values company() stores for item 111, and P comes from its two
        // rows for position 0.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("years");
        QTest::newRow("current state") << 1 << QStringLiteral("改善前") << "612"
                                       << "20";
        QTest::newRow("improvement case") << 2 << QStringLiteral("改善後") << "650"
                                          << "25";
    }
    // Compares the sheet with the engine run directly on the same database, so the expected X2 and
    // Y need not be written down as numbers.
    void modes() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, p);
        QFETCH(QString, years);
        company();
        // The loader takes no mode argument and reads the case from this global, so it has to be
        // set before the load.
        GLB.GLB_GenjoKaizen = uint8_t(mode);
        db::Connection c = db::OpenMainDatabase();
        const Kekka2012Sheet sheet = reports::LoadKekka2012Sheet(c);
        // The engine on the same file, after the sheet's own runs.
        const engine::X2Result x2 = CalcX2ScoreResult(c, uint8_t(mode), 0);
        const engine::YResult y = CalcYScoreResult(c, uint8_t(mode));
        app::resetState();  // the drawing reads none of the results

        const auto all = draw(sheet);
        QCOMPARE(at(all, QStringLiteral("経営事項審査 シミュレーション結果（%1）").arg(title), -1.5)
                     .size(),
                 size_t(1));
        QCOMPARE(at(all, p, 17.5).size(), size_t(1));
        const auto yearsText = at(all, years, 142);
        QCOMPARE(yearsText.size(), size_t(1));
        // Numbers are set flush right, so the right edge is compared; the left edge would move
        // with the number of digits.
        QVERIFY(near(yearsText[0].right, 241));
        const auto x2Text = at(all, QString::number(x2.x2), 148.6);
        QCOMPARE(x2Text.size(), size_t(1));
        QVERIFY(near(x2Text[0].right, 69));
        QCOMPARE(sheet.data.x21BaseRaw, x2.x21BaseRaw);
        QCOMPARE(sheet.data.x22BaseRaw, x2.x22BaseRaw);
        QCOMPARE(at(all, QString::number(y.score.y), 38.5).size(), size_t(1));
        QCOMPARE(sheet.data.yAmounts[4], y.calcWork[4]);
        QCOMPARE(sheet.data.yRatios, y.ratioValues());
        // The two cases differ on this file, so each shows its own case.
        QVERIFY(sheet.data.x21BaseRaw == (mode == 1 ? 50000 : 80000));
    }

    void companyLineAndOfficeName_data() {
        QTest::addColumn<int>("kanrisya");
        QTest::addColumn<bool>("officeName");
        QTest::newRow("single company") << 0 << false;
        QTest::newRow("office mode") << 11 << true;
    }
    void companyLineAndOfficeName() {
        QFETCH(int, kanrisya);
        QFETCH(bool, officeName);
        company();
        GLB.GLB_Kanrisya = uint8_t(kanrisya);
        // Both rows set the office name, so its absence in the single-company row depends on
        // GLB_Kanrisya alone.
        GLB.GLB_JimusyoMei = QStringLiteral("山田会計");
        db::Connection c = db::OpenMainDatabase();
        const auto all = draw(reports::LoadKekka2012Sheet(c));
        QCOMPARE(at(all, QStringLiteral("事業所名：ドルヴァン建設 （第5期決算）"), 2.3).size(),
                 size_t(1));
        QCOMPARE(at(all, QStringLiteral("印刷日：2025/01/31"), 2.8).size(), size_t(1));
        const auto office = at(all, QStringLiteral("山田会計"), -1.5);
        QCOMPARE(office.size(), size_t(officeName ? 1 : 0));
        if (officeName) QVERIFY(near(office[0].right, 270));
    }

    // In the preview the medium rule is 1 wide, the same as a thin one; only the printer row, with
    // 5, 2 and 1, tells all three widths apart.
    void frame_data() {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<int>("thick");
        QTest::addColumn<int>("medium");
        QTest::newRow("preview") << false << 2 << 1;
        QTest::newRow("printer") << true << 5 << 2;
    }
    void frame() {
        QFETCH(bool, printer);
        QFETCH(int, thick);
        QFETCH(int, medium);
        print::PrintState state;
        state.toPrinter = printer;
        print::RecordingTarget t(state);
        // An empty sheet is enough, since the boxes and rules do not depend on any loaded value.
        reports::DrawKekka2012Sheet(Kekka2012Sheet{}, t);
        int boxes = 0;
        for (const PrintOp& op : t.ops()) {
            if (op.kind == PrintOp::Kind::Box) {
                ++boxes;
                QCOMPARE(op.penWidth, thick);
            }
            // The rule over the X2 score row (width 2) and the one above it.
            if (op.kind == PrintOp::Kind::Line && near(op.p1.y() / kTw, 148.5) &&
                near(op.p2.x() / kTw, 70)) {
                QCOMPARE(op.penWidth, medium);
            }
            if (op.kind == PrintOp::Kind::Line && near(op.p1.y() / kTw, 145) &&
                near(op.p2.x() / kTw, 70)) {
                QCOMPARE(op.penWidth, 1);
            }
        }
        QCOMPARE(boxes, 5);
    }

    // At zoom 0.5 the page is laid out as printed and its picture halved,
    // the margins with it.
    void frameAtHalfZoom() {
        print::PrintState state;
        // The two margins differ, so swapping them would move the border and fail the test.
        state.offsetX = 3;
        state.offsetY = 2;
        print::PreviewTarget t(state, 16840, 11907, print::vbColor(print::kWhite), 0.5);
        reports::DrawKekka2012Sheet(Kekka2012Sheet{}, t);
        // The left border of the W block, x 72 from 138 to 190.5 mm.
        bool found = false;
        for (const PrintOp& op : t.ops()) {
            // The recorded operations stay at full size, so the zoom does not appear here, only
            // the margins: x is 72 + 3 = 75 mm. The coordinates are compared in twips, hence the
            // explicit tolerance of 0.1.
            if (op.kind == PrintOp::Kind::Line && near(op.p1.x(), (72 + 3) * kTw, 0.1) &&
                near(op.p1.y(), (138 + 2) * kTw, 0.1) && near(op.p2.y(), (190.5 + 2) * kTw, 0.1)) {
                found = true;
            }
        }
        QVERIFY(found);
        const auto all = drawn::texts(t.ops());
        // "石" spread over 7 to 35 on row 7 (y 42).
        QCOMPARE(at(all, QStringLiteral("石"), 42 + 2).size(), size_t(1));
        QVERIFY(near(at(all, QStringLiteral("石"), 42 + 2)[0].left, 21 + 3));
        // On the picture, half-way down, the border lies at half of 75 mm,
        // within a pixel.
        const QImage page = t.image();
        // Twips per millimetre divided by twips per pixel gives pixels per millimetre at full
        // size; the factor 0.5 is applied separately below.
        const double px = kTw / print::kTwipsPerPixel;
        // The scan line at 150 mm crosses the border, which runs from 140 to 192.5 mm with the top
        // margin added. The search covers only 73 to 77 mm, to keep other ink out.
        const int top = qRound(0.5 * 150 * px);
        const pageink::Edges border = pageink::inkEdges(
            page, QRect(QPoint(qRound(0.5 * 73 * px), top), QPoint(qRound(0.5 * 77 * px), top)));
        QVERIFY(border.found());
        // The middle of the inked span is compared, so the thickness of the line does not shift
        // the result.
        QVERIFY(qAbs((border.left + border.right) / 2 - 0.5 * 75 * px) <= 1.0);
    }

    // Rows stand 3.5 mm apart from 17.5, so position 1 is at 21, position 2 at 24.5 and position
    // 32 at 17.5 + 112 = 129.5.
    void positions() {
        company();
        db::Connection c = db::OpenMainDatabase();
        setRow(c, 1, {500, 0, {0, 70000, 0, 0, 0, 0}, {}, 0});      // sub-type
        setRow(c, 2, {0, 650, {0, 54321, 0, 0, 0, 0}, {9, 0}, 0});  // no P
        setRow(c, 32, {400, 0, {0, 9000, 0, 0, 0, 0}, {}, 0});
        setRow(c, 33, {300, 0, {0, 300000, 0, 0, 0, 0}, {}, 0});
        // Removes a stored row altogether, to show that loading and totalling cope with a gap.
        c.run(QStringLiteral("DELETE FROM Kandaka_Gj WHERE 決算期=? AND 工種CD=20;"), {kPeriod});
        const Kekka2012Sheet sheet = reports::LoadKekka2012Sheet(c);
        const auto all = draw(sheet);

        const auto p = at(all, QStringLiteral("612"), 17.5);
        QCOMPARE(p.size(), size_t(1));
        QVERIFY(near(p[0].right, 51));
        QCOMPARE(p[0].font, QStringLiteral("ＭＳ 明朝"));
        // The staff columns do not follow the stored order: the sixth value stands third, ending
        // at 195, and the third value follows it at 203.
        QVERIFY(near(at(all, QStringLiteral("6"), 17.5)[0].right, 195));  // 技術者6, third
        QVERIFY(near(at(all, QStringLiteral("3"), 17.5)[0].right, 203));
        QVERIFY(near(at(all, QStringLiteral("2,222"), 17.5)[0].right, 87));

        QCOMPARE(at(all, QStringLiteral("70,000"), 21).size(), size_t(1));    // row 1
        QCOMPARE(at(all, QStringLiteral("9,000"), 129.5).size(), size_t(1));  // row 32
        QCOMPARE(count(all, QStringLiteral("54,321")), 0);                    // P 0: nothing
        // X1 and the staff count of this row are not zero, yet they stay hidden with the rest when
        // P is 0. The range starts at 40, to the right of the row names.
        QCOMPARE(anyAt(all, 24.5, 40, 232).size(), size_t(0));
        QCOMPARE(count(all, QStringLiteral("300,000")), 0);  // position 33
        // Position 33 would fall at 133. The totals stand half a millimetre lower, at 133.5, and
        // must not be taken for that row.
        QCOMPARE(anyAt(all, 133, 0, 300).size(), size_t(0));
        // Totals: every position but the sub-types, 32 and 33 included;
        // the missing row 20 reads 0.
        const auto total = at(all, QStringLiteral("365,543"), 133.5);
        // The second amounts add up to 2,222 + 54,321 + 9,000 + 300,000 = 365,543. The 70,000 of
        // the sub-type is left out, while the row without P and the unprinted position 33 both
        // count.
        QCOMPARE(total.size(), size_t(1));
        QVERIFY(near(total[0].right, 87));
        QVERIFY(near(at(all, QStringLiteral("1,111"), 133.5)[0].right, 69));
    }

    // Spread captions put the first character at the start of the span and the last at its end,
    // with equal steps between: n characters make n - 1 steps.
    void spreads() {
        const auto all = draw(Kekka2012Sheet{});
        QVERIFY(near(at(all, QStringLiteral("石"), 42)[0].left, 21));
        const auto ke = at(all, QStringLiteral("決"), 6.7);
        const auto san = at(all, QStringLiteral("算"), 6.7);
        QVERIFY(ke.size() == 1 && san.size() == 1);
        QVERIFY(near(ke[0].left, 263) && near(san[0].left, 270));
        const auto bar = at(all, QStringLiteral("│"), 145.3);
        QCOMPARE(bar.size(), size_t(1));
        QVERIFY(near(bar[0].left, 92.1333, 0.001));
        std::vector<Drawn> prestressed;
        // Collects the characters of one row name. The lower bound lies just under its first
        // character at 13.5, which leaves out whatever stands further left in the row.
        for (const Drawn& d : all) {
            if (near(d.top, 21) && d.left >= 13.4 && d.left < 36) prestressed.push_back(d);
        }
        // Fourteen characters over 13.5 to 35 mm make 13 steps of 21.5 / 13, about 1.65 mm. The
        // half-width ﾟ takes a step of its own.
        QCOMPARE(prestressed.size(), size_t(14));
        QCOMPARE(prestressed[1].text, QStringLiteral("ﾟ"));
        QVERIFY(near(prestressed[1].left - prestressed[0].left, 21.5 / 13, 0.001));
        QVERIFY(near(prestressed[13].left, 35));
        // Captions in the sheet's own spelling: full-width middle dots.
        QCOMPARE(at(all, QStringLiteral("・"), 35).size(), size_t(2));
    }

    void values_data() {
        QTest::addColumn<QList<int>>("items");       // code, value, code, value ...
        QTest::addColumn<QStringList>("shown");      // "text@left x@y" or "text@>right x@y"
        QTest::addColumn<QList<double>>("emptyAt");  // y, from x, to x: nothing there
        using L = QList<int>;
        // For 101 to 103, 0 prints 無, 1 prints 有 and 2 prints 適用外. The longer word starts further
        // left than the single characters, so the x values differ between this row and the next.
        QTest::newRow("101-103 not applicable")
            << L{101, 2, 102, 2, 103, 2}
            << QStringList{"適用外@142@142", "適用外@136@145.5", "適用外@146@145.5"}
            << QList<double>{};
        QTest::newRow("101-103 yes and no")
            << L{101, 1, 102, 0, 103, 1}
            << QStringList{"有@144@142", "無@139@145.5", "有@148@145.5"} << QList<double>{};
        // For 104 to 106 the value 2 leaves the place blank instead of printing a word, so the row
        // checks three empty strips.
        QTest::newRow("104-106 not applicable")
            << L{104, 2, 105, 2, 106, 2} << QStringList{}
            << QList<double>{149, 135, 155, 152.5, 135, 155, 156, 135, 155};
        // Item 131 is one code for two marks: 1 sets the right one to 有 and 2 the left one, with 無
        // in the other place each time.
        QTest::newRow("131 instruction")
            << L{131, 1} << QStringList{"無@238@152.5", "有@248@152.5"} << QList<double>{};
        QTest::newRow("131 suspension")
            << L{131, 2} << QStringList{"有@238@152.5", "無@248@152.5"} << QList<double>{};
        QTest::newRow("141 none") << L{141, 0} << QStringList{"無@243@159.5"} << QList<double>{};
        QTest::newRow("141 auditor")
            << L{141, 3} << QStringList{"監査人@235@159.5"} << QList<double>{};
        // The average is rounded down: (3 + 4) / 2 = 3.5 prints 3.
        QTest::newRow("research 3 and 4")
            << L{151, 3, 152, 4} << QStringList{"3@>245@173.5"} << QList<double>{};
        // Shows that rounding goes down and not towards zero: (-3 + 0) / 2 = -1.5 prints -2.
        QTest::newRow("research -3 and 0")
            << L{151, -3, 152, 0} << QStringList{"-2@>245@173.5"} << QList<double>{};
        // The mark is spread from 30 in steps of 8 / 3 mm, which puts its second character at
        // 32.6667.
        QTest::newRow("equity base period")
            << L{1, 1} << QStringList{"(@30@142.1", "基@32.6667@142.1"} << QList<double>{};
        QTest::newRow("equity average")
            << L{1, 2} << QStringList{"平@32.6667@142.1"} << QList<double>{};
        QTest::newRow("equity other") << L{1, 3} << QStringList{} << QList<double>{142.1, 29, 39};
        // With no items set the years print as 0, not as a blank.
        QTest::newRow("no years") << L{} << QStringList{"0@>90@6.7"} << QList<double>{};
        // Item 221 is the divisor on both lines: 222 over it gives 3/25 and 225 over it 1234/25.
        // The percentages are printed as stored in 223 and 226, not worked out from the fractions.
        QTest::newRow("young staff")
            << L{221, 25, 222, 3, 223, 12, 225, 1234, 226, 5}
            << QStringList{"3/25@>144@159.5", "12%@>152@159.5", "1234/25@>144@163", "5%@>152@163"}
            << QList<double>{};
        QTest::newRow("certifications")
            << L{235, 1, 236, 2, 237, 1, 238, 2}
            << QStringList{"プラチナえるぼし@135@173.5", "くるみん@135@176.8",
                           "ユースエール@135@180.3", "全ての公共工事@136@183.8"}
            << QList<double>{};
        QTest::newRow("machines, ISO, Eco Action")
            << L{212, 7, 214, 1, 215, 0, 239, 5, 211, 1, 121, 0}
            << QStringList{"7@>244.9@177", "有@238@184", "無@247@184",
                           "有@243@180.5", "有@248@142", "無@243@149"}
            << QList<double>{};
    }
    // Fills the items by hand, so each row checks only how codes turn into text and where that
    // text stands.
    void values() {
        QFETCH(QList<int>, items);
        QFETCH(QStringList, shown);
        QFETCH(QList<double>, emptyAt);
        Kekka2012Sheet sheet;
        for (qsizetype i = 0; i + 1 < items.size(); i += 2)
            sheet.data.items[items[i]] = items[i + 1];
        const auto all = draw(sheet);
        for (const QString& s : shown) {
            const QStringList f = s.split(QLatin1Char('@'));
            // A ">" before x means the right edge is compared, as numbers need; otherwise x is the
            // left edge.
            const bool right = f[1].startsWith(QLatin1Char('>'));
            const double x = f[1].mid(right ? 1 : 0).toDouble();
            QVERIFY2(drawn::one(all, f[0], x, f[2].toDouble(), right), qPrintable(s));
        }
        for (qsizetype i = 0; i + 2 < emptyAt.size(); i += 3) {
            QVERIFY(anyAt(all, emptyAt[i], emptyAt[i + 1], emptyAt[i + 2]).empty());
        }
    }

    void ratios() {
        Kekka2012Sheet sheet;
        // The float nearest to 12.3455 lies slightly below it, so rounding its exact binary value
        // would give 12.345. The expected 12.346 holds only if the decimal half is recovered
        // first.
        sheet.data.yRatios = {1.5f, -0.25f, 12.3455f, 0, 0, 0, 0, 0};
        const auto all = draw(sheet);
        QVERIFY(near(at(all, QStringLiteral("1.500"), 10.5)[0].right, 277));
        QCOMPARE(at(all, QStringLiteral("-0.250"), 14).size(), size_t(1));
        QCOMPARE(at(all, QStringLiteral("12.346"), 17.5).size(), size_t(1));
        // The x3 caption, spread character by character over 235 to 255.
        auto chars = anyAt(all, 17.5, 234.5, 256);
        // Sorted by position, so that the caption reads correctly whatever order its characters
        // were drawn in.
        std::sort(chars.begin(), chars.end(),
                  [](const Drawn& a, const Drawn& b) { return a.left < b.left; });
        QString caption;
        for (const Drawn& d : chars) caption += d.text;
        QCOMPARE(caption, QStringLiteral("総資本売上総利益率"));
    }

    // Under rule 3 all four certifications, 235 to 238, print 非該当 whatever is stored, and item 239
    // reads 無. Under rule 4 the stored values count, so only 238, stored as 0, prints 非該当.
    void ruleVersionItems_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("notApplicable");
        QTest::addColumn<QString>("eco");
        QTest::newRow("rule 3") << 3 << 4 << QStringLiteral("無");
        QTest::newRow("rule 4") << 4 << 1 << QStringLiteral("有");
    }
    void ruleVersionItems() {
        QFETCH(int, rule);
        QFETCH(int, notApplicable);
        QFETCH(QString, eco);
        company();
        GLB.GLB_RuleVersion = uint8_t(rule);
        db::Connection c = db::OpenMainDatabase();
        setItem(c, 235, 1);
        setItem(c, 236, 2);
        setItem(c, 237, 1);
        setItem(c, 238, 0);
        setItem(c, 239, 1);
        setItem(c, 101, 0.5);  // halves go to the even number: 0, "無"
        setItem(c, 102, 1.5);  // 2, "適用外"
        const auto all = draw(reports::LoadKekka2012Sheet(c));
        QCOMPARE(count(all, QStringLiteral("非該当")), notApplicable);
        QCOMPARE(at(all, eco, 180.5).size(), size_t(1));
        const auto no = at(all, QStringLiteral("無"), 142);  // 101 at 144, 211 at 248
        // The first match has to be item 101 at 144, so this check also relies on 101 being drawn
        // before 211.
        QVERIFY(no.size() == 2 && near(no[0].left, 144));
        const auto exempt = at(all, QStringLiteral("適用外"), 145.5);
        QVERIFY(exempt.size() == 1 && near(exempt[0].left, 136));
    }

    void createsItsRowAndKeepsTheMargins() {
        company();
        // With the row gone, opening has to create it; the margins of 7 checked below are the ones
        // it then gets.
        db::OpenMainDatabase().run(QStringLiteral("DELETE FROM Report_Info WHERE レポートNo=35;"));
        reports::Rpt_Kekka_2012 r;
        r.openReport();
        QVERIFY(r.sheet().has_value());
        QCOMPARE(GLB.GLB_LeftMargin, 7.0);
        QCOMPARE(GLB.GLB_TopMargin, 7.0);
        QCOMPARE(r.PageHeight(), 11907.0f);
        QCOMPARE(r.PageWidth(), 16840.0f);
        QVERIFY(!r.previewOps().empty());
        // Changed while the window is open, so the 9 read back from the table can only have been
        // written on closing.
        GLB.GLB_TopMargin = 9;
        click(&r, "Tojiru");
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT 上余白 FROM Report_Info WHERE レポートNo=35;"))
                     .toDouble(),
                 9.0);
    }

    void failedLoadShowsNothing() {
        company();
        // Renaming a table the load needs makes it fail partway, while the database itself still
        // opens.
        db::OpenMainDatabase().exec(QStringLiteral("ALTER TABLE W_Yoso RENAME TO W_Gone;"));
        platform::MessageRecorder rec;
        // Nothing in the test closes the window, so this modal call has to return by itself once
        // the load has failed.
        platform::screens::show(QStringLiteral("Rpt_Kekka_2012"), 0, 0,
                                platform::screens::Modality::Modal);
        QCOMPARE(rec.boxes().size(), size_t(1));
        QVERIFY(rec.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("印刷エラー"));
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Rpt_Kekka_2012")));

        // Opened directly, the half-loaded sheet is neither shown nor printed.
        reports::Rpt_Kekka_2012 r;
        r.openReport();
        QVERIFY(!r.sheet().has_value());
        QVERIFY(r.previewOps().empty());
        // The button can still be clicked after a failed load, but it must not start a job.
        click(&r, "Prt_Exe");
        QCOMPARE(jobs_->jobs().size(), size_t(0));
    }

    void printsToPdf() {
        company();
        reports::Rpt_Kekka_2012 r;
        r.openReport();
        click(&r, "Prt_Exe");
        QCOMPARE(jobs_->jobs().size(), size_t(1));
        // Orientation 2 is landscape in the Windows printer settings, matching a page wider than
        // it is high.
        QCOMPARE(jobs_->jobs()[0].orientation, 2);
        const QString pdf = jobs_->jobs()[0].file;
        QString fonts;
        QVERIFY2(printed::fontsEmbedded(pdf, {"IPAPMincho", "IPAPGothic", "IPAMincho"}, &fonts),
                 qPrintable(fonts));
        const QString text = printed::pdfText(pdf, QStringLiteral("-layout"));
        QVERIFY2(text.contains(QStringLiteral("経営事項審査 シミュレーション結果（改善前）")),
                 qPrintable(text));
        // The row name is spread out character by character, so the extracted text may have spaces
        // between the characters.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("土\\s*木\\s*一\\s*式"))));
        const QString bbox = printed::pdfText(pdf, QStringLiteral("-bbox"));
        // The name and its P belong to the same row, so their middles must agree in the PDF as
        // well as in the recorded operations.
        const double name = printed::wordBox(bbox, QStringLiteral("土")).middle();
        const double p = printed::wordBox(bbox, QStringLiteral("612")).middle();
        // Checked before the comparison, because two words that were both not found could
        // otherwise pass as level with each other.
        QVERIFY2(name > 0 && p > 0, qPrintable(bbox.left(3000)));
        QVERIFY(qAbs(name - p) < 1.5);  // one row is 3.5 mm, about 10 pt
    }
};

QTEST_MAIN(TestRptKekka2012)
#include "test_rpt_kekka_2012.moc"
