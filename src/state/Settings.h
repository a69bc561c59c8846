#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "state/SettingsFile.h"

namespace app {

// Name of the installation settings file in the application folder.
inline constexpr char kSettingsFileName[] = "dorvane.ini";

// The installation settings file of the application folder `appPath`.
QString settingsPath(const QString& appPath);

// The application folder: $DORVANE_HOME when set, else the per-user data
// folder (~/.local/share/dorvane). Returned without a trailing separator.
QString defaultAppPath();

// What an installation is set up with; read once at start.
struct InstallSettings {
    int mode = 0;  // 11 = office mode
    QString userId;
    QString regionCode;
    QString prefecture;
    QString officeName;
    int legalForm = 1;
    int period = 1;
    int customerNo = 0;
    // The initial company profile, copied into the company record on the
    // first run. Keys left empty are not listed (their columns stay Null).
    struct ProfileValue {
        QString key;     // key of [Company]
        QString column;  // jigyo_mas column
        QString text;    // as the file holds it
        // The text, or the number of a number key; invalid when a number
        // key holds no whole number.
        QVariant value;
    };
    std::vector<ProfileValue> profile;
    // Empty when every setting is usable; otherwise a message for the user
    // naming the line of the file that cannot be read, else every line that
    // nothing reads, else every value its key does not take.
    QString problem;
};

// The operating modes an installation may be set to.
inline constexpr int kSingleCompanyMode = 1;
inline constexpr int kOfficeMode = 11;

// The installation runs in office mode (GLB_Kanrisya): the working file holds
// one client company of many, each kept in the client folder.
bool isOfficeMode();

// The sections and keys that the main program reads from its settings file
// (at start or at a later use), and those of the updater's settings file,
// each key with the kind of its value: the one table by which every start
// of either program checks every value, and every reader reads it.
const SettingsLayout& installSettingsLayout();
const SettingsLayout& updaterSettingsLayout();

// The number of `key` of `group` in `ini`, the settings file `file` of
// either program, read by the table above (settingNumber()): nullopt when
// the file has no such line, or when its value is not one the key takes,
// which `problem` then names.
std::optional<int> readSettingNumber(const SettingsFile& ini, const QString& file,
                                     const QString& group, const QString& key, QString* problem);

// Reads the settings file of `appPath` (see SettingsFile); a missing file
// or key gives the defaults above. A line that cannot be read, one that no
// part of the program reads, or a value its key does not take (in any
// section, not only those read here), is named in `problem`.
InstallSettings readInstallSettings(const QString& appPath);

// The contents of a single-company default settings file (written when an
// application folder is prepared for the first time).
QByteArray defaultInstallSettings();

// The web host of the explanation pages of the calculation checks:
// [Network] KaisetuHost of the settings file, else this default. Read at
// each use, like the reachability host beside it.
inline constexpr char kDefaultKaisetuHost[] = "https://www.dorvane.jp";
// The host without a trailing "/"; the default when missing or empty.
QString readKaisetuHost(const QString& appPath);

// The service's web site (ServiceWebHost): [Service] WebHost of the settings
// file, without a trailing "/"; the same default as the explanation pages
// when missing or empty. The pages of the service are addressed under it.
QString readServiceWebHost(const QString& appPath);

// Copies the installation values into the shared state (GLB_Kanrisya,
// GLB_UserID, GLB_TiikiCD = first two characters of the region code, ...).
void applyInstallSettings(const InstallSettings& s);

}  // namespace app
