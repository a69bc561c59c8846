#include "state/Settings.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <initializer_list>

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
struct ProfileKey {
    const char* key;
    const char* column;
    ProfileKind kind;
};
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

QStringList keyList(std::initializer_list<const char*> keys) {
    QStringList list;
    for (const char* key : keys) list << QLatin1String(key);
    return list;
}

// Sections both programs read alike.
SettingsSection mailSection() {
    return {QStringLiteral("Mail"),
            keyList({"Send", "Receive", "User", "Password", "From", "StartTls", "CaFile"})};
}
QStringList timeoutKeys() { return keyList({"ConnectTimeout", "StallTimeout"}); }

}  // namespace

const SettingsLayout& installSettingsLayout() {
    static const SettingsLayout layout = [] {
        QStringList company;
        for (const ProfileKey& k : kProfileKeys) company << QLatin1String(k.key);
        return SettingsLayout{
            {QStringLiteral("Install"),
             keyList({"Mode", "UserID", "RegionCode", "Prefecture", "OfficeName", "LegalForm",
                      "Period", "CustomerNo"})},
            {QStringLiteral("Company"), company},
            {QStringLiteral("Programs"), keyList({"Calculator", "SystemInfo"})},
            {QStringLiteral("Network"),
             keyList({"CheckHost", "CheckPort", "KaisetuHost"}) + timeoutKeys()},
            {QStringLiteral("GradingFtp"),
             keyList({"Host", "Port", "User", "Password", "Folder", "Tls", "CaFile"})},
            mailSection(),
            {QStringLiteral("Service"), keyList({"WebHost", "MailAddress"})},
        };
    }();
    return layout;
}

const SettingsLayout& updaterSettingsLayout() {
    static const SettingsLayout layout{
        {QStringLiteral("Ftp"),
         keyList({"Host", "Port", "User", "Password1", "Password2", "Folder", "Tls", "CaFile"})},
        {QStringLiteral("Network"), timeoutKeys()},
        {QStringLiteral("Update"), keyList({"Timeout"})},
        mailSection(),
    };
    return layout;
}

QString settingsPath(const QString& appPath) {
    return appPath + QLatin1Char('/') + QLatin1String(kSettingsFileName);
}

