/*
 * Holds the tables of sections and keys that the main program and the updater accept, and turns a
 * settings file into values the program can use. Every read goes through readSettings(), which
 * parses the file, checks it whole against its program's table and hands out values only if
 * nothing is wrong. At start, readInstallSettings() converts them into an InstallSettings, which
 * applyInstallSettings() then copies into the shared GLB. The host and program-list readers open
 * the file anew at each call. A caller must look at `problem` before using a result.
 */
#include "state/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <initializer_list>
#include <limits>

#include "state/GlobalState.h"
#include "state/SettingsFile.h"

namespace app {

namespace {

// INI key -> company record column of the initial profile.
enum class ProfileKind {
    Text,
    Digits,  // a text of digits (a postcode): full-width ones as half-width
    Number,
};
// One row serves twice: installSettingsLayout() makes an accepted key of [Company] from it, and
// readInstallSettings() reads that key into the profile. A row added here therefore needs no
// second entry elsewhere in these functions.
struct ProfileKey {
    const char* key;
    const char* column;
    ProfileKind kind;
};
// The order is kept: the profile entries follow it, and so do the key names a message box lists
// for [Company].
constexpr ProfileKey kProfileKeys[] = {
    {"KanaName", "事業所カナ名", ProfileKind::Text},
    {"Representative", "代表者名", ProfileKind::Text},
    {"RepresentativeTitle", "代表者役職", ProfileKind::Text},
    {"PostCode1", "郵便番号1", ProfileKind::Digits},
    {"PostCode2", "郵便番号2", ProfileKind::Digits},
    {"Address", "所在地", ProfileKind::Text},
    {"Phone", "電話番号", ProfileKind::Text},
    {"Fax", "Fax番号", ProfileKind::Text},
    {"PeriodStartYear", "決算期開始年", ProfileKind::Number},
    {"PeriodStartMonth", "決算期開始月", ProfileKind::Number},
    {"PeriodStartDay", "決算期開始日", ProfileKind::Number},
    {"PeriodEndYear", "決算期終了年", ProfileKind::Number},
    {"PeriodEndMonth", "決算期終了月", ProfileKind::Number},
    {"PeriodEndDay", "決算期終了日", ProfileKind::Number},
    {"Permit1", "許可番号1", ProfileKind::Text},
    {"Permit2", "許可番号2", ProfileKind::Text},
    {"Permit3", "許可番号3", ProfileKind::Text},
    {"Permit4", "許可番号4", ProfileKind::Text},
    {"Unit", "単位", ProfileKind::Number},
};

// As an upper bound this leaves a range open at the top: a larger number already fails to convert
// to int and is refused.
constexpr int kLargest = std::numeric_limits<int>::max();

SettingKey text(const char* name) { return {QLatin1String(name), SettingKind::Text, 0, 0, {}, {}}; }
// The flag puts the key among the accounts' keys, so that when a key is written twice the check
// also asks about account lines beside it. Unlike a secret's, its value is still shown in message
// boxes.
SettingKey account(const char* name) {
    SettingKey k = text(name);
    k.account = true;
    return k;
}
// Any value is accepted, as for text, but the kind makes message boxes mask it.
SettingKey secret(const char* name) {
    return {QLatin1String(name), SettingKind::Secret, 0, 0, {}, {}};
}
// Both bounds are included. `takes` is shown to the user in the middle of a sentence saying what
// to write, so it has to be a noun phrase.
SettingKey number(const char* name, int min, int max, const QString& takes) {
    return {QLatin1String(name), SettingKind::Number, min, max, {}, takes};
}
// The two zeros are bounds that go unused while `values` has entries. With an empty list they
// would apply, and only 0 would be accepted.
SettingKey oneOf(const char* name, const QList<int>& values, const QString& takes) {
    return {QLatin1String(name), SettingKind::Number, 0, 0, values, takes};
}
SettingKey port(const char* name) {
    return number(name, 1, 65535, QStringLiteral("1～65535の整数（ポート番号）"));
}
SettingKey seconds(const char* name) {
    return number(name, 1, kLargest, QStringLiteral("1以上の整数（秒）"));
}
SettingKey tls(const char* name) {
    return oneOf(name, {0, 1},
                 QStringLiteral("1（暗号化通信 TLS を必ず使う）または 0（使わない）"));
}

// Sections both programs read alike.
SettingsSection mailSection() {
    return {
        QStringLiteral("Mail"),
        {text("Send"), text("Receive"), account("User"), secret("Password"), text("From"),
         oneOf("StartTls", {0, 1}, QStringLiteral("1（STARTTLS を必ず使う）または 0（使わない）")),
         text("CaFile")}};
}
std::vector<SettingKey> timeoutKeys() {
    return {seconds("ConnectTimeout"), seconds("StallTimeout")};
}
// The passwords differ by program: one key for the main program, two for the updater. The rest of
// the section is the same.
SettingsSection ftpSection(const QString& name, std::vector<SettingKey> passwords) {
    std::vector<SettingKey> keys{text("Host"), port("Port"), account("User")};
    keys.insert(keys.end(), passwords.begin(), passwords.end());
    keys.insert(keys.end(), {text("Folder"), tls("Tls"), text("CaFile")});
    return {name, keys};
}

}  // namespace

const SettingsLayout& installSettingsLayout() {
    // Built once, at the first call, and kept until the program ends. CheckedSettings holds a
    // pointer to the table and the checks compare its keys by address, so it must not be rebuilt
    // or copied per call.
    static const SettingsLayout layout = [] {
        std::vector<SettingKey> company;
        for (const ProfileKey& k : kProfileKeys) {
            const QString name = QLatin1String(k.key);
            // Digits keys are entered as text too, so the check passes any postcode;
            // readInstallSettings() only turns its full-width digits into half-width ones.
            if (k.kind != ProfileKind::Number) {
                company.push_back(text(k.key));
            } else if (name == QLatin1String("Unit")) {
                company.push_back(number(
                    k.key, 1, 3, QStringLiteral("1（円）、2（千円）、3（百万円）のいずれか")));
            } else {
                // Shown in two digits on 自社情報.
                company.push_back(number(k.key, 0, 99, QStringLiteral("0～99の整数")));
            }
            // Left empty, the column stays empty.
            company.back().empty = true;
        }
        // The updater's [Network] takes the two timeouts alone, so the keys added here are not
        // accepted in its file.
        std::vector<SettingKey> network{text("CheckHost"), port("CheckPort"), text("KaisetuHost")};
        for (const SettingKey& k : timeoutKeys()) network.push_back(k);
        // The first section is the one message boxes give as their example of a heading, here
        // [Install].
        return SettingsLayout{
            {QStringLiteral("Install"),
             {oneOf("Mode", {kSingleCompanyMode, kOfficeMode},
                    QStringLiteral("%1（単独）または %2（事務所）")
                        .arg(kSingleCompanyMode)
                        .arg(kOfficeMode)),
              text("UserID"),
              // Only its first two digits are used: the prefecture's.
              {QStringLiteral("RegionCode"),
               SettingKind::Digits,
               0,
               0,
               {2, 5},
               QStringLiteral("2桁または5桁の数字（北海道は 01 または 01000、東京都は 13 または "
                              "13000）"),
               true},
              text("Prefecture"),
              text("OfficeName"),
              oneOf("LegalForm", {1, 2}, QStringLiteral("1（法人）または 2（個人）")),
              // The period is shown and typed in three digits ("第999期" at most).
              number("Period", 1, 999, QStringLiteral("1～999の整数")),
              number("CustomerNo", 0, kLargest, QStringLiteral("0以上の整数"))}},
            {QStringLiteral("Company"), company},
            {QStringLiteral("Programs"), {text("Calculator"), text("SystemInfo")}},
            {QStringLiteral("Network"), network},
            ftpSection(QStringLiteral("GradingFtp"), {secret("Password")}),
            mailSection(),
            {QStringLiteral("Service"), {text("WebHost"), text("MailAddress")}},
        };
    }();
    return layout;
}

// No plain Password belongs to [Ftp] here, only to [Mail]. One found under [Ftp] may thus be the
// mail account's or a mistyped Password1 or Password2, and the check can ask which.
const SettingsLayout& updaterSettingsLayout() {
    static const SettingsLayout layout{
        ftpSection(QStringLiteral("Ftp"), {secret("Password1"), secret("Password2")}),
        {QStringLiteral("Network"), timeoutKeys()},
        {QStringLiteral("Update"), {seconds("Timeout")}},
        mailSection(),
    };
    return layout;
}

std::optional<int> CheckedSettings::number(const QString& group, const QString& key) const {
    // Every value is one its key takes: the check has named any other.
    QString unused;
    // A file with a problem leaves `ini` empty, so this gives nullopt then as well. Test ok()
    // first to tell a refused file from a key not written.
    return layout ? settingNumber(ini, path, *layout, group, key, &unused) : std::nullopt;
}

// A missing file is no problem: it parses to no lines, ok() is true, and callers fall back to
// their defaults.
CheckedSettings readSettings(const QString& path, SettingsCheck when) {
    CheckedSettings s;
    s.path = path;
    // The name is compared exactly, case included, and the folder plays no part.
    s.layout = QFileInfo(path).fileName() == QLatin1String(kUpdaterSettingsFileName)
                   ? &updaterSettingsLayout()
                   : &installSettingsLayout();
    SettingsFile ini = SettingsFile::read(path);
    // `when` changes only the wording of the message; the same checks run either way.
    s.problem = settingsFileProblem(path, ini, *s.layout, when);
    // ok() looks at `problem`, so this has to come after the check has set it.
    if (s.ok()) s.ini = std::move(ini);
    return s;
}

QString settingsPath(const QString& appPath) {
    return appPath + QLatin1Char('/') + QLatin1String(kSettingsFileName);
}

QString defaultAppPath() {
    // A variable that is set but empty counts as not set.
    const QString env = qEnvironmentVariable("DORVANE_HOME");
    QString path = env.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/dorvane")
                       : env;
    // Resolves "." and ".." and doubled separators: "/srv/x/../data//" becomes "/srv/data". A
    // relative path stays relative to the working directory. The loop below spares "/" itself.
    path = QDir::cleanPath(path);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

InstallSettings readInstallSettings(const QString& appPath) {
    const QString file = settingsPath(appPath);
    // Nothing of a file with a line that cannot be read is used: the line
    // may have been meant to hold any of the settings. A line that nothing
    // reads was meant to say something all the same (a key misspelt, a
    // section cut short): left to a default, the region or the mode would
    // silently be another than the user set.
    const CheckedSettings checked = readSettings(file, SettingsCheck::AtStart);
    const SettingsFile& ini = checked.ini;
    InstallSettings s;
    if (!checked.ok()) {
        // The other fields keep the struct's defaults. `mode` is then 0, which is neither
        // operating mode.
        s.problem = checked.problem;
        return s;
    }
    // Every number is one its key takes: the check above names any other.
    const QString install = QStringLiteral("Install");
    // The fallback stands for a key that is not written. "Mode=" with nothing after it is
    // different: the check has already refused it.
    auto whole = [&](const char* key, int fallback) {
        return settingNumber(ini, file, installSettingsLayout(), install, QLatin1String(key),
                             &s.problem)
            .value_or(fallback);
    };
    s.mode = whole("Mode", kSingleCompanyMode);
    s.userId = ini.value(install, QStringLiteral("UserID"));
    // Two digits (the prefecture's) or five; "０１" typed with the input
    // method on is 01. Empty: no region.
    s.regionCode = halfWidthDigits(ini.value(install, QStringLiteral("RegionCode")).trimmed());
    s.prefecture = ini.value(install, QStringLiteral("Prefecture"));
    s.officeName = ini.value(install, QStringLiteral("OfficeName"));
    s.legalForm = whole("LegalForm", 1);
    s.period = whole("Period", 1);
    s.customerNo = whole("CustomerNo", 0);

    const QString company = QStringLiteral("Company");
    for (const ProfileKey& k : kProfileKeys) {
        const QString text = ini.value(company, QLatin1String(k.key));
        // The parser has cut spaces and tabs around an unquoted value, so blanks alone get past
        // this test only when written in quotes.
        if (text.isEmpty()) continue;
        QVariant value = text;
        // Only `value` is converted. For "１００" the entry keeps `text` as "１００" while `value` is
        // "100".
        if (k.kind == ProfileKind::Digits) value = halfWidthDigits(text);
        if (k.kind == ProfileKind::Number) {
            // A value of blanks alone leaves the column empty, as no value does.
            const std::optional<int> n = settingNumber(ini, file, installSettingsLayout(), company,
                                                       QLatin1String(k.key), &s.problem);
            value = n ? QVariant(*n) : QVariant();
        }
        s.profile.push_back({QLatin1String(k.key), QString::fromUtf8(k.column), text, value});
    }
    return s;
}

// Each value must be one that installSettingsLayout() takes, since a file written from these bytes
// is checked like any other: RegionCode has five digits, Unit lies within 1 to 3.
QByteArray defaultInstallSettings() {
    // Section, key, value.
    static constexpr const char* kDefaults[][3] = {
        {"Install", "Mode", "1"},
        {"Install", "UserID", "DV000001"},
        {"Install", "RegionCode", "13000"},
        {"Install", "Prefecture", "東京都"},
        {"Install", "OfficeName", "ドルヴァン建設株式会社"},
        {"Install", "LegalForm", "1"},
        {"Install", "Period", "1"},
        {"Install", "CustomerNo", "1"},
        {"Company", "KanaName", "ﾄﾞﾙｳﾞｧﾝｹﾝｾﾂ"},
        {"Company", "PeriodStartYear", "6"},  // Reiwa 6 = 2024
        {"Company", "PeriodStartMonth", "4"},
        {"Company", "PeriodStartDay", "1"},
        {"Company", "PeriodEndYear", "7"},
        {"Company", "PeriodEndMonth", "3"},
        {"Company", "PeriodEndDay", "31"},
        {"Company", "Unit", "1"},
    };
    SettingsFile ini;
    // setValue() writes a section's heading when its first key arrives and puts later keys after
    // the section's last line. [Company] is set off from [Install] by a blank line.
    for (const auto& [group, key, value] : kDefaults)
        ini.setValue(QLatin1String(group), QLatin1String(key), QString::fromUtf8(value));
    return ini.bytes();
}

namespace {

QString readHost(const QString& appPath, const QString& group, const QString& key,
                 QString* problem) {
    const CheckedSettings settings = readSettings(settingsPath(appPath));
    if (!settings.ok()) {
        if (problem) *problem = settings.problem;
        return QString();
    }
    // A value of slashes alone ends up empty here and so gives the default host.
    QString host = settings.value(group, key).trimmed();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host.isEmpty() ? QString::fromLatin1(kDefaultKaisetuHost) : host;
}

}  // namespace

QString readKaisetuHost(const QString& appPath, QString* problem) {
    return readHost(appPath, QStringLiteral("Network"), QStringLiteral("KaisetuHost"), problem);
}

// Falls back to the built-in default, not to a KaisetuHost that the file may set.
QString readServiceWebHost(const QString& appPath, QString* problem) {
    return readHost(appPath, QStringLiteral("Service"), QStringLiteral("WebHost"), problem);
}

QStringList readProgramCommands(const QString& appPath, const QString& key,
                                const QStringList& fallback, QString* problem) {
    const CheckedSettings settings = readSettings(settingsPath(appPath));
    if (!settings.ok()) {
        if (problem) *problem = settings.problem;
        return {};
    }
    // Empty items are dropped, so a value of commas alone gives the fallback, just as a missing
    // key does.
    const QStringList configured = settings.list(QStringLiteral("Programs"), key);
    return configured.isEmpty() ? fallback : configured;
}

// Pass only settings whose `problem` is empty: nothing is tested here, and the defaults of a
// refused file would be copied as they are. The company profile is not copied.
void applyInstallSettings(const InstallSettings& s) {
    // The narrowing casts here and for the period lose nothing for checked settings: the table
    // allows modes 1 and 11, and periods 1 to 999.
    GLB.GLB_Kanrisya = static_cast<uint8_t>(s.mode);
    GLB.GLB_UserID = s.userId;
    // Both accepted forms give the prefecture: "13000" becomes "13", and "01" stays "01".
    GLB.GLB_TiikiCD = s.regionCode.left(2);
    GLB.GLB_TodofukenMei = s.prefecture;
    GLB.GLB_JimusyoMei = s.officeName;
    GLB.GLB_HoKoKbn = s.legalForm;
    GLB.GLB_Kessanki = static_cast<int16_t>(s.period);
    GLB.GLB_KanriNo = s.customerNo;
}

// Answers from the shared state, not the file, so a Mode edited while the program runs has no
// effect until the settings are read and applied again.
bool isOfficeMode() { return GLB.GLB_Kanrisya == kOfficeMode; }

}  // namespace app
