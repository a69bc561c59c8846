// What the user reads when a data file or a file step fails: one Japanese
// sentence naming the cause, the number after it, and none of SQLite's
// English. Every failure is produced for real on a file of a test folder.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <optional>

#include "FaultyDisk.h"
#include "TestAppFolder.h"
#include "company/Failures.h"
#include "database/Database.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"

namespace {

using testdisk::FaultyDisk;

// Passed to each error box in produce and compared again in the test.
const QString kTitle = QStringLiteral("データ保存エラー");

// A failed QVERIFY returns from this helper only; the caller goes on, though the test is already
// marked as failed.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A keyed data file with one table of a few pages.
QString makeDataFile(const TestAppFolder& app, const QString& name) {
    const QString path = app.file(name);
    db::Connection c = db::Connection::open(path, db::Connection::Mode::Create);
    c.exec(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT);"));
    // One transaction around all 400 inserts, so that they are committed together and not one by
    // one.
    db::Transaction t(c);
    for (int i = 0; i < 400; ++i) {
        c.run(QStringLiteral("INSERT INTO t (v) VALUES (?);"), {QString(100, QLatin1Char('x'))});
    }
    t.commit();
    return path;
}

// Opens a connection of its own, so a failure may come from the opening or from the insert.
// Nothing is caught here: the db::Error travels to the caller.
void insertRow(const QString& path) {
    db::Connection c = db::Connection::open(path);
    c.run(QStringLiteral("INSERT INTO t (v) VALUES ('y');"));
}

// Runs `cause` against a fresh folder and shows what it threw, or the
// failure of the file step, in the one error box.
void produce(const QString& cause) {
    TestAppFolder app(false);
    const QString path = makeDataFile(app, QStringLiteral("会社.dat"));
    auto show = [](const std::exception& e) { company::showErrorBox(e, kTitle); };
    // Database causes throw and are shown by the handler below. The two file steps report through
    // a db::FileError instead, so they show their box themselves and return before the QFAIL.
    try {
        if (cause == QLatin1String("read-only")) {
            // The file can still be read, so what is refused is the write: the expected code is 8,
            // not the 14 of a file that can't be opened.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
            insertRow(path);
        } else if (cause == QLatin1String("disk full")) {
            // Made only after makeDataFile is done, so that the fault meets the insert and not the
            // building of the file. It is destroyed as the exception leaves this block, before the
            // handler shows the box.
            FaultyDisk disk(FaultyDisk::Fault::Full);
            insertRow(path);
        } else if (cause == QLatin1String("disk fault")) {
            FaultyDisk disk(FaultyDisk::Fault::IoError);
            insertRow(path);
        } else if (cause == QLatin1String("not a data file")) {
            writeBytes(path, QByteArray(8192, 'Q'));
            insertRow(path);
        } else if (cause == QLatin1String("damaged")) {
            // The table's pages overwritten behind the program's back; the
            // first page, which proves the key, stays.
            db::Connection plain = db::Connection::openUnkeyed(app.file(QStringLiteral("平文.dat")),
                                                               db::Connection::Mode::Create);
            // printf pads each number to 100 digits, so the 400 rows take about 40,000 bytes and
            // spread over roughly ten pages of 4096 bytes.
            plain.exec(
                QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                               "FROM n WHERE i < 400) INSERT INTO t (v) "
                               "SELECT printf('%0100d', i) FROM n;"));
            // Closed before the bytes are changed, so that the next connection reads the pages
            // from the file and not from this one's cache.
            plain.close();
            QFile f(app.file(QStringLiteral("平文.dat")));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Starting at 4096 spares the first page with the header and the schema, so the file
            // still opens and table t is still found. A page filled with 0x5a has no valid SQLite
            // page type, which makes the later read fail as damaged.
            for (qint64 at = 4096; at < f.size(); at += 4096) {
                f.seek(at);
                f.write(QByteArray(4096, '\x5a'));
            }
            f.close();
            db::Connection c = db::Connection::openUnkeyed(app.file(QStringLiteral("平文.dat")));
            // The pattern starts with a wildcard, so the query has to visit the rows themselves
            // and runs into the overwritten pages.
            c.scalar(QStringLiteral("SELECT count(*) FROM t WHERE v LIKE '%7%';"));
        } else if (cause == QLatin1String("busy")) {
            // Another program holds the file for writing longer than the
            // two seconds a connection waits.
            db::Connection other = db::Connection::open(path);
            // `other` stays open with its lock until the branch is left, so the insert gives up
            // only after its full wait; this row takes that long to run.
            other.exec(QStringLiteral("BEGIN EXCLUSIVE;"));
            insertRow(path);
        } else if (cause == QLatin1String("locked")) {
            db::Connection c = db::Connection::open(path);
            // The statement has fetched one row and is still open when the table is dropped on the
            // same connection. That conflict is SQLITE_LOCKED (6), whereas a lock held by another
            // connection gives SQLITE_BUSY (5).
            db::Statement reading = c.prepare(QStringLiteral("SELECT k FROM t;"));
            QVERIFY(reading.next());
            c.exec(QStringLiteral("DROP TABLE t;"));
        } else if (cause == QLatin1String("cannot open")) {
            // A file where a folder on its way should be.
            insertRow(app.file(QStringLiteral("会社.dat/中.dat")));
        } else if (cause == QLatin1String("a folder in its place")) {
            // The code is 14 as for "cannot open"; only the wording tells the two apart.
            QVERIFY(QDir(app.path()).mkdir(QStringLiteral("フォルダ.dat")));
            insertRow(app.file(QStringLiteral("フォルダ.dat")));
        } else if (cause == QLatin1String("copy into a missing folder")) {
            db::FileError e;
            QVERIFY(!db::copyFileAtomically(path, app.file(QStringLiteral("無い/会社.dat")),
                                            db::Access::Carried, &e));
            platform::showErrorBox(e.text, e.number, kTitle);
            return;
        } else if (cause == QLatin1String("rename over a folder")) {
            QVERIFY(QDir(app.path()).mkpath(QStringLiteral("置き場/中身")));
            // The copy itself must succeed, so that the failure belongs to the rename: the target
            // is a folder, and one with something in it.
            const QString tmp = db::copyToTemporaryBeside(path, app.file(QStringLiteral("置き場")),
                                                          db::Access::Kept);
            QVERIFY(!tmp.isEmpty());
            db::FileError e;
            QVERIFY(!db::renameOver(tmp, app.file(QStringLiteral("置き場")), db::Access::Kept, &e));
            // A failed renameOver also removes the temporary file, so the caller has nothing to
            // clean up.
            QVERIFY(!QFile::exists(tmp));
            platform::showErrorBox(e.text, e.number, kTitle);
            return;
        }
        // Reached when a cause raised no error, and also for a cause name that matches no branch.
        QFAIL("the cause produced no failure");
    } catch (const db::Error& e) {
        show(e);
    }
    // Gives the owner write access again after the read-only case.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

class TestFailures : public QObject {
    Q_OBJECT
  private slots:
    void eachCauseIsOneJapaneseSentenceWithItsNumber_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("number");
        // A fragment of the sentence, not the whole of it. Where it names a file, it is the last
        // part of the path: 中.dat for 会社.dat/中.dat.
        QTest::addColumn<QString>("words");
        // SQLite's result codes; the file steps' numbers: 76 path not
        // found, 75 path/file access.
        QTest::newRow("read-only file (SQLITE_READONLY)")
            << "read-only" << 8 << "データファイル「会社.dat」は読み取り専用のため";
        QTest::newRow("disk full (SQLITE_FULL)") << "disk full" << 13 << "ディスクがいっぱいのため";
        QTest::newRow("not a data file (SQLITE_NOTADB)")
            << "not a data file" << 26
            << "「ドルヴァン」のデータファイルではないか、破損しています";
        QTest::newRow("damaged (SQLITE_CORRUPT)")
            << "damaged" << 11 << "「ドルヴァン」のデータファイルではないか、破損しています";
        QTest::newRow("held by another program (SQLITE_BUSY)") << "busy" << 5 << "他の処理が使用中";
        QTest::newRow("held by this program (SQLITE_LOCKED)")
            << "locked" << 6 << "他の処理が使用中";
        QTest::newRow("cannot open (SQLITE_CANTOPEN)")
            << "cannot open" << 14 << "アクセスできないため、データファイル「中.dat」を開けません";
        QTest::newRow("a folder in its place (SQLITE_CANTOPEN)")
            << "a folder in its place" << 14
            << "データファイル「フォルダ.dat」はファイルではなくフォルダのため、開けません";
        QTest::newRow("disk fault (SQLITE_IOERR)")
            << "disk fault" << 10 << "ディスクの読み書きに失敗したため";
        QTest::newRow("file copy into a missing folder")
            << "copy into a missing folder" << 76
            << "フォルダが見つからないため、ファイル「会社.dat」を書き込めません";
        QTest::newRow("file rename over a folder")
            << "rename over a folder" << 75 << "ファイル「置き場」を置き換えられません";
    }
    void eachCauseIsOneJapaneseSentenceWithItsNumber() {
        QFETCH(QString, cause);
        QFETCH(int, number);
        QFETCH(QString, words);
        // Has to exist before produce runs, because it is what collects the box that produce
        // shows.
        platform::MessageRecorder boxes;
        produce(cause);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& box = boxes.boxes()[0];
        QCOMPARE(box.title, kTitle);
        QCOMPARE(box.icon, platform::Icon::Critical);
        QVERIFY(box.beeped);
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        // The whole text is "エラー:", the sentence, then the number, for example " (13)". Four
        // characters in front and the suffix behind are cut off below to get the sentence alone.
        QVERIFY2(box.text.startsWith(QStringLiteral("エラー:")) && box.text.endsWith(suffix),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(words), qPrintable(box.text));
        // One sentence, and no English once the file names are taken out.
        const QString sentence = box.text.mid(4, box.text.size() - 4 - suffix.size());
        // Together with the check on the ending, this means the only full stop is the last
        // character.
        QCOMPARE(sentence.count(QStringLiteral("。")), 1);
        QVERIFY2(sentence.endsWith(QStringLiteral("。")), qPrintable(sentence));
        QString bare = sentence;
        // Quoted names go first because a name such as 会社.dat has Latin letters of its own. The
        // pattern stops at the nearest closing bracket, so text between two quoted names is still
        // checked.
        bare.remove(QRegularExpression(QStringLiteral("「[^」]*」")));
        QVERIFY2(!bare.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(box.text));
    }

    // A trigger that refuses a change speaks the schema's own words, which
    // stay beside the sentence.
    void aTriggersOwnWordsStay() {
        TestAppFolder app(false);
        const QString path = makeDataFile(app, QStringLiteral("会社.dat"));
        {
            // The trigger is stored in the file's schema, so it also applies to the separate
            // connection that insertRow opens after this one is closed.
            db::Connection c = db::Connection::open(path);
            c.exec(
                QStringLiteral("CREATE TRIGGER no BEFORE INSERT ON t BEGIN "
                               "SELECT RAISE(ABORT, '締め済みの期です'); END;"));
        }
        try {
            insertRow(path);
            QFAIL("the trigger let the row in");
        } catch (const db::Error& e) {
            // RAISE(ABORT) is reported as SQLITE_CONSTRAINT, 19. The message itself has neither
            // the "エラー:" in front nor the number behind, which the box texts above do carry.
            QCOMPARE(e.code, 19);
            QCOMPARE(e.message(), QStringLiteral("データファイル「会社.dat」の処理でエラーが"
                                                 "発生しました。\n(締め済みの期です)"));
        }
    }
};

QTEST_MAIN(TestFailures)
#include "test_failures.moc"
