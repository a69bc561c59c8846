// The grading database update as the user runs it: against the local FTP
// server (web mode) and from a folder. Whatever fails, "kakuduke.dat" and
// "rev_kaku.ini" stay byte for byte as they were and the window stays
// usable; only a checked new database replaces the old one, and only then
// does the stamp follow.
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

#include "CompanyFixture.h"
#include "KakudukeSteps.h"
#include "OtherMember.h"
#include "TestAppFolder.h"
#include "app/Frm_Command.h"
#include "app/ShellTestSupport.h"
#include "app/StartupFiles.h"
#include "delivery/RunPackage.h"
#include "delivery/Stamp.h"
#include "grading/GradingUpdateFixture.h"
#include "grading/screens/Frm_HatyuSitei.h"
#include "grading/screens/Frm_KakuInfoUP.h"
#include "grading/screens/Frm_Kakuduke.h"
#include "platform/Controls.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/WorkScreen.h"

using namespace gradingupdate;
using namespace updatetest;
using platform::Answer;

namespace {

// The buttons locked while an update runs; the prefix of the server
// folders of data rows.
const QStringList kLockedButtons = {QStringLiteral("Cmd_Exe"), QStringLiteral("Cmd_Cancel"),
                                    QStringLiteral("Cmd_HP"), QStringLiteral("Cmd_CD"),
                                    QStringLiteral("Cmd_Sans")};
const QString kFolderPrefix = QStringLiteral("ui_");

const QString M4 = QStringLiteral("格付情報更新処理終了");
const QString M5 = QStringLiteral("格付情報更新処理エラー");
const QString M6 = QStringLiteral("ダウンロード要否情報");
const QString M7 = QStringLiteral("ダウンロード実行確認");

// The mail account of the settings, which no FTP server may see.
const QByteArray kMailUser = "kakuinfoup-mail-user@example.jp";

}  // namespace

class TestFrmKakuInfoUP : public QObject {
    Q_OBJECT
    TestServers servers_;

  private slots:
    void initTestCase() {
        servers_ = TestServers::load();
        QVERIFY2(servers_.loaded, "the testservers fixture is not running");
        delivery::setPackageKillGraceForTest(300);
        markPackages();
    }

    void modesAtOpenAndOnClick() {
        TestAppFolder app(false);
        grading::Frm_KakuInfoUP w;
        QCOMPARE(w.windowTitle(), QStringLiteral(" "));
        QCOMPARE(w.property(platform::kHelpTopicProperty).toInt(), 630);
        auto* hp = w.findChild<platform::CommandButton*>(QStringLiteral("Cmd_HP"));
        auto* cd = w.findChild<platform::CommandButton*>(QStringLiteral("Cmd_CD"));
        auto* hpPanel = w.findChild<QWidget*>(QStringLiteral("HP_Message"));
        auto* cdPanel = w.findChild<QWidget*>(QStringLiteral("CD_Message"));
        const unsigned face = cd->faceColor();
        QCOMPARE(w.updateMode(), 1);
        QCOMPARE(hp->faceColor(), 0xFFFF00u);
        QVERIFY(face != 0xFFFF00u);
        QVERIFY(hpPanel->isVisibleTo(&w) && !cdPanel->isVisibleTo(&w));
        cd->click();
        QCOMPARE(w.updateMode(), 2);
        QCOMPARE(cd->faceColor(), 0xFFFF00u);
        QCOMPARE(hp->faceColor(), face);
        QVERIFY(!hpPanel->isVisibleTo(&w) && cdPanel->isVisibleTo(&w));
        hp->click();
        QCOMPARE(w.updateMode(), 1);
        QCOMPARE(hp->faceColor(), 0xFFFF00u);
    }

