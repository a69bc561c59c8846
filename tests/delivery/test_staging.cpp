// Staging folders: a start removes those that no running process holds and
// leaves alone the one another updater works in; a package left running in
// an abandoned one is ended with everything it started.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "delivery/Staging.h"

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
    // time) is left alone.
    void packageLeftRunning_data() {
        QTest::addColumn<bool>("sameStart");
        QTest::newRow("the package noted") << true;
        QTest::newRow("its id given to another process") << false;
    }
    void packageLeftRunning() {
        QFETCH(bool, sameStart);
        QTemporaryDir dir;
        // A package in a group of its own that started a second process.
        QProcess package;
        package.setChildProcessModifier([] { ::setpgid(0, 0); });
        package.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $!; wait")});
        QVERIFY(package.waitForReadyRead(60000));
        const qint64 background = package.readLine().trimmed().toLongLong();
        const QByteArray started = delivery::processStartTime(package.processId());
        QVERIFY(!started.isEmpty());
        QVERIFY(delivery::processStartTime(background) != QByteArray());
        const QString folder = dir.filePath(QStringLiteral(".work-dead"));
        QVERIFY(QDir().mkpath(folder));
        QFile note(folder + QLatin1Char('/') + QLatin1String(delivery::kPackageGroupName));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(QByteArray::number(package.processId()) + ' ' +
                   (sameStart ? started : QByteArray("1")) + '\n');
        note.close();

        delivery::removeAbandonedStaging(dir.path(), QStringLiteral(".work-"));
        QCOMPARE(staging(dir.path()), QStringList());
        if (sameStart) {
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
