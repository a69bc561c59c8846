#pragma once

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "TestServers.h"
#include "UpdateTestSupport.h"

// The service's side of a program update: a folder on the local FTP server
// holding "rev_prog.ini" and the package "dorvane_update.run", and a
// program folder with the old program, its stamp and the updater's
// settings pointing at that folder.
namespace updaterfixture {

inline const QByteArray kPackageName = "dorvane_update.run";
// Programs that run here and answer --version.
inline const QByteArray kOldProgram = testfiles::fakeProgram("old edition");
inline const QByteArray kNewProgram = testfiles::fakeProgram("new edition");
inline const QByteArray kNewUpdater = testfiles::fakeUpdater("new updater");

// The new program built for another processor than this one (its ELF
// header's machine field).
inline QByteArray foreignProgram() {
    QByteArray bytes = kNewProgram;
    const quint16 machine = QSysInfo::currentCpuArchitecture() == QLatin1String("arm64") ? 62 : 183;
    bytes[18] = char(machine & 0xff);
    bytes[19] = char(machine >> 8);
    return bytes;
}

using updatetest::readFile;
using updatetest::writeFile;

// Which account and passwords the program folder uses; Odd: the account
// whose password holds "," and ";", written as the user types it.
enum class Login { First, Second, NoneValid, Odd };

// Points the program folder at the server folder of `test`. The limits are
// long enough for a busy machine; a case that must reach one (a package
// that never ends, a server that never answers) shortens only that one.
inline void writeSettings(const QString& folder, const TestServers& servers, const QString& test,
                          bool tls = false, int port = 0, Login login = Login::First,
                          int packageSeconds = 600, int stallSeconds = 60) {
    const QString first = servers.value("TESTFTP_UPDATE_PASSWORD1");
    const QString second = servers.value("TESTFTP_UPDATE_PASSWORD2");
    const QString wrong = QStringLiteral("wrong");
    const QString user = login == Login::Odd
                             ? servers.oddUser()
                             : servers.value(login == Login::Second ? "TESTFTP_UPDATE_USER2"
                                                                    : "TESTFTP_UPDATE_USER1");
    // The odd password as the user types it, "," and ";" unquoted.
    const QVariant password1 = login == Login::Odd ? QVariant(servers.oddPassword().toUtf8())
                               : login == Login::NoneValid ? QVariant(wrong)
                                                           : QVariant(first);
    testsettings::Values values{
        {QStringLiteral("Ftp/Host"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("Ftp/Port"),
         port ? port : (tls ? servers.ftpTlsPort() : servers.ftpPort())},
        {QStringLiteral("Ftp/User"), user},
        {QStringLiteral("Ftp/Password1"), password1},
        {QStringLiteral("Ftp/Password2"), login == Login::Second ? second : wrong},
        {QStringLiteral("Ftp/Folder"), QStringLiteral("/%1/dv_file/").arg(test)},
        {QStringLiteral("Ftp/Tls"), tls ? 1 : 0},
        {QStringLiteral("Ftp/CaFile"), tls ? servers.certificate() : QString()},
        {QStringLiteral("Update/Timeout"), packageSeconds}};
    for (const auto& limit : updatetest::networkLimits(stallSeconds)) values.push_back(limit);
    testsettings::write(folder + QStringLiteral("/provex.ini"), values);
}

// A program folder with the old program, its stamp, "prgup_info.ini" and
// the supervisor installed beside the programs.
inline void installOld(const QString& folder, const QByteArray& stamp = "2025.0\r\n") {
    const auto program = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    writeFile(folder + QStringLiteral("/prgup_info.ini"), "dorvane_update.run,rev_prog\r\n");
    writeFile(folder + QStringLiteral("/dorvane"), kOldProgram);
    QFile(folder + QStringLiteral("/dorvane")).setPermissions(program);
    writeFile(folder + QStringLiteral("/dorvane-supervise"),
              readFile(testfiles::supervisorBesideTest()));
    QFile(folder + QStringLiteral("/dorvane-supervise")).setPermissions(program);
    writeFile(folder + QStringLiteral("/rev_prog.ini"), stamp);
}

// Builds a package of the kind named into `out`:
//   good      writes the new program          updater   also a new updater "provexUP"
//   enter     waits for a line first          noproduct exits 0 without writing
//   empty     writes an empty "dorvane"       text      writes a shell script as "dorvane"
//   exit3     writes the new program, exits 3 sleeps    sleeps past the limit
//   truncated the good package cut short      running   marks that it runs, sleeps, writes
//   symlink   a link to the installed program in its place
//   outside   the new program, and junk over the installed one
//   cut       the new program cut to 4096 bytes
//   foreign   the new program built for another processor
//   emptyup   the new program and an empty "provexUP"
//   ownini    the new program and settings "provex.ini" of its own
//   updaterasmain  the updater's own program as "dorvane"
//   systemasmain   a program of the system that answers a version as "dorvane"
//   selfwrite the new program, then junk over the package's own file
//   oversupervisor the new program, and junk over the installed supervisor
//   nosupervisor   the new program, and the installed supervisor removed
//   readonly  the new program in place of the installed one, read-only
//             (0555), then marks that it runs and sleeps long
// and those of updatetest::kindScript; "junkwriter" here writes junk over
// the installed supervisor too.
inline bool makeUpdatePackage(const QString& out, const QString& kind) {
    QTemporaryDir src;
    const QString program = src.filePath(QStringLiteral("dorvane"));
    writeFile(program,
              kind == QLatin1String("text")            ? QByteArray("#!/bin/sh\necho new\n")
              : kind == QLatin1String("cut")           ? kNewProgram.left(4096)
              : kind == QLatin1String("foreign")       ? foreignProgram()
              : kind == QLatin1String("updaterasmain") ? readFile(QStringLiteral(PROVEX_BINARY))
              : kind == QLatin1String("systemasmain")  ? readFile(QStringLiteral("/usr/bin/gzip"))
                                                       : kNewProgram);
    QStringList payload{program};
    if (kind == QLatin1String("updater") || kind == QLatin1String("emptyup")) {
        writeFile(src.filePath(QStringLiteral("provexUP")),
                  kind == QLatin1String("updater") ? kNewUpdater : QByteArray());
        payload << src.filePath(QStringLiteral("provexUP"));
    }
    if (kind == QLatin1String("ownini")) {
        writeFile(src.filePath(QStringLiteral("provex.ini")),
                  "[Ftp]\r\nHost=ftp.example.com\r\nPassword1=theirs\r\n");
        payload << src.filePath(QStringLiteral("provex.ini"));
    }
    QByteArray script =
        updatetest::kindScript(kind, "cp ./dorvane \"$USER_PWD/dorvane\"\n", "dorvane");
    if (kind == QLatin1String("junkwriter")) {
        script =
            "rm -f \"$USER_PWD/../dorvane-supervise\"\n"
            "echo JUNK > \"$USER_PWD/../dorvane-supervise\"\n" +
            script;
    }
    if (kind == QLatin1String("noproduct")) script = "exit 0\n";
    if (kind == QLatin1String("readonly")) {
        script =
            "rm -f \"$USER_PWD/../dorvane\"\ncp ./dorvane \"$USER_PWD/../dorvane\"\n"
            "chmod 0555 \"$USER_PWD/../dorvane\"\ntouch \"$USER_PWD/running\"\nsleep 300\n";
    }
    if (kind == QLatin1String("selfwrite"))
        script = "cp ./dorvane \"$USER_PWD/dorvane\"\necho tampered > \"$USER_PWD/" + kPackageName +
                 "\"\n";
    if (kind == QLatin1String("empty")) script = ": > \"$USER_PWD/dorvane\"\nexit 0\n";
    // The supervisor runs the package: its file is removed, not written
    // into, as a package that brings its own would do.
    if (kind == QLatin1String("oversupervisor") || kind == QLatin1String("nosupervisor")) {
        script = "cp ./dorvane \"$USER_PWD/dorvane\"\nrm -f \"$USER_PWD/../dorvane-supervise\"\n";
        if (kind == QLatin1String("oversupervisor"))
            script += "echo JUNK > \"$USER_PWD/../dorvane-supervise\"\n";
    }
    return updatetest::packKind(out, payload, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n", script,
                                kind);
}

inline QStringList stagingLeft(const QString& folder) {
    return updatetest::stagingLeft(folder, QStringLiteral(".provex-staging-"));
}

}  // namespace updaterfixture
