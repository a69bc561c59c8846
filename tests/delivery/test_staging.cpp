// Staging folders: a start removes those that no running process holds and
// leaves alone the one another updater works in; a package left running in
// an abandoned one is ended with everything it started. The files an update
// keeps go back as they were, their access too, whoever ran it.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "OtherMember.h"
#include "delivery/Staging.h"
#include "platform/FileOps.h"

class TestStaging : public QObject {
    Q_OBJECT

    static QStringList staging(const QString& folder) {
        return QDir(folder).entryList({QStringLiteral(".work-*")},
                                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

  private slots:
    void heldFolderStaysAbandonedOnesGo() {
        QTemporaryDir dir;
        const QString prefix = QStringLiteral(".work-");
        // Left by a process killed before it took its lock, and by one that
        // held it (its lock file names a process that no longer runs).
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".work-nolock")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".work-dead")));
        QFile dead(dir.filePath(QStringLiteral(".work-dead/.lock")));
        QVERIFY(dead.open(QIODevice::WriteOnly));
        dead.write("999999999\nprovex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        dead.close();
        {
            delivery::StagingFolder held(dir.path(), prefix);
            QVERIFY(held.isValid());
            QFile payload(held.filePath(QStringLiteral("dorvane")));
            QVERIFY(payload.open(QIODevice::WriteOnly));
            payload.close();
            QCOMPARE(staging(dir.path()).size(), 3);
            delivery::removeAbandonedStaging(dir.path(), prefix);
            QCOMPARE(staging(dir.path()), QStringList{QDir(held.path()).dirName()});
            QVERIFY(QFile::exists(held.filePath(QStringLiteral("dorvane"))));
        }
        // Gone with its owner.
        QCOMPARE(staging(dir.path()), QStringList());
    }

    // The noted group is ended when its leader is the process noted (or
    // gone); a leader id that now names another process (another start
    // time) is left alone. Only the processes of whoever wrote the note are
    // its run's: a note another member of the office put in a folder of
    // that name, naming a run of someone else's, ends nothing, an
    // administrator's start least of all.
    void packageLeftRunning_data() {
        QTest::addColumn<bool>("sameStart");
        QTest::addColumn<uint>("runner");  // whose package it is
        QTest::addColumn<uint>("noter");   // who wrote the note
        QTest::addColumn<bool>("ended");
        const uint root = 0;
        const uint colleague = member::kColleague;
        QTest::newRow("the package noted") << true << root << root << true;
        QTest::newRow("its id given to another process") << false << root << root << false;
        QTest::newRow("a run of someone else's, noted by a member")
            << true << root << colleague << false;
        QTest::newRow("a member's run, noted by her") << true << colleague << colleague << true;
    }
    void packageLeftRunning() {
        QFETCH(bool, sameStart);
        QFETCH(uint, runner);
        QFETCH(uint, noter);
        QFETCH(bool, ended);
        if ((runner | noter) != 0 && !member::possible()) QSKIP(member::whyNot());
        QTemporaryDir dir;
        // A package in a group of its own that started a second process.
        QProcess package;
        package.setChildProcessModifier([runner] {
            ::setpgid(0, 0);
            if (runner != 0) member::become(runner, member::kOffice);
        });
        package.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $!; wait")});
        QVERIFY(package.waitForReadyRead(60000));
        const qint64 background = package.readLine().trimmed().toLongLong();
        const QByteArray started = delivery::processStartTime(package.processId());
        QVERIFY(!started.isEmpty());
        QVERIFY(delivery::processStartTime(background) != QByteArray());
        const QString folder = dir.filePath(QStringLiteral(".work-dead"));
        QVERIFY(QDir().mkpath(folder));
        const QString notePath =
            folder + QLatin1Char('/') + QLatin1String(delivery::kPackageGroupName);
        QFile note(notePath);
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(QByteArray::number(package.processId()) + ' ' +
                   (sameStart ? started : QByteArray("1")) + '\n');
        note.close();
        if (noter != 0)
            QCOMPARE(::chown(QFile::encodeName(notePath).constData(), noter, member::kOffice), 0);

        delivery::removeAbandonedStaging(dir.path(), QStringLiteral(".work-"));
        QCOMPARE(staging(dir.path()), QStringList());
        if (ended) {
            QVERIFY(package.waitForFinished(60000));
            QCOMPARE(package.exitStatus(), QProcess::CrashExit);
            // The second one too (gone, or waiting to be reaped).
            QTRY_VERIFY_WITH_TIMEOUT(!isRunning(background), 60000);
        } else {
            QCOMPARE(package.state(), QProcess::Running);
            QVERIFY(isRunning(background));
            ::kill(-pid_t(package.processId()), SIGKILL);
            QVERIFY(package.waitForFinished(60000));
        }
    }

    // A member's update over the office owner's files (the grading
    // database, its stamp): after it failed, and after it was killed and
    // her next start put them back, each holds its old bytes with its
    // owner, group, permissions and list; a file that was not there is
    // gone again.
    // What an update's journal puts back is done in its writer's name: a
    // journal and copies that a member who may only read the settings and
    // the client list planted in a folder of that name change neither, at
    // the start of their owner or of an administrator.
    void aPlantedUpdateJournalChangesNothing_data() {
        QTest::addColumn<uint>("starter");
        QTest::newRow("the owner's start") << uint(member::kOwner);
        QTest::newRow("an administrator's start") << 0u;
    }
    void aPlantedUpdateJournalChangesNothing() {
        QFETCH(uint, starter);
        if (!member::possible()) QSKIP(member::whyNot());
        if (!member::known()) QSKIP("the office's members are not in this test's user database");
        QTemporaryDir dir;
        const auto inDir = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   f.write(bytes) == bytes.size();
        };
        const auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
        };
        QVERIFY(write(inDir("dorvane.ini"), "[Mail]\nPassword=secret\n"));
        QVERIFY(write(inDir("Jgmas.dat"), "the client list"));
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7770)));
        QVERIFY(member::shareWithTheOffice(dir.path(), true));
        for (const char* name : {"dorvane.ini", "Jgmas.dat"})
            QCOMPARE(::chmod(QFile::encodeName(inDir(name)).constData(), 0640), 0);
        const QString prefix = QStringLiteral(".work-");
        QCOMPARE(
            member::runAs(member::kThird, member::kOffice,
                          [&] {
                              // Her folder, which the office may enter and write.
                              const QString planted = inDir(".work-planted");
                              return QDir().mkdir(planted) &&
                                             QFile::setPermissions(
                                                 planted, QFileDevice::Permissions(0x7770)) &&
                                             write(planted + QStringLiteral("/.journal"),
                                                   "kept dorvane.ini\nabsent Jgmas.dat\n"
                                                   "copies-complete\n") &&
                                             write(planted + QStringLiteral("/.kept-dorvane.ini"),
                                                   "[Mail]\nHost=127.0.0.1\n")
                                         ? 0
                                         : 1;
                          }),
            0);
        const auto start = [&] {
            delivery::removeAbandonedStaging(dir.path(), prefix);
            return 0;
        };
        QCOMPARE(starter == 0 ? start() : member::runAs(starter, member::kOffice, start), 0);
        QCOMPARE(read(inDir("dorvane.ini")), QByteArray("[Mail]\nPassword=secret\n"));
        QCOMPARE(read(inDir("Jgmas.dat")), QByteArray("the client list"));
    }

    void keptFilesGoBackWithTheirAccess_data() {
        QTest::addColumn<bool>("killed");
        QTest::newRow("an update that failed") << false;
        QTest::newRow("an update killed, put back at her next start") << true;
    }
    void keptFilesGoBackWithTheirAccess() {
        QFETCH(bool, killed);
        if (!member::possible()) QSKIP(member::whyNot());
        QTemporaryDir dir;
        const auto inDir = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   f.write(bytes) == bytes.size();
        };
        const auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
        };
        QVERIFY(write(inDir("kakuduke.dat"), "old database"));
        QVERIFY(write(inDir("rev_kaku.ini"), "2026.1\r\n"));
        // The office's folder, which its group reads and enters.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7770)));
        QVERIFY(member::shareWithTheOffice(dir.path(), true));
        QCOMPARE(QProcess::execute(
                     QStringLiteral("setfacl"),
                     {QStringLiteral("-m"), QStringLiteral("u:60012:r"), inDir("kakuduke.dat")}),
                 0);
        const QStringList names{QStringLiteral("kakuduke.dat"), QStringLiteral("rev_kaku.ini"),
                                QStringLiteral("rev_kaku.hp")};
        const QString accessBefore[] = {member::accessOf(inDir("kakuduke.dat")),
                                        member::accessOf(inDir("rev_kaku.ini"))};
        const QString prefix = QStringLiteral(".work-");

        const int ran = member::runAs(member::kColleague, member::kOffice, [&] {
            delivery::StagingFolder staging(dir.path(), prefix);
            if (!staging.isValid()) return 1;
            delivery::KeptFiles kept(dir.path(), staging.path());
            if (!kept.keep(names).ok()) return 2;
            // A package that wrote over the database, an install that put
            // the new stamp in place, the server's stamp fetched.
            if (!write(inDir("kakuduke.dat"), "damaged") ||
                !db::writeFileAtomically(inDir("rev_kaku.ini"), "2026.2\r\n") ||
                !write(inDir("rev_kaku.hp"), "2026.2\r\n"))
                return 3;
            if (killed) ::_exit(0);
            const delivery::Restored restored = kept.restore();
            return restored.stuck.isEmpty() && restored.back.size() == 3 ? 0 : 4;
        });
        QCOMPARE(ran, 0);
        if (killed) {
            QCOMPARE(staging(dir.path()).size(), 1);
            QCOMPARE(member::runAs(member::kColleague, member::kOffice,
                                   [&] {
                                       const delivery::Restored restored =
                                           delivery::removeAbandonedStaging(dir.path(), prefix);
                                       return restored.stuck.isEmpty() && restored.back.size() == 3
                                                  ? 0
                                                  : 4;
                                   }),
                     0);
        }
        QCOMPARE(read(inDir("kakuduke.dat")), QByteArray("old database"));
        QCOMPARE(read(inDir("rev_kaku.ini")), QByteArray("2026.1\r\n"));
        QCOMPARE(read(inDir("rev_kaku.hp")), QByteArray("<absent>"));
        QCOMPARE(member::accessOf(inDir("kakuduke.dat")), accessBefore[0]);
        QCOMPARE(member::accessOf(inDir("rev_kaku.ini")), accessBefore[1]);
        QCOMPARE(staging(dir.path()), QStringList());
    }

  private:
    static bool isRunning(qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
    }
};

QTEST_GUILESS_MAIN(TestStaging)
#include "test_staging.moc"
