// The program update must survive a kill at any moment. A child process
// runs the web update against the local FTP server and kills itself
// (SIGKILL) at file step N (the staging folder made, a temporary file
// opened, a piece written, a flush, a rename), for every N, and once while
// the package runs. After each kill "dorvane" is the old or the new program,
// never absent, and "rev_prog.ini" names the new edition only when the
// program is the new one. A normal start of the updater then removes what
// the killed one left behind, and puts back the old files of an install
// the kill left half done (saying so). A package killed while it ran, after
// it wrote over the program and left a writer of its own detached, leaves
// nothing running, and the next start puts the old program (and the
// supervisor it wrote over) back; so it does for a user who is not an
// administrator, whose package put a read-only program in place of hers.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTimer>

#include "KillAtStep.h"
#include "OtherMember.h"
#include "TestSettings.h"
#include "updater/UpdaterFixture.h"
#include "updater/screens/Frm_Provex.h"

using namespace updaterfixture;

namespace {

const QByteArray kOldStamp = "2025.0\r\n";
// The box of a start that put back the files of a killed update.
const QString kRestoredTitle = QStringLiteral("前回の更新を確認");
const QByteArray kNewStamp = "2025.1,改訂\r\n";

// --- the child ----------------------------------------------------------------

int childMain(int argc, char** argv) {
    // argv: --child <folder> <operation: update|running|start> <kill at step, 0: never>
    QApplication qapp(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString op = QString::fromLocal8Bit(argv[3]);
    killtest::answerEveryBoxToGoOn();
    const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(folder);
    if (!w) ::_exit(3);
    if (op == QLatin1String("start")) ::_exit(0);

    killtest::StepKiller killer(std::atoi(argv[4]));
    QTimer watch;
    if (op == QLatin1String("running")) {
        // The package marks that it runs; the updater dies right then.
        updatetest::killWhenPackageRuns(watch, folder);
    }
    w->Cmd_Renew_Click();
    killer.finish();
    ::_exit(w->isVisible() ? 4 : 0);
}

// --- the driver -------------------------------------------------------------

// The child as `user` (0: as this test runs) of the group `group`, at home
// in `folder`; a user of a group of her own makes her files the group's
// too (umask 002).
killtest::ChildResult runChild(const QString& folder, const QString& op, int killAt, uid_t user = 0,
                               gid_t group = member::kOffice) {
    return killtest::runChild({folder, op, QString::number(killAt)}, [&](QProcess& p) {
        if (user == 0) return;
        if (group == member::kOffice) {
            member::startAs(p, user, group);
        } else {
            p.setChildProcessModifier([user, group] {
                ::umask(002);
                member::become(user, group);
            });
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), folder);
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        p.setProcessEnvironment(env);
    });
}

void copyFolder(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    }
    QFile(to + QStringLiteral("/dorvane"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList leftovers(const QString& folder) {
    return updatetest::leftovers(folder, QStringLiteral(".provex-staging-"));
}

}  // namespace

class TestProvexKill : public QObject {
    Q_OBJECT
    QTemporaryDir root_;
    QString master_;

    // The files after a kill (or a whole run), then after a normal start
    // (of `user`'s).
    void check(const QString& folder, const QString& when, uid_t user = 0,
               gid_t group = member::kOffice) {
        const QByteArray program = readFile(folder + QStringLiteral("/dorvane"));
        const QByteArray stamp = readFile(folder + QStringLiteral("/rev_prog.ini"));
        QVERIFY2(program == kOldProgram || program == kNewProgram,
                 qPrintable(when + QStringLiteral(": program ") + QString::fromLatin1(program)));
        if (program == kOldProgram)
            QVERIFY2(stamp == kOldStamp, qPrintable(when));
        else
            QVERIFY2(stamp == kOldStamp || stamp == kNewStamp, qPrintable(when));

        const killtest::ChildResult start =
            runChild(folder, QStringLiteral("start"), 0, user, group);
        QVERIFY(!start.killed);
        QVERIFY2(leftovers(folder).isEmpty(),
                 qPrintable(when + QLatin1Char(' ') + leftovers(folder).join(QLatin1Char(','))));
        // An install the kill left half done is undone, and said so; any
        // other state stays.
        if (start.boxes.contains(kRestoredTitle)) {
            QCOMPARE(readFile(folder + QStringLiteral("/dorvane")), kOldProgram);
            QCOMPARE(readFile(folder + QStringLiteral("/rev_prog.ini")), kOldStamp);
        } else {
            QCOMPARE(readFile(folder + QStringLiteral("/dorvane")), program);
        }
    }

    // A fresh copy of the program folder in `folder`, updated from the
    // server folder `remote` by `user` (0: as this test runs), whose folder
    // it is; the updater dies as soon as the package runs.
    killtest::ChildResult killWhenThePackageRuns(const QString& folder, const QString& remote,
                                                 uid_t user = 0, gid_t group = member::kOffice) {
        copyFolder(master_, folder);
        testsettings::write(
            folder + QStringLiteral("/provex.ini"),
            {{QStringLiteral("Ftp/Folder"), QStringLiteral("/%1/dv_file/").arg(remote)}});
        if (user != 0) {
            QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("-R"), QString::number(user), folder});
            QFile::setPermissions(folder, QFileDevice::Permissions(0x7700));
        }
        if (group != member::kOffice) {
            // Installed under her umask 002: the program hers and her group's.
            QProcess::execute(QStringLiteral("chgrp"),
                              {QStringLiteral("-R"), QString::number(group), folder});
            QProcess::execute(QStringLiteral("chmod"),
                              {QStringLiteral("0775"), folder + QStringLiteral("/dorvane")});
        }
        return runChild(folder, QStringLiteral("running"), 0, user, group);
    }

