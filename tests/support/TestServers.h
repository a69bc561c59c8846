#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QString>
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
