#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "TestServers.h"
#include "UpdateTestSupport.h"

// The service's side of a program update: a folder on the local FTP server
// holding "rev_prog.ini" and the package "dorvane_update.run", and a
// program folder with the old program, its stamp and the updater's
// settings pointing at that folder.
namespace updaterfixture {

inline const QByteArray kPackageName = "dorvane_update.run";
// Programs as the check sees them: the ELF mark and an edition.
inline const QByteArray kOldProgram = QByteArray(
    "\x7f"
    "ELF old edition\n");
inline const QByteArray kNewProgram = QByteArray(
    "\x7f"
    "ELF new edition\n");
inline const QByteArray kNewUpdater = QByteArray(
    "\x7f"
    "ELF new updater\n");

using updatetest::readFile;
using updatetest::writeFile;

// Which account and passwords the program folder uses.
enum class Login { First, Second, NoneValid };

// Points the program folder at the server folder of `test`. The limits are
// long enough for a busy machine; a case that must reach one (a package
// that never ends, a server that never answers) shortens only that one.
inline void writeSettings(const QString& folder, const TestServers& servers, const QString& test,
                          bool tls = false, int port = 0, Login login = Login::First,
                          int packageSeconds = 600, int networkSeconds = 60) {
    QSettings ini(folder + QStringLiteral("/provex.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Ftp/Host"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Ftp/Port"),
                 port ? port : (tls ? servers.ftpTlsPort() : servers.ftpPort()));
    const QString first = servers.value("TESTFTP_UPDATE_PASSWORD1");
    const QString second = servers.value("TESTFTP_UPDATE_PASSWORD2");
    const QString wrong = QStringLiteral("wrong");
    ini.setValue(
        QStringLiteral("Ftp/User"),
        servers.value(login == Login::Second ? "TESTFTP_UPDATE_USER2" : "TESTFTP_UPDATE_USER1"));
    ini.setValue(QStringLiteral("Ftp/Password1"), login == Login::NoneValid ? wrong : first);
    ini.setValue(QStringLiteral("Ftp/Password2"), login == Login::Second ? second : wrong);
    ini.setValue(QStringLiteral("Ftp/Folder"), QStringLiteral("/%1/dv_file/").arg(test));
    ini.setValue(QStringLiteral("Ftp/Tls"), tls ? 1 : 0);
    ini.setValue(QStringLiteral("Ftp/CaFile"), tls ? servers.certificate() : QString());
    ini.setValue(QStringLiteral("Network/ConnectTimeout"), networkSeconds);
    ini.setValue(QStringLiteral("Network/StallTimeout"), networkSeconds);
    ini.setValue(QStringLiteral("Update/Timeout"), packageSeconds);
    ini.sync();
}

// A program folder with the old program, its stamp and "prgup_info.ini".
inline void installOld(const QString& folder, const QByteArray& stamp = "2025.0\r\n") {
    writeFile(folder + QStringLiteral("/prgup_info.ini"), "dorvane_update.run,rev_prog\r\n");
    writeFile(folder + QStringLiteral("/dorvane"), kOldProgram);
    QFile(folder + QStringLiteral("/dorvane"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeFile(folder + QStringLiteral("/rev_prog.ini"), stamp);
}

// Builds a package of the kind named into `out`:
//   good      writes the new program          updater   also a new updater "provexUP"
//   enter     waits for a line first          noproduct exits 0 without writing
//   empty     writes an empty "dorvane"       text      writes a shell script as "dorvane"
//   exit3     writes the new program, exits 3 sleeps    sleeps past the limit
//   truncated the good package cut short      running   marks that it runs, sleeps, writes
inline bool makeUpdatePackage(const QString& out, const QString& kind) {
    QTemporaryDir src;
    const QString program = src.filePath(QStringLiteral("dorvane"));
    writeFile(program,
              kind == QLatin1String("text") ? QByteArray("#!/bin/sh\necho new\n") : kNewProgram);
    QStringList payload{program};
    if (kind == QLatin1String("updater")) {
        writeFile(src.filePath(QStringLiteral("provexUP")), kNewUpdater);
        payload << src.filePath(QStringLiteral("provexUP"));
    }
    QByteArray script = updatetest::kindScript(kind, "cp ./dorvane \"$USER_PWD/dorvane\"\n");
    if (kind == QLatin1String("noproduct")) script = "exit 0\n";
    if (kind == QLatin1String("empty")) script = ": > \"$USER_PWD/dorvane\"\nexit 0\n";
    return updatetest::packKind(out, payload, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n", script,
                                kind);
}

inline QStringList stagingLeft(const QString& folder) {
    return updatetest::stagingLeft(folder, QStringLiteral(".provex-staging-"));
}

}  // namespace updaterfixture
