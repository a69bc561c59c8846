// The former-indicator sheet: its two columns by mode, P with the former
// weights, the accident values, the code texts, the marks and staff cells,
// the work-type list, one PDF, and a data file that cannot be read.
#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <algorithm>
#include <memory>

#include "CompanyFixture.h"
#include "DrawnTexts.h"
#include "PrintedPages.h"
#include "TestAppFolder.h"
#include "analysis/NumberText.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "print/SystemPrinter.h"
#include "reports/Rpt_BsekiHK.h"
#include "state/GlobalState.h"

using drawn::one;

namespace {

// XW_Yoso of period 2: 現状 and 改善後 per code.
void xw(db::Connection& c, int period, int code, QVariant current, QVariant improved = {}) {
    c.run(QStringLiteral("INSERT OR REPLACE INTO XW_Yoso (決算期, 要素CD, 現状, 改善後) "
                         "VALUES (?, ?, ?, ?);"),
          {period, code, current, improved});
}

// Period 2: work types 0 (土木一式) and 3 (大工, an average of 0) listed,
// 2 without an average; the improvement copy of row 0 with its staff.
void prepare(db::Connection& c) {
    c.run(QStringLiteral("UPDATE Kandaka_Gj SET 完工高平均=NULL;"));
    c.run(
        QStringLiteral("UPDATE Kandaka_Gj SET 完工高平均=12345, 評点X1=700, 評点Z=750 "
                       "WHERE 決算期=2 AND 工種CD=0;"));
    c.run(QStringLiteral("UPDATE Kandaka_Gj SET 完工高平均=0 WHERE 決算期=2 AND 工種CD=3;"));
    c.run(QStringLiteral("DELETE FROM Kandaka_Kz WHERE 決算期=2;"));
    c.run(
        QStringLiteral("INSERT INTO Kandaka_Kz (決算期, 工種CD, 完工高平均, 評点X1, 評点Z, "
                       "技術者1基準, 技術者2基準, 技術者他基準, 技術者1前期, 技術者2前期, "
                       "技術者他前期) VALUES (2, 0, 23456, 700, 750, 3, 2, 5, 4, 2, 0);"));
    c.run(QStringLiteral("DELETE FROM XW_Yoso;"));
    xw(c, 2, 50, 800, 800);
    xw(c, 2, 111, 650, 655);  // 710 before, 710.5 after: 711
    xw(c, 2, 143, 600, 600);
    xw(c, 2, 201, 1, 2);  // marks from 現状 on both sides
    xw(c, 2, 150, 2, 3);
    xw(c, 2, 101, 1, 0);
    xw(c, 2, 106, 2, 1);
    xw(c, 2, 115, 0, 1);
    xw(c, 2, 119, 0, 2);
    xw(c, 2, 123, 0, 3);
    xw(c, 2, 127, 0, 4);
    xw(c, 2, 129, QVariant(), 2);
    xw(c, 2, 132, 0, 2);
}

reports::FormerSheet load(int mode) {
    db::Connection c = db::OpenMainDatabase();
    return reports::loadFormerSheet(c, mode, 2);
}

std::vector<drawn::Text> draw(const reports::FormerSheet& s, int position) {
    return drawn::drawnBy(
        [&](print::RecordingTarget& t) { reports::drawFormerSheet(s, position, t); });
}

}  // namespace

