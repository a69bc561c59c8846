#include "app/StartupFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/WorkScreen.h"
#include "state/Settings.h"

namespace app {

bool prepareAppFolder(const QString& appPath, const QString& templateDir, QString* error) {
    if (!db::makeFolder(appPath) || !db::makeFolder(appPath + QStringLiteral("/data"))) {
        if (error) *error = QStringLiteral("アプリケーションフォルダを作成できません。");
        return false;
    }
    // The run that made it works in it, whatever a member renames since.
    if (db::FileError why; !db::holdClientFolder(appPath, &why)) {
        if (error) *error = why.text;
        return false;
    }
    // The settings are where the user puts the passwords of the mail and
    // FTP accounts: no one but the owner and the group reads the file, from
    // the start.
    const QString ini = settingsPath(appPath);
    if (!QFileInfo::exists(ini) &&
        !db::writePrivateFileAtomically(ini, defaultInstallSettings(), error,
                                        db::Readers::OwnerAndGroup))
        return false;
    for (const char* name : {db::kSetFile, db::kOrgFile, db::kTmpFile, db::kJgmasFile,
                             db::kKakudukeFile, db::kKakudukeStampFile, platform::kCmtY,
                             platform::kCmtN, platform::kMnuOpn, platform::kMnuCls}) {
        const QString target = appPath + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(target)) continue;
        // The templates beside the program are the build's or the
        // installation's: what is made of them takes the folder's access.
        if (!db::copyFileAtomically(templateDir + QLatin1Char('/') + QLatin1String(name), target,
                                    db::Access::Placed, error)) {
            return false;
        }
    }
    const QString working = appPath + QLatin1Char('/') + QLatin1String(db::kMainFile);
    if (!QFileInfo::exists(working) &&
        !db::copyFileAtomically(appPath + QLatin1Char('/') + QLatin1String(db::kSetFile), working,
                                db::Access::Placed, error)) {
        return false;
    }
    if (!QFileInfo::exists(company::kidouPath(appPath)) &&
        !writeKidou(appPath, kNormalEndCode, QString::fromUtf8(kNormalEndText), error)) {
        return false;
    }
    return true;
}

QString shareSettings(const QString& appPath) {
    const QString ini = settingsPath(appPath);
    const QByteArray path = QFile::encodeName(ini);
    // Looked at and changed on the file itself, opened once without
    // following a link and without waiting: any member of the office may
    // put under the name a link to a file that is not the office's, which
    // an administrator's start would otherwise open to the group.
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool readable = fd >= 0;
    if (!readable && errno == EACCES)
        fd = ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    const int err = errno;
    const auto closing = qScopeGuard([fd] {
        if (fd >= 0) ::close(fd);
    });
    struct stat st;
    bool plain = fd >= 0 && ::fstat(fd, &st) == 0;
    if (!plain) {
        // A link is read where it leads, and nothing of that file changed
        // here; nothing there is for the reading of the settings to say.
        if (err != ELOOP || ::stat(path.constData(), &st) != 0 || db::mayUse(ini, db::Use::Read))
            return QString();
    } else if (!S_ISREG(st.st_mode)) {
        // A pipe, a folder: the reading of the settings names it.
        return QString();
    }
    const bool writeOnly = plain && (st.st_mode & S_IWGRP) && !(st.st_mode & S_IRGRP);
    if (writeOnly && readable && (::geteuid() == 0 || ::geteuid() == st.st_uid) &&
        ::fchmod(fd, (st.st_mode & 07777) | S_IRGRP) == 0) {
        return QString();
    }
    if (readable) return QString();
    const QString owner = db::personName(st.st_uid);
    const QString why = writeOnly
                            ? QStringLiteral(
                                  "グループ「%1」には書き込みだけが許可され、読み取りが許可されて"
                                  "いません（所有者：%2）。%2か管理者が「ドルヴァン」を起動すると、"
                                  "グループにも読み取りが許可されます。")
                                  .arg(db::groupName(st.st_gid), owner)
                            : QStringLiteral(
                                  "このファイルの所有者は%1です。読み取りの許可は、%1か管理者に"
                                  "依頼して下さい。")
                                  .arg(owner);
    return QStringLiteral(
               "設定ファイル「%1」を読み取る許可がないため、起動できません。\r\r%2"
               "\r\rデータは何も変更していません。")
        .arg(QDir::toNativeSeparators(ini), why);
}

}  // namespace app
