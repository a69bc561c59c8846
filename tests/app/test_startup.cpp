#include <QFile>
#include <QSettings>
#include <QTest>

#include "TestAppFolder.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "app/state/GlobalState.h"
#include "app/state/Settings.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void appFolderComesFromTheEnvironment() {
        TestAppFolder app(false);
        qputenv("DORVANE_HOME", (app.path() + QStringLiteral("/")).toUtf8());
        QCOMPARE(app::defaultAppPath(), app.path());
    }

    void firstRunBuildsTheCompanyFromTheSettings() {
        TestAppFolder app(false);
        QString error;
        QVERIFY2(app::prepareAppFolder(app.path(), TestAppFolder::templateDir(), &error),
                 qPrintable(error));
        {
            QSettings ini(app.file(QLatin1String(app::kSettingsFileName)), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Install/RegionCode"), QStringLiteral("01234"));
            ini.setValue(QStringLiteral("Install/LegalForm"), 2);
            ini.setValue(QStringLiteral("Install/Period"), 12);
            ini.setValue(QStringLiteral("Company/Unit"), 1000);
            ini.setValue(QStringLiteral("Company/PeriodEndMonth"), 3);
        }
        platform::MessageRecorder boxes;
        QVERIFY(app::loadCompanyAtStart());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ご利用のご挨拶"));
        QCOMPARE(GLB.GLB_TiikiCD, QStringLiteral("01"));
        QCOMPARE(GLB.GLB_KingakuTani.toInt(), 1);
        QCOMPARE(int(GLB.GLB_DataVer), 6);
        QCOMPARE(int(GLB.GLB_RuleVersion), 4);

        db::Connection c = db::OpenMainDatabase();
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 地域CD, 法人個人識別, 処理決算期, 単位, 決算期終了月, 代表者名 FROM jigyo_mas;"));
        QVERIFY(s.next());
        QCOMPARE(s.value(0).toString(), QStringLiteral("01"));
        QCOMPARE(s.value(1).toInt(), 2);
        QCOMPARE(s.value(2).toInt(), 12);
        QCOMPARE(s.value(3).toInt(), 1000);
        QCOMPARE(s.value(4).toInt(), 3);
        QVERIFY(s.isNull(5));
        QVERIFY(!s.next());

        // A second start finds the company and greets no one.
        boxes.clear();
        QVERIFY(app::loadCompanyAtStart());
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(int(GLB.GLB_Kessanki), 12);
    }

    void dataOlderThan2008IsRefused() {
        TestAppFolder app;
        app.createCompany(1, 1);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=2 WHERE 建設科目CD=99;"));
            c.run(QStringLiteral("INSERT INTO jigyo_mas (管理No, 処理決算期) VALUES (1, 1);"));
        }
        platform::MessageRecorder boxes;
        QVERIFY(!app::loadCompanyAtStart());
        QCOMPARE(boxes.boxes().back().text, QStringLiteral("データが2008年より古いため、起動できません。"));
        QCOMPARE(boxes.boxes().back().title, QStringLiteral("データ異常エラー"));
    }

    void kidouIsCp932WithCrLf() {
        TestAppFolder app(false);
        QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        QFile f(app.file(QLatin1String(app::kKidouFileName)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(" 42 \x82\x60\x82\x61\x82\x62\x8c\x9a\x90\xdd\r\n"));
        const app::KidouEntry e = app::readKidou(app.path());
        QVERIFY(e.valid);
        QCOMPARE(e.code, 42);
        QCOMPARE(e.name, QStringLiteral("ＡＢＣ建設"));

        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                QString::fromUtf8(app::kNormalEndText)));
        QVERIFY(f.seek(0) || f.reset());
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(" 999999 \x90\xb3\x8f\xed\x8fI\x97\xb9\r\n"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
