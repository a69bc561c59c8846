// The data exchange at the size of a busy mailbox: the listing of 200 mails
// (20 of them with a 2 MB attachment) from the local mail server over IMAP
// and POP3, the listing of one mail of about 287 MB with the peak memory it
// takes, and the take-in of a company of 10 periods. Starts the test
// servers itself in a temporary folder and stops them at the end.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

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

// A mail with one attachment of `attachmentBytes` bytes written straight
// into `path`: the mail is never whole in this process's memory, whose peak
// the benchmark measures.
bool writeLargeMail(const QString& path, qint64 attachmentBytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(
        "From: jimu@example.jp\r\nTo: user@example.jp\r\n"
        "Date: Wed, 01 Apr 2026 09:30:00 +0900\r\nSubject: large\r\n"
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
        "--b\r\nContent-Type: text/plain\r\n\r\nlarge\r\n"
        "--b\r\nContent-Type: application/octet-stream\r\n"
        "Content-Disposition: attachment; filename=\"1234.dat\"\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n");
    // 57 bytes make one line of 76 characters.
    constexpr qint64 kChunk = 57 * 16384;
    quint64 x = 88172645463325252ull;
    QByteArray data(kChunk, Qt::Uninitialized);
    for (qint64 done = 0; done < attachmentBytes; done += kChunk) {
        const qint64 n = std::min(kChunk, attachmentBytes - done);
        data.resize(n);
        for (char& c : data) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            c = char(x);
        }
        const QByteArray b64 = data.toBase64();
        QByteArray lines;
        lines.reserve(b64.size() + b64.size() / 76 * 2 + 2);
        for (qsizetype i = 0; i < b64.size(); i += 76) lines += b64.mid(i, 76) + "\r\n";
        if (f.write(lines) != lines.size()) return false;
    }
    return f.write("--b--\r\n") > 0 && f.flush();
}

// The mailbox `user` of the local server over `protocol` ("imap", "pop3"),
// in clear, as the figures before STARTTLS was taken when offered.
delivery::MailSettings mailbox(const TestServers& servers, const char* protocol,
                               const QString& user) {
    delivery::MailSettings s;
    s.receive = servers.mailboxUrl(QLatin1String(protocol));
    s.user = user;
    s.password = servers.mailPassword();
    s.startTls = delivery::StartTls::Refused;
    return s;
}

// The peak resident memory since the last reset (Linux: VmHWM), in MB.
void resetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double peakMemoryMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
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
        const delivery::MailSettings s = mailbox(servers, protocol, QStringLiteral("bench"));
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

    // One large mail: its time and the peak memory of its listing.
    const QString largeBox = servers.freshMailbox(QStringLiteral("large"));
    const QString largeMail = largeBox + QStringLiteral("/new/1.M1.large");
    if (!writeLargeMail(largeMail, 210LL * 1024 * 1024)) {
        std::fprintf(stderr, "the large mail cannot be written\n");
        return 1;
    }
    const qint64 largeSize = QFileInfo(largeMail).size();
    QFile::setPermissions(largeMail, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther);
    for (const char* protocol : {"imap", "pop3"}) {
        const delivery::MailSettings s = mailbox(servers, protocol, QStringLiteral("large"));
        delivery::Outcome outcome;
        resetPeakMemory();
        const double ms = bench::medianMs(1, [&] {
            QTemporaryDir staging;
            std::vector<delivery::ReceivedMail> mails;
            outcome = delivery::makeMailSystem(s)->fetchInbox(staging.path(), &mails);
        });
        std::printf(
            "listing one mail of %lld MB over %s: %.0f ms, peak memory %.0f MB%s\n",
            largeSize / (1024 * 1024), protocol, ms, peakMemoryMb(),
            outcome.ok() ? "" : qPrintable(QStringLiteral(" (failed: %1)").arg(outcome.text)));
    }
    QDir(largeBox).removeRecursively();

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
