// The grading update must survive a kill at any moment. A child process
// runs the web update against the local FTP server and kills itself
// (SIGKILL) at file step N (a temporary file opened, a piece written, a
// flush, a rename), for every N, and once while the package runs. After
// each kill "kakuduke.dat" opens and holds the old or the new edition, and
// "rev_kaku.ini" names the new edition only when the file is the new one.
// A normal start then removes what the killed update left behind, and puts
// back the old files of an install the kill left half done (saying so).
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTimer>
#include <cstdio>

#include "CompanyFixture.h"
#include "KillAtStep.h"
#include "TestAppFolder.h"
#include "TestSettings.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "grading/GradingUpdateFixture.h"
#include "grading/screens/Frm_KakuInfoUP.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"

using namespace gradingupdate;

namespace {

const QByteArray kOldStamp = "2026.1\r\n";
const QByteArray kNewStamp = "2026.2,改訂\r\n";

// --- the child ----------------------------------------------------------------

int childMain(int argc, char** argv) {
    // argv: --child <folder> <operation: update|running|start> <kill at step, 0: never>
    qputenv("DORVANE_HOME", argv[2]);
    QApplication qapp(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString op = QString::fromLocal8Bit(argv[3]);
    const int killAt = std::atoi(argv[4]);
    killtest::answerEveryBoxToGoOn();
    std::unique_ptr<app::RunningProgram> program = app::startProgram();
    if (!program) ::_exit(3);
    if (op == QLatin1String("start")) ::_exit(0);

    killtest::StepKiller killer(killAt);
    QTimer watch;
    if (op == QLatin1String("running")) {
        // The package marks that it runs; the program dies right then.
        updatetest::killWhenPackageRuns(watch, folder);
    }
    auto* w = platform::screens::get<grading::Frm_KakuInfoUP>(QStringLiteral("Frm_KakuInfoUP"));
    if (!w) ::_exit(5);
    w->show();
    w->Cmd_Exe_Click();
    killer.finish();
    ::_exit(0);
}

// --- the driver -------------------------------------------------------------

using killtest::ChildResult;

ChildResult runChild(const QString& folder, const QString& op, int killAt) {
    return killtest::runChild({folder, op, QString::number(killAt)});
}

void copyFolder(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(src, target);
    }
}

QStringList leftovers(const QString& folder) {
    return updatetest::leftovers(folder, QStringLiteral(".grading-staging-"));
}

}  // namespace

class TestGradingUpdateKill : public QObject {
    Q_OBJECT
    QTemporaryDir root_;
    QString master_;

    // The files after a kill (or a whole run), then after a normal start.
    void check(const QString& folder, const QString& when) {
        const QString edition = gradingfiles::edition(folder + QStringLiteral("/kakuduke.dat"));
        const QByteArray stamp = readFile(folder + QStringLiteral("/rev_kaku.ini"));
        QVERIFY2(edition == kOldEdition || edition == kNewEdition,
                 qPrintable(when + QStringLiteral(": edition ") + edition));
        if (edition == kOldEdition)
            QVERIFY2(stamp == kOldStamp, qPrintable(when));
        else
            QVERIFY2(stamp == kOldStamp || stamp == kNewStamp, qPrintable(when));

        const ChildResult start = runChild(folder, QStringLiteral("start"), 0);
        QVERIFY(!start.killed);
        QVERIFY2(leftovers(folder).isEmpty(),
                 qPrintable(when + QLatin1Char(' ') + leftovers(folder).join(QLatin1Char(','))));
        // An install the kill left half done is undone, and said so; any
        // other state stays.
        if (start.boxes.contains(QStringLiteral("前回の更新を確認"))) {
            QCOMPARE(gradingfiles::edition(folder + QStringLiteral("/kakuduke.dat")), kOldEdition);
            QCOMPARE(readFile(folder + QStringLiteral("/rev_kaku.ini")), kOldStamp);
        } else {
            QCOMPARE(gradingfiles::edition(folder + QStringLiteral("/kakuduke.dat")), edition);
        }
    }

  private slots:
    void initTestCase() {
        const TestServers servers = TestServers::load();
        QVERIFY2(servers.loaded, "the testservers fixture is not running");
        updatetest::markPackages();
        TestAppFolder app;
        QString error;
        QVERIFY2(app::prepareAppFolder(app.path(), TestAppFolder::templateDir(), &error),
                 qPrintable(error));
        app.createCompany();
        fixture::addCompanyRecord(1, 1);
        const QString remote = servers.freshFolder(QStringLiteral("kill"));
        writeFile(remote + QStringLiteral("/rev_kaku.ini"), kNewStamp);
        QVERIFY(makeKindPackage(remote + QStringLiteral("/kakuduke.EXE"), QStringLiteral("good")));
        // A second server folder whose package runs long: the kill comes
        // while it runs.
        const QString slow = servers.freshFolder(QStringLiteral("kill_running"));
        writeFile(slow + QStringLiteral("/rev_kaku.ini"), kNewStamp);
        QVERIFY(makeKindPackage(slow + QStringLiteral("/kakuduke.EXE"), QStringLiteral("running")));
        writeEndpoint(app.path(), servers, QStringLiteral("kill"));
        installOld(app.path(), kOldStamp);
        master_ = root_.filePath(QStringLiteral("master"));
        copyFolder(app.path(), master_);
    }

    void killAtEveryStep() {
        const QString folder = root_.filePath(QStringLiteral("run"));
        copyFolder(master_, folder);
        const ChildResult whole = runChild(folder, QStringLiteral("update"), 0);
        QVERIFY(!whole.killed);
        QVERIFY(whole.steps > 3);
        QCOMPARE(gradingfiles::edition(folder + QStringLiteral("/kakuduke.dat")), kNewEdition);
        QCOMPARE(readFile(folder + QStringLiteral("/rev_kaku.ini")), kNewStamp);
        check(folder, QStringLiteral("whole run"));
        updatetest::killAtEachStep(
            whole.steps, [&] { copyFolder(master_, folder); },
            [&](int n) { return runChild(folder, QStringLiteral("update"), n); },
            [&](const QString& when) { check(folder, when); });
    }

    void killWhileThePackageRuns() {
        const QString folder = root_.filePath(QStringLiteral("running"));
        copyFolder(master_, folder);
        testsettings::write(
            folder + QStringLiteral("/dorvane.ini"),
            {{QStringLiteral("GradingFtp/Folder"), QStringLiteral("/kill_running/dv_file/")}});
        const ChildResult r = runChild(folder, QStringLiteral("running"), 0);
        QVERIFY(r.killed);
        QCOMPARE(stagingLeft(folder).size(), 1);
        QCOMPARE(gradingfiles::edition(folder + QStringLiteral("/kakuduke.dat")), kOldEdition);
        check(folder, QStringLiteral("killed while the package ran"));
        // The package died with its caller, and what it started with the
        // next start.
        QTRY_VERIFY_WITH_TIMEOUT(updatetest::markedProcesses().isEmpty(), 120000);
    }
};

int main(int argc, char** argv) {
    if (argc > 4 && qstrcmp(argv[1], "--child") == 0) return childMain(argc, argv);
    QApplication a(argc, argv);
    TestGradingUpdateKill t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_grading_update_kill.moc"
