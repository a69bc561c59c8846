#include "database/Openers.h"

#include "state/GlobalState.h"

namespace db {

QString clientFileName(int code) {
    return QStringLiteral("%1.dat").arg(code, 6, 10, QLatin1Char('0'));
}

QString clientFileLabel(int code) {
    return QLatin1String(kClientFolder) + QLatin1Char('/') + clientFileName(code);
}

QString clientFilePath(const QString& appPath, int code) {
    return appPath + QLatin1Char('/') + clientFileLabel(code);
}

bool holdClientFolder(const QString& appPath, FileError* error) {
    // The run's: let go only for another application folder's (a test's
    // next folder) or where it was removed since.
    static HeldFolder* held = new HeldFolder;
    const QString folder = appPath + QLatin1Char('/') + QLatin1String(kClientFolder);
    HeldFolder now(folder, QLatin1String(kClientFolder), HeldFolder::Length::Run);
    if (!now.held()) {
        if (now.missing()) return true;
        if (error) *error = now.error();
        return false;
    }
    // The folder held already is the one `now` shares; otherwise `now` is
    // the first hold of this one.
    *held = std::move(now);
    keepOwnFoldersIn({appPath, folder});
    return true;
}

QString appFile(const QString& name) { return GLB.GLB_AppPath + QLatin1Char('/') + name; }

Connection OpenMainDatabase() { return Connection::open(appFile(QLatin1String(kMainFile))); }
Connection OpenTmpDatabase() { return Connection::open(appFile(QLatin1String(kTmpFile))); }
Connection OpenJgmasDatabase() { return Connection::open(appFile(QLatin1String(kJgmasFile))); }
Connection OpenOrgDatabase() { return Connection::open(appFile(QLatin1String(kOrgFile))); }
Connection OpenKakudukeDatabase() {
    return Connection::open(appFile(QLatin1String(kKakudukeFile)), Connection::Mode::ReadOnly);
}

}  // namespace db