    void web_data() {
        // plain tls down password silent odd crawl unsized (no size announced)
        QTest::addColumn<QString>("server");
        QTest::addColumn<QByteArray>("stamp");  // on the server; "" none
        QTest::addColumn<QString>("package");   // on the server; "" none
        QTest::addColumn<QString>("local");     // old none damaged nostamp
        QTest::addColumn<int>("answer");        // to M7
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("failureLine");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("hp");  // "rev_kaku.hp" left
        const int yes = int(Answer::Yes), no = int(Answer::No);
        const QByteArray same = "2026.1,b\r\n", newer = "2026.2,b\r\n";
        QTest::newRow("equal stamps") << "plain" << same << "good"
                                      << "old" << yes << QStringList{M6} << false << false << true;
        QTest::newRow("new edition")
            << "plain" << newer << "good"
            << "old" << yes << QStringList{M7, M4} << false << true << false;
        QTest::newRow("new edition over tls")
            << "tls" << newer << "good"
            << "old" << yes << QStringList{M7, M4} << false << true << false;
        QTest::newRow("no at M7") << "plain" << newer << "good"
                                  << "old" << no << QStringList{M7} << false << false << true;
        QTest::newRow("server down") << "down" << newer << "good"
                                     << "old" << yes << QStringList{} << true << false << false;
        QTest::newRow("wrong password") << "password" << newer << "good"
                                        << "old" << yes << QStringList{} << true << false << false;
        QTest::newRow("never answers") << "silent" << newer << "good"
                                       << "old" << yes << QStringList{} << true << false << false;
        QTest::newRow("no stamp on the server")
            << "plain" << QByteArray() << "good"
            << "old" << yes << QStringList{} << true << false << false;
        QTest::newRow("package missing")
            << "plain" << newer << ""
            << "old" << yes << QStringList{M7} << true << false << true;
        QTest::newRow("password with , and ;")
            << "odd" << newer << "good"
            << "old" << yes << QStringList{M7, M4} << false << true << false;
        QTest::newRow("stamp without a size")
            << "unsized" << newer << "good"
            << "old" << yes << QStringList{} << true << false << false;
        QTest::newRow("crawling server")
            << "crawl" << newer << "good"
            << "old" << yes << QStringList{M7} << true << false << true;
        for (const char* bad : {"truncated", "nowrite", "text", "unkeyed", "otherkey", "nokakuduke",
                                "exit3", "sleeps", "symlink", "outside", "nosinsapt"}) {
            QTest::addRow("bad package %s", bad) << "plain" << newer << bad << "old" << yes
                                                 << QStringList{M7, M5} << false << false << true;
        }
        QTest::newRow("package leaves a late writer")
            << "plain" << newer << "latewriter"
            << "old" << yes << QStringList{M7, M4} << false << true << false;
        QTest::newRow("no database, equal stamps")
            << "plain" << same << "good"
            << "none" << yes << QStringList{M7, M4} << false << true << false;
        QTest::newRow("damaged database, equal stamps")
            << "plain" << same << "good"
            << "damaged" << yes << QStringList{M7, M4} << false << true << false;
        QTest::newRow("no local stamp")
            << "plain" << same << "good"
            << "nostamp" << yes << QStringList{M5} << false << false << true;
        // A stamp is a short text: one past the bound is refused by its size.
        QByteArray huge = newer;
        huge.append(delivery::kStampMaxBytes + 1 - huge.size(), 'x');
        QTest::newRow("stamp over the bound")
            << "plain" << huge << "good"
            << "old" << yes << QStringList{M5} << false << false << false;
        // [Mail] below [GradingFtp] retyped with the input method on while
        // the window is open: the line is named, and nothing is sent.
        QTest::newRow("a heading in full-width brackets written after the start")
            << "mail heading" << newer << "good"
            << "old" << yes << QStringList{M5} << false << false << false;
        // ... or while the download is asked for: read again, it stops
        // the download.
        QTest::newRow("a heading in full-width brackets written at the question")
            << "mail heading late" << newer << "good"
            << "old" << yes << QStringList{M7, M5} << false << false << true;
    }
    void web() {
        QFETCH(QString, server);
        QFETCH(QByteArray, stamp);
        QFETCH(QString, package);
        QFETCH(QString, local);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, failureLine);
        QFETCH(bool, replaced);
        QFETCH(bool, hp);

