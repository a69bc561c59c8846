#include "grading/GradingUpdate.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "database/CompanyFileCheck.h"
#include "delivery/RunPackage.h"
#include "delivery/Staging.h"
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

// Runs the package lying in `staging`, checks the database it wrote there
// and renames it over the installed one.
InstallResult runAndSwap(const QString& appPath, const delivery::StagingFolder& staging) {
    const QString package = staging.filePath(QLatin1String(kGradingPackage));
    const delivery::Outcome run =
        delivery::RunPackage(package, staging.path(),
                             packageLimit() > 0 ? packageLimit() : delivery::kPackageLimitSeconds);
    if (!run.ok()) return failed(run);

    const QString written = staging.filePath(QLatin1String(kGradingFile));
    switch (db::checkCompanyFile(written, db::FileKind::Grading)) {
        case db::FileCheck::Ok:
            break;
        case db::FileCheck::Missing:
            return failed(failure(
                kErrNoDatabase,
                QStringLiteral(
                    "更新ファイルから格付情報ファイル「kakuduke.dat」が作成されませんでした。")));
        default:
            return failed(failure(
                kErrBadDatabase,
                QStringLiteral(
                    "更新ファイルから作成された格付情報ファイルが正しくないか、破損しています。")));
    }
    db::FileError error;
    if (!db::renameOver(written, inApp(appPath, kGradingFile), &error)) {
        return failed(failure(error.number, error.text));
    }
    return {InstallStage::Done, {}};
}

// A fresh staging folder in the application folder (same file system as
// "kakuduke.dat", so the final rename is atomic); removed when it goes out
// of scope, whatever happened.
bool makeStaging(const QString& appPath, std::unique_ptr<delivery::StagingFolder>* staging,
                 InstallResult* result) {
    *staging = std::make_unique<delivery::StagingFolder>(appPath,
                                                         QLatin1String(db::kGradingStagingPrefix));
    if ((*staging)->isValid()) return true;
    *result = failed(failure(kErrStaging, QStringLiteral("作業用フォルダを作成できません。（%1）")
                                              .arg(QDir::toNativeSeparators(appPath))));
    return false;
}

}  // namespace

void setPackageLimitForTest(int seconds) { packageLimit() = seconds; }

StampCheck checkServerStamp(const QString& appPath) {
    StampCheck check;
    const QString serverStamp = inApp(appPath, kServerStamp);
    db::removeFile(serverStamp);
    const QString ini = settingsFile(appPath);
    const delivery::Outcome fetched = delivery::FtpGetRemoteFile(
        delivery::readFtpEndpoint(ini, QLatin1String(kGradingFtpGroup)), QLatin1String(kLocalStamp),
        serverStamp, delivery::readNetworkTimeouts(ini));
    if (!fetched.ok()) {
        check.answer = StampAnswer::ConnectionFailed;
        check.outcome = fetched;
        return check;
    }
    const QByteArray server = delivery::readStamp(serverStamp).value_or(QByteArray());
    if (server.isEmpty()) {
        check.answer = StampAnswer::Error;
        check.outcome = failure(
            kErrNoStamp, QStringLiteral("サーバーの格付情報の版数ファイルに版数がありません。"));
        return check;
    }
    // An unreadable database is never the current edition: the user must be
    // able to fetch it again.
    if (db::checkCompanyFile(inApp(appPath, kGradingFile), db::FileKind::Grading) !=
        db::FileCheck::Ok) {
        check.answer = StampAnswer::Offer;
        return check;
    }
    const QByteArray local =
        delivery::readStamp(inApp(appPath, kLocalStamp)).value_or(QByteArray());
    if (local.isEmpty()) {
        check.answer = StampAnswer::Error;
        check.outcome = failure(
            kErrNoStamp,
            QStringLiteral("格付情報の版数ファイル「rev_kaku.ini」がないか、版数がありません。"));
        return check;
    }
    check.answer = local == server ? StampAnswer::Current : StampAnswer::Offer;
    return check;
}

InstallResult installFromServer(const QString& appPath) {
    InstallResult result;
    std::unique_ptr<delivery::StagingFolder> staging;
    if (!makeStaging(appPath, &staging, &result)) return result;
    const QString ini = settingsFile(appPath);
    const delivery::Outcome fetched = delivery::FtpGetRemoteFile(
        delivery::readFtpEndpoint(ini, QLatin1String(kGradingFtpGroup)),
        QLatin1String(kGradingPackage), staging->filePath(QLatin1String(kGradingPackage)),
        delivery::readNetworkTimeouts(ini));
    if (!fetched.ok()) return {InstallStage::TransferFailed, fetched};
    result = runAndSwap(appPath, *staging);
    if (result.stage != InstallStage::Done) return result;

    // The stamp follows the database: it names the new edition only once
    // the new file is in place.
    db::FileError error;
    if (!db::copyFileAtomically(inApp(appPath, kServerStamp), inApp(appPath, kLocalStamp),
                                &error)) {
        return failed(failure(error.number, error.text));
    }
    QString removeError;
    if (!db::removeFile(inApp(appPath, kServerStamp), &removeError)) {
        return failed(failure(db::kErrFileAccess, removeError));
    }
    return result;
}

InstallResult installFromFolder(const QString& appPath, const QString& package) {
    InstallResult result;
    std::unique_ptr<delivery::StagingFolder> staging;
    if (!makeStaging(appPath, &staging, &result)) return result;
    db::FileError error;
    if (!db::copyFileAtomically(package, staging->filePath(QLatin1String(kGradingPackage)),
                                &error)) {
        return failed(failure(error.number, error.text));
    }
    return runAndSwap(appPath, *staging);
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
