#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "GradingFiles.h"
#include "TestServers.h"
#include "UpdateTestSupport.h"
#include "grading/GradingUpdate.h"

// The service's side of a grading update: a folder on the local FTP server
// holding "rev_kaku.ini" and "kakuduke.EXE", and an application folder
// whose dorvane.ini points at it.
namespace gradingupdate {

inline const QString kOldEdition = QStringLiteral("第1版");
inline const QString kNewEdition = QStringLiteral("第2版");

using updatetest::readFile;
using updatetest::writeFile;

// Points the application folder at the server folder of `test`, with
// network limits long enough for a busy machine (a server that must be
// found silent or crawling shortens the stall limit). `odd`: the account
// whose password holds "," and ";", written as the user types it.
inline void writeEndpoint(const QString& appPath, const TestServers& servers, const QString& test,
                          bool tls = false, int port = 0, const QString& password = QString(),
                          int stallSeconds = 60, bool odd = false) {
    // The odd password as the user types it, "," and ";" unquoted.
    const QVariant typed = odd ? QVariant(servers.oddPassword().toUtf8())
                               : QVariant(password.isEmpty() ? servers.password() : password);
    testsettings::Values values{
        {QStringLiteral("GradingFtp/Host"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("GradingFtp/Port"),
         port ? port : (tls ? servers.ftpTlsPort() : servers.ftpPort())},
        {QStringLiteral("GradingFtp/User"), odd ? servers.oddUser() : servers.user()},
        {QStringLiteral("GradingFtp/Password"), typed},
        {QStringLiteral("GradingFtp/Folder"), QStringLiteral("/%1/dv_file/").arg(test)},
        {QStringLiteral("GradingFtp/Tls"), tls ? 1 : 0},
        {QStringLiteral("GradingFtp/CaFile"), tls ? servers.certificate() : QString()}};
    for (const auto& limit : updatetest::networkLimits(stallSeconds)) values.push_back(limit);
    testsettings::write(appPath + QStringLiteral("/dorvane.ini"), values);
}

// Builds a package of the kind named into `out`:
//   good       writes the new edition          enter      waits for a line first
//   nowrite    exits 0 without writing         text       writes a text file
//   unkeyed    an unkeyed database              otherkey   a database of another key
//   nokakuduke a database without Kakuduke     exit3      writes the new edition, exits 3
//   sleeps     sleeps past the limit           truncated  the good package cut short
//   running    marks that it runs, then sleeps long before it writes
//   symlink    a link to the installed database in its place
//   outside    the new edition, and junk over the installed database
//   nosinsapt  a database without the settings of the grading methods
inline bool makeKindPackage(const QString& out, const QString& kind) {
    QTemporaryDir src;
    const QString db = src.filePath(QStringLiteral("kakuduke.dat"));
    using F = gradingfiles::Flaw;
    if (kind == QLatin1String("text")) {
        writeFile(db, QByteArray("市町村CD,市町村名\r\n13101,第2版\r\n").repeated(100));
    } else {
        const F flaw = kind == QLatin1String("unkeyed")      ? F::Unkeyed
                       : kind == QLatin1String("otherkey")   ? F::OtherKey
                       : kind == QLatin1String("nokakuduke") ? F::NoKakuduke
                       : kind == QLatin1String("nosinsapt")  ? F::NoSinsapt
                                                             : F::None;
        gradingfiles::write(db, kNewEdition, flaw);
    }
    const QByteArray script =
        kind == QLatin1String("nowrite")
            ? QByteArray("exit 0\n")
            : updatetest::kindScript(kind, "cp ./kakuduke.dat \"$USER_PWD/kakuduke.dat\"\n",
                                     "kakuduke.dat");
    return updatetest::packKind(out, {db}, "#!/bin/sh\n", script, kind);
}

// An application folder with the old edition and its stamp.
inline void installOld(const QString& appPath, const QByteArray& stamp = "2026.1,a\r\n") {
    gradingfiles::write(appPath + QStringLiteral("/kakuduke.dat"), kOldEdition);
    writeFile(appPath + QStringLiteral("/rev_kaku.ini"), stamp);
}

inline QStringList stagingLeft(const QString& appPath) {
    return updatetest::stagingLeft(appPath, QStringLiteral(".grading-staging-"));
}

}  // namespace gradingupdate
