#include "app/Startup.h"

#include "app/state/GlobalState.h"
#include "app/state/Settings.h"
#include "company/CompanyDataSet.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "database/RuleVersion.h"
#include "platform/MessageBox.h"

namespace app {

namespace {

void createCompanyRecord(const InstallSettings& s) {
    db::Connection c = db::OpenMainDatabase();
    QStringList columns = {QStringLiteral("管理No"), QStringLiteral("地域CD"),
                           QStringLiteral("地域名"),  QStringLiteral("事業所名"),
                           QStringLiteral("法人個人識別"), QStringLiteral("処理決算期"),
                           QStringLiteral("UserID")};
    std::vector<db::Value> values = {s.customerNo, s.regionCode.left(2), s.prefecture,
                                     s.officeName, s.legalForm,          s.period,
                                     s.userId};
    for (const auto& [column, value] : s.profile) {
        columns << column;
        values.push_back(value);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    db::Statement ins = c.prepare(QStringLiteral("INSERT INTO jigyo_mas (%1) VALUES (%2);")
                                      .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (size_t i = 0; i < values.size(); ++i) {
        // Empty texts of the profile are stored as Null, as the entry screens do.
        const db::Value& v = values[i];
        ins.bind(static_cast<int>(i) + 1,
                 v.typeId() == QMetaType::QString && v.toString().isEmpty() ? db::Value() : v);
    }
    ins.run();
}

}  // namespace

bool loadCompanyAtStart() {
    GLB.GLB_KiSelect = 1;
    const InstallSettings settings = readInstallSettings(GLB.GLB_AppPath);
    applyInstallSettings(settings);
    GLB.GLB_KingakuTani = 1;

    bool firstRun = false;
    {
        db::Connection c = db::OpenMainDatabase();
        db::Statement s = c.prepare(
            QStringLiteral("SELECT 管理No, 事業所名, 法人個人識別, 処理決算期 FROM jigyo_mas;"));
        if (s.next()) {
            GLB.GLB_KanriNo = s.value(0).toInt();
            GLB.GLB_JigyoMei = s.value(1).toString();
            GLB.GLB_HoKoKbn = s.value(2);
            GLB.GLB_Kessanki = static_cast<int16_t>(s.value(3).toInt());
        } else {
            firstRun = true;
        }
    }
    if (firstRun) {
        platform::beep();
        platform::msgBox(QStringLiteral("『ドルヴァン』のご利用ありがとうございます。"
                                        "末永くご愛顧の程よろしくお願い申し上げます。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("ご利用のご挨拶"));
        if (GLB.GLB_Kanrisya != 11 && !CreateCompanyDataSet(GLB.GLB_HoKoKbn, GLB.GLB_Kessanki)) {
            return false;
        }
        createCompanyRecord(settings);
    }

    GLB.GLB_DataVer = GetDataVersion(GLB.GLB_Kessanki);
    UpgradeTables();
    GLB.GLB_RuleVersion = static_cast<uint8_t>(GetRuleVersion(GLB.GLB_Kessanki));
    if (GLB.GLB_DataVer < 3) {
        platform::beep();
        platform::msgBox(QStringLiteral("データが2008年より古いため、起動できません。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("データ異常エラー"));
        return false;
    }
    return true;
}

void RefreshCompanyState() {
    {
        db::Connection c = db::OpenMainDatabase();
        db::Statement s = c.prepare(QStringLiteral("SELECT 処理決算期, 法人個人識別 FROM jigyo_mas;"));
        if (s.next()) {
            GLB.GLB_Kessanki = static_cast<int16_t>(s.value(0).toInt());
            GLB.GLB_HoKoKbn = s.value(1);
        }
    }
    GLB.GLB_DataVer = GetDataVersion(GLB.GLB_Kessanki);
    UpgradeTables();
}

}  // namespace app
