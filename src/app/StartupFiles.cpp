#include "app/StartupFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/WorkScreen.h"
#include "state/Settings.h"

namespace app {

bool prepareAppFolder(const QString& appPath, const QString& templateDir, QString* error) {
    QDir dir;
    if (!dir.mkpath(appPath) || !dir.mkpath(appPath + QStringLiteral("/data"))) {
        if (error) *error = QStringLiteral("アプリケーションフォルダを作成できません。");
        return false;
    }
    // The settings are where the user puts the passwords of the mail and
    // FTP accounts: the file is its owner's alone from the start.
    const QString ini = settingsPath(appPath);
    if (!QFileInfo::exists(ini) &&
        !db::writePrivateFileAtomically(ini, defaultInstallSettings(), error))
        return false;
    for (const char* name : {db::kSetFile, db::kOrgFile, db::kTmpFile, db::kJgmasFile,
                             db::kKakudukeFile, db::kKakudukeStampFile, platform::kCmtY,
                             platform::kCmtN, platform::kMnuOpn, platform::kMnuCls}) {
        const QString target = appPath + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(target)) continue;
        if (!db::copyFileAtomically(templateDir + QLatin1Char('/') + QLatin1String(name), target,
                                    db::Access::Carried, error)) {
            return false;
        }
    }
    const QString working = appPath + QLatin1Char('/') + QLatin1String(db::kMainFile);
    if (!QFileInfo::exists(working) &&
        !db::copyFileAtomically(appPath + QLatin1Char('/') + QLatin1String(db::kSetFile), working,
                                db::Access::Carried, error)) {
        return false;
    }
    if (!QFileInfo::exists(company::kidouPath(appPath)) &&
        !writeKidou(appPath, kNormalEndCode, QString::fromUtf8(kNormalEndText), error)) {
        return false;
    }
    return true;
}

}  // namespace app
