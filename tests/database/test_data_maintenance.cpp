#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <utility>

#include "CompanyFixture.h"
#include "OtherMember.h"
#include "TestFiles.h"
#include "database/DataMaintenance.h"
#include "database/Openers.h"

namespace {

using testfiles::bytesOf;
using testfiles::setCompany;
using testfiles::snapshot;

// Office mode with the given clients: each a company file of its own in
// "data" and a row of the list.
void makeClients(TestAppFolder& app, const std::vector<db::ClientRow>& clients) {
    app.createCompany();
    fixture::addCompanyRecord(1, 1);
    QDir(app.path()).mkpath(QLatin1String(db::kClientFolder));
    db::Connection list = db::OpenJgmasDatabase();
    for (const db::ClientRow& row : clients) {
        const QString file = app.file(QStringLiteral("data/") + db::clientFileName(row.code));
        QFile::copy(app.file(QLatin1String(db::kMainFile)), file);
        setCompany(file, row.code, row.name);
        list.run(QStringLiteral("INSERT INTO jgmas (事業所CD, 事業所名) VALUES (?, ?);"),
                 {row.code, row.name});
    }
}

const std::vector<db::ClientRow> kThree = {
    {3, QStringLiteral("丙建設")}, {1, QStringLiteral("甲建設")}, {2, QStringLiteral("乙建設")}};

}  // namespace

