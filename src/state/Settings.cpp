#include "state/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

#include "state/GlobalState.h"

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

QString settingsPath(const QString& appPath) {
    return appPath + QLatin1Char('/') + QLatin1String(kSettingsFileName);
}

}  // namespace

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
    QSettings ini(settingsPath(appPath), QSettings::IniFormat);
    InstallSettings s;
    ini.beginGroup(QStringLiteral("Install"));
    // A whole number within its range, else the setting is named to the
    // user: a value that silently wraps or reads as 0 would store a period
    // or a legal form that nothing else can handle.
    auto whole = [&](const char* key, const char* label, int fallback, auto accepts,
                     const QString& expected) {
        const QVariant v = ini.value(QLatin1String(key));
        if (!v.isValid()) return fallback;
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (ok && accepts(n)) return static_cast<int>(n);
        if (s.problem.isEmpty()) {
            s.problem = QStringLiteral(
                            "設定ファイル「%1」の %2（%3）の値「%4」が正しくありません。"
                            "\r\r%5を指定して下さい。")
                            .arg(QLatin1String(kSettingsFileName), QLatin1String(key),
                                 QString::fromUtf8(label), v.toString(), expected);
        }
        return fallback;
    };
    s.mode = whole(
        "Mode", "運用形態", kSingleCompanyMode,
        [](qlonglong n) { return n == kSingleCompanyMode || n == kOfficeMode; },
        QStringLiteral("%1（単独）または%2（事務所）").arg(kSingleCompanyMode).arg(kOfficeMode));
    s.userId = ini.value(QStringLiteral("UserID")).toString();
    s.regionCode = ini.value(QStringLiteral("RegionCode")).toString();
    s.prefecture = ini.value(QStringLiteral("Prefecture")).toString();
    s.officeName = ini.value(QStringLiteral("OfficeName")).toString();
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
    ini.endGroup();

    ini.beginGroup(QStringLiteral("Company"));
    for (const ProfileKey& k : kProfileKeys) {
        const QVariant v = ini.value(QLatin1String(k.key));
        // A value with a "," comes as a list, whose text is empty: it is
        // listed without a value, for the first start to name it rather
        // than drop it.
        const bool list = v.typeId() == QMetaType::QStringList;
        const QString text = v.toString();
        if (!v.isValid() || (text.isEmpty() && !list)) continue;
        QVariant value;
        if (k.number) {
            bool ok = false;
            const int n = text.toInt(&ok);
            if (ok) value = n;
        } else if (!list) {
            value = text;
        }
        s.profile.push_back({QLatin1String(k.key), QString::fromUtf8(k.column), value});
    }
    for (const QString& key : ini.childKeys()) {
        const bool known =
            std::any_of(std::begin(kProfileKeys), std::end(kProfileKeys),
                        [&](const ProfileKey& k) { return key == QLatin1String(k.key); });
        if (!known) s.unknownProfileKeys << key;
    }
    ini.endGroup();
    return s;
}

bool writeDefaultInstallSettings(const QString& appPath) {
    QSettings ini(settingsPath(appPath), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Install"));
    ini.setValue(QStringLiteral("Mode"), 1);
    ini.setValue(QStringLiteral("UserID"), QStringLiteral("DV000001"));
    ini.setValue(QStringLiteral("RegionCode"), QStringLiteral("13000"));
    ini.setValue(QStringLiteral("Prefecture"), QStringLiteral("東京都"));
    ini.setValue(QStringLiteral("OfficeName"), QStringLiteral("ドルヴァン建設株式会社"));
    ini.setValue(QStringLiteral("LegalForm"), 1);
    ini.setValue(QStringLiteral("Period"), 1);
    ini.setValue(QStringLiteral("CustomerNo"), 1);
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Company"));
    ini.setValue(QStringLiteral("KanaName"), QStringLiteral("ﾄﾞﾙｳﾞｧﾝｹﾝｾﾂ"));
    ini.setValue(QStringLiteral("PeriodStartYear"), 6);  // Reiwa 6 = 2024
    ini.setValue(QStringLiteral("PeriodStartMonth"), 4);
    ini.setValue(QStringLiteral("PeriodStartDay"), 1);
    ini.setValue(QStringLiteral("PeriodEndYear"), 7);
    ini.setValue(QStringLiteral("PeriodEndMonth"), 3);
    ini.setValue(QStringLiteral("PeriodEndDay"), 31);
    ini.setValue(QStringLiteral("Unit"), 1);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

namespace {

QString readHost(const QString& appPath, const QString& key) {
    QSettings ini(settingsPath(appPath), QSettings::IniFormat);
    QString host = ini.value(key).toString().trimmed();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host.isEmpty() ? QString::fromLatin1(kDefaultKaisetuHost) : host;
}

}  // namespace

QString readKaisetuHost(const QString& appPath) {
    return readHost(appPath, QStringLiteral("Network/KaisetuHost"));
}

QString readServiceWebHost(const QString& appPath) {
    return readHost(appPath, QStringLiteral("Service/WebHost"));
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