class TestRptBsekiHK : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;
    std::unique_ptr<printed::PrintJobs> jobs_;

  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }
    void init() {
        app_ = std::make_unique<TestAppFolder>();
        fixture::buildPeriods(*app_, 1, 2);
        db::Connection c = db::OpenMainDatabase();
        prepare(c);
        jobs_ = std::make_unique<printed::PrintJobs>();
    }
    void cleanup() {
        jobs_.reset();
        app_.reset();
    }

    void formerWeights_data() {
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("p");
        QTest::newRow("710") << 650 << 710;
        QTest::newRow("710.4") << 654 << 710;
        QTest::newRow("710.5") << 655 << 711;
    }
    void formerWeights() {
        QFETCH(int, x2);
        QFETCH(int, p);
        QCOMPARE(reports::formerP(700, x2, 800, 600, 750), p);
    }

    void accidents() {
        QCOMPARE(analysis::singleText(reports::formerDeaths(1, 2)), QStringLiteral("1.5"));
        QCOMPARE(analysis::singleText(reports::formerInjuries(3, 4)), QStringLiteral("0.35"));
        QCOMPARE(analysis::singleText(reports::formerInjuries(1, 0)), QStringLiteral("0.05"));
    }

    // Mode 2: the period before and after improvement; the right-hand marks
    // from 現状, its numbers from 改善後 and Kandaka_Kz.
    void beforeAndAfterImprovement() {
        const reports::FormerSheet s = load(2);
        QCOMPARE(s.listed, (std::vector<int>{0, 3}));
        const auto t = draw(s, 0);
        QVERIFY(one(t, QStringLiteral("対策前後の分析値比較表 （土木一式）"), 63, 11));
        QVERIFY(one(t, QStringLiteral("改　善　前"), 76, 35.5));
        QVERIFY(one(t, QStringLiteral("改　善　後"), 125, 35.5));
        QVERIFY(one(t, QStringLiteral("710 点"), 107, 253.6, true));
        QVERIFY(one(t, QStringLiteral("711 点"), 155.8, 253.6, true));
        QVERIFY(one(t, QStringLiteral("12,345千円"), 86, 128, true));
        QVERIFY(one(t, QStringLiteral("23,456千円"), 134.6, 128, true));
        // Marks: k from 201 = 1 and ② from 150 = 2 on both sides; ① for the
        // equity (101 = 1), ② for the staff (106 = 2).
        QVERIFY(one(t, QStringLiteral("k"), 60.8, 128));
        QVERIFY(one(t, QStringLiteral("k"), 109.1, 128));
        QVERIFY(one(t, QStringLiteral("②"), 87, 128));
        QVERIFY(one(t, QStringLiteral("②"), 135.3, 128));
        QVERIFY(one(t, QStringLiteral("①"), 87, 142));
        QVERIFY(one(t, QStringLiteral("②"), 87, 147.2));
        // Staff of the two periods averaged.
        QVERIFY(one(t, QStringLiteral("3.5"), 116, 137, true));
        QVERIFY(one(t, QStringLiteral("2.0"), 125, 137, true));
        QVERIFY(one(t, QStringLiteral("2.5"), 134, 137, true));
        // Accident values and code texts of the improvement column.
        QVERIFY(one(t, QStringLiteral("1.5"), 133.6, 203.38, true));
        QVERIFY(one(t, QStringLiteral("0.35"), 133.6, 208.79, true));
        const auto na = drawn::at(t, QStringLiteral("適用外"), 160.2);
        QCOMPARE(na.size(), size_t(1));
        QVERIFY(drawn::near((na[0].left + na[0].right) / 2, 121.3, 0.05));
        // 129 empty on the left: blank, no claim of 無; 132 = 2 blank.
        QVERIFY(drawn::anyAt(t, 160.2, 60, 86).empty());
        QVERIFY(drawn::at(t, QStringLiteral("無"), 176.33).size() == 1);  // left 132 = 0
        QVERIFY(drawn::at(t, QStringLiteral("有"), 176.33).empty());
        // 大工 has no row in Kandaka_Kz: zeros on the right, not another
        // work type's figures.
        const auto carpenter = draw(s, 3);
        QVERIFY(one(carpenter, QStringLiteral("0千円"), 134.6, 128, true));
        QVERIFY(one(carpenter, QStringLiteral("0 点"), 155.8, 134.9, true));
    }

    // Staff basis 1: the base-period counts as whole numbers. The linear
    // method of X1 (201 = 2) is marked "s".
    void staffOfTheBasePeriod() {
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE XW_Yoso SET 現状=1 WHERE 決算期=2 AND 要素CD=106;"));
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE XW_Yoso SET 現状=2 WHERE 決算期=2 AND 要素CD=201;"));
        const auto t = draw(load(2), 0);
        QVERIFY(one(t, QStringLiteral("s"), 60.8, 128));
        QVERIFY(one(t, QStringLiteral("s"), 109.1, 128));
        QVERIFY(one(t, QStringLiteral("3"), 116, 137, true));
        QVERIFY(one(t, QStringLiteral("2"), 125, 137, true));
        QVERIFY(one(t, QStringLiteral("5"), 134, 137, true));
        QVERIFY(one(t, QStringLiteral("①"), 135.3, 147.2));
    }

    // Any other mode: the previous and the current period. Period 1 has no
    // work type with an average: empty title name, zeros, no marks.
    void previousAndCurrentPeriod() {
        const reports::FormerSheet s = load(4);
        QVERIFY(s.listed.empty());
        const auto t = draw(s, -1);
        QVERIFY(one(t, QStringLiteral("前期との分析値比較表 （）"), 63, 11));
        QVERIFY(one(t, QStringLiteral(" 前　　期"), 76, 35.5));
        QVERIFY(one(t, QStringLiteral(" 当　　期"), 125, 35.5));
        QVERIFY(one(t, QStringLiteral("0 点"), 107, 253.6, true));
        QVERIFY(one(t, QStringLiteral("0.0"), 67, 137, true));
        QVERIFY(one(t, QStringLiteral("0千円"), 86, 128, true));
        QVERIFY(drawn::anyAt(t, 128, 60, 62).empty());
        QVERIFY(drawn::anyAt(t, 160.2, 60, 86).empty());
        // The right-hand column is period 2 as it stands (現状).
        QVERIFY(one(t, QStringLiteral("0 点"), 155.8, 253.6, true));
        QVERIFY(one(t, QStringLiteral("800 点"), 155.8, 121.9, true));
    }

    // The preview: the list of work types, a choice redraws, one PDF.
    void previewListAndPrint() {
        GLB.GLB_GenjoKaizen = 2;
        reports::Rpt_BsekiHK r;
        r.openReport();
        QCOMPARE(r.Kosyu_Sti->count(), 2);
        QCOMPARE(r.selected(), 0);
        r.Kosyu_Sti_Click(1);
        QCOMPARE(r.selected(), 3);
        const auto& ops = r.previewOps();
        QVERIFY(std::any_of(ops.begin(), ops.end(), [](const print::PrintOp& op) {
            return op.text == QStringLiteral("対策前後の分析値比較表 （大工）");
        }));
        r.Kosyu_Sti_Click(-1);
        QCOMPARE(r.selected(), 3);
        r.findChild<QAbstractButton*>(QStringLiteral("Prt_Exe"))->click();
        QCOMPARE(jobs_->jobs().size(), size_t(1));
        QCOMPARE(jobs_->jobs()[0].orientation, 1);
        const QString text = printed::pdfText(jobs_->jobs()[0].file);
        QVERIFY2(text.contains(QStringLiteral("対策前後の分析値比較表")), qPrintable(text));
    }

    void loadFailure() {
        db::OpenMainDatabase().exec(QStringLiteral("ALTER TABLE XW_Yoso RENAME TO XW_old;"));
        platform::MessageRecorder boxes;
        reports::Rpt_BsekiHK r;
        r.openReport();
        QVERIFY(r.loadFailed());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        r.findChild<QAbstractButton*>(QStringLiteral("Prt_Exe"))->click();
        QVERIFY(jobs_->jobs().empty());
    }
};

QTEST_MAIN(TestRptBsekiHK)
#include "test_rpt_bsekihk.moc"
