// The working file left by a run that ended otherwise, judged at the next
// start: what is judged is the file then used.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <utility>

#include "CompanyFixture.h"
#include "TestFiles.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"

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

    // The client's file the working file is judged against is the one the
    // start first looked at under its name, as it settled a journal of a
    // save of it: her own file claiming the client, put under its name
    // between the two, is not what the input goes into by itself, nor what
    // an answer saves it into.
    void theClientJudgedIsTheOneFirstLookedAt() {
        TestAppFolder app;
        app.createCompany();
        fixture::addCompanyRecord(1, 1);
        QVERIFY(company::ensureClientFolder(app.path()));
        const QString working = app.file(QLatin1String(db::kMainFile));
        const QString client = company::clientFilePath(app.path(), 1);
        testfiles::setCompany(working, 1, QStringLiteral("青葉建設"));
        QVERIFY(QFile::copy(working, client));
        QVERIFY(company::writeKidou(app.path(), 1, QStringLiteral("青葉建設")));
        const QString hers = app.file(QStringLiteral("hers.dat"));
        QVERIFY(QFile::copy(working, hers));
        // A journal of a write in place cut before the file was touched.
        testfiles::writeBytes(db::undoJournalPath(client), QByteArray("cut"));

        const db::FirstLooks looks;
        QVERIFY(company::removeLeftoverTemporaries(app.path()).empty());
        QVERIFY(!QFileInfo::exists(db::undoJournalPath(client)));
        const db::SeenFile first = db::firstLookAt(client);
        QVERIFY(first.there);
        QVERIFY(QFile::rename(client, app.file(QStringLiteral("aside.dat"))));
        QVERIFY(QFile::rename(hers, client));
        const QByteArray herBytes = testfiles::bytesOf(client);

        const company::LeftInput left = company::judgeLeftInput(app.path(), 1);
        QVERIFY(left.readable);
        QVERIFY2(left.held.why.contains(QStringLiteral("置き換えられた")),
                 qPrintable(left.held.why));
        QVERIFY(db::stillTheFile(first, left.held.into));
        QString error;
        QVERIFY(!company::saveLeftInput(app.path(), left.held, 1, nullptr, &error));
        QVERIFY2(error.contains(QStringLiteral("置き換えられた")), qPrintable(error));
        QCOMPARE(testfiles::bytesOf(client), herBytes);
    }

    // A start clears the temporary files an earlier edition left beside
    // the files they were for, its user's own only: a colleague's file of
    // such a name in the office's folder is hers, whatever it is called.
    void aStartRemovesOnlyItsUsersOwnTemporaries() {
        TestAppFolder app;
        app.createCompany();
        QVERIFY(company::ensureClientFolder(app.path()));
        const QString mine = app.file(QStringLiteral("data/.000001.dat.0123456789ab.tmp"));
        const QString hers = app.file(QStringLiteral("data/.000002.dat.a1b2c3d4e5f6.tmp"));
        const QString other = app.file(QStringLiteral(".見積書.tmp"));
        for (const QString& path : {mine, hers, other}) testfiles::writeBytes(path, "x");
        QCOMPARE(::chown(QFile::encodeName(hers).constData(), 60012, 60020), 0);
        QVERIFY(company::removeLeftoverTemporaries(app.path()).empty());
        QVERIFY(!QFile::exists(mine));
        QVERIFY(QFile::exists(hers));
        QVERIFY(QFile::exists(other));
    }
};

QTEST_GUILESS_MAIN(TestClientFiles)
#include "test_client_files.moc"
