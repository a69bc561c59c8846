// Staging folders: a start removes those that no running process holds and
// leaves alone the one another updater works in.
#include <QDir>
#include <QFile>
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
};

QTEST_GUILESS_MAIN(TestStaging)
#include "test_staging.moc"