class TestDataMaintenance : public QObject {
    Q_OBJECT
  private slots:
    // Existing client folders hold files under these names; any other
    // padding or extension would lose every client's data.
    void clientFileNames_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("first") << 1 << "data/000001.dat";
        QTest::newRow("two digits") << 42 << "data/000042.dat";
        QTest::newRow("last") << 999998 << "data/999998.dat";
    }

    void clientFileNames() {
        QFETCH(int, code);
        QFETCH(QString, label);
        QCOMPARE(db::clientFileName(code), label.mid(5));
        QCOMPARE(db::clientFileLabel(code), label);
        QCOMPARE(db::clientFilePath(QStringLiteral("/app"), code), "/app/" + label);
    }

    void officeBackupHoldsTheClientsAndTheList() {
        TestAppFolder app;
        makeClients(app, kThree);
        QTemporaryDir backup;
        db::MaintenanceError error;
        QVERIFY(db::backupData(app.path(), true, backup.path(), &error));
        const auto files = snapshot(backup.path());
        QCOMPARE(files.keys(),
                 (QStringList{QStringLiteral("000001.dat"), QStringLiteral("000002.dat"),
                              QStringLiteral("000003.dat"), QStringLiteral("Jgmas.dat")}));
        for (const QString& name : files.keys()) {
            const QString source =
                name == QLatin1String("Jgmas.dat") ? app.file(name) : app.file("data/" + name);
            QCOMPARE(files[name], bytesOf(source));
        }
    }

    // A backup that cannot complete leaves the folder's earlier backup as
    // it was, with no copies of its own left behind.
    void failedBackupKeepsTheEarlierOne_data() {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("client file missing")
            << "remove" << db::kErrFileNotFound << "ファイル「data/000002.dat」が見つかりません。";
        QTest::newRow("client file cut short")
            << "halve" << db::kErrNotOurFile
            << "「data/000002.dat」は「ドルヴァン」のデータファイルではないか、破損しています。";
        // A colleague's backup, the second client its owner's alone.
        QTest::newRow("a client she may not read")
            << "private" << db::kErrPermissionDenied
            << "事業所「乙建設」（事業所番号 2）のデータファイル「data/000002.dat」を読み取る"
               "許可がないため、バックアップできません。読み取りの許可は、このファイルの所有者の"
               "yamada さんか管理者に依頼して下さい。";
    }
    void failedBackupKeepsTheEarlierOne() {
        QFETCH(QString, spoil);
        QFETCH(int, number);
        QFETCH(QString, description);
        const bool colleague = spoil == QLatin1String("private");
        if (colleague && !member::possible()) QSKIP(member::whyNot());
        TestAppFolder app;
        makeClients(app, kThree);
        QTemporaryDir backup;
        QVERIFY(db::backupData(app.path(), true, backup.path(), nullptr));
        const auto earlier = snapshot(backup.path());
        if (colleague) {
            // The office's folder and her backup folder, which its group
            // reads, enters and writes.
            for (const QString& folder : {app.path(), backup.path()}) {
                QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7770)));
                QVERIFY(member::shareWithTheOffice(folder, true));
            }
        }

        // Newer data, one client file spoiled: the clients before it in
        // code order would be staged when the failure is found.
        setCompany(app.file("data/000001.dat"), 1, QStringLiteral("甲建設（新）"));
        const QString second = app.file("data/000002.dat");
        if (spoil == QLatin1String("remove")) {
            QVERIFY(QFile::remove(second));
        } else if (colleague) {
            QVERIFY(
                QFile::setPermissions(second, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else {
            const QByteArray whole = bytesOf(second);
            QFile f(second);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(whole.left(whole.size() / 2));
        }
        db::MaintenanceError error;
        if (colleague) {
            QCOMPARE(
                member::runAs(member::kColleague, member::kOffice,
                              [&] {
                                  if (db::backupData(app.path(), true, backup.path(), &error))
                                      return 1;
                                  if (error.number == number && error.description == description)
                                      return 0;
                                  std::fprintf(stderr, "%d %s\n", error.number,
                                               qPrintable(error.description));
                                  return 2;
                              }),
                0);
        } else {
            QVERIFY(!db::backupData(app.path(), true, backup.path(), &error));
            QCOMPARE(error.number, number);
            QCOMPARE(error.description, description);
        }
        QCOMPARE(snapshot(backup.path()), earlier);
    }

    // A backup killed before its end leaves its temporary files in the
    // folder; the next backup removes those and nothing else of the
    // user's folder.
    void leftoverTemporariesOfABackupAreRemoved() {
        TestAppFolder app;
        makeClients(app, kThree);
        QTemporaryDir backup;
        const QStringList ours = {
            QStringLiteral(".000002.dat.0123456789ab.tmp"),
            QStringLiteral(".Jgmas.dat.a1b2c3d4e5f6.tmp"),
            QStringLiteral(".Dorvane.dat.0123456789ab.tmp"),
            QStringLiteral(".Dorvane_backup_incomplete.txt.0123456789ab.tmp")};
        const QStringList others = {QStringLiteral(".見積書.xlsx.0123456789ab.tmp"),
                                    QStringLiteral(".000002.dat.tmp"), QStringLiteral("memo.tmp"),
                                    QStringLiteral(".0042.dat.0123456789ab.tmp")};
        for (const QString& name : ours + others) {
            testfiles::writeBytes(backup.filePath(name), QByteArray("half a copy"));
        }
        QVERIFY(db::backupData(app.path(), true, backup.path(), nullptr));
        QStringList expected = others;
        expected << QStringLiteral("000001.dat") << QStringLiteral("000002.dat")
                 << QStringLiteral("000003.dat") << QStringLiteral("Jgmas.dat");
        expected.sort();
        QStringList found = QDir(backup.path()).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QCOMPARE(found, expected);
    }

    // A folder whose backup did not end (the pending marker is there) may
    // hold files of two dates: it is not restored. The next backup that
    // ends makes it whole again.
    void anInterruptedBackupIsNotRestored_data() {
        QTest::addColumn<bool>("office");
        QTest::newRow("office") << true;
        QTest::newRow("single company") << false;
    }
    void anInterruptedBackupIsNotRestored() {
        QFETCH(bool, office);
        TestAppFolder app;
        if (office) {
            makeClients(app, kThree);
        } else {
            app.createCompany();
            fixture::addCompanyRecord(1, 1);
        }
        QTemporaryDir backup;
        QVERIFY(db::backupData(app.path(), office, backup.path(), nullptr));
        testfiles::writeBytes(backup.filePath(QLatin1String(db::kBackupPendingFile)), "x");
        const auto before = snapshot(app.path());
        {
            db::DataRestore restore(app.path(), office, backup.path());
            QCOMPARE(restore.prepare(), db::DataRestore::Status::Interrupted);
            QVERIFY(!restore.commit(nullptr));
        }
        QCOMPARE(snapshot(app.path()), before);

        QVERIFY(db::backupData(app.path(), office, backup.path(), nullptr));
        QVERIFY(!QFile::exists(backup.filePath(QLatin1String(db::kBackupPendingFile))));
        db::DataRestore restore(app.path(), office, backup.path());
        QCOMPARE(restore.prepare(), db::DataRestore::Status::Ready);
    }

    void missingFolderIsReported() {
        TestAppFolder app;
        app.createCompany();
        db::MaintenanceError error;
        QVERIFY(!db::backupData(app.path(), false, app.file("nowhere"), &error));
        QCOMPARE(error.number, db::kErrPathNotFound);
    }

    // The picked folder may or may not end in a separator.
    void folderWithOrWithoutSeparator_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain") << "";
        QTest::newRow("trailing /") << "/";
    }
    void folderWithOrWithoutSeparator() {
        QFETCH(QString, suffix);
        TestAppFolder app;
        app.createCompany();
        fixture::addCompanyRecord(1, 1);
        QTemporaryDir backup;
        QVERIFY(db::backupData(app.path(), false, backup.path() + suffix, nullptr));
        QCOMPARE(snapshot(backup.path()).keys(), QStringList{QStringLiteral("Dorvane.dat")});

        setCompany(app.file(QLatin1String(db::kMainFile)), 0, QStringLiteral("変更後"));
        db::DataRestore restore(app.path(), false, backup.path() + suffix);
        QCOMPARE(restore.prepare(), db::DataRestore::Status::Ready);
        QVERIFY(restore.commit(nullptr));
        QCOMPARE(bytesOf(app.file(QLatin1String(db::kMainFile))),
                 bytesOf(backup.filePath(QStringLiteral("Dorvane.dat"))));
    }

    // One bad client file refuses the whole restore: nothing replaced, no
    // copies left beside the targets.
    void oneBadClientRefusesTheRestore() {
        TestAppFolder app;
        makeClients(app, kThree);
        QTemporaryDir backup;
        QVERIFY(db::backupData(app.path(), true, backup.path(), nullptr));
        QFile::remove(backup.filePath(QStringLiteral("000003.dat")));
        QFile::remove(backup.filePath(QStringLiteral("000001.dat")));
        QVERIFY(QFile::copy(app.file(QLatin1String(db::kJgmasFile)),
                            backup.filePath(QStringLiteral("000001.dat"))));
        setCompany(app.file("data/000002.dat"), 2, QStringLiteral("乙建設（新）"));
        const auto before = snapshot(app.path());

        db::DataRestore restore(app.path(), true, backup.path());
        QCOMPARE(restore.prepare(), db::DataRestore::Status::Refused);
        QCOMPARE(restore.refusals().size(), size_t(2));
        QCOMPARE(restore.refusals()[0].fileName, QStringLiteral("000001.dat"));
        QCOMPARE(restore.refusals()[0].clientName, QStringLiteral("甲建設"));
        QCOMPARE(restore.refusals()[0].check, db::FileCheck::NotCompanyFile);
        QCOMPARE(restore.refusals()[1].fileName, QStringLiteral("000003.dat"));
        QCOMPARE(restore.refusals()[1].check, db::FileCheck::Missing);
        QCOMPARE(snapshot(app.path()), before);
        QVERIFY(!restore.commit(nullptr));
        QCOMPARE(snapshot(app.path()), before);
    }

    // A client older than 2008 whose backup file comes back only where
    // nothing of it stands (see test_frm_dthosyu): it keeps a file that came
    // after the check and a link whose file is not there (a drive not
    // mounted). Another client's data older than 2008 does not come in
    // under its name: it refuses the restore, as such data of 2008 or
    // later does, and nothing is replaced.
    void pre2008ClientKeepsWhatItHas_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a file that came after the check") << "late";
        QTest::newRow("a link whose file is not there") << "link";
        QTest::newRow("the backup holds another client") << "other";
    }
    void pre2008ClientKeepsWhatItHas() {
        QFETCH(QString, how);
        TestAppFolder app;
        makeClients(app, kThree);
        QTemporaryDir backup;
        QVERIFY(db::backupData(app.path(), true, backup.path(), nullptr));
        const QString inBackup = backup.filePath(QStringLiteral("000002.dat"));
        {
            db::Connection c = db::Connection::open(inBackup);
            c.run(QStringLiteral("DELETE FROM sys_info WHERE Info_No=11;"));
        }
        if (how == QLatin1String("other")) setCompany(inBackup, 5, QStringLiteral("戊建設"));
        const QString file = app.file(QStringLiteral("data/000002.dat"));
        QVERIFY(QFile::remove(file));
        if (how == QLatin1String("link"))
            QVERIFY(QFile::link(app.file(QStringLiteral("mounted/000002.dat")), file));

        db::DataRestore restore(app.path(), true, backup.path());
        if (how == QLatin1String("other")) {
            const auto before = snapshot(app.path());
            QCOMPARE(restore.prepare(), db::DataRestore::Status::Refused);
            QCOMPARE(restore.refusals().size(), size_t(1));
            QCOMPARE(restore.refusals()[0].check, db::FileCheck::OtherCompany);
            QCOMPARE(restore.refusals()[0].held, std::optional<qint64>(5));
            QVERIFY(restore.skippedClients().empty());
            QCOMPARE(snapshot(app.path()), before);
            return;
        }
        QCOMPARE(restore.prepare(), db::DataRestore::Status::Ready);
        const QByteArray late("late");
        if (how == QLatin1String("late")) testfiles::writeBytes(file, late);
        QVERIFY(restore.commit(nullptr));

        QCOMPARE(restore.skippedClients().size(), size_t(1));
        QCOMPARE(restore.skippedClients()[0].code, 2);
        QVERIFY(restore.restoredPre2008().empty());
        if (how == QLatin1String("late")) QCOMPARE(bytesOf(file), late);
        QCOMPARE(QFileInfo(file).isSymLink(), how == QLatin1String("link"));
        for (const char* other : {"000001.dat", "000003.dat"}) {
            QCOMPARE(bytesOf(app.file(QStringLiteral("data/") + QLatin1String(other))),
                     bytesOf(backup.filePath(QLatin1String(other))));
        }
    }

    // Any member of an office may rename a folder of the office's folder and
    // put one of hers under its name. The backup folder and the client
    // folder are held from the moment a backup or a restore first opens
    // them: she puts her folder in the place of one of them at the step's
    // first file step (for a restore from it, one with a backup of her
    // making, client 1 her bytes), and the step is done in the folders it
    // opened to its end, as it says: nothing of the office goes into hers,
    // nothing of hers into a client.
    void aFolderPutInPlaceOfTheStepsGetsNothing_data() {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("folder");
        QTest::newRow("a backup, her folder put in the backup folder's place") << true << "backup";
        QTest::newRow("a restore, her folder put in the backup folder's place")
            << false << "backup";
        QTest::newRow("a restore, her folder put in the client folder's place") << false << "data";
    }
    void aFolderPutInPlaceOfTheStepsGetsNothing() {
        QFETCH(bool, backup);
        QFETCH(QString, folder);
        if (!member::possible()) QSKIP(member::whyNot());
        TestAppFolder app;
        makeClients(app, kThree);
        const QString saved = app.file(QStringLiteral("backup"));
        QVERIFY(QDir().mkdir(saved));
        QVERIFY(db::backupData(app.path(), true, saved, nullptr));
        for (const db::ClientRow& row : kThree)
            setCompany(app.file(QStringLiteral("data/") + db::clientFileName(row.code)), row.code,
                       row.name + QStringLiteral("（新）"));
        const QString hers = app.file(QStringLiteral("hers"));
        QVERIFY(QDir().mkdir(hers));
        if (!backup && folder == QLatin1String("backup")) {
            for (const QString& name : QDir(saved).entryList(QDir::Files))
                QVERIFY(
                    QFile::copy(saved + QLatin1Char('/') + name, hers + QLatin1Char('/') + name));
            setCompany(hers + QStringLiteral("/000001.dat"), 1, QStringLiteral("鈴木の偽造"));
        }
        QVERIFY(QFile::setPermissions(app.path(), QFileDevice::Permissions(0x7770)));
        QVERIFY(member::shareWithTheOffice(app.path(), true));
        QCOMPARE(QProcess::execute(QStringLiteral("chown"),
                                   {QStringLiteral("-R"), QString::number(member::kThird), hers}),
                 0);
        const auto hersBefore = snapshot(hers);
        const auto clientsBefore = snapshot(app.file(QStringLiteral("data")));
        const QString place = app.file(folder);
        const QString aside = place + QStringLiteral(".aside");
        bool acted = false;
        bool put = false;
        db::setFileStepHook([&] {
            if (std::exchange(acted, true)) return;
            put = member::runAs(member::kThird, member::kOffice, [&] {
                      return ::rename(QFile::encodeName(place).constData(),
                                      QFile::encodeName(aside).constData()) == 0 &&
                                     ::rename(QFile::encodeName(hers).constData(),
                                              QFile::encodeName(place).constData()) == 0
                                 ? 0
                                 : 1;
                  }) == 0;
        });
        const auto noHook = qScopeGuard([] { db::setFileStepHook({}); });
        db::MaintenanceError error;
        if (backup) {
            QVERIFY2(db::backupData(app.path(), true, saved, &error),
                     qPrintable(error.description));
        } else {
            db::DataRestore restore(app.path(), true, saved);
            QCOMPARE(restore.prepare(), db::DataRestore::Status::Ready);
            QVERIFY2(restore.commit(&error), qPrintable(error.description));
        }
        QVERIFY(put);
        // The step ended, nothing of it holds the backup folder (a removable
        // disk can be taken out).
        const QString backupFolder = folder == QLatin1String("backup") ? aside : saved;
        for (const QFileInfo& fd :
             QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
            QVERIFY2(!fd.symLinkTarget().startsWith(backupFolder), qPrintable(fd.symLinkTarget()));
        }
        QCOMPARE(snapshot(place).keys(), hersBefore.keys());
        QVERIFY(snapshot(place) == hersBefore);
        QCOMPARE(QFileInfo(place).ownerId(), uint(member::kThird));
        // The step's work, in the folders it opened.
        const QString clientFolder = folder == QLatin1String("data") ? aside : app.file("data");
        for (const db::ClientRow& row : kThree) {
            const QString name = db::clientFileName(row.code);
            QVERIFY2(bytesOf(backupFolder + QLatin1Char('/') + name) ==
                         (backup ? clientsBefore.value(name)
                                 : bytesOf(clientFolder + QLatin1Char('/') + name)),
                     qPrintable(name));
        }
        if (!backup) QVERIFY(snapshot(clientFolder) != clientsBefore);
    }

    // A colleague of the office's group restores a backup: every client she
    // may write comes back, with the list; another member's client that she
    // may not write keeps its file as it is, its owner's, and is named.
    void aColleagueRestoresTheClientsSheMayWrite() {
        if (!member::possible()) QSKIP(member::whyNot());
        TestAppFolder app;
        makeClients(app, kThree);
        QTemporaryDir backup;
        QVERIFY(db::backupData(app.path(), true, backup.path(), nullptr));
        // On read-only media that anyone reads.
        for (const QString& name : QDir(backup.path()).entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(backup.filePath(name), QFileDevice::Permissions(0x4444)));
        QVERIFY(QFile::setPermissions(backup.path(), QFileDevice::Permissions(0x7555)));
        for (const db::ClientRow& row : kThree)
            setCompany(app.file(QStringLiteral("data/") + db::clientFileName(row.code)), row.code,
                       row.name + QStringLiteral("（新）"));
        // The office's folder, which its group reads and enters.
        QVERIFY(QFile::setPermissions(app.path(), QFileDevice::Permissions(0x7770)));
        QVERIFY(member::shareWithTheOffice(app.path(), true));
        const QString privateClient = app.file(QStringLiteral("data/000002.dat"));
        QVERIFY(
            QFile::setPermissions(privateClient, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QByteArray privateBefore = bytesOf(privateClient);

        const int r = member::runAs(member::kColleague, member::kOffice, [&] {
            db::DataRestore restore(app.path(), true, backup.path());
            if (restore.prepare() != db::DataRestore::Status::Ready) return 1;
            const auto& kept = restore.notPermittedClients();
            if (kept.size() != 1 || kept[0].code != 2) return 2;
            return restore.commit(nullptr) ? 0 : 3;
        });
        QCOMPARE(r, 0);
        for (const char* restored : {"000001.dat", "000003.dat"}) {
            QCOMPARE(bytesOf(app.file(QStringLiteral("data/") + QLatin1String(restored))),
                     bytesOf(backup.filePath(QLatin1String(restored))));
        }
        QCOMPARE(bytesOf(app.file(QLatin1String(db::kJgmasFile))),
                 bytesOf(backup.filePath(QLatin1String(db::kJgmasFile))));
        QCOMPARE(bytesOf(privateClient), privateBefore);
        const QFileInfo kept(privateClient);
        QCOMPARE(kept.ownerId(), uint(member::kOwner));
        QCOMPARE(kept.permissions() & 0x0077, QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestDataMaintenance)
#include "test_data_maintenance.moc"
