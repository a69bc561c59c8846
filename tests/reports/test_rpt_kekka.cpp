#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <memory>

#include "CompanyFixture.h"
#include "DrawnTexts.h"
#include "ReportFixture.h"
#include "TestAppFolder.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "print/SystemPrinter.h"
#include "reports/Rpt_Kekka.h"
#include "reports/Rpt_Kekka_2011.h"
#include "state/GlobalState.h"

using namespace reportfixture;
using drawn::at;
using drawn::one;

namespace {

constexpr int kPeriod = 5;

// Where the two sheets put what the tests look at.
struct Page {
    const reports::KekkaLayout& layout;
    const std::vector<int>& codes;
    double titleX, titleY;
    double rowTop, totalY;
    double equityY;
    double wTop;       // first W row
    double auditY;     // 141
    double researchY;  // average R&D
    double yearsX, yearsY;
    double basisY;
    double ownEquityY;  // 自己資本 among the statement amounts
};

Page page(int sheet) {
    if (sheet == 2008) {
        return {reports::kekkaLayout2008(),
                reports::kekkaCodes2008(),
                85,
                6,
                31,
                143.5,
                154.5,
                154.5,
                165,
                179,
                93,
                20.2,
                154.6,
                74.8};
    }
    return {reports::kekkaLayout2011(),
            reports::kekkaCodes2011(),
            95,
            5,
            26.5,
            139,
            150,
            150,
            160.5,
            174.5,
            95,
            15.7,
            150.1,
            70.3};
}

std::vector<drawn::Text> draw(const reports::KekkaSheet& sheet, const Page& p) {
    return drawn::drawnBy([&](auto& t) { reports::DrawKekkaSheet(sheet, p.layout, t); });
}

void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

}  // namespace

