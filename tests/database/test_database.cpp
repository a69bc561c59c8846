#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <optional>
#include <utility>

#include "FaultyDisk.h"
#include "OtherMember.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "database/Database.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"

namespace {

// What `open` returns, or the message of what it threw; a pipe among
// `names` it waits on is let go now and then (testfiles::PipeRelease).
QString withoutWaiting(const std::function<QString()>& open, const QStringList& names) {
    const testfiles::PipeRelease release(names);
    try {
        return open();
    } catch (const db::Error& e) {
        return e.message();
    }
}

// A data file with one value, "t.a".
void makeValued(const QString& path, const QString& value) {
    db::Connection c = db::Connection::open(path, db::Connection::Mode::Create);
    c.exec(QStringLiteral("CREATE TABLE t (a TEXT);"));
    c.run(QStringLiteral("INSERT INTO t VALUES (?);"), {value});
}

QString valueIn(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT a FROM t;")).toString();
}
QString valueIn(db::Connection&& c) { return valueIn(c); }

// Makes the value of `path` `after`, and keeps at `kept` the journal of
// that commit as a run cut short in it leaves it (every new page in the
// file, the old ones in the journal): put back beside the file, it is one
// the database would write back.
void cutCommit(const QString& path, const QString& after, const QString& kept) {
    const testdisk::CutCommit cut(
        [&] { QVERIFY(QFile::copy(db::databaseJournalPath(path), kept)); });
    db::Connection c = db::Connection::open(path);
    c.run(QStringLiteral("UPDATE t SET a=?;"), {after});
}

void makePipe(const QString& path) {
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT
  private slots:
    void keyedRoundTripHidesTheFile() {
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("a.dat"));
        {
            db::Connection c = db::Connection::open(path, db::Connection::Mode::Create);
            c.exec(QStringLiteral("CREATE TABLE t (名前 TEXT, 金額 REAL);"));
            c.run(QStringLiteral("INSERT INTO t VALUES (?, ?);"),
                  {QStringLiteral("ＡＢＣ建設'; DROP TABLE t;--"), 1234.5});
        }
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.read(16).startsWith("SQLite format 3"));

