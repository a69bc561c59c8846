#include "delivery/NetworkSettings.h"

#include <QDir>
#include <QFileInfo>

#include "state/SettingsFile.h"

namespace delivery {

namespace {
int positiveSeconds(const app::SettingsFile& ini, const char* key, int fallback) {
    const std::optional<int> value =
        app::settingsNumber(ini.value(QStringLiteral("Network"), QLatin1String(key)));
    return value && *value > 0 ? *value : fallback;
}
}  // namespace

NetworkTimeouts readNetworkTimeouts(const QString& settingsFile) {
    const app::SettingsFile ini = app::SettingsFile::read(settingsFile);
    NetworkTimeouts t;
    t.connectSeconds = positiveSeconds(ini, "ConnectTimeout", t.connectSeconds);
    t.stallSeconds = positiveSeconds(ini, "StallTimeout", t.stallSeconds);
    return t;
}

FtpEndpoint readFtpEndpoint(const QString& settingsFile, const QString& group) {
    const app::SettingsFile ini = app::SettingsFile::read(settingsFile);
    const auto value = [&](const char* key) { return ini.value(group, QLatin1String(key)); };
    FtpEndpoint e;
    e.host = value("Host").trimmed();
    const std::optional<int> port = app::settingsNumber(value("Port"));
    if (port && *port > 0 && *port < 65536) e.port = *port;
    e.user = value("User");
    e.password = value("Password");
    e.folder = value("Folder");
    // Plain FTP sends the password and the package in clear: only a user
    // who says so gets it.
    e.tls = app::settingsNumber(value("Tls")) != 0;
    e.caFile = settingsRelativePath(settingsFile, value("CaFile"));
    return e;
}

QString settingsRelativePath(const QString& settingsFile, const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    return QDir::cleanPath(QFileInfo(settingsFile).absoluteDir().filePath(path));
}

}  // namespace delivery
