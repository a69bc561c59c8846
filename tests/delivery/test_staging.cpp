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
    // time) is left alone. A note is used only where no one but the owner
    // of the processes it names could have written it: a note another
    // member of the office wrote, or put in a folder of that name as a file
    // of someone else's she may write (renamed or linked there), ends
    // nothing, at the start of the processes' owner or of an
    // administrator, and its folder stays, named. A note names processes
    // of its own boot only, and of them only its writer's: after a restart
    // the group's number may be anyone's.
    void packageLeftRunning_data() {
        QTest::addColumn<bool>("sameStart");
        QTest::addColumn<uint>("runner");   // whose package it is
        QTest::addColumn<uint>("noter");    // who wrote the note, or whose file carries it
        QTest::addColumn<int>("planted");   // by the third member: 0 no, 1 renamed, 2 linked
        QTest::addColumn<uint>("starter");  // whose start finds it
        QTest::addColumn<bool>("ended");
        // The boot the note names: this one, another, none (an earlier
        // edition's note).
        QTest::addColumn<QByteArray>("boot");
        // The package's first process, its group's leader, has ended (its
        // second is left in the group).
        QTest::addColumn<bool>("leaderGone");
        // Whose process sits in the group besides the package's (-1: no
        // one's); it is never ended.
        QTest::addColumn<int>("stranger");
        const uint root = 0;
        const uint colleague = member::kColleague;
        const uint owner = member::kOwner;
        const QByteArray thisBoot = bootOfNow();
        const QByteArray another("4f3c0b8e-5d1a-4c2e-9b7f-0a1b2c3d4e5f");
        QTest::newRow("the package noted")
            << true << root << root << 0 << root << true << thisBoot << false << -1;
        QTest::newRow("its id given to another process")
            << false << root << root << 0 << root << false << thisBoot << false << -1;
        QTest::newRow("a run of someone else's, noted by a member")
            << true << root << colleague << 0 << root << false << thisBoot << false << -1;
        QTest::newRow("a member's run, noted by her")
            << true << colleague << colleague << 0 << root << true << thisBoot << false << -1;
        QTest::newRow("a file of the owner's renamed in, naming her process, at her start")
            << true << owner << owner << 1 << owner << false << thisBoot << false << -1;
        QTest::newRow("a file of root's linked in, naming its group, at an administrator's start")
            << true << root << root << 2 << root << false << thisBoot << false << -1;
        // Root's update cut by a power cut: after the restart the number
        // names a group of other processes whose leader has ended.
        QTest::newRow("a note of a run from an earlier boot: no process ended")
            << true << root << root << 0 << root << false << another << true << -1;
        QTest::newRow("a note of the earlier edition, without its boot: no process ended")
            << true << root << root << 0 << root << false << QByteArray() << true << -1;
        QTest::newRow("root's note, its leader gone, a member's process in its group")
            << true << root << root << 0 << root << true << thisBoot << true << int(colleague);
    }
    void packageLeftRunning() {
        QFETCH(bool, sameStart);
        QFETCH(uint, runner);
        QFETCH(uint, noter);
        QFETCH(int, planted);
        QFETCH(uint, starter);
        QFETCH(bool, ended);
        QFETCH(QByteArray, boot);
        QFETCH(bool, leaderGone);
        QFETCH(int, stranger);
        if ((runner | noter | uint(planted) | starter) != 0 && !member::possible())
            QSKIP(member::whyNot());
        if (stranger > 0 && !member::possible()) QSKIP(member::whyNot());
        QTemporaryDir dir;
        // A package in a group of its own that started a second process;
        // its first ends when told to.
        QProcess package;
        package.setChildProcessModifier([runner] {
            ::setpgid(0, 0);
            if (runner != 0) member::become(runner, member::kOffice);
        });
        package.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("sleep 300 >/dev/null 2>&1 & echo $!; read gone")});
        QVERIFY(package.waitForReadyRead(60000));
        const qint64 background = package.readLine().trimmed().toLongLong();
        const qint64 group = package.processId();
        const QByteArray started = delivery::processStartTime(group);
        QVERIFY(!started.isEmpty());
        QVERIFY(delivery::processStartTime(background) != QByteArray());
        QProcess other;
        if (stranger >= 0) {
            other.setChildProcessModifier([group, stranger] {
                if (::setpgid(0, pid_t(group)) != 0) ::_exit(126);
                if (stranger != 0) member::become(uid_t(stranger), member::kOffice);
            });
            other.start(QStringLiteral("sleep"), {QStringLiteral("300")});
            QVERIFY(other.waitForStarted(60000));
            QCOMPARE(groupOf(other.processId()), group);
        }
        if (leaderGone) {
            package.closeWriteChannel();
            QVERIFY(package.waitForFinished(60000));
            QVERIFY(isRunning(background));
        }
        const bool named = !ended && sameStart && boot == bootOfNow();
        const QByteArray noted = QByteArray::number(group) + ' ' +
                                 (sameStart ? started : QByteArray("1")) +
                                 (boot.isEmpty() ? QByteArray() : ' ' + boot) + '\n';
        if (planted != 0) {
            // The office's folder; a file of the noter's there that the
            // group may write, which the third member rewrites and puts in
            // a folder of her own under the note's name.
            QVERIFY(member::shareWithTheOffice(dir.path(), false));
            const QString carrier = dir.filePath(QStringLiteral("kidou.ini"));
            QVERIFY(write(carrier, "999999 正常終了\r\n"));
            QCOMPARE(::chown(QFile::encodeName(carrier).constData(), noter, member::kOffice), 0);
            QCOMPARE(::chmod(QFile::encodeName(carrier).constData(), 0660), 0);
            QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                   [&] {
                                       return plant(dir.path(), {{carrier, noted}},
                                                    {QLatin1String(delivery::kPackageGroupName)},
                                                    planted == 2)
                                                  ? 0
                                                  : 1;
                                   }),
                     0);
        } else {
            const QString folder = dir.filePath(QStringLiteral(".work-dead"));
            QVERIFY(QDir().mkpath(folder));
            const QString notePath =
                folder + QLatin1Char('/') + QLatin1String(delivery::kPackageGroupName);
            QVERIFY(write(notePath, noted));
            if (noter != 0)
                QCOMPARE(::chown(QFile::encodeName(notePath).constData(), noter, member::kOffice),
                         0);
        }

        const auto start = [&] {
            const delivery::Restored restored =
                delivery::removeAbandonedStaging(dir.path(), QStringLiteral(".work-"));
            // A note not used is named, with its folder; one of another
            // boot names no process of this one.
            return restored.refused.isEmpty() == !named ? 0 : 1;
        };
        const int startResult =
            starter == 0 ? start() : member::runAs(starter, member::kOffice, start);
        if (stranger >= 0) QVERIFY(unharmed(other.processId()));
        if (ended) {
            if (!leaderGone) {
                QVERIFY(package.waitForFinished(60000));
                QCOMPARE(package.exitStatus(), QProcess::CrashExit);
            }
            // The second one too (gone, or waiting to be reaped).
            QTRY_VERIFY_WITH_TIMEOUT(!isRunning(background), 60000);
        } else {
            if (!leaderGone) QVERIFY(unharmed(group));
            QVERIFY(unharmed(background));
        }
        ::kill(-pid_t(group), SIGKILL);
        if (package.state() != QProcess::NotRunning) QVERIFY(package.waitForFinished(60000));
        QCOMPARE(startResult, 0);
        QCOMPARE(staging(dir.path()).isEmpty(), !named);
    }

    // A member's update over the office owner's files (the grading
    // database, its stamp): after it failed, and after it was killed and
    // her next start put them back, each holds its old bytes with its
    // owner, group, permissions and list; a file that was not there is
    // gone again.
    // An update's journal and copies are used only where everyone who could
    // have written them may write the files they go into: a journal and a
    // copy that a member who may only read the settings and the client
    // list planted in a folder of that name, written by her or as files of
    // someone else's that the group may write (renamed or linked there),
    // change neither, at the start of their owner or of an administrator;
    // the folder stays, named, with everything in it.
    void aPlantedUpdateJournalChangesNothing_data() {
        QTest::addColumn<uint>("carrier");  // whose files she plants them as
        QTest::addColumn<bool>("link");
        QTest::addColumn<uint>("starter");
        const uint third = member::kThird;
        const uint owner = member::kOwner;
        QTest::newRow("her own, the owner's start") << third << false << owner;
        QTest::newRow("her own, an administrator's start") << third << false << 0u;
        QTest::newRow("the owner's files renamed in, her start") << owner << false << owner;
        QTest::newRow("the owner's files linked in, her start") << owner << true << owner;
        QTest::newRow("root's files renamed in, an administrator's start") << 0u << false << 0u;
    }
    void aPlantedUpdateJournalChangesNothing() {
        QFETCH(uint, carrier);
        QFETCH(bool, link);
        QFETCH(uint, starter);
        if (!member::possible()) QSKIP(member::whyNot());
        if (!member::known()) QSKIP("the office's members are not in this test's user database");
        QTemporaryDir dir;
        const auto inDir = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
        QVERIFY(write(inDir("dorvane.ini"), "[Mail]\nPassword=secret\n"));
        QVERIFY(write(inDir("Jgmas.dat"), "the client list"));
        // Files of the office that its group may write.
        QVERIFY(write(inDir("Cmt_N.bmp"), "BM"));
        QVERIFY(write(inDir("kidou.ini"), "999999 正常終了\r\n"));
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7770)));
        QVERIFY(member::shareWithTheOffice(dir.path(), true));
        for (const char* name : {"dorvane.ini", "Jgmas.dat"})
            QCOMPARE(::chmod(QFile::encodeName(inDir(name)).constData(), 0640), 0);
        const QStringList carriers = carrier == member::kThird
                                         ? QStringList{inDir("her.journal"), inDir("her.ini")}
                                         : QStringList{inDir("Cmt_N.bmp"), inDir("kidou.ini")};
        if (carrier == 0) {
            for (const QString& path : carriers)
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 0, member::kOffice), 0);
        }
        const QString accessBefore[] = {member::accessOf(inDir("dorvane.ini")),
                                        member::accessOf(inDir("Jgmas.dat"))};
        QCOMPARE(member::runAs(member::kThird, member::kOffice,
                               [&] {
                                   return plant(dir.path(),
                                                {{carriers[0],
                                                  "kept dorvane.ini\nabsent Jgmas.dat\n"
                                                  "copies-complete\n"},
                                                 {carriers[1], "[Mail]\nHost=127.0.0.1\n"}},
                                                {QStringLiteral(".journal"),
                                                 QStringLiteral(".kept-dorvane.ini")},
                                                link)
                                              ? 0
                                              : 1;
                               }),
                 0);
        const auto start = [&] {
            const delivery::Restored restored =
                delivery::removeAbandonedStaging(dir.path(), QStringLiteral(".work-"));
            return restored.back.isEmpty() && restored.stuck.isEmpty() &&
                           restored.refused.size() == 1 &&
                           restored.refused[0].contains(QStringLiteral(".work-planted"))
                       ? 0
                       : 1;
        };
        QCOMPARE(starter == 0 ? start() : member::runAs(starter, member::kOffice, start), 0);
        QCOMPARE(read(inDir("dorvane.ini")), QByteArray("[Mail]\nPassword=secret\n"));
        QCOMPARE(read(inDir("Jgmas.dat")), QByteArray("the client list"));
        QCOMPARE(member::accessOf(inDir("dorvane.ini")), accessBefore[0]);
        QCOMPARE(member::accessOf(inDir("Jgmas.dat")), accessBefore[1]);
        QCOMPARE(read(inDir(".work-planted/.kept-dorvane.ini")),
                 QByteArray("[Mail]\nHost=127.0.0.1\n"));
    }

    // A file put back never gives anyone but its owner more than the file
    // it replaces: the owner's own update killed, and a member's read of the
    // database taken away before her next start, it stays taken away.
    void keptFilesGoBackWithTheirAccess_data() {
        QTest::addColumn<uint>("runner");
        QTest::addColumn<bool>("killed");
        QTest::addColumn<uint>("starter");  // whose start puts them back after a kill
        QTest::addColumn<bool>("narrowed");
        const uint colleague = member::kColleague;
        const uint owner = member::kOwner;
        QTest::newRow("an update that failed") << colleague << false << 0u << false;
        QTest::newRow("an update killed, put back at her next start")
            << colleague << true << colleague << false;
        QTest::newRow("an update killed, put back at an administrator's start")
            << colleague << true << 0u << false;
        QTest::newRow("the owner's update killed, a member's read taken away before her start")
            << owner << true << owner << true;
    }
    void keptFilesGoBackWithTheirAccess() {
        QFETCH(uint, runner);
        QFETCH(bool, killed);
        QFETCH(uint, starter);
        QFETCH(bool, narrowed);
        if (!member::possible()) QSKIP(member::whyNot());
        QTemporaryDir dir;
        const auto inDir = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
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
        QString accessBefore[] = {member::accessOf(inDir("kakuduke.dat")),
                                  member::accessOf(inDir("rev_kaku.ini"))};
        const QString prefix = QStringLiteral(".work-");

        const int ran = member::runAs(runner, member::kOffice, [&] {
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
        if (narrowed) {
            QCOMPARE(QProcess::execute(
                         QStringLiteral("setfacl"),
                         {QStringLiteral("-x"), QStringLiteral("u:60012"), inDir("kakuduke.dat")}),
                     0);
            accessBefore[0] = member::accessOf(inDir("kakuduke.dat"));
        }
        if (killed) {
            QCOMPARE(staging(dir.path()).size(), 1);
            const auto start = [&] {
                const delivery::Restored restored =
                    delivery::removeAbandonedStaging(dir.path(), prefix);
                return restored.stuck.isEmpty() && restored.refused.isEmpty() &&
                               restored.back.size() == 3
                           ? 0
                           : 4;
            };
            QCOMPARE(starter == 0 ? start() : member::runAs(starter, member::kOffice, start), 0);
        }
        QCOMPARE(read(inDir("kakuduke.dat")), QByteArray("old database"));
        QCOMPARE(read(inDir("rev_kaku.ini")), QByteArray("2026.1\r\n"));
        QCOMPARE(read(inDir("rev_kaku.hp")), QByteArray("<absent>"));
        QCOMPARE(member::accessOf(inDir("kakuduke.dat")), accessBefore[0]);
        QCOMPARE(member::accessOf(inDir("rev_kaku.ini")), accessBefore[1]);
        QCOMPARE(staging(dir.path()), QStringList());
    }

  private:
    static bool write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }

    // As the third member, in the office's folder `folder`: each carrier (a
    // file of someone else's the group may write) rewritten with its bytes
    // and renamed, or linked, into a folder of her own under the name
    // given, as a killed update would have left it.
    static bool plant(const QString& folder, const QList<QPair<QString, QByteArray>>& carriers,
                      const QStringList& names, bool link) {
        const QString planted = folder + QStringLiteral("/.work-planted");
        if (!QDir().mkdir(planted) || ::chmod(QFile::encodeName(planted).constData(), 0770) != 0)
            return false;
        for (qsizetype i = 0; i < carriers.size(); ++i) {
            const QByteArray from = QFile::encodeName(carriers[i].first);
            const QByteArray to = QFile::encodeName(planted + QLatin1Char('/') + names[i]);
            if (!write(carriers[i].first, carriers[i].second) ||
                (link ? ::link(from.constData(), to.constData())
                      : ::rename(from.constData(), to.constData())) != 0)
                return false;
        }
        return true;
    }

    // The system's id of the boot it runs in.
    static QByteArray bootOfNow() {
        return read(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed();
    }

    // The process group of the process `pid` (-1 when there is none).
    static qint64 groupOf(qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return -1;
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2).split(' ').value(2).toLongLong();
    }

    // Whether the process `pid` runs and no one has sent it the signal
    // that ends it (which it may not have acted on yet).
    static bool unharmed(qint64 pid) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!isRunning(pid) || !status.open(QIODevice::ReadOnly)) return false;
        constexpr quint64 kKill = quint64(1) << (SIGKILL - 1);
        for (const QByteArray& line : status.readAll().split('\n')) {
            if ((line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) &&
                (line.mid(7).trimmed().toULongLong(nullptr, 16) & kKill) != 0)
                return false;
        }
        return true;
    }

    static bool isRunning(qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
    }
};

QTEST_GUILESS_MAIN(TestStaging)
#include "test_staging.moc"
