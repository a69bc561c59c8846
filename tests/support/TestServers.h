#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// The local servers that tests/support/testservers started (ctest fixture
// "testservers"): their ports and account from DIR/ports.env.
struct TestServers {
    QHash<QString, QString> values;
    bool loaded = false;

    static TestServers load() {
        TestServers s;
        const QString dir = qEnvironmentVariable("TESTSERVERS_DIR");
        QFile env(dir + QStringLiteral("/ports.env"));
        if (dir.isEmpty() || !env.open(QIODevice::ReadOnly)) return s;
        for (const QByteArray& line : env.readAll().split('\n')) {
            const int eq = line.indexOf('=');
            if (eq > 0)
                s.values.insert(QString::fromUtf8(line.left(eq)),
                                QString::fromUtf8(line.mid(eq + 1)));
        }
        s.loaded = true;
        return s;
    }

    QString value(const char* key) const { return values.value(QLatin1String(key)); }
    int ftpPort() const { return value("TESTFTP_PORT").toInt(); }
    int ftpTlsPort() const { return value("TESTFTP_TLS_PORT").toInt(); }
    QString user() const { return value("TESTFTP_USER"); }
    QString password() const { return value("TESTFTP_PASSWORD"); }
    QString certificate() const { return value("TESTSERVERS_CERT"); }
    QString ftpLog() const { return value("TESTFTP_LOG"); }
    // The account whose password holds "," and ";", and the server that
    // sends a package at 2 bytes a second.
    QString oddUser() const { return value("TESTFTP_ODD_USER"); }
    QString oddPassword() const { return value("TESTFTP_ODD_PASSWORD"); }
    // The account only the test of a refused sign-on uses: its attempts in
    // the log are that test's alone, however many tests run at once.
    QString retryUser() const { return value("TESTFTP_RETRY_USER"); }
    int ftpCrawlPort() const { return value("TESTFTP_CRAWL_PORT").toInt(); }

    int port(const char* key) const { return value(key).toInt(); }
    QString mailPassword() const { return value("TESTMAIL_PASSWORD"); }
    // The receive address of the inbox over `protocol` ("imap", "imaps",
    // "pop3", "pop3s"), at the server's own port or at `port` (a proxy in
    // front of it).
    QString mailboxUrl(const QString& protocol, int port = 0) const {
        const QByteArray key = "TEST" + protocol.toUpper().toLatin1() + "_PORT";
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(protocol)
            .arg(port ? port : this->port(key.constData()))
            .arg(protocol.startsWith(QLatin1String("imap")) ? QStringLiteral("/INBOX") : QString());
    }

    // The messages the SMTP server accepted, oldest first: the raw bytes of
    // each and its envelope recipients. With `to`, only those sent to it
    // (tests that run at once send to addresses of their own).
    struct SentMail {
        QByteArray raw;
        QStringList recipients;
    };
    QList<SentMail> sentMails(const QString& to = {}) const {
        QList<SentMail> list;
        QDir dir(value("TESTSMTP_RECORD"));
        for (const QString& eml :
             dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
            SentMail m;
            QFile raw(dir.filePath(eml));
            if (raw.open(QIODevice::ReadOnly)) m.raw = raw.readAll();
            QFile env(
                dir.filePath(QString(eml).replace(QStringLiteral(".eml"), QStringLiteral(".env"))));
            if (env.open(QIODevice::ReadOnly))
                m.recipients = QString::fromUtf8(env.readAll())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .mid(1);
            if (to.isEmpty() || m.recipients.contains(to)) list << m;
        }
        return list;
    }

    // An empty mailbox for `user` (a fresh local part per test); returns
    // its Maildir. Open to everyone: the mail server may read it as
    // another user.
    QString freshMailbox(const QString& user) const {
        QDir root(value("TESTMAIL_ROOT") + QLatin1Char('/') + user);
        root.removeRecursively();
        const QString maildir = root.filePath(QStringLiteral("Maildir"));
        for (const char* sub : {"tmp", "new", "cur"})
            QDir().mkpath(maildir + QLatin1Char('/') + QLatin1String(sub));
        const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QFile::setPermissions(root.path(), all);
        for (const char* sub : {"", "/tmp", "/new", "/cur"})
            QFile::setPermissions(maildir + QLatin1String(sub), all);
        return maildir;
    }

    // Puts one message into `maildir`, received at `received` (the mail
    // server takes the file's time as the date of arrival). With
    // `announced` the server announces that size for it (it takes the size
    // the file's name gives, W=), and sends it as it is.
    static void deliver(const QString& maildir, int n, const QByteArray& raw,
                        const QDateTime& received, qint64 announced = -1) {
        QString path =
            maildir + QStringLiteral("/new/%1.M%2.seed").arg(received.toSecsSinceEpoch()).arg(n);
        if (announced >= 0) path += QStringLiteral(",W=%1").arg(announced);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(raw);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::WriteGroup | QFileDevice::ReadOther |
                         QFileDevice::WriteOther);
        if (f.open(QIODevice::ReadWrite)) {
            f.setFileTime(received, QFileDevice::FileModificationTime);
            f.close();
        }
    }

    // The size of `raw` with every line end counted as one byte, as some
    // servers announce it.
    static qint64 lineEndsCountedOnce(const QByteArray& raw) {
        return raw.size() - raw.count('\n');
    }

    // A fresh, empty server folder <test>/dv_file/ for one test; returns
    // its local path. The remote folder is "/" + test + "/dv_file/".
    QString freshFolder(const QString& test) const {
        QDir root(value("TESTFTP_ROOT") + QLatin1Char('/') + test);
        root.removeRecursively();
        QDir().mkpath(root.filePath(QStringLiteral("dv_file")));
        return root.filePath(QStringLiteral("dv_file"));
    }

    // The lines of the server log that were written after `offset`.
    qint64 logSize() const { return QFileInfo(ftpLog()).size(); }
    QByteArray logSince(qint64 offset) const {
        QFile log(ftpLog());
        if (!log.open(QIODevice::ReadOnly)) return {};
        log.seek(offset);
        return log.readAll();
    }
};

// Builds a package with tools/make_package: the payload files, or a script
// of our own (see the tool).
inline bool makePackage(const QString& out, const QStringList& payload,
                        const QString& script = QString()) {
    QStringList args;
    if (!script.isEmpty()) args << QStringLiteral("--script") << script;
    args << out << payload;
    return QProcess::execute(qEnvironmentVariable("DORVANE_MAKE_PACKAGE"), args) == 0;
}
