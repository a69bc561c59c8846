#include "updater/ProgramUpdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <functional>
#include <utility>

#include "delivery/RunPackage.h"
#include "delivery/StagedInstall.h"
#include "delivery/Staging.h"
#include "delivery/Stamp.h"
#include "platform/FileOps.h"
#include "platform/ProgramFiles.h"
#include "state/Settings.h"

namespace updater {

namespace {

QString inFolder(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

QString settingsFile(const QString& folder) {
    return inFolder(folder, QLatin1String(kSettingsFile));
}

delivery::Outcome failure(int code, const QString& text) { return {code, text}; }

InstallResult failed(const delivery::Outcome& outcome) { return {InstallStage::Failed, outcome}; }

// A name from the settings file that stays a plain file name in the
// program folder and in the server's folder.
bool plainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

delivery::Outcome fileFailure(const db::FileError& error) {
    return failure(error.number, error.text);
}

// The files of the program folder an update may replace or a package could
// harm: the programs, the supervisor every later update runs under, the
// updater's settings and the stamps (of `info`; none without). Each is put
// back as it was after a failed update.
QStringList keptFiles(const UpdateInfo* info) {
    QStringList names{QLatin1String(platform::kMainProgramFile),
                      QLatin1String(platform::kUpdaterFile),
                      QLatin1String(platform::kDeliveredUpdaterFile),
                      QLatin1String(platform::kSupervisorFile),
                      QLatin1String(kSettingsFile),
                      QLatin1String(kInfoFile)};
    if (info) names << info->localStamp() << info->serverStamp();
    return names;
}

// What the package wrote as `name` must be the program `programName` and
// run here: a non-empty file that starts like one (ELF) and says that name
// and its version when asked. A shell text, an empty or cut file, one
// built for another processor, or another program would leave the user
// without a program that starts, or with the wrong one under its name.
delivery::Outcome checkProgram(const QString& stagingPath, const QString& name,
                               const QString& programName) {
    const QString program = inFolder(stagingPath, name);
    const QFileInfo fi(program);
    if (!fi.exists()) {
        return failure(
            kErrNoProgram,
            QStringLiteral("更新ファイルからプログラムファイル「%1」が作成されませんでした。")
                .arg(name));
    }
    if (!delivery::isProgramFile(program)) {
        return failure(
            kErrBadProgram,
            QStringLiteral("更新ファイルから作成されたプログラムファイル「%1」が正しくないか、"
                           "破損しています。")
                .arg(name));
    }
    if (!QFile::setPermissions(program, platform::kProgramPermissions)) {
        return failure(
            db::kErrPermissionDenied,
            QStringLiteral("プログラムファイル「%1」に実行の許可を設定できません。").arg(name));
    }
    return delivery::checkProgramRuns(program, programName);
}

// What leaves the staging folder: the program, checked, and a new updater
// "provexUP" when the package brought one, checked the same way (the main
// program swaps it in at its next start); and the package itself, which
// stays in the program folder (the staged install moves it when it is what
// was fetched). Nothing else the package wrote (its own settings, say)
// ever reaches the program folder. The program comes last: until its
// rename the old program stays whole in place, and a running copy keeps
// the file it started from.
delivery::Outcome checkWritten(const QString& stagingPath, QStringList* files) {
    const QString mainName = QLatin1String(platform::kMainProgramFile);
    const QString updaterName = QLatin1String(platform::kDeliveredUpdaterFile);
    if (const delivery::Outcome check = checkProgram(stagingPath, mainName, mainName); !check.ok())
        return check;
    files->clear();
    if (QFileInfo::exists(inFolder(stagingPath, updaterName))) {
        if (const delivery::Outcome check =
                checkProgram(stagingPath, updaterName, QLatin1String(platform::kUpdaterFile));
            !check.ok())
            return check;
        *files << updaterName;
    }
    *files << mainName;
    return {};
}

// Runs the update with the package `packageName` that `fetch` brings into
// the staging folder. A setting the run reads (the package's time limit)
// that holds a value its key does not take stops it before anything is
// fetched or run.
InstallResult runStaged(const QString& folder, const QString& packageName, const UpdateInfo* info,
                        std::function<delivery::Outcome(const QString&)> fetch,
                        bool fetchIsTransfer = false) {
    QString problem;
    delivery::StagedInstall job;
    job.folder = folder;
    job.stagingPrefix = QLatin1String(kStagingPrefix);
    job.packageName = packageName;
    job.limitSeconds = readPackageLimit(folder, &problem);
    if (!problem.isEmpty()) return failed(failure(delivery::kErrSettingValue, problem));
    job.keep = keptFiles(info);
    job.verify = checkWritten;
    // A package named like one of the kept files never takes its place.
    job.installPackage = !keptFiles(nullptr).contains(packageName);
    job.fetch = std::move(fetch);
    job.fetchIsTransfer = fetchIsTransfer;
    return delivery::runStagedInstall(job);
}

// A fetch that copies the package `source` (from a folder, a mail's
// attachment).
std::function<delivery::Outcome(const QString&)> copiedFrom(const QString& source) {
    return [source](const QString& path) -> delivery::Outcome {
        db::FileError error;
        if (!db::copyFileAtomically(source, path, db::Access::Carried, &error))
            return fileFailure(error);
        return {};
    };
}

}  // namespace

std::optional<UpdateInfo> readUpdateInfo(const QString& folder) {
    // Read as the settings are: a pipe or a device in its place is refused,
    // never waited on; no more of it than two short items need.
    const std::optional<QByteArray> file =
        app::readPlainFileStart(inFolder(folder, QLatin1String(kInfoFile)), 64 * 1024);
    if (!file) return std::nullopt;
    const QByteArray& content = *file;
    qsizetype pos = 0;
    QStringDecoder cp932("Windows-31J");
    UpdateInfo info;
    info.package = cp932.decode(delivery::stampItem(content, &pos));
    info.stampBase = cp932.decode(delivery::stampItem(content, &pos));
    if (cp932.hasError() || !plainFileName(info.package) || !plainFileName(info.stampBase))
        return std::nullopt;
    return info;
}

namespace {

// The service's FTP server as `settings` (provex.ini) describe it.
delivery::FtpEndpoint updateEndpoint(const app::CheckedSettings& settings) {
    const QString ftp = QStringLiteral("Ftp");
    delivery::FtpEndpoint e = delivery::ftpEndpoint(settings, ftp);
    e.password = settings.value(ftp, QStringLiteral("Password1"));
    e.secondPassword = settings.value(ftp, QStringLiteral("Password2"));
    if (e.folder.isEmpty()) e.folder = QLatin1String(kDefaultFolder);
    return e;
}

}  // namespace

delivery::FtpEndpoint readUpdateEndpoint(const QString& folder) {
    return updateEndpoint(app::readSettings(settingsFile(folder)));
}

int readPackageLimit(const QString& folder, QString* problem) {
    const app::CheckedSettings settings = app::readSettings(settingsFile(folder));
    if (!settings.ok() && problem) *problem = settings.problem;
    return settings.number(QStringLiteral("Update"), QStringLiteral("Timeout"))
        .value_or(delivery::kPackageLimitSeconds);
}

delivery::Outcome checkProgramFolder(const QString& folder) {
    if (db::isWritable(folder)) return {};
    return failure(
        kErrNotWritable,
        QStringLiteral("プログラムフォルダ「%1」に書き込めないため、更新できません。"
                       "システム全体にインストールされたプログラムは、そのパッケージ管理で"
                       "更新してください。")
            .arg(QDir::toNativeSeparators(folder)));
}

StampCheck checkServerStamp(const QString& folder, const UpdateInfo& info) {
    const app::CheckedSettings settings = app::readSettings(settingsFile(folder));
    QByteArray server;
    const StampCheck fetched = delivery::fetchServerStamp(
        updateEndpoint(settings), info.localStamp(), inFolder(folder, info.serverStamp()),
        delivery::networkTimeouts(settings),
        failure(kErrNoStamp,
                QStringLiteral("サーバーのプログラムの版数ファイルに版数がありません。")),
        &server);
    if (fetched.answer != StampAnswer::Offer) return fetched;
    return delivery::compareStamps(
        inFolder(folder, info.localStamp()), server,
        failure(kErrNoStamp,
                QStringLiteral("プログラムの版数ファイル「%1」がないか、版数がありません。")
                    .arg(info.localStamp())));
}

InstallResult installFromServer(const QString& folder, const UpdateInfo& info) {
    // Into the staging folder only: a package left in the program folder
    // by an earlier update is never run.
    const InstallResult result = runStaged(
        folder, info.package, &info,
        [&](const QString& path) {
            const app::CheckedSettings settings = app::readSettings(settingsFile(folder));
            return delivery::FtpGetRemoteFile(updateEndpoint(settings), info.package, path,
                                              delivery::networkTimeouts(settings));
        },
        true);
    if (result.stage != InstallStage::Done) return result;

    // The stamp follows the program: it names the new edition only once the
    // new file is in place. The server's stamp stays for the next check.
    db::FileError error;
    if (!db::copyFileAtomically(inFolder(folder, info.serverStamp()),
                                inFolder(folder, info.localStamp()), db::Access::Kept, &error)) {
        return failed(fileFailure(error));
    }
    return result;
}

InstallResult installFromFolder(const QString& folder, const UpdateInfo& info,
                                const QString& package) {
    return runStaged(folder, info.package, &info, copiedFrom(package));
}

InstallResult installFromAttachment(const QString& folder, const QString& attachment) {
    return runStaged(folder, QLatin1String(kMailPackage), nullptr, copiedFrom(attachment));
}

bool isProgramAttachment(const QString& name, const UpdateInfo& info) {
    return name.contains(info.package.left(8), Qt::CaseSensitive);
}

QString findPackage(const QString& source, const UpdateInfo& info) {
    const QDir dir(source);
    const QString exact = dir.filePath(info.package);
    if (QFileInfo(exact).isFile()) return exact;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(info.package, Qt::CaseInsensitive) == 0) return dir.filePath(name);
    }
    return {};
}

delivery::Restored removeLeftovers(const QString& folder, const UpdateInfo& info) {
    const delivery::Restored restored =
        delivery::removeAbandonedStaging(folder, QLatin1String(kStagingPrefix));
    // A copy or download of a stamp killed halfway leaves its temporary file
    // in this user's own folder (or, from an earlier edition, beside it);
    // the stamp itself is whole (old or new).
    db::removeOwnLeftovers(folder);
    QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden)) {
        const QString target = db::temporaryTargetName(name);
        if (target == info.localStamp() || target == info.serverStamp())
            db::removeFile(dir.filePath(name));
    }
    return restored;
}

}  // namespace updater
