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
// Name of the updater's settings file, beside the programs.
inline constexpr char kUpdaterSettingsFileName[] = "provex.ini";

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

// The settings file of either program as every reader takes it, at a
// start and at each use alike: checked whole by the table of the program
// that keeps it (settingsFileProblem()) before any value of it is used.
// A line changed while the program runs is thus read as the next start
// would read it, or named, and nothing of the file is used.
struct CheckedSettings {
    QString path;
    const SettingsLayout* layout = nullptr;
    // Empty when there is a problem: a line that cannot be read may have
    // been meant to hold any of the settings.
    SettingsFile ini;
    // The settings box: the line, why, and what to write instead. "" when
    // every line is read and used.
    QString problem;

    bool ok() const { return problem.isEmpty(); }
    std::optional<QString> find(const QString& group, const QString& key) const {
        return ini.find(group, key);
    }
    QString value(const QString& group, const QString& key) const { return ini.value(group, key); }
    QStringList list(const QString& group, const QString& key) const {
        return ini.list(group, key);
    }
    // A number key's value; nullopt when it is not written.
    std::optional<int> number(const QString& group, const QString& key) const;
};
// `path` is "dorvane.ini" or "provex.ini" (by its name; any other file is
// read as the main program's).
CheckedSettings readSettings(const QString& path, SettingsCheck when = SettingsCheck::AtUse);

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
// The host without a trailing "/"; the default when missing or empty. ""
// when the settings have a problem, which `problem` then holds.
QString readKaisetuHost(const QString& appPath, QString* problem);

// The service's web site (ServiceWebHost): [Service] WebHost of the settings
// file, without a trailing "/"; the same default as the explanation pages
// when missing or empty. The pages of the service are addressed under it.
// "" when the settings have a problem, which `problem` then holds.
QString readServiceWebHost(const QString& appPath, QString* problem);

// The desktop programs tried in turn for a menu: [Programs] `key` of the
// settings file of `appPath`, in the order written, split at the commas;
// `fallback` when it is not written. None, with `problem` set, when the
// settings have a problem.
QStringList readProgramCommands(const QString& appPath, const QString& key,
                                const QStringList& fallback, QString* problem);

// Copies the installation values into the shared state (GLB_Kanrisya,
// GLB_UserID, GLB_TiikiCD = first two characters of the region code, ...).
void applyInstallSettings(const InstallSettings& s);

}  // namespace app
