#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QSettings>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "app/Frm_Command.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "app/state/GlobalState.h"
#include "app/state/Settings.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"

namespace {

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A work screen whose save step leaves a mark in the working file.
class SavingScreen : public platform::WorkScreen {
  public:
    SavingScreen() : platform::WorkScreen(QStringLiteral("Frm_Kanko")) {}
    void saveStep() override {
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='保存済み';"));
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void init() { app::registerAllScreens(); }

    void appFolderComesFromTheEnvironment() {
        TestAppFolder app(false);
        qputenv("DORVANE_HOME", (app.path() + QStringLiteral("/")).toUtf8());
        QCOMPARE(app::defaultAppPath(), app.path());
    }

    void firstStartGreetsAndShowsThePanelOnAFreshCompany() {
        TestAppFolder app(false);
        QString error;
        QVERIFY2(app::prepareAppFolder(app.path(), TestAppFolder::templateDir(), &error),
                 qPrintable(error));
        for (const char* bmp : {"Cmt_Y.bmp", "Cmt_N.bmp", "Mnu_Opn.bmp", "Mnu_Cls.bmp"}) {
            QVERIFY2(QFile::exists(app.file(QLatin1String(bmp))), bmp);
        }
        writeSettings(app.path(), {{QStringLiteral("Install/RegionCode"), QStringLiteral("01234")},
                                   {QStringLiteral("Install/LegalForm"), 2},
                                   {QStringLiteral("Install/Period"), 12},
                                   {QStringLiteral("Company/Unit"), 1000},
                                   {QStringLiteral("Company/PeriodStartYear"), 5},
                                   {QStringLiteral("Company/PeriodStartMonth"), 4},
                                   {QStringLiteral("Company/PeriodStartDay"), 1},
                                   {QStringLiteral("Company/PeriodEndYear"), 6},
                                   {QStringLiteral("Company/PeriodEndMonth"), 3},
                                   {QStringLiteral("Company/PeriodEndDay"), 31}});
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("『ドルヴァン』のご利用ありがとうございます。"
                                "末永くご愛顧の程よろしくお願い申し上げます。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ご利用のご挨拶"));
        QVERIFY(boxes.boxes()[0].beeped);
        QCOMPARE(main.windowTitle(), QStringLiteral("ドルヴァン"));
        QVERIFY(!main.Mnu_JgSitei->isVisible());
        QCOMPARE(GLB.GLB_TiikiCD, QStringLiteral("01"));
        QCOMPARE(GLB.GLB_KingakuTani.toInt(), 1);
        QCOMPARE(int(GLB.GLB_DataVer), 6);
        QCOMPARE(int(GLB.GLB_RuleVersion), 4);

        // The panel is shown at the left edge on the individual's new period.
        const auto show = screens.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, QStringLiteral("Frm_Command"));
        QCOMPARE(show->top, 0);
        QCOMPARE(show->left, 0);
        auto* panel =
            qobject_cast<app::Frm_Command*>(platform::screens::find(QStringLiteral("Frm_Command")));
        QVERIFY(panel);
        QCOMPARE(panel->KsKi_Dsp->text(), QStringLiteral("第12期"));
        QVERIFY(!panel->Cmd_KsZ3->isEnabled());
        QVERIFY(panel->Cmd_KsZ1->isEnabled());

        db::Connection c = db::OpenMainDatabase();
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 地域CD, 法人個人識別, 処理決算期, 単位, 決算期終了月, 管理No FROM jigyo_mas;"));
        QVERIFY(s.next());
        QCOMPARE(s.value(0).toString(), QStringLiteral("01"));
        QCOMPARE(s.value(1).toInt(), 2);
        QCOMPARE(s.value(2).toInt(), 12);
        QCOMPARE(s.value(3).toInt(), 1000);
        QCOMPARE(s.value(4).toInt(), 3);
        QCOMPARE(s.value(5).toInt(), 1);
        QVERIFY(!s.next());
    }

