/*
 * Checks how stamps are cut down to their first comma-separated item and compared. The table test
 * sends a local and a server text through the same stampFirstItem call and looks only at whether
 * the two results are equal. The file test writes into a temporary directory, where readStamp must
 * give a value for a regular file and an empty optional otherwise.
 */
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "delivery/Stamp.h"

class TestStamp : public QObject {
    Q_OBJECT
  private slots:
    void firstItemsCompareAsBytes_data() {
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("same");
        QTest::newRow("later items differ") << QByteArray("A1,x") << QByteArray("A1,y") << true;
        QTest::newRow("letter case") << QByteArray("a1") << QByteArray("A1") << false;
        QTest::newRow("quoted") << QByteArray("\"A1\",z") << QByteArray("A1") << true;
        QTest::newRow("leading blank") << QByteArray(" A1") << QByteArray("A1") << true;
        QTest::newRow("later lines differ")
            << QByteArray("A1\r\nold") << QByteArray("A1\nnew") << true;
        // 平成 in Shift_JIS: compared as its bytes, never decoded.
        QTest::newRow("shift_jis")
            << QByteArray("\x95\xbd\x90\xac,1") << QByteArray("\x95\xbd\x90\xac") << true;
        QTest::newRow("shift_jis differs")
            << QByteArray("\x95\xbd\x90\xac") << QByteArray("\x95\xbd\x90\xad") << false;
        // A comma inside quotes does not end the item, so the local side must not come down to A.
        QTest::newRow("quoted comma") << QByteArray("\"A,1\"") << QByteArray("A") << false;
    }
    void firstItemsCompareAsBytes() {
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, server);
        QFETCH(bool, same);
        QCOMPARE(delivery::stampFirstItem(local) == delivery::stampFirstItem(server), same);
    }

    void fileStampsAndAMissingFile() {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("rev_kaku.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"2026.04\",改訂\r\n");
        // Closing flushes the buffered write; readStamp opens the file by name and needs the bytes
        // on disk.
        f.close();
        QCOMPARE(delivery::readStamp(f.fileName()), std::optional<QByteArray>("2026.04"));
        QVERIFY(!delivery::readStamp(dir.filePath(QStringLiteral("rev_kaku.hp"))));
        // A pipe in its place is no stamp, never waited on.
        const QString pipe = dir.filePath(QStringLiteral("rev_prog.ini"));
        // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
        // The return value is checked because, with no pipe created, the next line would pass
        // merely as a missing file.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(!delivery::readStamp(pipe));
    }
};

QTEST_GUILESS_MAIN(TestStamp)
#include "test_stamp.moc"
