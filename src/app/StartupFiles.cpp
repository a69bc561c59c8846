#include "app/StartupFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "app/state/Settings.h"
#include "database/FileOps.h"
#include "database/Openers.h"
#include "platform/WorkScreen.h"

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
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The code: leading blanks skipped, up to the first blank or comma.
    int i = 0;
    while (i < line.size() && line.at(i) == QLatin1Char(' ')) ++i;
    int end = i;
    while (end < line.size() && line.at(end) != QLatin1Char(' ') &&
           line.at(end) != QLatin1Char(','))
        ++end;
    bool ok = false;
    e.code = line.mid(i, end - i).toInt(&ok);
    e.valid = ok;
    // The name: after the separating blanks (or the comma), up to the end
    // of the line or the first comma.
    if (end < line.size() && line.at(end) == QLatin1Char(',')) ++end;
    while (end < line.size() && line.at(end) == QLatin1Char(' ')) ++end;
    QString name = line.mid(end);
    const int comma = name.indexOf(QLatin1Char(','));
    if (comma >= 0) name.truncate(comma);
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    e.name = name;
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
    for (const char* name :
         {db::kSetFile, db::kOrgFile, db::kTmpFile, db::kJgmasFile, platform::kCmtY,
          platform::kCmtN, platform::kMnuOpn, platform::kMnuCls}) {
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
