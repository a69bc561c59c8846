#include "delivery/NetworkSettings.h"

#include <QDir>
#include <QFileInfo>

#include "state/Settings.h"

namespace delivery {

NetworkTimeouts readNetworkTimeouts(const QString& settingsFile) {
    const app::SettingsFile ini = app::SettingsFile::read(settingsFile);
    NetworkTimeouts t;
    const auto seconds = [&](const char* key, int unset) {
        return app::readSettingNumber(ini, settingsFile, QStringLiteral("Network"),
                                      QLatin1String(key), &t.problem)
            .value_or(unset);
    };
    t.connectSeconds = seconds("ConnectTimeout", t.connectSeconds);
    t.stallSeconds = seconds("StallTimeout", t.stallSeconds);
    return t;
}

FtpEndpoint readFtpEndpoint(const QString& settingsFile, const QString& group) {
    const app::SettingsFile ini = app::SettingsFile::read(settingsFile);
    const auto value = [&](const char* key) { return ini.value(group, QLatin1String(key)); };
    FtpEndpoint e;
    const auto number = [&](const char* key, int unset) {
        return app::readSettingNumber(ini, settingsFile, group, QLatin1String(key), &e.problem)
            .value_or(unset);
    };
    e.host = value("Host").trimmed();
    e.port = number("Port", e.port);
    e.user = value("User");
    e.password = value("Password");
    e.folder = value("Folder");
    // Plain FTP sends the password and the package in clear: only a user
    // who says so, with a 0 written out, gets it.
    e.tls = number("Tls", 1) != 0;
    e.caFile = settingsRelativePath(settingsFile, value("CaFile"));
    return e;
}

QString settingsRelativePath(const QString& settingsFile, const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    return QDir::cleanPath(QFileInfo(settingsFile).absoluteDir().filePath(path));
}

}  // namespace delivery
