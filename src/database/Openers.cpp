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

QString appFile(const QString& name) { return GLB.GLB_AppPath + QLatin1Char('/') + name; }

Connection OpenMainDatabase() { return Connection::open(appFile(QLatin1String(kMainFile))); }
Connection OpenTmpDatabase() { return Connection::open(appFile(QLatin1String(kTmpFile))); }
Connection OpenJgmasDatabase() { return Connection::open(appFile(QLatin1String(kJgmasFile))); }
Connection OpenOrgDatabase() { return Connection::open(appFile(QLatin1String(kOrgFile))); }
Connection OpenKakudukeDatabase() {
    return Connection::open(appFile(QLatin1String(kKakudukeFile)), Connection::Mode::ReadOnly);
}

}  // namespace db