class TestRptKekka : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;

    // Two periods; period 5 holds figures that differ between the current
    // state and the working improvement case.
    void company() {
        app_ = reportfixture::company(kPeriod - 1, kPeriod);
        db::Connection c = db::OpenMainDatabase();
        setRow(c, kPeriod, 0,
               {612, 700, {1111, 2222, 3333, 4444, 5555, 6666}, {1, 2, 3, 4, 5}, 800});
        setRow(c, kPeriod, 0, {650, 0, {11, 22, 33, 44, 55, 66}, {}, 0}, QStringLiteral("改0"));
        // A sub-type: printed, never totalled.
        setRow(c, kPeriod, 1, {500, 0, {100, 100, 100, 100, 100, 100}, {}, 0});
        // No P: nothing printed, yet in the totals.
        setRow(c, kPeriod, 2, {0, 0, {1000, 1000, 1000, 1000, 1000, 1000}, {}, 0});
        // 解体 has no row on these sheets.
        setRow(c, kPeriod, 31, {700, 0, {5, 5, 5, 5, 5, 5}, {}, 0});
        // その他 as the completed-amount screens keep it.
        setRow(c, kPeriod, 32, {1, 9, {7, 8, 9, 10, 11, 12}, {3, 3, 3, 3, 3}, 9});
        setItem(c, kPeriod, 1, QVariant(), QVariant());
        setItem(c, kPeriod, 201, QVariant(), QVariant());
        setItem(c, kPeriod, 101, 2, 0);
        setItem(c, kPeriod, 103, 2, 1);
        setItem(c, kPeriod, 131, 1, 2);
        setItem(c, kPeriod, 141, 1, 3);
        setItem(c, kPeriod, 151, 1001, 0);
        setItem(c, kPeriod, 152, 1000, 0);
        setItem(c, kPeriod, 214, 5, 0);
        setLine(c, kPeriod, 319, 5e6, 7e6);
        setLine(c, kPeriod, 402, 90e6, 90e6);
    }

  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }
    void cleanup() { app_.reset(); }

    void byMode_data() {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("equity");
        QTest::addColumn<QString>("amount");
        for (int sheet : {2008, 2011}) {
            QTest::addRow("%d current state", sheet) << sheet << 1 << "改善前"
                                                     << "612"
                                                     << "5,000"
                                                     << "1,111";
            QTest::addRow("%d improvement", sheet) << sheet << 2 << "改善後"
                                                   << "650"
                                                   << "7,000"
                                                   << "11";
        }
    }
    void byMode() {
        QFETCH(int, sheet);
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, p);
        QFETCH(QString, equity);
        QFETCH(QString, amount);
        company();
        const Page pg = page(sheet);
        db::Connection c = db::OpenMainDatabase();
        // Another window left the period choice at 0: the sheet still
        // scores its own period, and leaves the choice at the current one.
        GLB.GLB_KiSelect = 0;
        const reports::KekkaSheet s = reports::LoadKekkaSheet(c, mode, pg.codes);
        QCOMPARE(GLB.GLB_KiSelect, uint8_t(1));
        QVERIFY(std::find(s.data.yAmounts.begin(), s.data.yAmounts.end(), 90000) !=
                s.data.yAmounts.end());
        app::resetState();  // the page is drawn from the loaded value alone

        const auto all = draw(s, pg);
        QVERIFY(one(all, QStringLiteral("経営事項審査 シミュレーション結果（%1）").arg(title),
                    pg.titleX, pg.titleY));
        QVERIFY(one(all, p, 56, pg.rowTop, true));
        // X2 of the case's own balances (basis empty: the period alone).
        QVERIFY(one(all, equity, 62, pg.equityY, true));
        // The case's amounts, and Y from the same balances.
        QVERIFY(one(all, amount, 74, pg.rowTop, true));
        QVERIFY(one(all, equity, 274, pg.ownEquityY, true));
        QVERIFY(one(all, QStringLiteral("事業所名：ドルヴァン建設 （第5期決算）"), 5.8,
                    sheet == 2008 ? 14 : 10.8));
    }

    void rowsAndTotals_data() {
        QTest::addColumn<int>("sheet");
        QTest::newRow("2008") << 2008;
        QTest::newRow("2011") << 2011;
    }
    void rowsAndTotals() {
        QFETCH(int, sheet);
        company();
        const Page pg = page(sheet);
        db::Connection c = db::OpenMainDatabase();
        const auto all = draw(reports::LoadKekkaSheet(c, 1, pg.codes), pg);
        const auto row = [&](int r) { return pg.rowTop + 3.5 * r; };
        QVERIFY(one(all, QStringLiteral("800"), 228, row(0), true));
        QVERIFY(one(all, QStringLiteral("5"), 216, row(0), true));
        QVERIFY(one(all, QStringLiteral("011"), 12.5, row(1)));
        QVERIFY(one(all, QStringLiteral("500"), 56, row(1), true));
        QCOMPARE(drawn::anyAt(all, row(2), 45, 229).size(), size_t(0));
        // その他: position 32's six amounts, no code, no P, X1, staff or Z.
        QVERIFY(one(all, QStringLiteral("7"), 74, row(31), true));
        QVERIFY(one(all, QStringLiteral("12"), 176, row(31), true));
        QCOMPARE(drawn::anyAt(all, row(31), 0, 12).size(), size_t(0));
        QCOMPARE(drawn::anyAt(all, row(31), 45, 57).size(), size_t(0));
        QCOMPARE(drawn::anyAt(all, row(31), 177, 229).size(), size_t(0));
        // Totals: rows 0, 2 and その他; not the sub-type, not 解体.
        QVERIFY(one(all, QStringLiteral("2,118"), 74, pg.totalY, true));
        QVERIFY(one(all, QStringLiteral("7,678"), 176, pg.totalY, true));
        // x3 under its own name.
        QCOMPARE(at(all, QStringLiteral("総"), sheet == 2008 ? 31 : 26.5).size(), size_t(2));
        QCOMPARE(at(all, QStringLiteral("純"), sheet == 2008 ? 31 : 26.5).size(), size_t(0));
    }

    void items_data() {
        QTest::addColumn<int>("sheet");
        QTest::newRow("2008") << 2008;
        QTest::newRow("2011") << 2011;
    }
    void items() {
        QFETCH(int, sheet);
        company();
        const Page pg = page(sheet);
        db::Connection c = db::OpenMainDatabase();
        const auto all = draw(reports::LoadKekkaSheet(c, 1, pg.codes), pg);
        QVERIFY(one(all, QStringLiteral("適用なし"), 148, pg.wTop));
        // 103 = 2: nothing on its row.
        QCOMPARE(drawn::anyAt(all, pg.wTop + 7, 140, 176).size(), size_t(0));
        QVERIFY(one(all, QStringLiteral("無"), 255, pg.wTop));
        QVERIFY(one(all, QStringLiteral("有"), 255, pg.wTop + 3.5));
        QVERIFY(one(all, QStringLiteral("書類提出"), 246, pg.auditY));
        QVERIFY(one(all, QStringLiteral("1,000"), 257, pg.researchY, true));
        // Empty years and basis: the engine's 2 years and the base period.
        QVERIFY(one(all, QStringLiteral("2"), pg.yearsX, pg.yearsY, true));
        // 2008 writes the mark at 35, 2011 spreads it from 35 to 43.
        QVERIFY(sheet == 2008 ? one(all, QStringLiteral("(基準)"), 35, pg.basisY)
                              : one(all, QStringLiteral("基"), 35 + 8.0 / 3, pg.basisY));
        if (sheet == 2011) QVERIFY(one(all, QStringLiteral("有"), 255, 181.5));
    }

    void auditOfTheImprovementCase() {
        company();
        const Page pg = page(2008);
        db::Connection c = db::OpenMainDatabase();
        const auto all = draw(reports::LoadKekkaSheet(c, 2, pg.codes), pg);
        QVERIFY(one(all, QStringLiteral("監査人"), 249, 165));
        QVERIFY(one(all, QStringLiteral("有"), 255, 154.5));
    }

    // A period without some stored rows still scores and reads its items.
    void missingRowsReadZero() {
        company();
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("DELETE FROM Kandaka_Gj WHERE 決算期=? AND 工種CD IN (3, 4, 20);"),
              {kPeriod});
        const auto all = draw(reports::LoadKekkaSheet(c, 1, reports::kekkaCodes2011()), page(2011));
        QVERIFY(one(all, QStringLiteral("5,000"), 62, 150, true));
        QVERIFY(one(all, QStringLiteral("書類提出"), 246, 160.5));
        QVERIFY(one(all, QStringLiteral("7"), 74, 26.5 + 3.5 * 31, true));
    }

    // The window: its margins row, what the next opening reads, the print.
    void windowMarginsAndPrint() {
        company();
        GLB.GLB_GenjoKaizen = 1;
        printed::PrintJobs jobs;
        QString text;
        {
            reports::Rpt_Kekka_2011 r;
            r.openReport();
            QCOMPARE(r.sheet().rows[0].p, int64_t(612));
            GLB.GLB_TopMargin = 7;
            GLB.GLB_LeftMargin = 9;
            text = drawn::printedText(&r, jobs);
            click(&r, "Tojiru");
        }
        QVERIFY2(text.contains(QStringLiteral("シミュレーション結果（改善前）")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("土木一式")) || text.contains(QStringLiteral("土")));
        QVERIFY(text.contains(QStringLiteral("612")));

        GLB.GLB_TopMargin = 0;
        GLB.GLB_LeftMargin = 0;
        reports::Rpt_Kekka_2011 again;
        again.openReport();
        QCOMPARE(double(GLB.GLB_PrtOffsetX), 9.0);
        QCOMPARE(double(GLB.GLB_PrtOffsetY), 7.0);
        const auto all = drawn::texts(again.previewOps());
        // The preview measures with the real fonts: the row is found by its top.
        QCOMPARE(at(all, QStringLiteral("612"), 26.5 + 7).size(), size_t(1));
    }

    // Without its Report_Info row the sheet still opens on an A4 landscape
    // page, with the margins the data set gives the row, and closing
    // writes nothing.
    void windowWithoutItsRow() {
        company();
        GLB.GLB_GenjoKaizen = 1;
        db::OpenMainDatabase().run(QStringLiteral("DELETE FROM Report_Info WHERE レポートNo=17;"));
        reports::Rpt_Kekka r;
        r.openReport();
        QCOMPARE(GLB.GLB_TopMargin, 5.0);
        QCOMPARE(GLB.GLB_LeftMargin, 5.0);
        QCOMPARE(r.PageHeight(), 11907.0f);
        QCOMPARE(r.PageWidth(), 16840.0f);
        QVERIFY(!r.previewOps().empty());
        click(&r, "Tojiru");
        QCOMPARE(
            db::OpenMainDatabase()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM Report_Info WHERE レポートNo=17;"))
                .toInt(),
            0);
    }

    void window2008() {
        company();
        GLB.GLB_GenjoKaizen = 2;
        printed::PrintJobs jobs;
        reports::Rpt_Kekka r;
        r.openReport();
        QCOMPARE(r.objectName(), QStringLiteral("Rpt_Kekka"));
        QCOMPARE(r.sheet().kaizenLabel, QStringLiteral("改善後"));
        QCOMPARE(r.sheet().rows[0].p, int64_t(650));
        const QString text = drawn::printedText(&r, jobs);
        QVERIFY2(text.contains(QStringLiteral("シミュレーション結果（改善後）")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("650")));
    }

    // A sheet that could not be loaded is neither shown nor printed.
    void failedLoadShowsNoPage() {
        company();
        GLB.GLB_GenjoKaizen = 1;
        db::OpenMainDatabase().exec(QStringLiteral("ALTER TABLE W_Yoso RENAME TO W_Gone;"));
        platform::MessageRecorder rec;
        printed::PrintJobs jobs;
        reports::Rpt_Kekka r;
        r.openReport();
        QCOMPARE(rec.boxes().size(), size_t(1));
        QVERIFY(rec.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("印刷エラー"));
        QVERIFY(r.previewOps().empty());
        QCOMPARE(drawn::printedText(&r, jobs), QString());
        QCOMPARE(jobs.jobs().size(), size_t(0));
    }
};

QTEST_MAIN(TestRptKekka)
#include "test_rpt_kekka.moc"
