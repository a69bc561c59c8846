/*
 * Drives the main window's menus, the version dialog, the help pages and the conversion of 2012
 * data to the 2015 rules, and checks what the user would see. Hooks take the place of starting
 * programs and opening pages, and MessageRecorder keeps the boxes and gives the answers a test has
 * queued. Most tests build a TestAppFolder first, then set GLB or the settings, and only then make
 * the window or trigger the action that reads them. The hooks are global and point into local
 * objects, so each one is taken out again when its object ends.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "app/Frm_Main.h"
#include "app/Frm_Ver.h"
#include "app/ShellScreens.h"
#include "database/Openers.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace {

// Takes the place of starting a program: each command is noted in tried, and the start succeeds
// only if the command is listed in working. With working empty every start fails.
struct StartHook {
    QStringList tried;
    QStringList working;
    StartHook() {
        // The callback holds this, so the object has to stay where it is while the hook is set,
        // and the destructor has to clear the hook.
        platform::setStartHook([this](const QString& c) {
            tried << c;
            return working.contains(c);
        });
    }
    ~StartHook() { platform::setStartHook(nullptr); }
};

// Notes each page handed to the desktop instead of opening it. As with StartHook, the callback
// points into this object and is cleared with it.
struct OpenHook {
    QStringList opened;
    OpenHook() {
        platform::setOpenHook([this](const QString& t) { opened << t; });
    }
    ~OpenHook() { platform::setOpenHook(nullptr); }
};

// Every window with a "？", and the page of the manual it opens: the
// window's topic, or the page a few of them name.
struct HelpRow {
    // The name the window is registered under. It is read with fromLatin1, so it has to stay plain
    // ASCII, as does the page.
    const char* window;
    // The file name inside the manual folder, without the folder.
    const char* page;
};
// A new window with such a button needs a row here, and a removed one has to lose its row:
// everyHelpButtonHasARow compares the table with the registered windows in both directions, and
// everyHelpButtonAnswers runs once for each row.
constexpr HelpRow kHelpRows[] = {
    {"Frm_Jgmas", "750.htm"},
    {"Frm_JgNew", "750.htm"},
    {"Frm_JGSitei", "113.htm"},
    {"Frm_KsSitei", "710.htm"},
    {"Frm_KsZaihyo", "210.htm"},
    {"Frm_KsZaihyoKJ", "chap2_01.htm"},
    {"Frm_KsHendo", "210.htm"},
    {"Frm_KsZenki", "240.htm"},
    {"Frm_KsZenkiKJ", "240.htm"},
    {"Frm_Kanko", "310.htm"},
    {"Frm_Kanko2", "311.htm"},
    {"Frm_Syokuta", "320.htm"},
    {"Frm_Syokuta_2011", "320.htm"},
    {"Frm_Syokuta_2012", "320.htm"},
    {"Frm_KsZaiUP", "410.htm"},
    {"Frm_KsZaiUPKJ", "chap3_08.htm"},
    {"Frm_KankoKaiz", "420.htm"},
    {"Frm_KankoKaiz2", "421.htm"},
    {"Frm_KankoKaiz3", "422.htm"},
    {"Frm_Syokutakaiz", "430.htm"},
    {"Frm_Syokutakaiz_2011", "430.htm"},
    {"Frm_Syokutakaiz_2012", "430.htm"},
    {"Frm_KankoKaizzen", "440.htm"},
    {"Frm_KankoKaiz2zen", "441.htm"},
    {"Frm_KankoKaiz3zen", "442.htm"},
    {"Frm_SyokutaHKzen_2011", "450.htm"},
    {"Frm_SyokutaHKzen_2012", "450.htm"},
    {"Frm_Keiei", "510.htm"},
    {"Frm_KeieiKz", "511.htm"},
    {"Frm_Gekihen", "512.htm"},
    {"Frm_Kakuduke", "600.htm"},
    {"Frm_HatyuSitei", "620.htm"},
    {"Frm_ToiSend", "144.htm"},
    {"Frm_HpOpen", "chap1_10.htm"},
    {"Frm_MlSend", "721.htm"},
    {"Frm_DtSend", "722.htm"},
    {"Frm_DtRec", "713.htm"},
};

// A company to open the windows on, the help key, and the desktop's opens
// and the boxes recorded.
struct HelpFixture {
    // Members are destroyed in reverse order, so the folder declared first outlives the hook, the
    // recorder and the log.
    TestAppFolder app;
    OpenHook opens;
    platform::MessageRecorder boxes;
    ScreenLog log;
    HelpFixture() {
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("ドルヴァン建設"), 1, 1);
        // 4 stands for the 2015 rules, the value the conversion writes to element 210.
        GLB.GLB_RuleVersion = 4;
        GLB.GLB_HoKoKbn = 1;
        GLB.GLB_GenjoKaizen = 1;
        platform::installHelpKey(qApp);
        app::registerAllScreens();
    }
    // Runs before the members are destroyed, so windows that save or report while unloading still
    // find the folder, the hook and the recorder in place.
    ~HelpFixture() { platform::screens::unloadAll(); }
};

// Searches nested children too, and returns the first button whose text is exactly the full-width
// question mark, or null if the window has none. everyHelpButtonHasARow counts on that null to
// skip windows without help.
QPushButton* helpButtonOf(QWidget* window) {
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("？")) return b;
    }
    return nullptr;
}

// Reads the elements 221 to 227 of one period as lines of code, name and value, in code order, so
// a whole state can be compared at once. A value of 3 for 222 gives "222 若年数_継続 3"; a NULL is
// written as "-", which keeps it apart from 0 and from empty text.
QStringList wYosoCodes(int period) {
    db::Connection c = db::OpenMainDatabase();
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT 要素CD, 要素名, 現状 FROM W_Yoso WHERE 決算期=? AND 要素CD BETWEEN 221 AND 227 "
        "ORDER BY 要素CD;"));
    s.bindAll(period);
    QStringList rows;
    while (s.next()) {
        // The name and the value are filled in by one call of arg, so a percent sign in the name
        // is not taken for a place still to be filled.
        rows << QStringLiteral("%1 %2 %3")
                    .arg(s.value(0).toInt())
                    .arg(s.value(1).toString(),
                         s.isNull(2) ? QStringLiteral("-") : s.value(2).toString());
    }
    return rows;
}

}  // namespace

class TestShellMenus : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test and each data row, and HelpFixture registers once more, so repeated
    // registration has to do no harm.
    void init() { app::registerAllScreens(); }

    void menuBarInOrder() {
        TestAppFolder app(false);
        app::Frm_Main main;
        QStringList captions;
        // The captions are gathered in the order of the menu bar, so a menu that is moved, added
        // or dropped fails the comparison.
        for (QAction* a : main.menuBar()->actions()) captions << a->text();
        QCOMPARE(captions,
                 (QStringList{QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), QStringLiteral("電卓"),
                              QStringLiteral("問い合わせ"), QStringLiteral("「ドルヴァン」HPｱｸｾｽ"),
                              QStringLiteral("事業所登録・指定"),
                              QStringLiteral("データ変換（2012→2015）")}));
        // The help entry is not among the six captions above, so its text is checked on its own.
        QCOMPARE(main.Help_Dsp->text(), QStringLiteral("ﾍﾙﾌﾟ"));
        // An action's visibility is its own property and does not depend on the window, which is
        // never shown here.
        QVERIFY(main.Mnu_Dt2015->isVisible());
    }

    // The window with its frame stays within the screen's available area
    // (800 x 600 here), so the workspace's scroll bars can be reached.
    void mainWindowFitsTheScreen() {
        TestAppFolder app(false);
        app::Frm_Main main;
        main.show();
        // The frame is added by the window system, so frameGeometry is dependable only once the
        // window is up.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QRect room = main.screen()->availableGeometry();
        QVERIFY2(room.contains(main.frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                .arg(main.frameGeometry().width())
                                .arg(main.frameGeometry().height())
                                .arg(main.frameGeometry().x())
                                .arg(main.frameGeometry().y())));
    }

    // Each row gives the menu's object name and the window, top position and modality it must lead
    // to. The left position is the same for all four and is checked as a constant.
    void menusOpenTheirWindows_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("modal");
        QTest::newRow("version") << "Disp_Version"
                                 << "Frm_Ver" << 2200 << true;
        QTest::newRow("inquiry") << "Mnu_Toi"
                                 << "Frm_ToiSend" << 1500 << true;
        QTest::newRow("web") << "Mnu_HPAccess"
                             << "Frm_HpOpen" << 1500 << true;
        QTest::newRow("clients") << "Mnu_JgSitei"
                                 << "Frm_JGSitei" << 1500 << false;
    }
    void menusOpenTheirWindows() {
        QFETCH(QString, menu);
        QFETCH(QString, window);
        QFETCH(int, top);
        QFETCH(bool, modal);
        TestAppFolder app(false);
        app::Frm_Main main;
        ScreenLog log;
        platform::MessageRecorder boxes;  // the client list finds no list file here
        // The version entry is called through its handler; the others are looked up as actions by
        // object name, so renaming one of those objects breaks its row.
        if (menu == QLatin1String("Disp_Version")) {
            main.Disp_Version_Click();
        } else {
            main.findChild<QAction*>(menu)->trigger();
        }
        // Nothing here closes the modal windows, so the test relies on ScreenLog to keep a modal
        // show from waiting.
        const auto show = log.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, window);
        QCOMPARE(show->top, top);
        QCOMPARE(show->left, 2441);
        QCOMPARE(show->modality == platform::screens::Modality::Modal, modal);
    }

    void clientListIsRefusedWhileEditing() {
        TestAppFolder app(false);
        app::Frm_Main main;
        ScreenLog log;
        platform::MessageRecorder boxes;
        // With the editing flag set, the menu must stop before any window is loaded: the log stays
        // empty and one box with a beep gives the reason.
        GLB.GLB_Editing = app::kTrue;
        main.Mnu_JgSitei->trigger();
        QVERIFY(log.events.empty());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("編集中の画面を閉じてから実行して下さい。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("事業所登録・指定エラー"));
        QVERIFY(boxes.boxes()[0].beeped);
    }

    // Mode 11 shows the office's name and mode 1 the company's. Both names are filled in for both
    // rows, so picking the wrong one shows up in the label.
    void versionDialogNamesTheUser_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("user");
        QTest::newRow("office") << 11 << "利 用 者：山田会計事務所";
        QTest::newRow("single company") << 1 << "利 用 者：テスト建設";
    }
    void versionDialogNamesTheUser() {
        QFETCH(int, mode);
        QFETCH(QString, user);
        TestAppFolder app(false);
        GLB.GLB_Kanrisya = static_cast<uint8_t>(mode);
        GLB.GLB_JimusyoMei = QStringLiteral("山田会計事務所");
        GLB.GLB_JigyoMei = QStringLiteral("テスト建設");
        GLB.GLB_UserID = QStringLiteral("DV000123");
        app::Frm_Ver ver;
        QCOMPARE(ver.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(ver.lblTitle->text(), QStringLiteral("ドルヴァン Ver.2023J  2024.07.24"));
        QCOMPARE(ver.Lbl_User->text(), user);
        QCOMPARE(ver.Lbl_UserID->text(), QStringLiteral("ユーザーID：DV000123"));
    }

    void versionDialogClosesWithEnterAndEscape_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    void versionDialogClosesWithEnterAndEscape() {
        QFETCH(int, key);
        TestAppFolder app(false);
        ScreenLog log;
        // Called with the modal window while it is up. The key is sent there, and the dialog must
        // already be unloaded when keyClick returns, not at some later turn of the loop.
        log.onModal = [key](QWidget* w) {
            QTest::keyClick(w, Qt::Key(key));
            QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Ver")));
        };
        platform::screens::show(QStringLiteral("Frm_Ver"), 2200, 2441,
                                platform::screens::Modality::Modal);
        // One entry means the dialog was unloaded exactly once, though both the key and the end of
        // the show could lead there.
        QCOMPARE(log.unloads(), QStringList{QStringLiteral("Frm_Ver")});
    }

    void systemInformationTool() {
        TestAppFolder app(false);
        // The setting holds a list of commands, tried in order until one starts.
        writeSettings(app.path(),
                      {{QStringLiteral("Programs/SystemInfo"),
                        QStringList{QStringLiteral("mysysinfo --all"), QStringLiteral("other")}}});
        StartHook starts;
        platform::MessageRecorder boxes;
        app::Frm_Ver::StartSysInfo();
        // With working still empty both commands fail, and the user gets one box for the whole
        // list, not one for each command.
        QCOMPARE(starts.tried,
                 (QStringList{QStringLiteral("mysysinfo --all"), QStringLiteral("other")}));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::None);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ドルヴァン"));
        // Now the first command fails and the second starts, so no box may appear.
        starts.working << QStringLiteral("other");
        boxes.clear();
        app::Frm_Ver::StartSysInfo();
        QVERIFY(boxes.boxes().empty());
    }

    void calculatorStartsTheFirstAvailable() {
        TestAppFolder app(false);
        writeSettings(app.path(), {{QStringLiteral("Programs/Calculator"),
                                    QStringList{QStringLiteral("calc-a"), QStringLiteral("calc-b"),
                                                QStringLiteral("calc-c")}}});
        app::Frm_Main main;
        StartHook starts;
        // The first command fails, the second starts, and the third must not be tried although it
        // would start as well: tried ends with calc-b.
        starts.working << QStringLiteral("calc-b") << QStringLiteral("calc-c");
        platform::MessageRecorder boxes;
        main.Dentaku->trigger();
        QCOMPARE(starts.tried, (QStringList{QStringLiteral("calc-a"), QStringLiteral("calc-b")}));
        QVERIFY(boxes.boxes().empty());

        // With nothing left that starts, the list is run to its end. The box has its sentence in
        // the title, and its text names the commands down to calc-c.
        starts.working.clear();
        main.Dentaku->trigger();
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Windowsの電卓プログラムがありません。"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
        QVERIFY(boxes.boxes()[0].text.contains(QStringLiteral("calc-c")));
    }

    void helpOpensTheTopicsPage() {
        TestAppFolder app(false);
        OpenHook opens;
        platform::MessageRecorder boxes;
        // The manual folder does not exist yet, so nothing is opened and the box names the full
        // path that was looked for.
        platform::showHelp(750);
        QVERIFY(opens.opened.isEmpty());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ヘルプ"));
        QVERIFY(boxes.boxes()[0].text.contains(app.path() + QStringLiteral("/manual/750.htm")));

        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("manual")));
        // An empty file will do: showHelp needs the page to exist, and the hook keeps it from
        // being opened.
        QFile page(app.file(QStringLiteral("manual/750.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // F1 in a control of a screen opens the screen's topic.
        platform::installHelpKey(qApp);
        platform::WorkScreen screen(QStringLiteral("Frm_Jgmas"));
        screen.setHelpTopic(750);
        // The button is given no topic of its own, so the 750 found for it must come from the
        // screen around it.
        auto* field = new QPushButton(&screen);
        screen.show();
        field->setFocus();
        // Keyboard focus takes effect only in the active window, and a test cannot count on the
        // desktop to activate it.
        QApplication::setActiveWindow(&screen);
        QTest::keyClick(field, Qt::Key_F1);
        // A single entry also shows that the first call, made without the page, opened nothing.
        QCOMPARE(opens.opened, QStringList{app.path() + QStringLiteral("/manual/750.htm")});
        QCOMPARE(platform::helpTopicOf(field), 750);

        // A page that no program on the desktop opens is said as well.
        platform::setOpenAnswerHook([](const QString&) { return false; });
        platform::showHelp(750);
        // The recorder was not cleared, so the box about the missing page is still number 0 and
        // the new one is number 1.
        QCOMPARE(boxes.boxes().size(), size_t(2));
        QCOMPARE(boxes.boxes()[1].title, QStringLiteral("ヘルプ"));
        QVERIFY(boxes.boxes()[1].text.startsWith(
            QStringLiteral("ヘルプのページを開くプログラムがありません。\n") + app.path() +
            QStringLiteral("/manual/750.htm\n")));
    }

    // The desktop's launcher (a stand-in xdg-open first on PATH) gets the
    // page; one that ends in a failure (no browser: xdg-open ends with 4)
    // is said in a box, one still running after its while is a browser
    // that has the page.
    void helpSaysWhenTheLauncherFails_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("patienceMs");
        QTest::addColumn<bool>("box");
        // Each script leaves the file "ended" as its last act before it exits, which the clean-up
        // in the test waits for.
        const QString ended = QStringLiteral("touch \"$here/ended\"; ");
        // A patience of 600000 ms is ten minutes, so even on a slow machine the launcher ends
        // within it and its exit code decides. The last row allows only 100 ms while its script
        // loops until "stop" appears or the folder goes; its later exit with 4 must raise no box.
        QTest::newRow("no browser") << ended + QStringLiteral("exit 4") << 600000 << true;
        QTest::newRow("page handed on") << ended + QStringLiteral("exit 0") << 600000 << false;
        QTest::newRow("browser stays open")
            << QStringLiteral(
                   "while [ -d \"$here\" ] && [ ! -e \"$here/stop\" ]; do sleep 0.1; done; ") +
                   ended + QStringLiteral("exit 4")
            << 100 << false;
    }
    void helpSaysWhenTheLauncherFails() {
        QFETCH(QString, ending);
        QFETCH(int, patienceMs);
        QFETCH(bool, box);
        TestAppFolder app(false);
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("manual")));
        const QString page = app.file(QStringLiteral("manual/750.htm"));
        QFile pageFile(page);
        QVERIFY(pageFile.open(QIODevice::WriteOnly));
        pageFile.close();

        // Declared before the scope guard, so the guard runs first and the folder is removed only
        // afterwards.
        QTemporaryDir bin;
        QFile launcher(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(launcher.open(QIODevice::WriteOnly));
        // What it was given appears whole, as "page".
        launcher.write(QStringLiteral("#!/bin/sh\n"
                                      "here=$(dirname \"$0\")\n"
                                      "printf '%s' \"$1\" > \"$here/given\"\n"
                                      "mv \"$here/given\" \"$here/page\"\n")
                           .toUtf8() +
                       ending.toUtf8() + '\n');
        launcher.close();
        // A new file is not executable, and the system runs a script only if that bit is set.
        launcher.setPermissions(launcher.permissions() | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        platform::setLauncherPatience(patienceMs);
        // Runs on every way out, including the return a failed check makes, so the changed PATH
        // and patience do not reach the next test.
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", path);
            platform::setLauncherPatience(0);
            // A launcher still running ends before its folder goes.
            QFile(bin.filePath(QStringLiteral("stop"))).open(QIODevice::WriteOnly);
            // Without "page" the launcher may never have started, and waiting for "ended" could
            // then use up the full ten minutes.
            if (QFile::exists(bin.filePath(QStringLiteral("page")))) {
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(bin.filePath(QStringLiteral("ended"))),
                                         600000);
            }
        });

        platform::MessageRecorder boxes;
        platform::showHelp(750);
        // The count is exact in both directions: one box when the launcher failed in time, none
        // when it succeeded or was still running.
        QCOMPARE(boxes.boxes().size(), size_t(box ? 1 : 0));
        // A launcher left running may still be on its way to it.
        QFile handed(bin.filePath(QStringLiteral("page")));
        QTRY_VERIFY_WITH_TIMEOUT(handed.exists(), 600000);
        QVERIFY(handed.open(QIODevice::ReadOnly));
        // The launcher is given an encoded file URL as its one argument, not the bare path.
        QCOMPARE(handed.readAll(), QUrl::fromLocalFile(page).toEncoded());
        // The remaining checks read the first box, which exists only in the row where the launcher
        // fails.
        if (!box) return;
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ヘルプ"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
        QVERIFY(boxes.boxes()[0].text.startsWith(
            QStringLiteral("ヘルプのページを開くプログラムがありません。\n") + page +
            QStringLiteral("\n")));
    }

    // With no manual folder, every "？" says which page it looked for.
    void everyHelpButtonAnswers_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page");
        // Each row carries the window's name, so a failure names the window at fault.
        for (const HelpRow& r : kHelpRows)
            QTest::newRow(r.window) << QString::fromLatin1(r.window) << QString::fromLatin1(r.page);
    }
    void everyHelpButtonAnswers() {
        QFETCH(QString, window);
        QFETCH(QString, page);
        HelpFixture f;
        QWidget* w = platform::screens::get(window);
        QPushButton* help = helpButtonOf(w);
        QVERIFY(help);
        // What the opening said (no grading database here) is not the help's.
        f.boxes.clear();
        help->click();
        // Waits a while for the box, so an answer that comes through the event loop after the
        // click counts too.
        QTRY_COMPARE(f.boxes.boxes().size(), size_t(1));
        QCOMPARE(f.boxes.boxes()[0].title, QStringLiteral("ヘルプ"));
        // The whole text is compared, so the button must lead to this window's own page and not
        // merely to some help page.
        QCOMPARE(f.boxes.boxes()[0].text, QStringLiteral("ヘルプのページがありません。\n") +
                                              f.app.path() + QStringLiteral("/manual/") + page);
        QVERIFY(f.opens.opened.isEmpty());
    }

    // The table above holds every window that has a "？".
    void everyHelpButtonHasARow() {
        HelpFixture f;
        QStringList found;
        // Walks the registry rather than the table, so a window missing from the table is still
        // found.
        for (const QString& name : platform::screens::registered()) {
            QWidget* w = platform::screens::get(name);
            if (helpButtonOf(w)) found << name;
            // Delivers what the window posted to itself while it was being made, before it is
            // destroyed.
            QCoreApplication::sendPostedEvents();
            // Looked up again instead of using w: if those events already ended the window, find
            // gives null and the delete does nothing. Taking each one down here keeps the windows
            // from piling up.
            delete platform::screens::find(name);
        }
        QStringList listed;
        for (const HelpRow& r : kHelpRows) listed << QString::fromLatin1(r.window);
        // Registration order and table order need not agree, so both lists are sorted. Comparing
        // lists instead of sets also catches a window entered twice.
        found.sort();
        listed.sort();
        QCOMPARE(found, listed);
    }

    // The rows vary the data version, the rule version held in element 210, and whether an office
    // has a client selected. Each must end in one message and leave the data as it was.
    void conversionRefusals_data() {
        QTest::addColumn<int>("dataVersion");
        QTest::addColumn<int>("ruleVersion");
        QTest::addColumn<bool>("officeWithoutClient");
        QTest::addColumn<QString>("text");
        QTest::newRow("2008 layout")
            << 4 << 3 << false
            << "現在のデータは、2008年改正以前のデータです。変換はできません。\n\n"
               "このメニューで変換できるデータは、2012年のデータのみです。";
        // Their W items are not in the 2012 layout the conversion builds on.
        QTest::newRow("2011 rules")
            << 5 << 2 << false << "このメニューで変換できるデータは、2012年のデータのみです。";
        QTest::newRow("2008 rules, 2010 statements")
            << 5 << 1 << false << "このメニューで変換できるデータは、2012年のデータのみです。";
        QTest::newRow("already 2015")
            << 5 << 4 << false
            << "現在のデータは既に、2015年改正後データです。\n\n変換の必要はありません。";
        // The working file is scratch then: 2012 data that would be
        // converted belong to no client.
        QTest::newRow("office mode, no client selected")
            << 5 << 3 << true
            << "事業所が指定されていません！\n\n"
               "[事業所登録・指定]で処理する事業所を指定してから実行して下さい。";
    }
    void conversionRefusals() {
        QFETCH(int, dataVersion);
        QFETCH(int, ruleVersion);
        QFETCH(bool, officeWithoutClient);
        QFETCH(QString, text);
        TestAppFolder app;
        app.createCompany(1, 1);
        {
            // The inner block closes this connection before the menu opens its own. The update
            // names no period, so element 210 is changed in every period.
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 要素CD=210;"), {ruleVersion});
        }
        GLB.GLB_DataVer = static_cast<uint8_t>(dataVersion);
        if (officeWithoutClient) {
            // Mode 11 is the office mode, and a client number of 0 means none is selected.
            GLB.GLB_Kanrisya = 11;
            GLB.GLB_KanriNo = 0;
        }
        const QStringList elements = wYosoCodes(1);
        app::Frm_Main main;
        platform::MessageRecorder boxes;
        // A Yes is kept ready on purpose: if a refusal were missed and the confirmation came up,
        // it would be accepted, and the changed elements would fail the test.
        boxes.answer(platform::Answer::Yes);
        main.Mnu_Dt2015->trigger();
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, text);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("データ変換メッセージ"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
        // Elements 221 to 227 are compared with the copy taken before the menu ran, so a refusal
        // that comes after some of the work would be noticed.
        QCOMPARE(wYosoCodes(1), elements);
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=1 AND 要素CD=210;"))
                     .toInt(),
                 ruleVersion);
    }

    void conversionAddsTheMissingElementsOnce() {
        TestAppFolder app;
        app.createCompany(1, 1);
        {
            db::Connection c = db::OpenMainDatabase();
            // Value 3 in element 210 marks the data as 2012, the one state the conversion accepts.
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=3 WHERE 要素CD=210;"));
            // Clears all seven elements so that only 222, put back next with the value 3, is there
            // beforehand. The conversion then has six to add and one to leave alone.
            c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 要素CD BETWEEN 221 AND 227;"));
            // Kept from an earlier time under the 2015 rules.
            c.run(
                QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 要素名, 現状) VALUES (1, 222, "
                               "'若年数_継続', 3);"));
        }
        // Set to match the database: data version 5 with rule version 3 is the pair that is not
        // refused.
        GLB.GLB_DataVer = 5;
        GLB.GLB_RuleVersion = 3;
        app::Frm_Main main;
        platform::MessageRecorder boxes;

        main.Mnu_Dt2015->trigger();  // unanswered: No
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("2012年のデータを、2015年改正対応のデータに変換します。\n\n"
                                "一旦変換すると元に戻せません。よろしいですか？"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("2015年版へのデータ変換確認"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Exclamation);
        QCOMPARE(boxes.boxes()[0].defaultButton, 2);
        QVERIFY(boxes.boxes()[0].beeped);
        // After a No only the 222 inserted above is there, so nothing was written before the
        // question was answered.
        QCOMPARE(wYosoCodes(1).size(), 1);

        boxes.answer(platform::Answer::Yes);
        main.Mnu_Dt2015->trigger();
        // The six added elements have a name but no value, shown as "-". 222 keeps its 3 and
        // appears once, so an element already there is neither overwritten nor doubled.
        QCOMPARE(
            wYosoCodes(1),
            (QStringList{
                QStringLiteral("221 技術職員数all -"), QStringLiteral("222 若年数_継続 3"),
                QStringLiteral("223 若年数_継続_割合 -"), QStringLiteral("224 若年数_継続_点数 -"),
                QStringLiteral("225 若年数_新規 -"), QStringLiteral("226 若年数_新規_割合 -"),
                QStringLiteral("227 若年数_新規_点数 -")}));
        // Element 210 goes from 3 to 4, which is what makes a second conversion end in the
        // "already 2015" refusal.
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=1 AND 要素CD=210;"))
                     .toInt(),
                 4);
        // The screens keep the 2012 rules until the period is read again.
        QCOMPARE(int(GLB.GLB_RuleVersion), 3);
        // One confirmation for each run of the menu makes two; the conversion itself adds no
        // closing message.
        QCOMPARE(boxes.boxes().size(), size_t(2));
    }
};

// Supplies the main function with a QApplication. The moc output included below is needed because
// the test class is declared in this .cpp file.
QTEST_MAIN(TestShellMenus)
#include "test_shell_menus.moc"
