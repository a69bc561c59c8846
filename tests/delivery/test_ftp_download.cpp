#include <curl/curl.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "TestProxy.h"
#include "TestServers.h"
#include "delivery/FtpDownload.h"

using delivery::FtpEndpoint;

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

class TestFtpDownload : public QObject {
    Q_OBJECT
    TestServers servers_;
    QString remote_;

    FtpEndpoint endpoint(bool tls) const {
        FtpEndpoint e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = tls ? servers_.ftpTlsPort() : servers_.ftpPort();
        e.user = servers_.user();
        e.password = servers_.password();
        e.folder = QStringLiteral("/ftp_download/dv_file/");
        e.tls = tls;
        if (tls) e.caFile = servers_.certificate();
        return e;
    }

  private slots:
    void initTestCase() {
        servers_ = TestServers::load();
        QVERIFY2(servers_.loaded, "the testservers fixture is not running");
        remote_ = servers_.freshFolder(QStringLiteral("ftp_download"));
        // Large enough to take many pieces.
        QByteArray big;
        for (int i = 0; i < 200000; ++i) big += char('A' + i % 26);
        write(remote_ + QStringLiteral("/kakuduke.EXE"), big);
        write(remote_ + QStringLiteral("/rev_kaku.ini"), "2026.04,x\r\n");
    }

    void completeTransferReplacesTheFile_data() {
        QTest::addColumn<bool>("tls");
        // Through a proxy that never lets the answer to QUIT through, with a
        // stall limit of ten minutes: the file is there all the same, and
        // the end does not wait for that answer.
        QTest::addColumn<bool>("quietEnd");
        QTest::newRow("plain") << false << false;
        QTest::newRow("tls") << true << false;
        QTest::newRow("the server silent at QUIT") << false << true;
    }
    void completeTransferReplacesTheFile() {
        QFETCH(bool, tls);
        QFETCH(bool, quietEnd);
        QTemporaryDir local;
        const QString target = local.filePath(QStringLiteral("kakuduke.EXE"));
        write(target, "old package");
        FtpEndpoint e = endpoint(tls);
        delivery::NetworkTimeouts timeouts;
        std::unique_ptr<Proxy> proxy;
        if (quietEnd) {
            proxy = std::make_unique<Proxy>(
                e.port, QStringList{QStringLiteral("--mute-at"), QStringLiteral("QUIT")});
            QVERIFY(proxy->port() > 0);
            e.port = proxy->port();
            timeouts.stallSeconds = 600;
        }
        const HangStopper hang(proxy, 60000);
        const auto outcome =
            delivery::FtpGetRemoteFile(e, QStringLiteral("kakuduke.EXE"), target, timeouts);
        QVERIFY2(!hang.hung(), "the transfer held on past its end");
        QVERIFY2(outcome.ok(), qPrintable(outcome.text));
        QCOMPARE(readAll(target), readAll(remote_ + QStringLiteral("/kakuduke.EXE")));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Every failure leaves the local file as it was and nothing beside it,
    // and says which it was.
    void failureLeavesTheLocalFile_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("wrong password") << QStringLiteral("password") << int(CURLE_LOGIN_DENIED)
                                        << QStringLiteral("ログインできません");
        QTest::newRow("missing file")
            << QStringLiteral("missing") << int(CURLE_REMOTE_FILE_NOT_FOUND)
            << QStringLiteral("「nothing.ini」がありません");
        QTest::newRow("server down") << QStringLiteral("down") << int(CURLE_COULDNT_CONNECT)
                                     << QStringLiteral("接続できません");
        QTest::newRow("never answers") << QStringLiteral("silent") << int(CURLE_OPERATION_TIMEDOUT)
                                       << QStringLiteral("応答がない");
        QTest::newRow("short transfer") << QStringLiteral("short") << int(CURLE_PARTIAL_FILE)
                                        << QStringLiteral("最後まで受信できません");
        // A file without an announced size cannot be told whole: none of it
        // is written, however long the server would send.
        QTest::newRow("no size announced")
            << QStringLiteral("unsized") << delivery::kErrTransferUnsized
            << QStringLiteral("サーバーがファイル「rev_kaku.ini」の大きさを知らせないため");
        QTest::newRow("tls refused by plain server")
            << QStringLiteral("tls") << int(CURLE_USE_SSL_FAILED) << QStringLiteral("TLS");
        QTest::newRow("certificate refused")
            << QStringLiteral("certificate") << int(CURLE_PEER_FAILED_VERIFICATION)
            << QStringLiteral("証明書を確認できない");
    }
    void failureLeavesTheLocalFile() {
        QFETCH(QString, what);
        QFETCH(int, code);
        QFETCH(QString, says);
        QTemporaryDir local;
        const QString target = local.filePath(QStringLiteral("rev_kaku.hp"));
        write(target, "before");
        FtpEndpoint e = endpoint(false);
        QString name = QStringLiteral("rev_kaku.ini");
        QTcpServer silent;
        if (what == QLatin1String("password")) {
            e.user = servers_.retryUser();
            e.password = QStringLiteral("wrong");
        }
        if (what == QLatin1String("missing")) name = QStringLiteral("nothing.ini");
        if (what == QLatin1String("tls")) e.tls = true;
        if (what == QLatin1String("certificate")) {
            // The test server's own certificate, checked against the
            // system's authorities.
            e = endpoint(true);
            e.caFile.clear();
        }
        if (what == QLatin1String("short")) {
            // The server announces 100 bytes more than it sends.
            const QString folder = servers_.freshFolder(QStringLiteral("short_transfer"));
            write(folder + QStringLiteral("/rev_kaku.ini"), QByteArray(5000, 'x'));
            e.folder = QStringLiteral("/short_transfer/dv_file/");
        }
        if (what == QLatin1String("unsized")) {
            // 8 MB that the server announces no size for.
            const QString folder = servers_.freshFolder(QStringLiteral("unsized_transfer"));
            write(folder + QStringLiteral("/rev_kaku.ini"), QByteArray(8 << 20, 'x'));
            e.folder = QStringLiteral("/unsized_transfer/dv_file/");
        }
        if (what == QLatin1String("down")) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            e.port = probe.serverPort();
        }
        if (what == QLatin1String("silent")) {
            // Accepts the connection and never says a word.
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            e.port = silent.serverPort();
        }
        const qint64 logStart = servers_.logSize();
        testfiles::LargestSize held(local.path());
        const auto outcome = delivery::FtpGetRemoteFile(e, name, target, {1, 1, {}});
        QCOMPARE(outcome.code, code);
        QVERIFY2(outcome.text.contains(says), qPrintable(outcome.text));
        QCOMPARE(readAll(target), QByteArray("before"));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Nothing was ever written beside the old file.
        if (what == QLatin1String("unsized")) QCOMPARE(held.largest(), qint64(6));
        // A refused sign-on is tried once more, and only once. (Other tests
        // sign on to the same server at the same time: only this test uses
        // the account.)
        if (what == QLatin1String("password"))
            QCOMPARE(servers_.logSince(logStart).count("<- USER " + e.user.toUtf8() + '\n'), 2);
    }
};

QTEST_GUILESS_MAIN(TestFtpDownload)
#include "test_ftp_download.moc"
