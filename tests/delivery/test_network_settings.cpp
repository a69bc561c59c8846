#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "delivery/NetworkSettings.h"

// What an installation without the network settings, or with unusable
// ones, gets: port 21, plain FTP, 30 s to connect and 60 s of silence.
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
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << "" << 21 << false << 30;
        QTest::newRow("values") << "2121"
                                << "1"
                                << "5" << 2121 << true << 5;
        QTest::newRow("out of range") << "70000"
                                      << "yes"
                                      << "-3" << 21 << false << 30;
    }
    void defaultsAndValues() {
        QFETCH(QString, port);
        QFETCH(QString, tls);
        QFETCH(QString, connect);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dorvane.ini"));
        {
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue(QStringLiteral("GradingFtp/Host"), QStringLiteral("ftp.example.jp"));
            ini.setValue(QStringLiteral("GradingFtp/Folder"), QStringLiteral("/home/dv_file/"));
            if (!port.isEmpty()) ini.setValue(QStringLiteral("GradingFtp/Port"), port);
            if (!tls.isEmpty()) ini.setValue(QStringLiteral("GradingFtp/Tls"), tls);
            if (!connect.isEmpty()) ini.setValue(QStringLiteral("Network/ConnectTimeout"), connect);
        }
        const auto e = delivery::readFtpEndpoint(file, QStringLiteral("GradingFtp"));
        QCOMPARE(e.host, QStringLiteral("ftp.example.jp"));
        QCOMPARE(e.folder, QStringLiteral("/home/dv_file/"));
        QTEST(e.port, "expectedPort");
        QTEST(e.tls, "expectedTls");
        const auto t = delivery::readNetworkTimeouts(file);
        QTEST(t.connectSeconds, "expectedConnect");
        QCOMPARE(t.stallSeconds, 60);
    }
};

QTEST_GUILESS_MAIN(TestNetworkSettings)
#include "test_network_settings.moc"
