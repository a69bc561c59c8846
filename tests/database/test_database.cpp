#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <chrono>
#include <future>

#include "TestAppFolder.h"
#include "database/Database.h"
#include "platform/FileOps.h"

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
    }
    void aNameThatHoldsNoFileIsRefusedAtOnce() {
        QFETCH(QString, shape);
        QFETCH(QStringList, named);
        TestAppFolder app(false);
        const QString path = app.file(QStringLiteral("a.dat"));
        const QString journal = db::databaseJournalPath(path);
        const QString pipe = app.file(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (shape.startsWith(QLatin1String("journal"))) {
            db::Connection::open(path, db::Connection::Mode::Create)
                .exec(QStringLiteral("CREATE TABLE t (a);"));
        }
        if (shape == QLatin1String("file a pipe")) QVERIFY(QFile::rename(pipe, path));
        if (shape == QLatin1String("file a link to a pipe")) QVERIFY(QFile::link(pipe, path));
        if (shape == QLatin1String("journal a pipe")) QVERIFY(QFile::rename(pipe, journal));
        if (shape == QLatin1String("journal a folder"))
            QVERIFY(QDir().mkpath(journal + QStringLiteral("/x")));
        // A run that waits on the pipe is let go now and then by the test,
        // which writes into its other end: it fails its row rather than
        // holding the test. (One that never waits is not touched by it.)
        std::future<QString> opened = std::async(std::launch::async, [&path] {
            db::warmUpCipher(path);
            try {
                db::Connection::open(path);
                return QString();
            } catch (const db::Error& e) {
                return e.message();
            }
        });
        while (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            for (const QString& name : {path, journal, pipe}) {
                const int fd =
                    ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                const QByteArray zeros(4096, '\0');
                (void)!::write(fd, zeros.constData(), size_t(zeros.size()));
                ::close(fd);
            }
        }
        const QString text = opened.get();
        for (const QString& part : named) QVERIFY2(text.contains(part), qPrintable(text));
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
