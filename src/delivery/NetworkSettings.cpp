#include "delivery/NetworkSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace delivery {

namespace {
int positiveSeconds(const QSettings& ini, const char* key, int fallback) {
    bool ok = false;
    const int value = ini.value(QLatin1String(key)).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}
}  // namespace

NetworkTimeouts readNetworkTimeouts(const QString& settingsFile) {
    const QSettings ini(settingsFile, QSettings::IniFormat);
    NetworkTimeouts t;
    t.connectSeconds = positiveSeconds(ini, "Network/ConnectTimeout", t.connectSeconds);
    t.stallSeconds = positiveSeconds(ini, "Network/StallTimeout", t.stallSeconds);
    return t;
}

FtpEndpoint readFtpEndpoint(const QString& settingsFile, const QString& group) {
    const QSettings ini(settingsFile, QSettings::IniFormat);
    const auto value = [&](const char* key) {
        return ini.value(group + QLatin1Char('/') + QLatin1String(key)).toString();
    };
    FtpEndpoint e;
    e.host = value("Host").trimmed();
    bool ok = false;
    const int port = value("Port").toInt(&ok);
    if (ok && port > 0 && port < 65536) e.port = port;
    e.user = value("User");
    e.password = readVerbatimSetting(settingsFile, group, QStringLiteral("Password"));
    e.folder = value("Folder");
    // Plain FTP sends the password and the package in clear: only a user
    // who says so gets it.
    e.tls = value("Tls").trimmed() != QLatin1String("0");
    e.caFile = settingsRelativePath(settingsFile, value("CaFile"));
    return e;
}

QString readVerbatimSetting(const QString& settingsFile, const QString& group, const QString& key) {
    QFile file(settingsFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    QString found;
    bool quoted = false;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inGroup = trimmed == header;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || eq < 0 || line.left(eq).trimmed() != key) continue;
        found = line.mid(eq + 1).trimmed();
        quoted = found.size() >= 2 && found.startsWith(QLatin1Char('"')) &&
                 found.endsWith(QLatin1Char('"'));
    }
    if (quoted) {
        // The settings writer's own quoting (and escapes) inside.
        const QSettings ini(settingsFile, QSettings::IniFormat);
        return ini.value(group + QLatin1Char('/') + key).toString();
    }
    return found;
}

QString settingsRelativePath(const QString& settingsFile, const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    return QDir::cleanPath(QFileInfo(settingsFile).absoluteDir().filePath(path));
}

}  // namespace delivery