        TestAppFolder app(false);
        QString name = folderName(kFolderPrefix, QTest::currentDataTag());
        if (server == QLatin1String("unsized")) name.prepend(QStringLiteral("unsized_transfer/"));
        const QString remote = servers_.freshFolder(name);
        if (!stamp.isEmpty()) writeFile(remote + QStringLiteral("/rev_kaku.ini"), stamp);
        if (!package.isEmpty())
            QVERIFY(makeKindPackage(remote + QStringLiteral("/kakuduke.EXE"), package));
        QTcpServer listener;
        int port = 0;
        if (server == QLatin1String("down") || server == QLatin1String("silent")) {
            QVERIFY(listener.listen(QHostAddress::LocalHost));
            port = listener.serverPort();
            if (server == QLatin1String("down")) listener.close();
        }
        if (server == QLatin1String("crawl")) port = servers_.ftpCrawlPort();
        writeEndpoint(app.path(), servers_, name, server == QLatin1String("tls"), port,
                      server == QLatin1String("password") ? QStringLiteral("wrong") : QString(),
                      server == QLatin1String("silent")  ? 2
                      : server == QLatin1String("crawl") ? 10
                                                         : 60,
                      server == QLatin1String("odd"));
        const QString settings = app.file(QStringLiteral("dorvane.ini"));
        const bool mailHeading = server.startsWith(QLatin1String("mail heading"));
        if (mailHeading) {
            writeFile(settings, readFile(settings).replace(
                                    "[Network]", "[Mail]\nUser=" + kMailUser +
                                                     "\nPassword=mail2024x\n\n[Network]"));
        }
        // Only the package that must outlast its limit gets a short one.
        grading::setPackageLimitForTest(package == QLatin1String("sleeps") ? 3 : 0);
        const QString db = app.file(QStringLiteral("kakuduke.dat"));
        const QString ini = app.file(QStringLiteral("rev_kaku.ini"));
        installOld(app.path());
        if (local == QLatin1String("none")) QFile::remove(db);
        if (local == QLatin1String("damaged")) {
            QFile f(db);
            QVERIFY(f.resize(f.size() / 2));
        }
        if (local == QLatin1String("nostamp")) QFile::remove(ini);
        // An office's database: its owner, group and list are its own, kept
        // whoever updates it (here an administrator).
        if (member::possible() && QFile::exists(db)) {
            QCOMPARE(::chown(QFile::encodeName(db).constData(), member::kOwner, member::kOffice),
                     0);
            QCOMPARE(QProcess::execute(QStringLiteral("setfacl"),
                                       {QStringLiteral("-m"), QStringLiteral("u:60011:r"), db}),
                     0);
        }
        const QString accessBefore = QFile::exists(db) ? member::accessOf(db) : QString();
        const QByteArray dbBefore = readFile(db), iniBefore = readFile(ini);
        // The installed database keeps its access, whatever the package gave
        // its own; a new one takes its folder's (here, a folder of one user:
        // hers alone).
        const QFile::Permissions modeBefore =
            QFile::exists(db)
                ? QFile::permissions(db)
                : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

        platform::MessageRecorder rec;
        rec.answer(Answer(answer));
        const qint64 logStart = servers_.logSize();
        grading::Frm_KakuInfoUP w;
        w.show();
        const auto retype = [&] {
            writeFile(settings, readFile(settings).replace("[Mail]", "［Mail］"));
        };
        if (server == QLatin1String("mail heading")) retype();
        if (server == QLatin1String("mail heading late")) {
            rec.whileUp([&](const platform::MessageRecord& box) {
                if (box.title == M7) retype();
            });
        }
        w.Cmd_Exe_Click();

