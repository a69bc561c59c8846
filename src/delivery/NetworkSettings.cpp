/*
 * Turns checked settings into the time limits and the FTP endpoint that network steps use. Each
 * read function passes what app::readSettings returns to the converter above it, so both routes
 * give the same result. A problem in the settings is only copied into the result, so callers must
 * look at `problem` before connecting.
 */
#include "delivery/NetworkSettings.h"

#include <QDir>
#include <QFileInfo>

namespace delivery {

NetworkTimeouts networkTimeouts(const app::CheckedSettings& settings) {
    NetworkTimeouts t;
    t.problem = settings.problem;
    const auto seconds = [&](const char* key, int unset) {
        return settings.number(QStringLiteral("Network"), QLatin1String(key)).value_or(unset);
    };
    // The struct's own default goes in as the fallback: without a ConnectTimeout number, 30 stays.
    t.connectSeconds = seconds("ConnectTimeout", t.connectSeconds);
    t.stallSeconds = seconds("StallTimeout", t.stallSeconds);
    return t;
}

NetworkTimeouts readNetworkTimeouts(const QString& settingsFile) {
    return networkTimeouts(app::readSettings(settingsFile));
}

FtpEndpoint ftpEndpoint(const app::CheckedSettings& settings, const QString& group) {
    const auto value = [&](const char* key) { return settings.value(group, QLatin1String(key)); };
    FtpEndpoint e;
    e.problem = settings.problem;
    const auto number = [&](const char* key, int unset) {
        return settings.number(group, QLatin1String(key)).value_or(unset);
    };
    e.host = value("Host").trimmed();
    e.port = number("Port", e.port);
    e.user = value("User");
    e.password = value("Password");
    e.folder = value("Folder");
    // Plain FTP sends the password and the package in clear: only a user
    // who says so, with a 0 written out, gets it.
    e.tls = number("Tls", 1) != 0;
    e.caFile = settingsRelativePath(settings.path, value("CaFile"));
    e.settingsFile = settings.path;
    e.group = group;
    return e;
}

FtpEndpoint readFtpEndpoint(const QString& settingsFile, const QString& group) {
    return ftpEndpoint(app::readSettings(settingsFile), group);
}

QString settingsRelativePath(const QString& settingsFile, const QString& path) {
    // An empty path must stay empty: joined to the folder, an unset CaFile would become the folder
    // itself.
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    // "../ca.pem" named in "/opt/a/x.ini" becomes "/opt/ca.pem".
    return QDir::cleanPath(QFileInfo(settingsFile).absoluteDir().filePath(path));
}

}  // namespace delivery
