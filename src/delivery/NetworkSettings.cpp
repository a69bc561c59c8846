#include "delivery/NetworkSettings.h"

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
    e.password = value("Password");
    e.folder = value("Folder");
    e.tls = value("Tls").trimmed() == QLatin1String("1");
    e.caFile = value("CaFile");
    return e;
}

}  // namespace delivery