  private slots:
    void initTestCase() {
        const TestServers servers = TestServers::load();
        QVERIFY2(servers.loaded, "the testservers fixture is not running");
        updatetest::markPackages();
        master_ = root_.filePath(QStringLiteral("master"));
        QDir().mkpath(master_);
        const QString remote = servers.freshFolder(QStringLiteral("provex_kill"));
        writeFile(remote + QStringLiteral("/rev_prog.ini"), kNewStamp);
        QVERIFY(makeUpdatePackage(remote + QStringLiteral("/dorvane_update.run"),
                                  QStringLiteral("updater")));
        // A second server folder whose package runs long: the kill comes
        // while it runs.
        const QString slow = servers.freshFolder(QStringLiteral("provex_kill_running"));
        writeFile(slow + QStringLiteral("/rev_prog.ini"), kNewStamp);
        QVERIFY(makeUpdatePackage(slow + QStringLiteral("/dorvane_update.run"),
                                  QStringLiteral("running")));
        // A third whose package writes over the program and leaves a writer
        // detached before the kill comes.
        const QString junk = servers.freshFolder(QStringLiteral("provex_kill_junk"));
        writeFile(junk + QStringLiteral("/rev_prog.ini"), kNewStamp);
        QVERIFY(makeUpdatePackage(junk + QStringLiteral("/dorvane_update.run"),
                                  QStringLiteral("junkwriter")));
        // A fourth whose package puts a read-only program in place of the
        // installed one before the kill comes.
        const QString readOnly = servers.freshFolder(QStringLiteral("provex_kill_readonly"));
        writeFile(readOnly + QStringLiteral("/rev_prog.ini"), kNewStamp);
        QVERIFY(makeUpdatePackage(readOnly + QStringLiteral("/dorvane_update.run"),
                                  QStringLiteral("readonly")));
        writeSettings(master_, servers, QStringLiteral("provex_kill"));
        installOld(master_, kOldStamp);
    }

    void killAtEveryStep() {
        const QString folder = root_.filePath(QStringLiteral("run"));
        copyFolder(master_, folder);
        const killtest::ChildResult whole = runChild(folder, QStringLiteral("update"), 0);
        QVERIFY(!whole.killed);
        QVERIFY(whole.steps > 3);
        QCOMPARE(readFile(folder + QStringLiteral("/dorvane")), kNewProgram);
        QCOMPARE(readFile(folder + QStringLiteral("/rev_prog.ini")), kNewStamp);
        check(folder, QStringLiteral("whole run"));
        updatetest::killAtEachStep(
            whole.steps, [&] { copyFolder(master_, folder); },
            [&](int n) { return runChild(folder, QStringLiteral("update"), n); },
            [&](const QString& when) { check(folder, when); });
    }

