/*
 * Writes small ini files into a temporary folder and checks what the delivery readers make of
 * them. One data-driven test sets the port, TLS and connect limit through the settings helper,
 * then reads the same file as an FTP endpoint and as network timeouts. The other writes raw bytes,
 * so that quoting and separators reach the readers just as typed, and compares user, passwords and
 * certificate path. Each row builds its own folder, so no row depends on another having run.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSettings.h"
#include "delivery/Mail.h"
#include "delivery/NetworkSettings.h"

// What an installation without the network settings gets: port 21, TLS
// (plain FTP only when Tls is 0), 30 s to connect and 60 s of silence; one
// with values their keys do not take gets them named, never a default, by
// every reader of the file, and nothing of the file is used.
class TestNetworkSettings : public QObject {
    Q_OBJECT
  private slots:
    void defaultsAndValues_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("tls");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<int>("expectedPort");
        QTest::addColumn<bool>("expectedTls");
        QTest::addColumn<int>("expectedConnect");
        // Entry 0 is a fragment expected in the endpoint's problem text, entry 1 one expected in
        // the timeouts'. An empty entry means that reader must report no problem at all.
        QTest::addColumn<QStringList>("named");  // the endpoint's and the limits' problems
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << "" << 21 << true << 30 << QStringList{"", ""};
        QTest::newRow("plain ftp asked for") << ""
                                             << "0"
                                             << "" << 21 << false << 30 << QStringList{"", ""};
        QTest::newRow("values") << "2121"
                                << "1"
                                << "5" << 2121 << true << 5 << QStringList{"", ""};
        // Full-width digits count as numbers: "２１２１" gives port 2121, and "０" turns TLS off just
        // as "0" does.
        QTest::newRow("full-width digits") << "２１２１"
                                           << "０"
                                           << "５" << 2121 << false << 5 << QStringList{"", ""};
        // 70000 is above 65535, the highest TCP port, and -3 cannot be a wait. The numeric fields
        // then hold 21, true and 30, so a caller has to look at the problem text to tell this from
        // an empty configuration.
        QTest::newRow("out of range") << "70000"
                                      << "yes"
                                      << "-3" << 21 << true << 30
                                      << QStringList{"[GradingFtp] Port の値「70000」",
                                                     "[Network] ConnectTimeout の値「-3」"};
        // The text after the number is not dropped as a comment: the whole value is refused. The
        // timeouts reader reports it too, although the port is not one of its own values.
        QTest::newRow("a note after the port")
            << "2121 ; 社内"
            << ""
            << "" << 21 << true << 30 << QStringList{"（Port=2121）", "（Port=2121）"};
    }
    void defaultsAndValues() {
        QFETCH(QString, port);
        QFETCH(QString, tls);
        QFETCH(QString, connect);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dorvane.ini"));
        testsettings::Values values{
            {QStringLiteral("GradingFtp/Host"), QStringLiteral("ftp.example.jp")},
            {QStringLiteral("GradingFtp/Folder"), QStringLiteral("/home/dv_file/")}};
        // An empty column leaves the key out of the file instead of writing it with an empty
        // value, so "nothing set" tests absent keys.
        if (!port.isEmpty()) values.push_back({QStringLiteral("GradingFtp/Port"), port});
        if (!tls.isEmpty()) values.push_back({QStringLiteral("GradingFtp/Tls"), tls});
        if (!connect.isEmpty())
            values.push_back({QStringLiteral("Network/ConnectTimeout"), connect});
        testsettings::write(file, values);
        const auto e = delivery::readFtpEndpoint(file, QStringLiteral("GradingFtp"));
        QFETCH(QStringList, named);
        // A problem expected from either reader means host and folder must come back empty, even
        // though both were written correctly.
        const bool usable = named[0].isEmpty() && named[1].isEmpty();
        QCOMPARE(e.host, usable ? QStringLiteral("ftp.example.jp") : QString());
        QCOMPARE(e.folder, usable ? QStringLiteral("/home/dv_file/") : QString());
        QTEST(e.port, "expectedPort");
        QTEST(e.tls, "expectedTls");
        const auto t = delivery::readNetworkTimeouts(file);
        QTEST(t.connectSeconds, "expectedConnect");
        // No row sets a stall limit, so 60 must hold in every row, the refused ones included.
        QCOMPARE(t.stallSeconds, 60);
        QVERIFY2(named[0].isEmpty() ? e.problem.isEmpty() : e.problem.contains(named[0]),
                 qPrintable(e.problem));
        QVERIFY2(named[1].isEmpty() ? t.problem.isEmpty() : t.problem.contains(named[1]),
                 qPrintable(t.problem));
    }

    // Passwords (and a user's name) are read as the line holds them, "," and
    // ";" and all, in every section that has one; a relative CaFile lies
    // beside the file.
    void passwordsAndCaFile_data() {
        QTest::addColumn<QByteArray>("line");  // as the user typed it after "Password="
        QTest::addColumn<QString>("password");
        QTest::newRow("comma") << QByteArray("pr,og2024") << "pr,og2024";
        QTest::newRow("semicolon") << QByteArray("pw;x2024") << "pw;x2024";
        QTest::newRow("blanks around") << QByteArray(" a,b;c ") << "a,b;c";
        QTest::newRow("quoted by the settings writer")
            << QByteArray("\"pr,og;2024\"") << "pr,og;2024";
        QTest::newRow("japanese") << QByteArray("パス,ワード") << "パス,ワード";
        // Only the outermost pair of quotes comes off; the inner one belongs to the password.
        QTest::newRow("quotes inside quotes") << QByteArray("\"pa\"s;s\"") << "pa\"s;s";
        QTest::newRow("a backslash") << QByteArray("pa\\ss") << "pa\\ss";
        QTest::newRow("empty") << QByteArray("") << "";
    }
    void passwordsAndCaFile() {
        QFETCH(QByteArray, line);
        QFETCH(QString, password);
        QTemporaryDir dir;
        // Each program's file, with the sections it reads.
        const QString file = dir.filePath(QStringLiteral("dorvane.ini"));
        const QString updater = dir.filePath(QStringLiteral("provex.ini"));
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The same typed text serves as user and as both passwords, which is why the user is
        // compared with the password column below.
        ini.write("[GradingFtp]\r\nUser=" + line + "\r\nPassword=" + line +
                  "\r\nCaFile=/etc/ssl/ca.pem\r\n"
                  "[Mail]\r\nPassword=" +
                  line + "\r\n");
        // Closing flushes QFile's buffer; the readers open the file by path and could otherwise
        // find it incomplete.
        ini.close();
        QFile other(updater);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(
            "[Ftp]\r\nHost=ftp.example.jp\r\nPassword1=other\r\nCaFile=certs/ca.pem\r\n"
            "[Mail]\r\nPassword=" +
            line + "\r\n");
        other.close();
        const auto grading = delivery::readFtpEndpoint(file, QStringLiteral("GradingFtp"));
        QVERIFY2(grading.problem.isEmpty(), qPrintable(grading.problem));
        QCOMPARE(grading.password, password);
        QCOMPARE(grading.user, password);
        QCOMPARE(grading.caFile, QStringLiteral("/etc/ssl/ca.pem"));
        QCOMPARE(delivery::readMailSettings(file).password, password);
        QCOMPARE(delivery::readMailSettings(updater).password, password);
        const auto ftp = delivery::readFtpEndpoint(updater, QStringLiteral("Ftp"));
        QCOMPARE(ftp.host, QStringLiteral("ftp.example.jp"));
        // The relative path is joined to the ini file's folder, whereas the absolute one above
        // comes back unchanged.
        QCOMPARE(ftp.caFile, dir.filePath(QStringLiteral("certs/ca.pem")));
    }
};

QTEST_GUILESS_MAIN(TestNetworkSettings)
#include "test_network_settings.moc"
