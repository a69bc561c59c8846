#include "grading/GradingUpdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/CompanyFileCheck.h"
#include "delivery/RunPackage.h"
#include "delivery/StagedInstall.h"
#include "delivery/Stamp.h"
#include "platform/FileOps.h"
#include "state/Settings.h"

namespace grading {

namespace {

int& packageLimit() {
    static int seconds = 0;
    return seconds;
}

QString inApp(const QString& appPath, const char* name) {
    return appPath + QLatin1Char('/') + QLatin1String(name);
}

QString settingsFile(const QString& appPath) { return inApp(appPath, app::kSettingsFileName); }

delivery::Outcome failure(int code, const QString& text) { return {code, text}; }

InstallResult failed(const delivery::Outcome& outcome) { return {InstallStage::Failed, outcome}; }

// The package's database must be a sound grading database before it is
// renamed over the installed one. It takes the access of the file it
// replaces (another user of the folder may read it), never the one the
// package gave it: its permissions, and its owner, group and list as every
// file written over in place does (the install renames it with
// Access::Kept). A first one takes the access of the folder, as any file
// made new there. Nothing else it wrote leaves the staging folder.
delivery::Outcome checkWritten(const QString& stagingPath, QStringList* files) {
    const QString staged = stagingPath + QLatin1Char('/') + QLatin1String(kGradingFile);
    switch (db::checkCompanyFile(staged, db::FileKind::Grading)) {
        case db::FileCheck::Ok:
            *files = {QLatin1String(kGradingFile)};
            return {};
        case db::FileCheck::Missing:
            return failure(
                kErrNoDatabase,
                QStringLiteral(
                    "更新ファイルから格付情報ファイル「kakuduke.dat」が作成されませんでした。"));
        default:
            return failure(
                kErrBadDatabase,
                QStringLiteral(
                    "更新ファイルから作成された格付情報ファイルが正しくないか、破損しています。"));
    }
}

delivery::StagedInstall stagedInstall(const QString& appPath) {
    delivery::StagedInstall job;
    job.folder = appPath;
    job.stagingPrefix = QLatin1String(db::kGradingStagingPrefix);
    job.packageName = QLatin1String(kGradingPackage);
    job.limitSeconds = packageLimit() > 0 ? packageLimit() : delivery::kPackageLimitSeconds;
    // The database and the stamps: whatever the package does to them, they
    // are as they were after a failed update.
    job.keep = {QLatin1String(kGradingFile), QLatin1String(kLocalStamp),
                QLatin1String(kServerStamp)};
    job.verify = [](const QString& stagingPath, QStringList* files) {
        return checkWritten(stagingPath, files);
    };
    job.access = db::Access::Kept;
    return job;
}

}  // namespace

void setPackageLimitForTest(int seconds) { packageLimit() = seconds; }

StampCheck checkServerStamp(const QString& appPath) {
    const app::CheckedSettings ini = app::readSettings(settingsFile(appPath));
    QByteArray server;
    const StampCheck fetched = delivery::fetchServerStamp(
        delivery::ftpEndpoint(ini, QLatin1String(kGradingFtpGroup)), QLatin1String(kLocalStamp),
        inApp(appPath, kServerStamp), delivery::networkTimeouts(ini),
        failure(kErrNoStamp,
                QStringLiteral("サーバーの格付情報の版数ファイルに版数がありません。")),
        &server);
    if (fetched.answer != StampAnswer::Offer) return fetched;
    // An unreadable database is never the current edition: the user must be
    // able to fetch it again.
    if (db::checkCompanyFile(inApp(appPath, kGradingFile), db::FileKind::Grading) !=
        db::FileCheck::Ok) {
        return fetched;
    }
    return delivery::compareStamps(
        inApp(appPath, kLocalStamp), server,
        failure(
            kErrNoStamp,
            QStringLiteral("格付情報の版数ファイル「rev_kaku.ini」がないか、版数がありません。")));
}

InstallResult installFromServer(const QString& appPath) {
    delivery::StagedInstall job = stagedInstall(appPath);
    job.fetchIsTransfer = true;
    job.fetch = [&](const QString& path) {
        // Read again: the file may have changed while the question was up.
        const app::CheckedSettings ini = app::readSettings(settingsFile(appPath));
        return delivery::FtpGetRemoteFile(
            delivery::ftpEndpoint(ini, QLatin1String(kGradingFtpGroup)),
            QLatin1String(kGradingPackage), path, delivery::networkTimeouts(ini));
    };
    const InstallResult result = delivery::runStagedInstall(job);
    if (result.stage != InstallStage::Done) return result;

    // The stamp follows the database: it names the new edition only once
    // the new file is in place.
    db::FileError error;
    if (!db::copyFileAtomically(inApp(appPath, kServerStamp), inApp(appPath, kLocalStamp),
                                db::Access::Kept, &error)) {
        return failed(failure(error.number, error.text));
    }
    QString removeError;
    if (!db::removeFile(inApp(appPath, kServerStamp), &removeError)) {
        return failed(failure(db::kErrFileAccess, removeError));
    }
    return result;
}

InstallResult installFromFolder(const QString& appPath, const QString& package) {
    delivery::StagedInstall job = stagedInstall(appPath);
    job.fetch = [&](const QString& path) -> delivery::Outcome {
        db::FileError error;
        if (!db::copyFileAtomically(package, path, db::Access::Carried, &error))
            return failure(error.number, error.text);
        return {};
    };
    return delivery::runStagedInstall(job);
}

QString findPackage(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(QLatin1String(kGradingPackage), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return {};
}

}  // namespace grading
