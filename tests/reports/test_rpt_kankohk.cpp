/*
 * Checks the sheet that sets two simulations side by side, either before and after improvement
 * (mode 2) or previous and current period (mode 4). A company is stored with different figures for
 * the previous period, the current state and the improvement case, so a printed number shows which
 * record it came from. LoadKankoHKSheet turns a mode into two columns, DrawKankoHKSheet draws
 * them, and the tests compare the columns or the recorded texts. The last test goes through the
 * report window to the PDF.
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
#include "reports/Rpt_KankoHK.h"
#include "state/GlobalState.h"

using namespace reportfixture;
using drawn::one;

namespace {

constexpr int kPeriod = 5;
// Top of the row texts in millimetres, 4.84 apart: row 3 lies at 31.5 + 14.52 = 46.02.
double rowY(int p) { return 31.5 + 4.84 * p; }

std::vector<drawn::Text> draw(const reports::KankoHKSheet& sheet) {
    return drawn::drawnBy([&](auto& t) { reports::DrawKankoHKSheet(sheet, t); });
}

}  // namespace

class TestRptKankoHK : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;

    void company() {
        app_ = reportfixture::company(kPeriod - 1, kPeriod);
        db::Connection c = db::OpenMainDatabase();
        // The P values identify the records: 550 is the previous period, 600 the current state and
        // 640 the improvement case, which is stored under the key 改0.
        setRow(c, kPeriod - 1, 0, {550, 0, {0, 0, 1200, 0, 0, 300}, {}, 0});
        setRow(c, kPeriod, 0, {600, 610, {0, 0, 1500, 0, 0, 400}, {}, 620});
        setRow(c, kPeriod, 0, {640, 0, {0, 0, 1600, 0, 0, 410}, {1, 2, 3, 4, 5, 6}, 0},
               QStringLiteral("改0"));
        // P in the improvement case only.
        setRow(c, kPeriod, 3, {420, 0, {}, {}, 0}, QStringLiteral("改0"));
        setRow(c, kPeriod, 32, {333, 0, {}, {}, 0});
        // The first value is the current state's, the second the improvement case's. They become
        // the headings 3年平均 and 2年平均 below.
        setItem(c, kPeriod, 201, 3, 2);
        setItem(c, kPeriod, 1, QVariant(), QVariant());
        setItem(c, kPeriod, 200, 777, 888);
        // Equity of the improvement case far above the current state's.
        setLine(c, kPeriod, 319, 5e6, 900e6);
    }

  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }
    void cleanup() { app_.reset(); }

    void headingsByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("firstP");
        QTest::newRow("improvement") << 2 << "改 善 シ ミ ュ レ － シ ョ ン 前"
                                     << "改 善 シ ミ ュ レ － シ ョ ン 後"
                                     << "600";
        QTest::newRow("previous period") << 4 << "前 期 シ ミ ュ レ ー シ ョ ン"
                                         << "当 期 シ ミ ュ レ ー シ ョ ン"
                                         << "550";
    }
    void headingsByMode() {
        QFETCH(int, mode);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, firstP);
        company();
        // Starts from 2 so that the check after loading shows the load itself sets the selection
        // to 1.
        GLB.GLB_KiSelect = 2;
        db::Connection c = db::OpenMainDatabase();
        const reports::KankoHKSheet sheet = reports::LoadKankoHKSheet(c, mode);
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
        const auto all = draw(sheet);
        QVERIFY(one(all, first, 84.5, 14.2));
        QVERIFY(one(all, second, 200.5, 14.2));
        QVERIFY(one(all, firstP, 61, rowY(0), true));
        // The company line names the current period in both modes.
        QVERIFY(one(all, QStringLiteral("事業所名：ドルヴァン建設 （第5期決算）"), 8, 8.8));
        QVERIFY(one(all, QStringLiteral("Ｘ2(基準)"), 81, 191.86));
    }

    // Previous-period mode: the current period's X2 is its current state,
    // not the improvement case's, although the two balances differ.
    void currentPeriodX2IsTheCurrentState() {
        company();
        db::Connection c = db::OpenMainDatabase();
        const reports::KankoHKSheet improvement = reports::LoadKankoHKSheet(c, 2);
        const reports::KankoHKSheet previous = reports::LoadKankoHKSheet(c, 4);
        // If the two X2 were equal, the next comparison would pass whichever balance the load had
        // used.
        QVERIFY(improvement.columns[0].x2 != improvement.columns[1].x2);
        // The current period is the right-hand column in mode 4 and the left-hand one in mode 2,
        // hence the crossed indexes.
        QCOMPARE(previous.columns[1].x2, improvement.columns[0].x2);
        QCOMPARE(previous.columns[1].y, improvement.columns[0].y);
        QCOMPARE(previous.columns[1].w, int64_t(777));
        QCOMPARE(improvement.columns[1].w, int64_t(888));
    }

    void columnsPrintByTheirOwnP() {
        company();
        db::Connection c = db::OpenMainDatabase();
        const auto all = draw(reports::LoadKankoHKSheet(c, 2));
        // Row 3: blank in the first block, printed in the second.
        QCOMPARE(drawn::anyAt(all, rowY(3), 50, 166).size(), size_t(0));
        // The second block repeats the first 116 mm to the right: P ends at 61 in one and at 61 +
        // 116 = 177 in the other.
        QVERIFY(one(all, QStringLiteral("420"), 177, rowY(3), true));
        // A printed row shows its staff, 0 included; １級 and 補佐 end on
        // their borders.
        QVERIFY(one(all, QStringLiteral("0"), 115, rowY(0), true));
        // The stored staff are 1, 2, 3, 4, 5, 6, but the sixth is printed between the second and
        // the third, so the columns do not follow the stored order.
        QVERIFY(one(all, QStringLiteral("2"), 240, rowY(0), true));
        QVERIFY(one(all, QStringLiteral("6"), 248, rowY(0), true));
        QVERIFY(one(all, QStringLiteral("3"), 255, rowY(0), true));
        QVERIFY(one(all, QStringLiteral("1,500"), 79, rowY(0), true));
        // Row 32 under その他, without a code.
        QVERIFY(one(all, QStringLiteral("333"), 61, rowY(32), true));
        // Looks in the code column, whose texts sit half a millimetre higher than rowY gives.
        QCOMPARE(drawn::anyAt(all, 31 + 4.84 * 32, 7, 13).size(), size_t(0));
        // Each column its own years.
        QVERIFY(one(all, QStringLiteral("3年平均"), 65.5, 24));
        QVERIFY(one(all, QStringLiteral("2年平均"), 181.5, 24));
        QVERIFY(one(all, QStringLiteral("777"), 133, 192.22, true));
        QVERIFY(one(all, QStringLiteral("888"), 249, 192.22, true));
    }

    void printsLandscape() {
        company();
        // Selects the improvement comparison before the window opens. The 640 looked for in the
        // PDF comes from the improvement case, so it shows that the second block is printed too.
        GLB.GLB_GenjoKaizen = 2;
        printed::PrintJobs jobs;
        reports::Rpt_KankoHK r;
        r.openReport();
        const QString text = drawn::printedText(&r, jobs);
        QVERIFY2(text.contains(QStringLiteral("シミュレーション総合比較表(総合評点)")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("640")));
    }
};

QTEST_MAIN(TestRptKankoHK)
#include "test_rpt_kankohk.moc"