        db::Connection c = db::Connection::open(path);
        db::Statement s = c.prepare(QStringLiteral("SELECT 名前, 金額 FROM t;"));
        QVERIFY(s.next());
        QCOMPARE(s.value(QStringLiteral("名前")).toString(),
                 QStringLiteral("ＡＢＣ建設'; DROP TABLE t;--"));
        QCOMPARE(s.value(1).toDouble(), 1234.5);
    }

    void anotherKeyOrAForeignFileIsAClearError() {
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("other.dat"));
        db::setPassword(QStringLiteral("another"));
        db::Connection::open(path, db::Connection::Mode::Create)
            .exec(QStringLiteral("CREATE TABLE t (a);"));
        db::setPassword(QString::fromLatin1(db::kDbPassword));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection::open(path));

        const QString text = app.file(QStringLiteral("text.dat"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        try {
            db::Connection::open(text);
            QFAIL("a text file opened as a data file");
        } catch (const db::Error& e) {
            QVERIFY(e.message().contains(QStringLiteral("text.dat")));
        }
    }

    void builtInKeyIsTheKeyOfEveryDataFile() {
        // PBKDF2-SHA256 of the built-in password, worked out with another
        // implementation: every data file already written is keyed with it.
        const QByteArray expected =
            QByteArray::fromHex("b0adfbe6dc72134bd871941708a965c133c58578b4393d0e840aa779979b4bc6");
        QCOMPARE(db::builtInKey(), expected);
        QCOMPARE(db::deriveKey(QString::fromLatin1(db::kDbPassword)), expected);
    }

    void anotherPasswordIsDerivedAndKeysItsOwnFiles() {
        const auto restore =
            qScopeGuard([] { db::setPassword(QString::fromLatin1(db::kDbPassword)); });
        QVERIFY(db::deriveKey(QStringLiteral("another")) != db::builtInKey());
        TestAppFolder app(false);
        const QString builtIn = app.file(QStringLiteral("builtin.dat"));
        db::setPassword(QString::fromLatin1(db::kDbPassword));
        db::Connection::open(builtIn, db::Connection::Mode::Create)
            .exec(QStringLiteral("CREATE TABLE t (a);"));

        const QString other = app.file(QStringLiteral("other.dat"));
        db::setPassword(QStringLiteral("another"));
        db::Connection::open(other, db::Connection::Mode::Create)
            .exec(QStringLiteral("CREATE TABLE t (a);"));
        QVERIFY(db::Connection::open(other).hasColumn(QStringLiteral("t"), QStringLiteral("a")));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection::open(builtIn));

        db::setPassword(QString::fromLatin1(db::kDbPassword));
        QVERIFY(db::Connection::open(builtIn).hasColumn(QStringLiteral("t"), QStringLiteral("a")));
    }

    void missingFileIsAnErrorAndCreatesNothing() {
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("Dorvane.dat"));
        try {
            db::Connection::open(path);
            QFAIL("opened a missing file");
        } catch (const db::Error& e) {
            QVERIFY(e.message().contains(QStringLiteral("見つかりません")));
        }
        QVERIFY(!QFile::exists(path));
    }

    // A name that holds no file, the data file's or its journal's (which
    // the database opens by itself where it is there), is refused at once
    // as what it is, by the open and by the head start alike: a pipe that a
    // member of an office put there held the run until someone wrote into
    // it.
    void aNameThatHoldsNoFileIsRefusedAtOnce_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("the file a pipe") << "file a pipe" << QStringList{"「a.dat」", "パイプ"};
        QTest::newRow("the file a link to a pipe")
            << "file a link to a pipe" << QStringList{"「a.dat」", "パイプ"};
        QTest::newRow("its journal a pipe")
            << "journal a pipe"
            << QStringList{"「a.dat-journal」", "パイプ", "「a.dat」を開けません"};
        QTest::newRow("its journal a folder")
            << "journal a folder" << QStringList{"「a.dat-journal」", "フォルダ"};
        // A link is not followed: what it leads to may be a file its
        // maker could not otherwise have put there.
        QTest::newRow("the file a link to a file")
            << "file a link to a file" << QStringList{"「a.dat」", "シンボリックリンク"};
        QTest::newRow("its journal a link to a journal")
            << "journal a link to a journal"
            << QStringList{"「a.dat-journal」", "シンボリックリンク", "「a.dat」を開けません"};
    }
    void aNameThatHoldsNoFileIsRefusedAtOnce() {
        QFETCH(QString, shape);
        QFETCH(QStringList, named);
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("a.dat"));
        const QString journal = db::databaseJournalPath(path);
        const QString pipe = app.file(QStringLiteral("pipe"));
        const QString other = app.file(QStringLiteral("other.dat"));
        makePipe(pipe);
        makeValued(other, QStringLiteral("other"));
        if (shape.startsWith(QLatin1String("journal"))) makeValued(path, QStringLiteral("a"));
        const QByteArray otherBefore = testfiles::bytesOf(other);
        if (shape == QLatin1String("file a pipe")) QVERIFY(QFile::rename(pipe, path));
        if (shape == QLatin1String("file a link to a pipe")) QVERIFY(QFile::link(pipe, path));
        if (shape == QLatin1String("file a link to a file")) QVERIFY(QFile::link(other, path));
        if (shape == QLatin1String("journal a pipe")) QVERIFY(QFile::rename(pipe, journal));
        if (shape == QLatin1String("journal a folder"))
            QVERIFY(QDir().mkpath(journal + QStringLiteral("/x")));
        if (shape == QLatin1String("journal a link to a journal")) {
            cutCommit(path, QStringLiteral("b"), app.file(QStringLiteral("kept-journal")));
            QVERIFY(QFile::link(app.file(QStringLiteral("kept-journal")), journal));
        }
        const bool journalShape = shape.startsWith(QLatin1String("journal"));
        const QByteArray before = journalShape ? testfiles::bytesOf(path) : QByteArray();
        const QString text = withoutWaiting(
            [&path] {
                db::warmUpCipher(path);
                db::Connection::open(path);
                return QString();
            },
            {path, journal, pipe});
        for (const QString& part : named) QVERIFY2(text.contains(part), qPrintable(text));
        // Nothing it leads to was opened for writing, nor written back.
        QCOMPARE(testfiles::bytesOf(other), otherBefore);
        if (journalShape) QCOMPARE(testfiles::bytesOf(path), before);
    }

    // A file its caller opened and judged is the file the connection reads,
    // whatever a member puts under its name between the check and the open.
    void theFileJudgedIsTheFileRead_data() {
        QTest::addColumn<QString>("put");
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("another data file") << "other";
        QTest::newRow("a link to another data file") << "link";
        QTest::newRow("nothing") << "nothing";
    }
    void theFileJudgedIsTheFileRead() {
        QFETCH(QString, put);
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("a.dat"));
        const QString other = app.file(QStringLiteral("other.dat"));
        const QString pipe = app.file(QStringLiteral("pipe"));
        makeValued(path, QStringLiteral("judged"));
        makeValued(other, QStringLiteral("other"));
        makePipe(pipe);
        const db::OpenLeftover judged(path);
        QVERIFY(judged.fd >= 0);
        bool swapped = false;
        db::setFileStepHook([&] {
            if (std::exchange(swapped, true)) return;
            QVERIFY(QFile::remove(path));
            if (put == QLatin1String("pipe")) QVERIFY(QFile::rename(pipe, path));
            if (put == QLatin1String("other")) QVERIFY(QFile::rename(other, path));
            if (put == QLatin1String("link")) QVERIFY(QFile::link(other, path));
        });
        const auto noHook = qScopeGuard([] { db::setFileStepHook({}); });
        const QString read = withoutWaiting(
            [&] {
                return valueIn(db::Connection::open(path, db::Connection::Mode::ReadOnly,
                                                    {.file = judged.fd}));
            },
            {path, pipe});
        QCOMPARE(read, QStringLiteral("judged"));
    }

    // The journal of a commit cut short is written back into its file only
    // from a descriptor judged as the file is opened: the one its caller
    // judged and handed over (whatever is put under the journal's name
    // after), or where none was handed, the one the open finds there and
    // judges by the rule of every leftover (its writers may all write the
    // file). One written by someone who may not write the file, or put
    // there while the file is open, is never written back, and the box
    // says so.
    void aCutCommitIsWrittenBackOnlyAsJudged_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("writtenBack");  // the file as before the cut commit
        QTest::addColumn<bool>("said");         // a box names a journal not written back
        QTest::newRow("found as the file is opened") << "found" << true << false;
        QTest::newRow("judged, another journal put there after") << "judged, other" << true << true;
        QTest::newRow("judged, its name removed after") << "judged, removed" << true << false;
        QTest::newRow("found, written by one who may not write the file")
            << "found, member's" << false << true;
        QTest::newRow("put there while the file is open") << "while open" << false << true;
    }
    void aCutCommitIsWrittenBackOnlyAsJudged() {
        QFETCH(QString, how);
        QFETCH(bool, writtenBack);
        QFETCH(bool, said);
        if (how.endsWith(QLatin1String("member's")) && !member::possible()) QSKIP(member::whyNot());
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("a.dat"));
        const QString journal = db::databaseJournalPath(path);
        const QString kept = app.file(QStringLiteral("kept"));
        makeValued(path, QStringLiteral("before"));
        cutCommit(path, QStringLiteral("after"), kept);
        // Another file's journal, which would give it that file's pages.
        const QString other = app.file(QStringLiteral("other.dat"));
        const QString otherKept = app.file(QStringLiteral("other-kept"));
        makeValued(other, QStringLiteral("other"));
        cutCommit(other, QStringLiteral("other after"), otherKept);
        if (how.endsWith(QLatin1String("member's"))) {
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
            QCOMPARE(
                ::chown(QFile::encodeName(kept).constData(), member::kColleague, member::kOffice),
                0);
        }
        std::optional<db::Connection> open;
        if (how == QLatin1String("while open")) {
            open.emplace(db::Connection::open(path));
            QCOMPARE(valueIn(*open), QStringLiteral("after"));
        }
        QVERIFY(QFile::rename(kept, journal));
        const QByteArray fileBefore = testfiles::bytesOf(path);
        const QByteArray journalBefore = testfiles::bytesOf(journal);
        const QByteArray otherJournal = testfiles::bytesOf(otherKept);

        const db::OpenLeftover judged(journal);
        if (how.startsWith(QLatin1String("judged"))) {
            db::setFileStepHook([&, swapped = false]() mutable {
                if (std::exchange(swapped, true)) return;
                QVERIFY(QFile::remove(journal));
                if (how.endsWith(QLatin1String("other")))
                    QVERIFY(QFile::rename(otherKept, journal));
            });
        }
        const auto noHook = qScopeGuard([] { db::setFileStepHook({}); });
        QString text;
        try {
            if (open) {
                text = valueIn(*open);
            } else {
                db::Connection::open(
                    path, db::Connection::Mode::ReadWrite,
                    {.journal = how.startsWith(QLatin1String("judged")) ? judged.fd : -1});
            }
        } catch (const db::Error& e) {
            text = e.message();
        }
        if (said) {
            for (const QString& part :
                 {QStringLiteral("「a.dat-journal」"), QStringLiteral("書き戻")})
                QVERIFY2(text.contains(part), qPrintable(text));
        } else {
            QVERIFY2(text.isEmpty(), qPrintable(text));
        }
        if (!writtenBack) {
            QCOMPARE(testfiles::bytesOf(path), fileBefore);
            QCOMPARE(testfiles::bytesOf(journal), journalBefore);
            return;
        }
        // The journal written back goes; another put under its name stays
        // as it was put there, and is not written back.
        if (how.endsWith(QLatin1String("other"))) {
            QCOMPARE(testfiles::bytesOf(journal), otherJournal);
            QVERIFY(QFile::remove(journal));
        }
        QVERIFY(!QFileInfo::exists(journal));
        QCOMPARE(valueIn(db::Connection::open(path)), QStringLiteral("before"));
    }

    // A commit's journal is always a file made new: a file put under its
    // name is never written with the pages of a file its maker may not
    // read. The write is refused, and the box names it.
    void aJournalIsAlwaysMadeNew_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("an empty file of hers") << false;
        QTest::newRow("a link to a file of hers") << true;
    }
    void aJournalIsAlwaysMadeNew() {
        QFETCH(bool, link);
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("a.dat"));
        const QString hers = app.file(QStringLiteral("hers"));
        makeValued(path, QStringLiteral("before"));
        testfiles::writeBytes(hers, QByteArray());
        QVERIFY(link ? QFile::link(hers, db::databaseJournalPath(path))
                     : QFile::copy(hers, db::databaseJournalPath(path)));
        QString text;
        try {
            db::Connection c = db::Connection::open(path);
            c.run(QStringLiteral("UPDATE t SET a='after';"));
        } catch (const db::Error& e) {
            text = e.message();
        }
        QVERIFY2(text.contains(QStringLiteral("「a.dat-journal」")), qPrintable(text));
        QVERIFY(testfiles::bytesOf(hers).isEmpty());
        if (!link) QVERIFY(testfiles::bytesOf(db::databaseJournalPath(path)).isEmpty());
        QVERIFY(QFile::remove(db::databaseJournalPath(path)));
        QCOMPARE(valueIn(db::Connection::open(path)), QStringLiteral("before"));
    }

    // The head start read on another thread at start-up: never throws,
    // never creates or changes a file, whatever it finds.
    void cipherWarmUpLeavesEveryFileAsItWas() {
        TestAppFolder app(false);
        const QString missing = app.file(QStringLiteral("none.dat"));
        const QString foreign = app.file(QStringLiteral("foreign.dat"));
        const QString keyed = app.file(QStringLiteral("keyed.dat"));
        {
            QFile f(foreign);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("決算書ではないファイル");
        }
        db::Connection::open(keyed, db::Connection::Mode::Create)
            .exec(QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (1);"));
        const auto bytes = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray foreignBefore = bytes(foreign);
        const QByteArray keyedBefore = bytes(keyed);

        for (const QString& path : {missing, foreign, keyed}) db::warmUpCipher(path);

        QVERIFY(!QFile::exists(missing));
        QCOMPARE(bytes(foreign), foreignBefore);
        QCOMPARE(bytes(keyed), keyedBefore);
        QCOMPARE(db::Connection::open(keyed).scalar(QStringLiteral("SELECT a FROM t;")).toInt(), 1);
    }

    // Connections keep apart by the database's own locks, as every program
    // that shares a data file keeps them: two of this run, and this run and
    // another process that reaches the file through the system's own layer.
    // The one that asks while another holds the file is told it is in use;
    // once it is let go, it reads.
    void connectionsKeepApart_data() {
        QTest::addColumn<QString>("holder");
        QTest::newRow("two connections of this run") << "this run";
        QTest::newRow("another process holds it") << "another process";
        QTest::newRow("another process asks") << "this run, another process asks";
    }
    void connectionsKeepApart() {
        QFETCH(QString, holder);
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("a.dat"));
        makeValued(path, QStringLiteral("a"));
        const QByteArray name = QFile::encodeName(path);
        const QByteArray key = "x'" + db::builtInKey().toHex() + "'";
        int toChild[2];
        int fromChild[2];
        QCOMPARE(::pipe(toChild), 0);
        QCOMPARE(::pipe(fromChild), 0);
        const auto closePipes = qScopeGuard([&] {
            for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
        });
        // Another process, through the system's own layer: holds the file
        // until told, or asks for it once without waiting (0: it was told
        // the file is in use).
        const auto other = [&](bool hold) {
            const pid_t pid = ::fork();
            if (pid != 0) return pid;
            sqlite3* h = nullptr;
            if (sqlite3_open_v2(name.constData(), &h, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK ||
                sqlite3_key(h, key.constData(), int(key.size())) != SQLITE_OK)
                ::_exit(2);
            if (!hold) {
                const int rc = sqlite3_exec(h, "SELECT a FROM t;", nullptr, nullptr, nullptr);
                ::_exit(rc == SQLITE_BUSY ? 0 : 3);
            }
            char c = 0;
            if (sqlite3_exec(h, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK ||
                ::write(fromChild[1], "h", 1) != 1 || ::read(toChild[0], &c, 1) != 1)
                ::_exit(4);
            ::_exit(sqlite3_exec(h, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 5);
        };
        const auto ended = [](pid_t pid) {
            int status = -1;
            return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status)
                                                                          : -1;
        };
        if (holder == QLatin1String("another process")) {
            const pid_t pid = other(true);
            char c = 0;
            QCOMPARE(::read(fromChild[0], &c, 1), ssize_t(1));
            QVERIFY_THROWS_EXCEPTION(db::Error, valueIn(db::Connection::open(path)));
            QCOMPARE(::write(toChild[1], "g", 1), ssize_t(1));
            QCOMPARE(ended(pid), 0);
        } else {
            db::Connection holding = db::Connection::open(path);
            holding.exec(QStringLiteral("BEGIN EXCLUSIVE;"));
            if (holder.endsWith(QLatin1String("asks"))) {
                QCOMPARE(ended(other(false)), 0);
            } else {
                try {
                    valueIn(db::Connection::open(path));
                    QFAIL("read a file another holds for writing");
                } catch (const db::Error& e) {
                    QVERIFY2(e.message().contains(QStringLiteral("他の処理が使用中")),
                             qPrintable(e.message()));
                }
            }
            holding.exec(QStringLiteral("COMMIT;"));
        }
        QCOMPARE(valueIn(db::Connection::open(path)), QStringLiteral("a"));
    }

    void transactionRollsBackUnlessCommitted() {
        TestAppFolder app(false);
        db::Connection c =
            db::Connection::open(app.file(QStringLiteral("t.dat")), db::Connection::Mode::Create);
        c.exec(QStringLiteral("CREATE TABLE t (a INTEGER);"));
        {
            db::Transaction t(c);
            c.run(QStringLiteral("INSERT INTO t VALUES (1);"));
        }
        {
            db::Transaction outer(c);
            c.run(QStringLiteral("INSERT INTO t VALUES (2);"));
            {
                db::Transaction inner(c);
                c.run(QStringLiteral("INSERT INTO t VALUES (3);"));
            }
            outer.commit();
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(a) FROM t;")).toString(),
                 QStringLiteral("2"));
    }

    void rowSetReadsMissingAndNullAsZero() {
        TestAppFolder app(false);
        db::Connection c =
            db::Connection::open(app.file(QStringLiteral("r.dat")), db::Connection::Mode::Create);
        c.exec(
            QStringLiteral("CREATE TABLE W_Yoso (決算期, 要素CD, 現状);"
                           "INSERT INTO W_Yoso VALUES (1, 101, 7), (1, 102, NULL), (2, 103, 9);"));
        // Table names are matched without regard to case.
        db::RowSet rs(c, QStringLiteral("SELECT * FROM W_yoso WHERE 決算期=?;"), {1},
                      QStringLiteral("要素CD"));
        QCOMPARE(rs.number(101, QStringLiteral("現状")), 7.0);
        QCOMPARE(rs.number(102, QStringLiteral("現状")), 0.0);
        QCOMPARE(rs.number(103, QStringLiteral("現状")), 0.0);
        QVERIFY(!rs.contains(103));
    }

    void atomicCopyLeavesTargetOnFailure() {
        TestAppFolder app(false);
        const QString target = app.file(QStringLiteral("target.dat"));
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("old");
        t.close();
        QString error;
        QVERIFY(!db::copyFileAtomically(app.file(QStringLiteral("missing.dat")), target,
                                        db::Access::Kept, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("old"));
        QCOMPARE(QDir(app.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
