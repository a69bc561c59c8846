#include "app/StartupFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "app/state/Settings.h"
#include "database/FileOps.h"
#include "database/Openers.h"

namespace app {

namespace {
constexpr char kCodePage[] = "Windows-31J";

QString kidouPath(const QString& appPath) {
    return appPath + QLatin1Char('/') + QLatin1String(kKidouFileName);
}
}  // namespace

bool writeKidou(const QString& appPath, int code, const QString& name, QString* error) {
    QStringEncoder enc(kCodePage);
    const QByteArray bytes = enc.encode(QStringLiteral(" %1 %2\r\n").arg(code).arg(name));
    const QString target = kidouPath(appPath);
    const QString tmp = db::temporaryPathBeside(target);
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        f.close();
        QFile::remove(tmp);
        if (error) *error = QStringLiteral("「kidou.ini」を書き込めません。");
        return false;
    }
    f.close();
    return db::renameOver(tmp, target, error);
}

KidouEntry readKidou(const QString& appPath) {
    KidouEntry e;
    QFile f(kidouPath(appPath));
    if (!f.open(QIODevice::ReadOnly)) return e;
    QStringDecoder dec(kCodePage);
    QString line = dec.decode(f.readLine());
    line = line.trimmed();
    const int blank = line.indexOf(QLatin1Char(' '));
    bool ok = false;
    e.code = (blank < 0 ? line : line.left(blank)).toInt(&ok);
    e.name = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
    e.valid = ok;
    return e;
}

bool prepareAppFolder(const QString& appPath, const QString& templateDir, QString* error) {
    QDir dir;
    if (!dir.mkpath(appPath) || !dir.mkpath(appPath + QStringLiteral("/data"))) {
        if (error) *error = QStringLiteral("アプリケーションフォルダを作成できません。");
        return false;
    }
    const QString ini = appPath + QLatin1Char('/') + QLatin1String(kSettingsFileName);
    if (!QFileInfo::exists(ini) && !writeDefaultInstallSettings(appPath)) {
        if (error) *error = QStringLiteral("設定ファイルを書き込めません。");
        return false;
    }
    for (const char* name : {db::kSetFile, db::kOrgFile, db::kTmpFile, db::kJgmasFile}) {
        const QString target = appPath + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(target)) continue;
        if (!db::copyFileAtomically(templateDir + QLatin1Char('/') + QLatin1String(name), target,
                                    error)) {
            return false;
        }
    }
    const QString working = appPath + QLatin1Char('/') + QLatin1String(db::kMainFile);
    if (!QFileInfo::exists(working) &&
        !db::copyFileAtomically(appPath + QLatin1Char('/') + QLatin1String(db::kSetFile), working,
                                error)) {
        return false;
    }
    if (!QFileInfo::exists(kidouPath(appPath)) &&
        !writeKidou(appPath, kNormalEndCode, QString::fromUtf8(kNormalEndText), error)) {
        return false;
    }
    return true;
}

}  // namespace app
