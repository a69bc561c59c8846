// The data exchange at the size of a busy mailbox, per protocol (IMAP and
// POP3, from the local mail server): the listing of 200 mails (20 of them
// with a 2 MB attachment); the listing of the largest mail the program
// takes, one whose attachment is the largest company file a data send
// lets go, with the peak memory it takes, beside a plain fetch of the same
// mail (curl, then base64 -d of its attachment); the refusal of a mail
// larger than the program takes, which is left on the server; the listing
// of a mail of many tiny parts, with its peak memory and the files it
// staged. Then the take-in of a company of 10 periods. Starts the test
// servers itself in a temporary folder and stops them at the end. Times
// are the median of several rounds, with the fastest and slowest beside.
#include <malloc.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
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

const QByteArray kLargeHead =
    "From: jimu@example.jp\r\nTo: user@example.jp\r\n"
    "Date: Wed, 01 Apr 2026 09:30:00 +0900\r\nSubject: large\r\n"
    "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
    "--b\r\nContent-Type: text/plain\r\n\r\nlarge\r\n"
    "--b\r\nContent-Type: application/octet-stream\r\n"
    "Content-Disposition: attachment; filename=\"1234.dat\"\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\n";

// Where the base64 of the attachment of a mail of writeLargeMail lies: from
// this byte of the mail, so many bytes.
struct Span {
    qint64 from = 0, bytes = 0;
};

// A mail with one attachment of `attachmentBytes` bytes written straight
// into `path`: the mail is never whole in this process's memory, whose peak
// the benchmark measures.
bool writeLargeMail(const QString& path, qint64 attachmentBytes, Span* base64) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(kLargeHead);
    base64->from = kLargeHead.size();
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
    base64->bytes = f.pos() - base64->from;
    return f.write("--b--\r\n") > 0 && f.flush();
}

// A mail of `parts` parts of one byte each, every one an attachment
// without a name.
bool writeManyParts(const QString& path, int parts) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(
        "From: many@example.com\r\nTo: user@example.jp\r\n"
        "Date: Wed, 01 Apr 2026 09:30:00 +0900\r\nSubject: many parts\r\n"
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n");
    const QByteArray part = "--b\r\nContent-Disposition: attachment\r\n\r\nx\r\n";
    for (int i = 0; i < parts; i += 1000)
        if (f.write(part.repeated(std::min(1000, parts - i))) < 0) return false;
    return f.write("--b--\r\n") > 0 && f.flush();
}

void openToAll(const QString& file) {
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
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
// What an earlier listing freed goes back to the system first: the peak
// is then this listing's own.
void resetPeakMemory() {
    malloc_trim(0);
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

// The median of `rounds` runs and the fastest and slowest of them (ms).
struct Times {
    double median = 0, fastest = 0, slowest = 0;
};
template <class F>
Times timesMs(int rounds, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(bench::medianMs(1, f));
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}
QByteArray shown(const Times& t) {
    return QStringLiteral("%1 ms (%2–%3)")
        .arg(t.median, 0, 'f', 0)
        .arg(t.fastest, 0, 'f', 0)
        .arg(t.slowest, 0, 'f', 0)
        .toUtf8();
}

// Why a listed mail was left on the server, "" for one taken.
template <class Mail>
QString leftAs(const Mail& mail) {
    if constexpr (requires { mail.untaken; })
        return mail.untaken;
    else
        return {};
}

// The files in `folder` and the disk they take, subfolders included.
std::pair<int, qint64> filesIn(const QString& folder) {
    int files = 0;
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat st {};
        if (::stat(QFile::encodeName(it.next()).constData(), &st) == 0)
            bytes += qint64(st.st_blocks) * 512;
        ++files;
    }
    return {files, bytes};
}

// One listing of `user`'s mailbox: its mails, how it ended, and (with
// `staged`) what it left in the staging folder.
struct Listing {
    std::vector<delivery::ReceivedMail> mails;
    delivery::Outcome outcome;
    std::pair<int, qint64> staged;
    qint64 lastAttachment = -1;  // the bytes of the last mail's last attachment
};
Listing list(const delivery::MailSettings& s) {
    QTemporaryDir staging;
    Listing l;
    l.outcome = delivery::makeMailSystem(s)->fetchInbox(staging.path(), &l.mails);
    l.staged = filesIn(staging.path());
    if (!l.mails.empty() && !l.mails.back().attachments.empty())
        l.lastAttachment = QFileInfo(l.mails.back().attachments.back().file).size();
    return l;
}
QByteArray failed(const delivery::Outcome& o) {
    return o.ok() ? QByteArray() : QStringLiteral(" (failed: %1)").arg(o.text).toUtf8();
}

double mb(qint64 bytes) { return double(bytes) / (1024 * 1024); }

}  // namespace