    void incompletePeriodDatesOpenTheCompanyRecord() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 1, false);
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(
            boxes.boxes()[0].text,
            QStringLiteral(
                "決算期情報が不完全です。\n\n自社情報の編集画面を開きますので入力して下さい。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("決算期情報未入力確認"));
        const auto show = screens.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, QStringLiteral("Frm_Jgmas"));
        QCOMPARE(show->top, 2000);
        QCOMPARE(show->left, 2000);
        QVERIFY(show->modality == platform::screens::Modality::Modal);
    }

    void secondInstanceIsRefused() {
        TestAppFolder app(false);
        platform::MessageRecorder boxes;
        auto first = app::acquireInstanceLock(app.path());
        QVERIFY(first);
        QVERIFY(boxes.boxes().empty());
        // Another program holding the lock of the same application folder.
        QLockFile other(app.path() + QStringLiteral("/Dorvane.lock"));
        QVERIFY(!other.tryLock(0));
        auto second = app::acquireInstanceLock(app.path());
        QVERIFY(!second);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral(
                     "すでに「ドルヴァン」が起動されています。複数起動することはできません。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("複数起動エラー"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
        QVERIFY(boxes.boxes()[0].beeped);
        first.reset();
        QVERIFY(app::acquireInstanceLock(app.path()));
    }

    void dataOlderThan2008IsRefused_data() {
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<bool>("starts");
        QTest::newRow("empty (0)") << QVariant() << false;
        QTest::newRow("1") << QVariant(1) << false;
        QTest::newRow("2") << QVariant(2) << false;
        QTest::newRow("3") << QVariant(3) << true;
        QTest::newRow("5") << QVariant(5) << true;
    }
    void dataOlderThan2008IsRefused() {
        QFETCH(QVariant, version);
        QFETCH(bool, starts);
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 1);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=? WHERE 建設科目CD=99;"), {version});
        }
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        QCOMPARE(main.Form_Load(), starts);
        if (starts) {
            QVERIFY(boxes.boxes().empty());
            QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Command")));
            return;
        }
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("データが2008年より古いため、起動できません。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("データ異常エラー"));
        QVERIFY(boxes.boxes()[0].beeped);
        QVERIFY(!screens.firstShow());
    }

    void officeModeAfterANormalEndHasNoCompany() {
        TestAppFolder app;
        app.createCompany(1, 3);
        addCompanyRecord(7, QStringLiteral("前の事業所"), 1, 3);
        writeSettings(app.path(),
                      {{QStringLiteral("Install/Mode"), 11},
                       {QStringLiteral("Install/OfficeName"), QStringLiteral("山田会計事務所")},
                       {QStringLiteral("Install/Prefecture"), QStringLiteral("大阪府")}});
        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                QString::fromUtf8(app::kNormalEndText)));
        GLB.GLB_DataVer = 77;
        GLB.GLB_RuleVersion = 77;
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(main.windowTitle(), QStringLiteral("ドルヴァンPlus"));
        QVERIFY(main.Mnu_JgSitei->isVisible());
        QCOMPARE(GLB.GLB_KanriNo, 0);
        QVERIFY(GLB.GLB_JigyoMei.isEmpty());
        // Neither the data version nor the rule version is read.
        QCOMPARE(int(GLB.GLB_DataVer), 77);
        QCOMPARE(int(GLB.GLB_RuleVersion), 77);

        app::Frm_Command* panel = app::Frm_Command::instance();
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->KsKi_Dsp->text(), QString());
        QCOMPARE(panel->Syamei->text(), QStringLiteral("事業所が指定されていません！"));
        QCOMPARE(panel->JimusyoMei->text(), QStringLiteral("山田会計事務所"));
        QCOMPARE(panel->TiikiMei->text(), QStringLiteral("大阪府 版"));
        QCOMPARE(panel->TiikiMei->y(), platform::tw(9255));
        QCOMPARE(panel->JimusyoMei->y(), platform::tw(9510));
        QCOMPARE(panel->Cmd_Hojyo4->text(), QStringLiteral("事業所情報"));
        auto enabledButtons = [panel] {
            QStringList on;
            for (auto* b : panel->findChildren<platform::CommandButton*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                if (b->isEnabled()) on << b->objectName();
            }
            on.sort();
            return on;
        };
        const QStringList expected = {QStringLiteral("Cmd_End"), QStringLiteral("Cmd_Hojyo2"),
                                      QStringLiteral("Cmd_Hojyo3"), QStringLiteral("Cmd_Sim4")};
        QCOMPARE(enabledButtons(), expected);
        // Opening and closing a sub-panel does not bring the company buttons back.
        panel->Cmd_Hojyo2->click();
        panel->Cmd_Sojyu[3]->click();
        QCOMPARE(enabledButtons(), expected);
    }

    void officeModeAfterAnInterruptedRunReselectsTheCompany() {
        TestAppFolder app;
        app.createCompany(2, 4);
        addCompanyRecord(42, QStringLiteral("ＡＢＣ建設"), 2, 4);
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("前回の処理時に異常終了したようです。\n\n"
                                "前回処理中の事業所を指定した状態で起動します。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("前回の異常終了を確認"));
        QVERIFY(boxes.boxes()[0].beeped);
        QCOMPARE(GLB.GLB_KanriNo, 42);
        QCOMPARE(int(GLB.GLB_Kessanki), 4);
        QCOMPARE(int(GLB.GLB_RuleVersion), 4);
        app::Frm_Command* panel = app::Frm_Command::instance();
        QCOMPARE(panel->Syamei->text(), QStringLiteral("ＡＢＣ建設"));
        QCOMPARE(panel->KsKi_Dsp->text(), QStringLiteral("第4期"));
        QVERIFY(panel->Cmd_KsZ1->isEnabled());
        QVERIFY(panel->Cmd_Hojyo4->isEnabled());
        // An individual: no change statement.
        QVERIFY(!panel->Cmd_KsZ3->isEnabled());
        QVERIFY(!QFile::exists(app.file(QStringLiteral("data/000042.dat"))));
    }

    void closingWhileAScreenIsEditedIsRefused() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 1);
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        app::Frm_Command::instance()->Cmd_KsT[0]->click();
        QCOMPARE(GLB.GLB_Editing, app::kTrue);
        QVERIFY(!main.close());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("編集中の画面を閉じてから終了して下さい。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("終了エラー"));
        QVERIFY(boxes.boxes()[0].beeped);
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_KsZaihyo")));

        // Once the panel is active again the flag is cleared and the close
        // unloads the screens.
        app::Frm_Command::instance()->Form_Activate();
        QVERIFY(main.close());
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_KsZaihyo")));
    }

    void officeModeRefusesToCloseWhileTheClientIsNotSaved() {
        TestAppFolder app;
        app.createCompany(1, 2);
        addCompanyRecord(42, QStringLiteral("ＡＢＣ建設"), 1, 2);
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        boxes.clear();
        QVERIFY(!main.close());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("指定中の事業所のデータが保存されていません。"
                                "[終了]ボタンより終了してください。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("終了エラー"));
        QVERIFY(!boxes.boxes()[0].beeped);
        // The panel is back, naming the same company.
        app::Frm_Command* panel = app::Frm_Command::instance();
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->Syamei->text(), QStringLiteral("ＡＢＣ建設"));
        QCOMPARE(panel->KsKi_Dsp->text(), QStringLiteral("第2期"));
        QCOMPARE(GLB.GLB_KanriNo, 42);
    }

    void endButtonSavesScreensThenCopiesBackThenMarksTheEnd() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(123, QStringLiteral("ＸＹＺ工業"), 1, 1);
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("data")));
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 123, QStringLiteral("ＸＹＺ工業")));
        platform::screens::registerFactory(QStringLiteral("Frm_Kanko"),
                                           [] { return new SavingScreen; });
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        app::Frm_Command* panel = app::Frm_Command::instance();
        panel->Cmd_GB[2]->click();
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Kanko")));
        boxes.clear();
        panel->Cmd_End->click();
        QVERIFY(boxes.boxes().empty());
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Kanko")));
        QVERIFY(!main.isVisible());
        // The client's file holds what the screen saved as it unloaded.
        db::Connection c = db::Connection::open(app.file(QStringLiteral("data/000123.dat")));
        QCOMPARE(c.scalar(QStringLiteral("SELECT 代表者名 FROM jigyo_mas;")).toString(),
                 QStringLiteral("保存済み"));
        const app::KidouEntry k = app::readKidou(app.path());
        QCOMPARE(k.code, app::kNormalEndCode);
        QCOMPARE(k.name, QString::fromUtf8(app::kNormalEndText));
        app::registerAllScreens();
        platform::screens::registerPlaceholder(QStringLiteral("Frm_Kanko"), QString());
    }

    void endButtonWithoutDataFolderKeepsTheClientNamed() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(123, QStringLiteral("ＸＹＺ工業"), 1, 1);
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 123, QStringLiteral("ＸＹＺ工業")));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        boxes.clear();
        app::Frm_Command::instance()->Cmd_End->click();
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("終了エラー"));
        QCOMPARE(app::readKidou(app.path()).code, 123);
        QVERIFY(main.isVisible());
    }

    void endButtonWithNoClientLeavesKidouAlone() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(5, QStringLiteral("前の事業所"), 1, 1);
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("data")));
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode, QStringLiteral("正常終了")));
        const QByteArray before = [&] {
            QFile f(app.file(QStringLiteral("kidou.ini")));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        app::Frm_Command::instance()->Cmd_End->click();
        QVERIFY(!main.isVisible());
        QVERIFY(QDir(app.file(QStringLiteral("data"))).isEmpty());
        QFile f(app.file(QStringLiteral("kidou.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void updaterIsSwappedInItsFolder() {
        TestAppFolder app(false);
        writeFile(app.file(QStringLiteral("Provex.exe")), "old");
        writeFile(app.file(QStringLiteral("ProvexUP.exe")), "new");
        app::swapUpdater(app.path());
        QVERIFY(!QFile::exists(app.file(QStringLiteral("ProvexUP.exe"))));
        QCOMPARE(readAll(app.file(QStringLiteral("Provex.exe"))), QStringLiteral("new"));
        // Nothing delivered: nothing changes.
        app::swapUpdater(app.path());
        QCOMPARE(readAll(app.file(QStringLiteral("Provex.exe"))), QStringLiteral("new"));
    }

    void kidouIsCp932WithCrLf() {
        TestAppFolder app(false);
        QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        QFile f(app.file(QLatin1String(app::kKidouFileName)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(" 42 \x82\x60\x82\x61\x82\x62\x8c\x9a\x90\xdd\r\n"));
        f.close();
        const app::KidouEntry e = app::readKidou(app.path());
        QVERIFY(e.valid);
        QCOMPARE(e.code, 42);
        QCOMPARE(e.name, QStringLiteral("ＡＢＣ建設"));

        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                QString::fromUtf8(app::kNormalEndText)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(" 999999 \x90\xb3\x8f\xed\x8fI\x97\xb9\r\n"));
    }

    void kidouIsReadUpToAComma_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("name with comma") << QByteArray(" 42 ABC,Ltd\r\n") << 42 << "ABC" << true;
        QTest::newRow("comma after code") << QByteArray("7,Kyoto\r\n") << 7 << "Kyoto" << true;
        QTest::newRow("empty file") << QByteArray() << 0 << "" << false;
    }
    void kidouIsReadUpToAComma() {
        QFETCH(QByteArray, line);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(bool, valid);
        TestAppFolder app(false);
        writeFile(app.file(QLatin1String(app::kKidouFileName)), line);
        const app::KidouEntry e = app::readKidou(app.path());
        QCOMPARE(e.valid, valid);
        if (!valid) return;
        QCOMPARE(e.code, code);
        QCOMPARE(e.name, name);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
