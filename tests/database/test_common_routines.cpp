/*
 * Checks small database helpers and the internet check against fixed expected values. Qt Test runs
 * each slot once per row of the slot with the same name plus "_data", where there is one, and
 * QFETCH reads that row's columns. The database tests build a TestAppFolder, create a company in
 * it and only then open the main database, so each run starts from its own data. The internet test
 * opens no database: it installs a probe hook that supplies the answer and counts the calls.
 */
#include <QFile>
#include <QTest>

#include "TestAppFolder.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "database/RuleVersion.h"
#include "platform/Shell.h"
#include "state/GlobalState.h"

class TestCommonRoutines : public QObject {
    Q_OBJECT
  private slots:
    void formatComma_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1234567") << QVariant(1234567) << "1,234,567";
        QTest::newRow("123456") << QVariant(123456) << "123,456";
        // A double with a whole value gets no decimal part, while -1234.5 below keeps its fraction
        // and is grouped left of the point only.
        QTest::newRow("1000") << QVariant(1000.0) << "1,000";
        QTest::newRow("999") << QVariant(999) << "999";
        QTest::newRow("0") << QVariant(0) << "0";
        QTest::newRow("-5") << QVariant(-5) << "-5";
        QTest::newRow("-1234.5") << QVariant(-1234.5) << "-1,234.5";
        QTest::newRow("12.5") << QVariant(12.5) << "12.5";
        QTest::newRow("-0.25") << QVariant(-0.25) << "-0.25";
        // 0.1f widened to double is about 0.10000000149, so a single has to be turned into text at
        // its own precision to give 0.1.
        QTest::newRow("single 0.1") << QVariant(0.1f) << "0.1";
        QTest::newRow("text 98765") << QVariant(QStringLiteral("98765")) << "98,765";
        // Commas already in the text count as characters: the last three are 234, and what stands
        // before them is "1,", so the inserted comma gives "1,,234".
        QTest::newRow("text with commas") << QVariant(QStringLiteral("1,234")) << "1,,234";
        QTest::newRow("64-bit") << QVariant(qlonglong(1000000000000)) << "1,000,000,000,000";
        // Null gives empty text, unlike the number 0, which gives "0".
        QTest::newRow("Null") << QVariant() << "";
        QTest::newRow("empty text") << QVariant(QString()) << "";
    }
    void formatComma() {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatComma(value), expected);
    }

    void questionExists_data() {
        QTest::addColumn<QVariant>("question");
        QTest::addColumn<QVariant>("advice");
        QTest::addColumn<int>("expected");
        // An empty string is not Null, so it counts as a question; the result is 0 only when both
        // columns are Null.
        QTest::newRow("empty question, Null advice") << QVariant(QString("")) << QVariant() << -1;
        QTest::newRow("advice only") << QVariant() << QVariant(QStringLiteral("回答")) << -1;
        QTest::newRow("both Null") << QVariant() << QVariant() << 0;
    }
    void questionExists() {
        QFETCH(QVariant, question);
        QFETCH(QVariant, advice);
        QFETCH(int, expected);
        TestAppFolder app;
        app.createCompany(1, 2);
        db::Connection c = db::OpenMainDatabase();
        // UPDATE adds no row, so the rows expecting -1 also show that QNo 55 already exists in
        // period 2.
        c.run(QStringLiteral("UPDATE QandA SET 質問=?, アドバイス=? WHERE 決算期=2 AND QNo=55;"),
              {question, advice});
        QCOMPARE(int(QandA_Exists(c, 55)), expected);
        QCOMPARE(int(QandA_Exists(c, 250)), 0);  // no row
    }

    void statementAmounts() {
        TestAppFolder app;
        app.createCompany(1, 2);
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(GetKamokuAmount(c, 2, 101), 0.0);  // Null
        QCOMPARE(GetKamokuAmount(c, 2, 98), 0.0);   // no such line
        SetKamokuAmount(c, 2, 101, 1500000);
        // Both this missing line and the Null line above read as 0.0, so reading alone cannot tell
        // whether a line exists.
        SetKamokuAmount(c, 2, 98, 5);  // never creates a line
        QCOMPARE(GetKamokuAmount(c, 2, 101), 1500000.0);
        // Reads the column directly, so the stored amount is confirmed without relying on
        // GetKamokuAmount.
        QCOMPARE(c.scalar(QStringLiteral("SELECT 改善後残高 FROM Ks_Zaihyo WHERE 決算期=2 AND "
                                         "建設科目CD=101;"))
                     .toDouble(),
                 1500000.0);
        QVERIFY(
            !c.scalar(QStringLiteral("SELECT 1 FROM Ks_Zaihyo WHERE 建設科目CD=98;")).isValid());
    }

    void ruleVersion() {
        TestAppFolder app;
        app.createCompany(1, 2);
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(GetRuleVersion(c, 2), 4);
        QVERIFY(IsRuleVersion2015(c, 2));
        // The version depends on 現状 of element 210: Null there gives 1, and so does the missing
        // row after the DELETE below.
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=NULL WHERE 要素CD=210;"));
        QCOMPARE(GetRuleVersion(c, 2), 1);
        QVERIFY(!IsRuleVersion2015(c, 2));
        c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 要素CD=210;"));
        QCOMPARE(GetRuleVersion(c, 2), 1);
        QCOMPARE(GetRuleVersion(c, 9), 1);
    }

    void checkInternet_data() {
        QTest::addColumn<int>("reach");
        QTest::addColumn<QByteArray>("settings");  // dorvane.ini; "" none
        QTest::addColumn<QString>("expected");
        QTest::newRow("reachable") << int(platform::Reach::Reachable) << QByteArray() << "1";
        QTest::newRow("timed out") << int(platform::Reach::TimedOut) << QByteArray() << "-1";
        QTest::newRow("no such host") << int(platform::Reach::Failed) << QByteArray() << "-100";
        // Read as the start reads it: a line it would refuse is probed
        // nowhere, never passed over for the default host and port.
        QTest::newRow("a line changed since the start")
            << int(platform::Reach::Reachable) << QByteArray("[Network]\nCheckPort＝8443\n")
            << "-100";
    }
    void checkInternet() {
        QFETCH(int, reach);
        QFETCH(QByteArray, settings);
        QFETCH(QString, expected);
        TestAppFolder app(false);
        if (!settings.isEmpty()) {
            QFile ini(app.file(QStringLiteral("dorvane.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly) && ini.write(settings) == settings.size());
        }
        int probes = 0;
        // The hook holds references to the locals probes and reach, so it must not be called after
        // this function ends.
        platform::setProbeHook([&](const QString&, quint16) {
            ++probes;
            return platform::Reach(reach);
        });
        QString problem;
        QCOMPARE(CheckInternet(&problem), expected);
        platform::setProbeHook(nullptr);
        // In the row with settings the hook would answer Reachable, yet "-100" is expected: the
        // refused line ends the check before a probe.
        QCOMPARE(probes, settings.isEmpty() ? 1 : 0);
        QCOMPARE(problem.contains(QStringLiteral("2行目：CheckPort＝8443")), !settings.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommonRoutines)
#include "test_common_routines.moc"