    // Whoever updates, her next start puts back what the package left,
    // whatever access the package gave it: a user who is not an
    // administrator, whose package put a read-only program in her
    // program's place, gets hers back.
    void killWhileThePackageRuns_data() {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<uint>("user");
        QTest::addColumn<uint>("group");       // hers
        QTest::addColumn<QByteArray>("left");  // the program when the kill came
        QTest::newRow("an administrator's update")
            << QStringLiteral("provex_kill_running") << 0u << uint(member::kOffice) << kOldProgram;
        QTest::newRow("a user's update, a read-only program put in place")
            << QStringLiteral("provex_kill_readonly") << uint(member::kOwner)
            << uint(member::kOffice) << kNewProgram;
        // A group whose one member is she (many systems give every user
        // one) is no stranger to her program.
        QTest::newRow("a user's update, her own group, a read-only program put in place")
            << QStringLiteral("provex_kill_readonly") << uint(member::kOutsider)
            << uint(member::kOutside) << kNewProgram;
    }
    void killWhileThePackageRuns() {
        QFETCH(QString, remote);
        QFETCH(uint, user);
        QFETCH(uint, group);
        QFETCH(QByteArray, left);
        if (user != 0 && !member::possible()) QSKIP(member::whyNot());
        // Her folder is hers alone, in a place she may reach.
        if (user != 0)
            QVERIFY(QFile::setPermissions(root_.path(), QFileDevice::Permissions(0x7711)));
        const QString folder = root_.filePath(remote + QString::number(group));
        QVERIFY(killWhenThePackageRuns(folder, remote, user, group).killed);
        QCOMPARE(stagingLeft(folder).size(), 1);
        QCOMPARE(readFile(folder + QStringLiteral("/dorvane")), left);
        check(folder, QStringLiteral("killed while the package ran"), user, group);
        QCOMPARE(readFile(folder + QStringLiteral("/dorvane")), kOldProgram);
        // The package died with its caller, and what it started with the
        // next start.
        QTRY_VERIFY_WITH_TIMEOUT(updatetest::markedProcesses().isEmpty(), 120000);
    }

    void killWhileADetachedWriterWaits() {
        const QString folder = root_.filePath(QStringLiteral("junk"));
        QVERIFY(killWhenThePackageRuns(folder, QStringLiteral("provex_kill_junk")).killed);
        // The writer went with the updater: once nothing of the package is
        // left it has not written, and never will.
        QTRY_VERIFY_WITH_TIMEOUT(updatetest::markedProcesses().isEmpty(), 120000);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/late")));
        QCOMPARE(readFile(folder + QStringLiteral("/dorvane")), QByteArray("JUNK\n"));
        QCOMPARE(readFile(folder + QStringLiteral("/dorvane-supervise")), QByteArray("JUNK\n"));

        const killtest::ChildResult start = runChild(folder, QStringLiteral("start"), 0);
        QVERIFY(!start.killed);
        QCOMPARE(start.boxes, QStringList{kRestoredTitle});
        QCOMPARE(readFile(folder + QStringLiteral("/dorvane")), kOldProgram);
        QCOMPARE(readFile(folder + QStringLiteral("/rev_prog.ini")), kOldStamp);
        // The supervisor every later update runs under is back, and runs.
        QCOMPARE(readFile(folder + QStringLiteral("/dorvane-supervise")),
                 readFile(master_ + QStringLiteral("/dorvane-supervise")));
        QVERIFY(QFileInfo(folder + QStringLiteral("/dorvane-supervise")).isExecutable());
        QCOMPARE(leftovers(folder), QStringList());
        // The program put back starts.
        QProcess program;
        program.start(folder + QStringLiteral("/dorvane"), {QStringLiteral("--version")});
        QVERIFY(program.waitForFinished(600000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray("dorvane 9.9.9\n"));
    }
};

int main(int argc, char** argv) {
    if (argc > 4 && qstrcmp(argv[1], "--child") == 0) return childMain(argc, argv);
    QApplication a(argc, argv);
    TestProvexKill t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_provex_kill.moc"