int main(int argc, char** argv) {
    // Each line as it is done: the slowest take minutes where mails are
    // unbounded.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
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

    // The largest mail taken: its attachment the largest file a data send
    // lets go, as the service sends it back.
    const qint64 largestFile = delivery::kLargestDataFile;
    const QString largestBox = servers.freshMailbox(QStringLiteral("largest"));
    const QString largestMail = largestBox + QStringLiteral("/new/1.M1.largest");
    Span base64;
    // Larger than the program takes by a quarter.
    const QString largerBox = servers.freshMailbox(QStringLiteral("larger"));
    const QString largerMail = largerBox + QStringLiteral("/new/1.M1.larger");
    Span unused;
    constexpr int kParts = 100000;
    const QString partsBox = servers.freshMailbox(QStringLiteral("parts"));
    const QString partsMail = partsBox + QStringLiteral("/new/1.M1.parts");
    if (!writeLargeMail(largestMail, largestFile, &base64) ||
        !writeLargeMail(largerMail, largestFile * 5 / 4, &unused) ||
        !writeManyParts(partsMail, kParts)) {
        std::fprintf(stderr, "the large mails cannot be written\n");
        return 1;
    }
    for (const QString& f : {largestMail, largerMail, partsMail}) openToAll(f);
    const qint64 largestSize = QFileInfo(largestMail).size();
    const qint64 largerSize = QFileInfo(largerMail).size();
    const qint64 partsSize = QFileInfo(partsMail).size();
    QTemporaryDir plainDir;

    for (const char* protocol : {"imap", "pop3"}) {
        Listing last;
        const Times all =
            timesMs(5, [&] { last = list(mailbox(servers, protocol, QStringLiteral("bench"))); });
        std::printf("listing over %s: %zu mails, 20 with 2 MB: %s%s\n", protocol, last.mails.size(),
                    shown(all).constData(), failed(last.outcome).constData());

        const delivery::MailSettings largest =
            mailbox(servers, protocol, QStringLiteral("largest"));
        resetPeakMemory();
        const Times near = timesMs(5, [&] { last = list(largest); });
        const double peak = peakMemoryMb();
        const bool taken = last.mails.size() == 1 && leftAs(last.mails[0]).isEmpty() &&
                           last.lastAttachment == largestFile;
        std::printf(
            "listing the largest mail taken (%.1f MB, a %.1f MB attachment) over %s: %s, %s, "
            "peak memory %.0f MB%s\n",
            mb(largestSize), mb(largestFile), protocol, taken ? "taken" : "NOT TAKEN",
            shown(near).constData(), peak, failed(last.outcome).constData());

        // The same mail fetched by curl and its attachment decoded by
        // base64, in one pipe, as fast as the mail can come and be decoded.
        const QString url = protocol == QByteArray("imap")
                                ? largest.receive + QStringLiteral(";UID=1")
                                : largest.receive + QStringLiteral("/1");
        const QString out = plainDir.filePath(QStringLiteral("plain.dat"));
        const QString pipe =
            QStringLiteral(
                "curl -s --user '%1:%2' '%3' | tail -c +%4 | head -c %5 | base64 -di >'%6'")
                .arg(largest.user, largest.password, url)
                .arg(base64.from + 1)
                .arg(base64.bytes)
                .arg(out);
        const Times plain = timesMs(5, [&] {
            QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), pipe});
        });
        std::printf("plain fetch of the same mail over %s (curl, base64 -d): %s%s\n", protocol,
                    shown(plain).constData(),
                    QFileInfo(out).size() == largestFile ? "" : " (FAILED)");

        const Times larger =
            timesMs(5, [&] { last = list(mailbox(servers, protocol, QStringLiteral("larger"))); });
        const QString left = last.mails.size() == 1 ? leftAs(last.mails[0]) : QString();
        std::printf("listing a mail of %.1f MB over %s: %s, %s%s\n", mb(largerSize), protocol,
                    left.isEmpty() ? "TAKEN" : "left on the server as too large",
                    shown(larger).constData(), failed(last.outcome).constData());

        resetPeakMemory();
        const Times parts =
            timesMs(1, [&] { last = list(mailbox(servers, protocol, QStringLiteral("parts"))); });
        const QString why = last.mails.size() == 1 ? leftAs(last.mails[0]) : QString();
        std::printf(
            "listing a mail of %d parts (%.1f MB) over %s: %s, peak memory %.0f MB, %d files "
            "(%.1f MB of disk) staged, %s%s\n",
            kParts, mb(partsSize), protocol, shown(parts).constData(), peakMemoryMb(),
            last.staged.first, mb(last.staged.second),
            why.isEmpty() ? "taken" : qPrintable(QStringLiteral("left on the server: ") + why),
            failed(last.outcome).constData());
    }
    for (const QString& b : {largestBox, largerBox, partsBox}) QDir(b).removeRecursively();

    TestAppFolder app;
    bench::buildCompany(app, 10, 1234);
    const QString received = app.file(QStringLiteral("received.dat"));
    QFile::copy(app.file(QStringLiteral("Dorvane.dat")), received);
    bool takenIn = true;
    const double takeIn = bench::medianMs(5, [&] {
        takenIn = delivery::takeInReceivedFile(app.path(), received, 1234).ok() && takenIn;
    });
    std::printf("take-in of a company of 10 periods (%lld KB): %.1f ms%s\n",
                QFileInfo(received).size() / 1024, takeIn, takenIn ? "" : " (FAILED)");

    QProcess::execute(script, {QStringLiteral("stop"), serverDir.path()});
    return 0;
}