        QCOMPARE(titles(rec), boxes);
        QCOMPARE(failureLineShown(&w), failureLine);
        // Every failure says why: under the failure line, or in the box.
        static const QHash<QString, QString> says = {
            {QStringLiteral("server down"), QStringLiteral("接続できません")},
            {QStringLiteral("wrong password"), QStringLiteral("ログインできません")},
            {QStringLiteral("never answers"), QStringLiteral("応答がない")},
            {QStringLiteral("no stamp on the server"),
             QStringLiteral("rev_kaku.ini」がありません")},
            {QStringLiteral("package missing"), QStringLiteral("kakuduke.EXE」がありません")},
            {QStringLiteral("crawling server"), QStringLiteral("ほとんど進まなかった")},
            // The connection worked: the line says what stopped the file.
            {QStringLiteral("stamp without a size"),
             QStringLiteral("サーバーに接続しましたが、ファイルを受信できませんでした。\n"
                            "サーバーがファイル「rev_kaku.ini」の大きさを知らせないため")},
            {QStringLiteral("bad package symlink"), QStringLiteral("通常のファイルでない")},
            {QStringLiteral("bad package outside"),
             QStringLiteral("「kakuduke.dat」は更新前の状態に戻しました")},
            {QStringLiteral("bad package nosinsapt"), QStringLiteral("正しくないか")},
            {QStringLiteral("stamp over the bound"),
             QStringLiteral("「rev_kaku.ini」の大きさ（65,537バイト）が、受け取れる大きさ（65,536"
                            "バイト）を超えている")},
            {QStringLiteral("a heading in full-width brackets written after the start"),
             QStringLiteral(
                 "行目：［Mail］\n\n項目の見出しが、半角の「[」と「]」で囲まれていません。\n"
                 "・見出しは半角の「[」と「]」で囲んで下さい（[Mail]）。")},
            {QStringLiteral("a heading in full-width brackets written at the question"),
             QStringLiteral("行目：［Mail］\n")}};
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (says.contains(tag)) {
            const QString said =
                failureLine ? labelText(&w, "ST1_Label_2") : rec.boxes().back().text;
            QVERIFY2(said.contains(says[tag]), qPrintable(said));
        }
        if (replaced) {
            QCOMPARE(gradingfiles::edition(db), kNewEdition);
            QCOMPARE(QFile::permissions(db), modeBefore);
            if (!accessBefore.isEmpty()) QCOMPARE(member::accessOf(db), accessBefore);
            QCOMPARE(readFile(ini), stamp);
            QVERIFY(!w.isVisible());
        } else {
            QCOMPARE(readFile(db), dbBefore);
            QCOMPARE(readFile(ini), iniBefore);
            QVERIFY(w.isVisible());
            QVERIFY(allEnabled(&w, kLockedButtons, true));
        }
        QCOMPARE(readFile(app.file(QStringLiteral("rev_kaku.hp"))),
                 hp ? stamp : QByteArray("<absent>"));
        QVERIFY(!QFile::exists(app.file(QStringLiteral("kakuduke.EXE"))));
        QCOMPARE(stagingLeft(app.path()), QStringList());
        // Nothing half-fetched is left beside the files either.
        QCOMPARE(QDir(app.path()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden),
                 QStringList());
        // Equal stamps fetch nothing more than the stamp. (Other tests use
        // the same server at the same time: only this folder counts.)
        const bool packageFetched = servers_.logSince(logStart).contains(
            QStringLiteral("/%1/dv_file/kakuduke.EXE completed=").arg(name).toUtf8());
        // (A crawling transfer is logged whenever the server notices.)
        if (server != QLatin1String("crawl")) {
            QCOMPARE(packageFetched, boxes.contains(M7) && answer == int(Answer::Yes) &&
                                         !package.isEmpty() && !mailHeading);
        }
        // A stamp the server announces past the bound is not even asked for.
        if (tag == QLatin1String("stamp over the bound")) {
            QVERIFY(!servers_.logSince(logStart).contains(
                QStringLiteral("/%1/dv_file/rev_kaku.ini completed=").arg(name).toUtf8()));
        }
        if (mailHeading) QVERIFY(!servers_.logSince(logStart).contains(kMailUser));
        // Nothing of the package runs on once the window has answered, also
        // not what left its session: no late write follows the answer.
        QCOMPARE(markedProcesses(), QStringList());
        QVERIFY(!QFile::exists(app.file(QStringLiteral("late"))));
        // M2 and M5 come without a beep, every other box with one.
        for (const auto& b : rec.boxes()) QCOMPARE(b.beeped, b.title != M5);
        if (failureLine) QVERIFY(rec.beeps() >= 1);
    }

    // After a failed connection a second press runs the whole check again.
    void secondPressRepeatsTheCheck() {
        TestAppFolder app(false);
        const QString name = QStringLiteral("ui_second_press");
        const QString remote = servers_.freshFolder(name);
        writeEndpoint(app.path(), servers_, name);
        installOld(app.path());
        platform::MessageRecorder rec;
        grading::Frm_KakuInfoUP w;
        w.show();
        w.Cmd_Exe_Click();
        QVERIFY(failureLineShown(&w));
        QVERIFY(rec.boxes().empty());
        writeFile(remote + QStringLiteral("/rev_kaku.ini"), "2026.1\r\n");
        w.Cmd_Exe_Click();
        QCOMPARE(titles(rec), QStringList{M6});
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("ST1_Label_2"))->isVisibleTo(&w));
    }

    // The update as the user reaches it from the grading screen of a
    // started program, on the sample database a new application folder
    // gets; the server offers the second edition. 青葉市's 土木一式 has
    // three grades from 900 before, and on the return the second edition's
    // four from 950. On each return the body is read again and no class
    // stays chosen: a table of the old edition is never left on view.
    void newEditionShownOnTheGradingScreen() {
        StartedProgram program;
        QString error;
        QVERIFY2(app::prepareAppFolder(program.app.path(), TestAppFolder::templateDir(), &error),
                 qPrintable(error));
        program.app.createCompany();
        fixture::addCompanyRecord(1, 1);
        program.start();
        const QString name = QStringLiteral("ui_grading_screen");
        const QString remote = servers_.freshFolder(name);
        const QString edition2 = QStringLiteral(DORVANE_TESTDATA_DIR "/kakuduke_edition2.dat");
        const QString stamp2 = QStringLiteral(DORVANE_TESTDATA_DIR "/rev_kaku_edition2.ini");
        QVERIFY(QFile::copy(stamp2, remote + QStringLiteral("/rev_kaku.ini")));
        QTemporaryDir payload;
        const QString packaged = payload.filePath(QStringLiteral("kakuduke.dat"));
        QVERIFY(QFile::copy(edition2, packaged));
        QVERIFY(makePackage(remote + QStringLiteral("/kakuduke.EXE"), {packaged}));
        writeEndpoint(program.app.path(), servers_, name);

        using namespace kakudukesteps;
        const auto grades = [](QWidget* w) {
            const int shownClass = child<QComboBox>(w, QStringLiteral("Kosyu_Sti"))->currentIndex();
            chooseClass(w, 0);
            return QStringList{
                QString::number(shownClass),
                QString::number(qobject_cast<grading::Frm_Kakuduke*>(w)->gradeCount()),
                text(w, QStringLiteral("KjJ_0")), text(w, QStringLiteral("KjK_1"))};
        };
        QStringList before, after;
        program.boxes.answer(Answer::Yes);
        program.log.onModal = [&](QWidget* w) {
            w->show();
            if (qobject_cast<grading::Frm_Kakuduke*>(w)) {
                child<QPushButton>(w, QStringLiteral("Cmd_Hattyu"))->click();
                before = grades(w);
                child<QPushButton>(w, QStringLiteral("Cmd_kakuinfo"))->click();
                after = grades(w);
            } else if (qobject_cast<grading::Frm_HatyuSitei*>(w)) {
                // Every body in code order: 青葉市 (1101) is the first row.
                child<QPushButton>(w, QStringLiteral("FgZen"))->click();
                child<QPushButton>(w, QStringLiteral("Cmd_Exe"))->click();
            } else if (auto* update = qobject_cast<grading::Frm_KakuInfoUP*>(w)) {
                update->Cmd_Exe_Click();
            }
        };
        app::Frm_Command::instance()->Cmd_Sim4->click();

        QCOMPARE(titles(program.boxes), (QStringList{M7, M4}));
        QCOMPARE(before, (QStringList{"-1", "3", "900", "899"}));
        QCOMPARE(after, (QStringList{"-1", "4", "950", "949"}));
        QCOMPARE(readFile(program.app.file(QStringLiteral("kakuduke.dat"))), readFile(edition2));
        QCOMPARE(readFile(program.app.file(QStringLiteral("rev_kaku.ini"))), readFile(stamp2));
        QVERIFY(!QFile::exists(program.app.file(QStringLiteral("rev_kaku.hp"))));
        QVERIFY(!QFile::exists(program.app.file(QStringLiteral("kakuduke.EXE"))));
        QCOMPARE(stagingLeft(program.app.path()), QStringList());
    }

    // While the package runs: the window's timers fire, the five buttons
    // are disabled, no key reaches a window, and a package that waits for
    // Enter gets its line feed.
    void duringTheRun() {
        TestAppFolder app(false);
        const QString name = QStringLiteral("ui_during_run");
        const QString remote = servers_.freshFolder(name);
        writeEndpoint(app.path(), servers_, name);
        writeFile(remote + QStringLiteral("/rev_kaku.ini"), "2026.2\r\n");
        QVERIFY(makeKindPackage(remote + QStringLiteral("/kakuduke.EXE"), QStringLiteral("enter")));
        installOld(app.path());
        platform::MessageRecorder rec;
        grading::Frm_KakuInfoUP w;
        w.show();
        int ticks = 0, lockedTicks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            ++ticks;
            if (allEnabled(&w, kLockedButtons, false)) ++lockedTicks;
        });
        timer.start(50);
        struct KeyCounter : QObject {
            int keys = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) ++keys;
                return false;
            }
        } counter;
        qApp->installEventFilter(&counter);
        w.Cmd_Exe_Click();
        qApp->removeEventFilter(&counter);
        QCOMPARE(titles(rec), (QStringList{M7, M4}));
        QCOMPARE(gradingfiles::edition(app.file(QStringLiteral("kakuduke.dat"))), kNewEdition);
        QVERIFY2(lockedTicks >= 2, qPrintable(QString::number(lockedTicks)));
        QCOMPARE(counter.keys, 0);
    }

    void folder_data() {
        QTest::addColumn<QString>("pick");     // "" no folder chosen
        QTest::addColumn<QString>("package");  // kind; "" none in the folder
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("answer");  // to M2
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("replaced");
        const int yes = int(Answer::Yes), no = int(Answer::No);
        const QString m1 = QStringLiteral("ドライブ未指定エラー");
        const QString m2 = QStringLiteral("格付情報更新確認");
        const QString m3 = QStringLiteral("「ドルヴァン格付情報ファイル」確認");
        QTest::newRow("no folder") << ""
                                   << "good"
                                   << "kakuduke.EXE" << yes << QStringList{m1} << false;
        QTest::newRow("no at M2") << "fd"
                                  << "good"
                                  << "kakuduke.EXE" << no << QStringList{m2} << false;
        QTest::newRow("no package") << "fd"
                                    << ""
                                    << "kakuduke.EXE" << yes << QStringList{m2, m3} << false;
        QTest::newRow("upper-case name") << "fd"
                                         << "good"
                                         << "KAKUDUKE.EXE" << yes << QStringList{m2, M4} << true;
        QTest::newRow("broken package") << "fd"
                                        << "truncated"
                                        << "kakuduke.EXE" << yes << QStringList{m2, M5} << false;
        QTest::newRow("package writes no database")
            << "fd"
            << "nowrite"
            << "kakuduke.EXE" << yes << QStringList{m2, M5} << false;
    }
    void folder() {
        QFETCH(QString, pick);
        QFETCH(QString, package);
        QFETCH(QString, fileName);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, replaced);
        TestAppFolder app(false);
        QTemporaryDir fd;
        if (!package.isEmpty()) QVERIFY(makeKindPackage(fd.filePath(fileName), package));
        const QByteArray packageBefore = readFile(fd.filePath(fileName));
        installOld(app.path());
        const QString db = app.file(QStringLiteral("kakuduke.dat"));
        const QString ini = app.file(QStringLiteral("rev_kaku.ini"));
        const QByteArray dbBefore = readFile(db), iniBefore = readFile(ini);

        platform::MessageRecorder rec;
        rec.answer(Answer(answer));
        QString pickerTitle;
        platform::setFolderPickerHook([&](const QString& title, const QString&) {
            pickerTitle = title;
            return pick.isEmpty() ? QString() : fd.path();
        });
        grading::Frm_KakuInfoUP w;
        w.show();
        w.Cmd_CD_Click();
        w.Cmd_Sans_Click();
        QCOMPARE(pickerTitle, QStringLiteral("フォルダを選択してください。"));
        // The folder stays across mode switches.
        w.Cmd_HP_Click();
        w.Cmd_CD_Click();
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("PathMei"))->text(),
                 pick.isEmpty() ? QString() : fd.path());
        w.Cmd_Exe_Click();
        platform::setFolderPickerHook(nullptr);

        QCOMPARE(titles(rec), boxes);
        if (replaced) {
            QCOMPARE(gradingfiles::edition(db), kNewEdition);
            QVERIFY(!w.isVisible());
        } else {
            QCOMPARE(readFile(db), dbBefore);
            QVERIFY(w.isVisible());
            QVERIFY(allEnabled(&w, kLockedButtons, true));
        }
        // The folder mode never touches the stamp, nor the user's folder.
        QCOMPARE(readFile(ini), iniBefore);
        QCOMPARE(readFile(fd.filePath(fileName)), packageBefore);
        QVERIFY(!QFile::exists(app.file(QStringLiteral("rev_kaku.hp"))));
        QCOMPARE(stagingLeft(app.path()), QStringList());
        // M2 and M5 come without a beep, every other box with one.
        for (const auto& b : rec.boxes())
            QCOMPARE(b.beeped, b.title != QStringLiteral("格付情報更新確認") && b.title != M5);
    }
};

QTEST_MAIN(TestFrmKakuInfoUP)
#include "test_frm_kakuinfoup.moc"
