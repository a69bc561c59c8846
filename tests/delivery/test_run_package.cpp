#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TestServers.h"
#include "delivery/RunPackage.h"

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

class TestRunPackage : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { delivery::setPackageKillGraceForTest(300); }

    // Package kinds, by the script inside ("" = copies its payload).
    void outcomes_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("truncate");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("written");
        // Only the package that must reach its limit gets a short one; every
        // other case gets the program's own, which no busy machine reaches.
        QTest::addColumn<int>("limit");
        constexpr int kLimit = delivery::kPackageLimitSeconds;
        QTest::newRow("payload") << QByteArray() << false << 0 << true << kLimit;
        QTest::newRow("waits for enter")
            << QByteArray(
                   "#!/bin/sh\nread answer\ncp \"$(dirname \"$0\")/kakuduke.dat\" \"$USER_PWD/\"\n")
            << false << 0 << true << kLimit;
        QTest::newRow("exits 3") << QByteArray("#!/bin/sh\nexit 3\n") << false
                                 << delivery::kErrPackageExit << false << kLimit;
        QTest::newRow("truncated") << QByteArray() << true << delivery::kErrPackageBroken << false
                                   << kLimit;
        // A limit is used as written, also past the 24 days a count of
        // milliseconds in an int holds (4,294,968 s wrapped round to 0.7 s).
        QTest::newRow("a limit of 50 days")
            << QByteArray(
                   "#!/bin/sh\nsleep 3\ncp \"$(dirname \"$0\")/kakuduke.dat\" \"$USER_PWD/\"\n")
            << false << 0 << true << 4294968;
        QTest::newRow("sleeps past the limit")
            << QByteArray(
                   "#!/bin/sh\nsleep 30\ncp \"$(dirname \"$0\")/kakuduke.dat\" \"$USER_PWD/\"\n")
            << false << delivery::kErrPackageTimeout << false << 2;
    }
    void outcomes() {
        QFETCH(QByteArray, script);
        QFETCH(bool, truncate);
        QFETCH(int, code);
        QFETCH(bool, written);
        QFETCH(int, limit);
        QTemporaryDir src, work;
        write(src.filePath(QStringLiteral("kakuduke.dat")), "new edition");
        QString scriptPath;
        if (!script.isEmpty()) {
            scriptPath = src.filePath(QStringLiteral("install.sh"));
            write(scriptPath, script);
        }
        const QString package = work.filePath(QStringLiteral("kakuduke.EXE"));
        QVERIFY(makePackage(package, {src.filePath(QStringLiteral("kakuduke.dat"))}, scriptPath));
        if (truncate) {
            QFile f(package);
            QVERIFY(f.resize(f.size() - 200));
        }

        // The caller's timers keep firing; no key event is made up.
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(100);
        int keys = 0;
        struct KeyCounter : QObject {
            int* keys;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) ++*keys;
                return false;
            }
        } counter;
        counter.keys = &keys;
        qApp->installEventFilter(&counter);
        const auto outcome = delivery::RunPackage(package, work.path(), limit);
        qApp->removeEventFilter(&counter);

        QCOMPARE(outcome.code, code);
        QCOMPARE(outcome.ok(), outcome.text.isEmpty());
        QCOMPARE(QFile::exists(work.filePath(QStringLiteral("kakuduke.dat"))), written);
        QCOMPARE(keys, 0);
        // A package that runs for a second or more leaves the caller's loop
        // running: its timer fired more than once meanwhile.
        if (QTest::currentDataTag() == QByteArray("sleeps past the limit") ||
            QTest::currentDataTag() == QByteArray("waits for enter"))
            QVERIFY(ticks >= 2);
    }

    // A package killed outright cannot clear up after itself; what it
    // unpacked goes all the same, so no later package finds its folder
    // name taken.
    void killedPackageLeavesNothing() {
        QTemporaryDir src, work;
        write(src.filePath(QStringLiteral("kakuduke.dat")), "new edition");
        const QString scriptPath = src.filePath(QStringLiteral("install.sh"));
        write(scriptPath, "#!/bin/sh\npwd > \"$USER_PWD/unpacked\"\nkill -9 $PPID\nsleep 30\n");
        const QString package = work.filePath(QStringLiteral("kakuduke.EXE"));
        QVERIFY(makePackage(package, {src.filePath(QStringLiteral("kakuduke.dat"))}, scriptPath));

        const auto outcome = delivery::RunPackage(package, work.path());
        QCOMPARE(outcome.code, delivery::kErrPackageCrashed);
        QFile note(work.filePath(QStringLiteral("unpacked")));
        QVERIFY(note.open(QIODevice::ReadOnly));
        const QString unpacked = QString::fromLocal8Bit(note.readAll()).trimmed();
        QVERIFY(!unpacked.isEmpty());
        QVERIFY2(!QFileInfo::exists(unpacked), qPrintable(unpacked));
    }
};

QTEST_MAIN(TestRunPackage)
#include "test_run_package.moc"
