// The data exchange at the size of a busy mailbox: the listing of 200 mails
// (20 of them with a 2 MB attachment) from the local mail server over IMAP
// and POP3, and the take-in of a company of 10 periods. Starts the test
// servers itself in a temporary folder and stops them at the end.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "BenchTiming.h"
#include "TestAppFolder.h"
#include "TestServers.h"
#include "delivery/Mail.h"
#include "delivery/takein/ReceivedData.h"
#include "platform/FileOps.h"
#include "state/GlobalState.h"

namespace {

QByteArray mailWithAttachment(int n, int attachmentBytes) {
    QByteArray raw =
        "From: jimu@example.jp\r\nTo: user@example.jp\r\n"
        "Date: Wed, 01 Apr 2026 09:30:00 +0900\r\n"
        "Subject: =?UTF-8?B?44CM44OJ44Or44O044Kh44Oz44CN44OB44Kn44OD44Kv5riI44G/"
        "44OH44O844K/?=\r\n"
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
        "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nmail " +
        QByteArray::number(n) + "\r\n";
    if (attachmentBytes > 0) {
        QByteArray data(attachmentBytes, Qt::Uninitialized);
        for (char& c : data) c = char(QRandomGenerator::global()->bounded(256));
        raw +=
            "--b\r\nContent-Type: application/octet-stream\r\n"
            "Content-Disposition: attachment; filename=\"1234.dat\"\r\n"
            "Content-Transfer-Encoding: base64\r\n\r\n";
        const QByteArray b64 = data.toBase64();
        for (qsizetype i = 0; i < b64.size(); i += 76) raw += b64.mid(i, 76) + "\r\n";
    }
    return raw + "--b--\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    bench::prepareRun(DORVANE_TEMPLATE_DIR);
    const QString script = QStringLiteral(DORVANE_SOURCE_DIR "/tests/support/testservers");
    QTemporaryDir serverDir;
    if (QProcess::execute(script, {QStringLiteral("start"), serverDir.path()}) != 0) {
        std::fprintf(stderr, "the test servers did not start\n");
        return 1;
    }
    qputenv("TESTSERVERS_DIR", serverDir.path().toUtf8());
    const TestServers servers = TestServers::load();
    const QString box = servers.freshMailbox(QStringLiteral("bench"));
    const QDateTime at = QDateTime::currentDateTime();
    for (int n = 1; n <= 200; ++n)
        TestServers::deliver(box, n, mailWithAttachment(n, n % 10 == 0 ? 2 * 1024 * 1024 : 0),
                             at.addSecs(n));

    for (const char* protocol : {"imap", "pop3"}) {
        delivery::MailSettings s;
        const QByteArray key = "TEST" + QByteArray(protocol).toUpper() + "_PORT";
        s.receive = QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(QLatin1String(protocol))
                        .arg(servers.port(key.constData()))
                        .arg(qstrcmp(protocol, "imap") == 0 ? QStringLiteral("/INBOX") : QString());
        s.user = QStringLiteral("bench");
        s.password = servers.mailPassword();
        std::size_t count = 0;
        delivery::Outcome outcome;
        const double ms = bench::medianMs(3, [&] {
            QTemporaryDir staging;
            std::vector<delivery::ReceivedMail> mails;
            const delivery::Outcome o =
                delivery::makeMailSystem(s)->fetchInbox(staging.path(), &mails);
            if (!o.ok()) outcome = o;
            count = mails.size();
        });
        std::printf(
            "listing over %s: %zu mails, 20 with 2 MB: %.0f ms%s\n", protocol, count, ms,
            outcome.ok() ? "" : qPrintable(QStringLiteral(" (failed: %1)").arg(outcome.text)));
    }

    TestAppFolder app;
    bench::buildCompany(app, 10, 1234);
    const QString received = app.file(QStringLiteral("received.dat"));
    QFile::copy(app.file(QStringLiteral("Dorvane.dat")), received);
    bool taken = true;
    const double takeIn = bench::medianMs(
        5, [&] { taken = delivery::takeInReceivedFile(app.path(), received, 1234).ok() && taken; });
    std::printf("take-in of a company of 10 periods (%lld KB): %.1f ms%s\n",
                QFileInfo(received).size() / 1024, takeIn, taken ? "" : " (FAILED)");

    QProcess::execute(script, {QStringLiteral("stop"), serverDir.path()});
    return 0;
}
