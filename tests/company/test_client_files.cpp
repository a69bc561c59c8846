// The working file left by a run that ended otherwise, judged at the next
// start: what is judged is the file then used.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <utility>

#include "CompanyFixture.h"
#include "TestFiles.h"
#include "company/ClientFiles.h"
#include "database/Openers.h"
#include "platform/FileOps.h"

class TestClientFiles : public QObject {
    Q_OBJECT
  private slots:
    // The working file is opened once, without following a link or
    // waiting, and the client it holds is read from that very file: a
    // pipe, another client's file or a link to one that a member puts
    // under its name between its check and the read neither holds the
    // start nor passes for the working file.
    void theWorkingFileJudgedIsTheFileRead_data() {
        QTest::addColumn<QString>("put");
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("another client's file") << "other";
        QTest::newRow("a link to another client's file") << "link";
    }
    void theWorkingFileJudgedIsTheFileRead() {
        QFETCH(QString, put);
        TestAppFolder app;
        app.createCompany();
        fixture::addCompanyRecord(1, 1);
        QVERIFY(company::ensureClientFolder(app.path()));
        const QString working = app.file(QLatin1String(db::kMainFile));
        testfiles::setCompany(working, 1, QStringLiteral("青葉建設"));
        QVERIFY(QFile::copy(working, company::clientFilePath(app.path(), 1)));
        QVERIFY(company::writeKidou(app.path(), 1, QStringLiteral("青葉建設")));
        const QString other = app.file(QStringLiteral("other.dat"));
        const QString pipe = app.file(QStringLiteral("pipe"));
        QVERIFY(QFile::copy(working, other));
        testfiles::setCompany(other, 3, QStringLiteral("山田組"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const db::SeenFile judged = db::seenAt(working);

        // Its first step is the read of the client it holds.
        bool done = false;
        db::setFileStepHook([&] {
            if (std::exchange(done, true)) return;
            QVERIFY(QFile::rename(working, app.file(QStringLiteral("renamed.dat"))));
            if (put == QLatin1String("pipe")) QVERIFY(QFile::rename(pipe, working));
            if (put == QLatin1String("other")) QVERIFY(QFile::rename(other, working));
            if (put == QLatin1String("link")) QVERIFY(QFile::link(other, working));
        });
        const auto noHook = qScopeGuard([] { db::setFileStepHook({}); });
        const testfiles::PipeRelease release({working, pipe});
        const company::LeftInput left = company::judgeLeftInput(app.path(), 1);
        QVERIFY(done);
        QVERIFY(left.readable);
        QCOMPARE(left.code, 1);
        QVERIFY2(left.held.why.isEmpty(), qPrintable(left.held.why));
        QVERIFY(db::stillTheFile(judged, left.held.leftover));
    }
};

QTEST_GUILESS_MAIN(TestClientFiles)
#include "test_client_files.moc"
