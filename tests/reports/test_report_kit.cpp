/*
 * Checks the helpers that the printed reports share: number and code texts, the bases of the
 * scores, and the lines and captions drawn on a page. The text tests are plain calls compared with
 * tables of expected strings. The score tests build periods in a temporary application folder,
 * change single rows through SQL and read the result back through the same connection. The drawing
 * tests record print operations in memory and compare positions, so they need no printer. The
 * global state GLB outlives a single test, so a test that depends on it sets its values first.
 */
#include <QTest>
#include <memory>

#include "CompanyFixture.h"
#include "DrawnTexts.h"
#include "TestAppFolder.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "database/WorkTypeInputs.h"
#include "reports/ReportKit.h"
#include "state/GlobalState.h"

using namespace reports;

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Column names and types must match those in QFETCH, or the test fails at run time.
class TestReportKit : public QObject {
    Q_OBJECT

  private slots:
    void ratioTexts_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("three decimals") << 12.34567f << "12.346";
        QTest::newRow("zero") << 0.0f << "0.000";
        QTest::newRow("negative half") << -0.5f << "-0.500";
        QTest::newRow("half away from zero") << 1.2345f << "1.235";
    }
    void ratioTexts() {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(ratioText(value), text);
    }

    void commaTexts() {
        QCOMPARE(commaText(0), QStringLiteral("0"));
        QCOMPARE(commaText(-1234), QStringLiteral("-1,234"));
        QCOMPARE(commaText(1234567), QStringLiteral("1,234,567"));
    }

    void researchAverages_data() {
        // The columns are qint64, so the rows below cast their literals; a plain int would not
        // match the column type.
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 and 2") << qint64(1) << qint64(2) << "1";
        // The mean is rounded down, not toward zero: -3 and 0 give -1.5 and so -2, where integer
        // division in C++ would give -1.
        QTest::newRow("-3 and 0") << qint64(-3) << qint64(0) << "-2";
        QTest::newRow("1001 and 1000") << qint64(1001) << qint64(1000) << "1,000";
        QTest::newRow("-3 and -4") << qint64(-3) << qint64(-4) << "-4";
    }
    void researchAverages() {
        QFETCH(qint64, previous);
        QFETCH(qint64, current);
        QFETCH(QString, text);
        QCOMPARE(commaText(researchAverage(previous, current)), text);
    }

    void codeTexts_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("a");
        QTest::addColumn<float>("aX");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("suspension");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QString>("audit");
        QTest::addColumn<float>("auditX");
        QTest::addColumn<QString>("iso");
        // Codes 2 and 3 share the A text at the second x passed, 148, while B stays empty. The
        // audit text starts at 256 for code 0 and moves left by 10 for codes 1 and 2, by 7 for
        // code 3.
        QTest::newRow("0") << 0 << "無" << 156.0f << "無"
                           << "無"
                           << "無"
                           << "無" << 256.0f << "無";
        QTest::newRow("1") << 1 << "有" << 156.0f << "有"
                           << "無"
                           << "有"
                           << "書類提出" << 246.0f << "有";
        QTest::newRow("2") << 2 << "適用なし" << 148.0f << ""
                           << "有"
                           << "無"
                           << "会計参与" << 246.0f << "有";
        QTest::newRow("3") << 3 << "適用なし" << 148.0f << ""
                           << "有"
                           << "無"
                           << "監査人" << 249.0f << "有";
    }
    void codeTexts() {
        QFETCH(int, value);
        QFETCH(QString, a);
        QFETCH(float, aX);
        QFETCH(QString, b);
        QFETCH(QString, suspension);
        QFETCH(QString, instruction);
        QFETCH(QString, audit);
        QFETCH(float, auditX);
        QFETCH(QString, iso);
        QCOMPARE(codeTextA(value, 156, 148).text, a);
        QCOMPARE(codeTextA(value, 156, 148).x, aX);
        QCOMPARE(codeTextB(value, 156).text, b);
        QCOMPARE(lawComplianceTexts(value).suspension, suspension);
        QCOMPARE(lawComplianceTexts(value).instruction, instruction);
        QCOMPARE(auditText(value, 256).text, audit);
        QCOMPARE(auditText(value, 256).x, auditX);
        QCOMPARE(isoText(value), iso);
    }

    // The bases as the engine computed with them: a label never says what
    // the score did not use.
    void effectiveBases_data() {
        QTest::addColumn<QVariant>("equity");
        QTest::addColumn<QVariant>("years");
        QTest::addColumn<int>("effectiveEquity");
        QTest::addColumn<int>("effectiveYears");
        QTest::addColumn<QString>("mark");
        // A missing choice and a stored 0 differ: unset values give bases 1 and 2, while 0 and 0
        // give 2 and 2.
        QTest::newRow("empty") << QVariant() << QVariant() << 1 << 2 << "(基準)";
        QTest::newRow("base period, 3 years") << QVariant(1) << QVariant(3) << 1 << 3 << "(基準)";
        QTest::newRow("average, 2 years") << QVariant(2) << QVariant(2) << 2 << 2 << "(平均)";
        QTest::newRow("0 and 0") << QVariant(0) << QVariant(0) << 2 << 2 << "(平均)";
    }
    void effectiveBases() {
        QFETCH(QVariant, equity);
        QFETCH(QVariant, years);
        QFETCH(int, effectiveEquity);
        QFETCH(int, effectiveYears);
        QFETCH(QString, mark);
        // Declared before the connection, so that the connection is destroyed first and the folder
        // after it.
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        db::Connection c = db::OpenMainDatabase();
        // Clears both choices for period 5, so that the rows inserted below are the only ones the
        // reader can find.
        c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=5 AND 要素CD IN (1, 201);"));
        // Code 1 carries the equity choice and code 201 the years choice.
        for (const auto& [code, v] : {std::pair{1, equity}, std::pair{201, years}}) {
            c.run(QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 現状) VALUES (5, ?, ?);"),
                  {code, v});
        }
        const scores::EffectiveBases b = scores::ReadEffectiveBases(c, 5, QStringLiteral("現状"));
        QCOMPARE(b.equity, effectiveEquity);
        QCOMPARE(b.years, effectiveYears);
        QCOMPARE(equityBasisMark(b.equity), mark);
        // The engine takes the period's own equity exactly for basis 1.
        c.run(
            QStringLiteral("UPDATE Ks_Zaihyo SET 金額=8000000 WHERE 決算期=5 AND 建設科目CD=319;"));
        c.run(
            QStringLiteral("UPDATE Ks_Zaihyo SET 金額=2000000 WHERE 決算期=5 AND 建設科目CD=829;"));
        // With 8,000,000 and 2,000,000 stored, basis 1 gives 8000 in thousands; otherwise the mean
        // of the two, 5000, is expected.
        QCOMPARE(x2Of(c, 5, 1).x21BaseRaw, engine::Amount(effectiveEquity == 1 ? 8000 : 5000));
    }

    // A named period's X2 leaves the shared period choice and the result
    // variables alone.
    void scoresOfAPeriodLeaveTheSharedState() {
        TestAppFolder app;
        fixture::buildPeriods(app, 4, 5);
        db::Connection c = db::OpenMainDatabase();
        c.run(
            QStringLiteral("UPDATE Ks_Zaihyo SET 金額=9000000 WHERE 決算期=4 AND 建設科目CD=319;"));
        GLB.GLB_KiSelect = 1;
        // Arbitrary marker values: if x2Of wrote its results to the globals, 123 and 77 would be
        // gone afterwards.
        GLB.GLB_X2Score = 123;
        GLB.GLB_X21BaseRaw = 77;
        const engine::X2Result x2 = x2Of(c, 4, 1);
        QCOMPARE(x2.x21BaseRaw, engine::Amount(9000));
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
        QCOMPARE(int(GLB.GLB_X2Score), 123);
        QCOMPARE(GLB.GLB_X21BaseRaw, 77);
        // Y of the previous period leaves the period choice at 1.
        GLB.GLB_KiSelect = 2;
        // Starting from 2 shows that the 1 found afterwards was set by this call; unlike x2Of, yOf
        // does change the shared choice.
        yOf(c, analysis::YPeriod::Previous, 1);
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
    }

    // Rows at a pitch: the sub-type rows start at the indent and carry their
    // short line.
    void rowLines() {
        print::RecordingTarget t(print::PrintState{});
        drawRowLines({30, 5, 15, 10, 200, 20}, t);
        int indented = 0, verticals = 0, lines = 0;
        for (const print::PrintOp& op : t.ops()) {
            ++lines;
            // Verticals are tested first because they also stand at 20 and would otherwise be
            // counted as indented rows.
            if (op.p1.x() == op.p2.x()) {
                ++verticals;
                QCOMPARE(op.p1.x() / drawn::kTw, 20.0);
            } else if (drawn::near(op.p1.x() / drawn::kTw, 20)) {
                ++indented;
            }
        }
        // 17 lines in all: 3 verticals and 14 others, 3 of which start at the indent.
        QCOMPARE(lines, 14 + 3);
        QCOMPARE(indented, 3);
        QCOMPARE(verticals, 3);
    }

    void captions() {
        print::RecordingTarget t(print::PrintState{});
        const int rows[] = {0, 1, kOtherCaption};
        // Rows begin at 31 and step by 3.5, so the three captions stand at 31, 34.5 and 38.
        drawCaptions({6, 12.5f, 12, 18.5f, 40, 31, 3.5f, Font::M, std::nullopt, 8}, rows, t);
        const auto all = drawn::texts(t.ops());
        QVERIFY(drawn::one(all, QStringLiteral("010"), 6, 31));
        QVERIFY(drawn::one(all, QStringLiteral("011"), 12.5, 34.5));
        // その他 has no code; its name is spread from 12 to 40 on the third row.
        QCOMPARE(drawn::anyAt(all, 38, 0, 12).size(), size_t(0));
        QVERIFY(drawn::one(all, QStringLiteral("そ"), 12, 38));
        QVERIFY(drawn::one(all, QStringLiteral("他"), 40, 38));
        QCOMPARE(drawn::at(all, QStringLiteral("土"), 31)[0].font, QStringLiteral("ＭＳ Ｐ明朝"));
    }
};

// Supplies main(). The .moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestReportKit)
#include "test_report_kit.moc"
