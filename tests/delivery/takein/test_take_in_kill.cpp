// The take-in of a received data file must survive a kill at any moment. A
// child process takes the file in and kills itself (SIGKILL) at file step
// N, for every N until it completes: afterwards "Dorvane.dat" is always
// either the old file or the received one, byte for byte, and opens as a
// sound company file; the kept file "Dorvane_受信前.dat", once there, is the
// old file.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "KillAtStep.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "database/CompanyFileCheck.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "delivery/takein/ReceivedData.h"
#include "platform/FileOps.h"
#include "state/GlobalState.h"

using testfiles::bytesOf;

namespace {

int childMain(char** argv) {
    // argv: --child <folder> <received file> <kill at step, 0: never>
    app::resetState();
    GLB.GLB_DbPassword = QString::fromLatin1(db::kDbPassword);
    GLB.GLB_AppPath = QString::fromLocal8Bit(argv[2]);
    const int killAt = std::atoi(argv[4]);
    killtest::StepKiller killer(killAt);
    const delivery::TakeInOutcome outcome =
        delivery::takeInReceivedFile(GLB.GLB_AppPath, QString::fromLocal8Bit(argv[3]), 1234);
    return outcome.ok() ? 0 : 1;
}

}  // namespace

class TestTakeInKill : public QObject {
    Q_OBJECT
  private slots:
    void everyKillLeavesOneWholeFile() {
        TestAppFolder app;
        app.createCompany();
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("DELETE FROM jigyo_mas;"));
            c.run(QStringLiteral(
                "INSERT INTO jigyo_mas (管理No, 事業所名, 処理決算期) VALUES (1234, 'Ａ', 1);"));
        }
        const QString live = app.file(QStringLiteral("Dorvane.dat"));
        const QString received = app.file(QStringLiteral("inbox/1234.dat"));
        QVERIFY(QDir().mkpath(app.file(QStringLiteral("inbox"))));
        QVERIFY(QFile::copy(live, received));
        {
            db::Connection c = db::Connection::open(received);
            c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=2;"));
        }
        const QByteArray oldBytes = bytesOf(live);
        const QByteArray newBytes = bytesOf(received);
        QVERIFY(oldBytes != newBytes);
        const QString kept = app.file(QString::fromUtf8(delivery::kBeforeReceiveName));

        bool completed = false;
        int kills = 0;
        for (int step = 1; step < 500 && !completed; ++step) {
            if (!killtest::runChild({app.path(), received, QString::number(step)}).killed) {
                completed = true;
            } else {
                ++kills;
            }
            const QByteArray now = bytesOf(live);
            QVERIFY2(now == oldBytes || now == newBytes,
                     qPrintable(QStringLiteral("step %1").arg(step)));
            QCOMPARE(db::checkCompanyFile(live, db::FileKind::Company), db::FileCheck::Ok);
            if (QFileInfo::exists(kept)) QCOMPARE(bytesOf(kept), oldBytes);
            if (completed) {
                QCOMPARE(now, newBytes);
                QCOMPARE(bytesOf(kept), oldBytes);
            } else {
                // The next run starts from the old state again.
                QFile::remove(kept);
                if (now != oldBytes) testfiles::writeBytes(live, oldBytes);
            }
        }
        QVERIFY(completed);
        qInfo("killed at %d file steps before the take-in completed", kills);
        QVERIFY(kills >= 4);  // a copy, its flush, the kept copy, the rename at the least
    }
};

int main(int argc, char** argv) {
    if (argc > 4 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication a(argc, argv);
        return childMain(argv);
    }
    QCoreApplication a(argc, argv);
    TestTakeInKill t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_take_in_kill.moc"
