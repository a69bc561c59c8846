#include "state/Settings.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

#include "state/GlobalState.h"
#include "state/SettingsFile.h"

namespace app {

namespace {

// INI key -> company record column of the initial profile.
struct ProfileKey {
    const char* key;
    const char* column;
    bool number;
};
constexpr ProfileKey kProfileKeys[] = {
    {"KanaName", "事業所カナ名", false},
    {"Representative", "代表者名", false},
    {"RepresentativeTitle", "代表者役職", false},
    {"PostCode1", "郵便番号1", false},
    {"PostCode2", "郵便番号2", false},
    {"Address", "所在地", false},
    {"Phone", "電話番号", false},
    {"Fax", "Fax番号", false},
    {"PeriodStartYear", "決算期開始年", true},
    {"PeriodStartMonth", "決算期開始月", true},
    {"PeriodStartDay", "決算期開始日", true},
    {"PeriodEndYear", "決算期終了年", true},
    {"PeriodEndMonth", "決算期終了月", true},
    {"PeriodEndDay", "決算期終了日", true},
    {"Permit1", "許可番号1", false},
    {"Permit2", "許可番号2", false},
    {"Permit3", "許可番号3", false},
    {"Permit4", "許可番号4", false},
    {"Unit", "単位", true},
};

}  // namespace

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
    // may have been meant to hold any of the settings.
    if (ini.fault()) {
        s.problem = settingsFaultMessage(file, *ini.fault());
        return s;
    }
    const QString install = QStringLiteral("Install");
    // A whole number within its range, else the setting is named to the
    // user: a value that silently wraps or reads as 0 would store a period
    // or a legal form that nothing else can handle.
    auto whole = [&](const char* key, const char* label, int fallback, auto accepts,
                     const QString& expected) {
        const std::optional<QString> v = ini.find(install, QLatin1String(key));
        if (!v) return fallback;
        bool ok = false;
        const qlonglong n = v->trimmed().toLongLong(&ok);
        if (ok && accepts(n)) return static_cast<int>(n);
        if (s.problem.isEmpty()) {
            s.problem = QStringLiteral(
                            "設定ファイル「%1」の %2（%3）の値「%4」が正しくありません。"
                            "\r\r%5を指定して下さい。")
                            .arg(QLatin1String(kSettingsFileName), QLatin1String(key),
                                 QString::fromUtf8(label), *v, expected);
        }
        return fallback;
    };
    s.mode = whole(
        "Mode", "運用形態", kSingleCompanyMode,
        [](qlonglong n) { return n == kSingleCompanyMode || n == kOfficeMode; },
        QStringLiteral("%1（単独）または%2（事務所）").arg(kSingleCompanyMode).arg(kOfficeMode));
    s.userId = ini.value(install, QStringLiteral("UserID"));
    s.regionCode = ini.value(install, QStringLiteral("RegionCode"));
    s.prefecture = ini.value(install, QStringLiteral("Prefecture"));
    s.officeName = ini.value(install, QStringLiteral("OfficeName"));
    s.legalForm = whole(
        "LegalForm", "法人個人区分", 1, [](qlonglong n) { return n == 1 || n == 2; },
        QStringLiteral("1（法人）または2（個人）"));
    // The period is shown and typed in three digits ("第999期" at most).
    s.period = whole(
        "Period", "処理決算期", 1, [](qlonglong n) { return n >= 1 && n <= 999; },
        QStringLiteral("1～999の整数"));
    s.customerNo = whole(
        "CustomerNo", "お客様番号", 0, [](qlonglong n) { return n >= 0 && n <= 2147483647; },
        QStringLiteral("0以上の整数"));

    const QString company = QStringLiteral("Company");
    for (const ProfileKey& k : kProfileKeys) {
        const QString text = ini.value(company, QLatin1String(k.key));
        if (text.isEmpty()) continue;
        QVariant value = text;
        if (k.number) {
            bool ok = false;
            const int n = text.toInt(&ok);
            value = ok ? QVariant(n) : QVariant();
        }
        s.profile.push_back({QLatin1String(k.key), QString::fromUtf8(k.column), text, value});
    }
    for (const QString& key : ini.keys(company)) {
        const bool known =
            std::any_of(std::begin(kProfileKeys), std::end(kProfileKeys),
                        [&](const ProfileKey& k) { return key == QLatin1String(k.key); });
        if (!known) s.unknownProfileKeys << key;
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