QString defaultAppPath() {
    const QString env = qEnvironmentVariable("DORVANE_HOME");
    QString path = env.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/dorvane")
                       : env;
    path = QDir::cleanPath(path);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

InstallSettings readInstallSettings(const QString& appPath) {
    const QString file = settingsPath(appPath);
    const SettingsFile ini = SettingsFile::read(file);
    InstallSettings s;
    // Nothing of a file with a line that cannot be read is used: the line
    // may have been meant to hold any of the settings. A line that nothing
    // reads was meant to say something all the same (a key misspelt, a
    // section cut short): left to a default, the region or the mode would
    // silently be another than the user set.
    if (const QString problem = settingsFileProblem(file, ini, installSettingsLayout());
        !problem.isEmpty()) {
        s.problem = problem;
        return s;
    }
    const QString install = QStringLiteral("Install");
    auto badValue = [&](const char* key, const char* label, const QString& value,
                        const QString& expected) {
        if (!s.problem.isEmpty()) return;
        s.problem = QStringLiteral(
                        "設定ファイル「%1」の %2（%3）の値「%4」が正しくありません。"
                        "\r\r%5を指定して下さい。")
                        .arg(QLatin1String(kSettingsFileName), QLatin1String(key),
                             QString::fromUtf8(label), value, expected);
    };
    // A whole number within its range, else the setting is named to the
    // user: a value that silently wraps or reads as 0 would store a period
    // or a legal form that nothing else can handle.
    auto whole = [&](const char* key, const char* label, int fallback, auto accepts,
                     const QString& expected) {
        const std::optional<QString> v = ini.find(install, QLatin1String(key));
        if (!v) return fallback;
        const std::optional<int> n = settingsNumber(*v);
        if (n && accepts(*n)) return *n;
        badValue(key, label, *v, expected);
        return fallback;
    };
    s.mode = whole(
        "Mode", "運用形態", kSingleCompanyMode,
        [](int n) { return n == kSingleCompanyMode || n == kOfficeMode; },
        QStringLiteral("%1（単独）または%2（事務所）").arg(kSingleCompanyMode).arg(kOfficeMode));
    s.userId = ini.value(install, QStringLiteral("UserID"));
    // Five digits, the first two the prefecture's: a code of another length
    // would still give a region by its first two characters, and "０１"
    // typed with the input method on none at all. Empty: no region.
    if (const std::optional<QString> v = ini.find(install, QStringLiteral("RegionCode"))) {
        const QString code = halfWidthDigits(v->trimmed());
        const bool digits = std::all_of(code.begin(), code.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (code.isEmpty() || (code.size() == 5 && digits)) {
            s.regionCode = code;
        } else {
            badValue("RegionCode", "地域コード", *v,
                     QStringLiteral("5桁の数字（北海道は01000、東京都は13000）"));
        }
    }
    s.prefecture = ini.value(install, QStringLiteral("Prefecture"));
    s.officeName = ini.value(install, QStringLiteral("OfficeName"));
    s.legalForm = whole(
        "LegalForm", "法人個人区分", 1, [](int n) { return n == 1 || n == 2; },
        QStringLiteral("1（法人）または2（個人）"));
    // The period is shown and typed in three digits ("第999期" at most).
    s.period = whole(
        "Period", "処理決算期", 1, [](int n) { return n >= 1 && n <= 999; },
        QStringLiteral("1～999の整数"));
    s.customerNo = whole(
        "CustomerNo", "お客様番号", 0, [](int n) { return n >= 0; }, QStringLiteral("0以上の整数"));

    const QString company = QStringLiteral("Company");
    for (const ProfileKey& k : kProfileKeys) {
        const QString text = ini.value(company, QLatin1String(k.key));
        if (text.isEmpty()) continue;
        QVariant value = text;
        if (k.kind == ProfileKind::Digits) value = halfWidthDigits(text);
        if (k.kind == ProfileKind::Number) {
            const std::optional<int> n = settingsNumber(text);
            value = n ? QVariant(*n) : QVariant();
        }
        s.profile.push_back({QLatin1String(k.key), QString::fromUtf8(k.column), text, value});
    }
    return s;
}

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
    for (const auto& [group, key, value] : kDefaults)
        ini.setValue(QLatin1String(group), QLatin1String(key), QString::fromUtf8(value));
    return ini.bytes();
}

namespace {

QString readHost(const QString& appPath, const QString& group, const QString& key) {
    QString host = SettingsFile::read(settingsPath(appPath)).value(group, key).trimmed();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host.isEmpty() ? QString::fromLatin1(kDefaultKaisetuHost) : host;
}

}  // namespace

QString readKaisetuHost(const QString& appPath) {
    return readHost(appPath, QStringLiteral("Network"), QStringLiteral("KaisetuHost"));
}

QString readServiceWebHost(const QString& appPath) {
    return readHost(appPath, QStringLiteral("Service"), QStringLiteral("WebHost"));
}

void applyInstallSettings(const InstallSettings& s) {
    GLB.GLB_Kanrisya = static_cast<uint8_t>(s.mode);
    GLB.GLB_UserID = s.userId;
    GLB.GLB_TiikiCD = s.regionCode.left(2);
    GLB.GLB_TodofukenMei = s.prefecture;
    GLB.GLB_JimusyoMei = s.officeName;
    GLB.GLB_HoKoKbn = s.legalForm;
    GLB.GLB_Kessanki = static_cast<int16_t>(s.period);
    GLB.GLB_KanriNo = s.customerNo;
}

bool isOfficeMode() { return GLB.GLB_Kanrisya == kOfficeMode; }

}  // namespace app
