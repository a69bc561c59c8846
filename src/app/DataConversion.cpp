#include "app/DataConversion.h"

#include <QStringList>

#include "company/Office.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "database/RuleVersion.h"
#include "platform/MessageBox.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace app {

void ConvertData2012To2015() {
    const QString title = QStringLiteral("データ変換メッセージ");
    // With no client company selected the working file is scratch: what a
    // conversion wrote there would belong to no client.
    if (isOfficeMode() && GLB.GLB_KanriNo == 0) {
        platform::beep();
        platform::msgBox(QString::fromUtf8(company::kNoClientText) +
                             QStringLiteral("\r\r[事業所登録・指定]で処理する事業所を指定してから"
                                            "実行して下さい。"),
                         platform::Buttons::Ok, platform::Icon::Information, title);
        return;
    }
    const QString onlyFrom2012 =
        QStringLiteral("このメニューで変換できるデータは、2012年のデータのみです。");
    if (GLB.GLB_DataVer <= 4) {
        platform::msgBox(
            QStringLiteral("現在のデータは、2008年改正以前のデータです。変換はできません。\r\r") +
                onlyFrom2012,
            platform::Buttons::Ok, platform::Icon::Information, title);
        return;
    }
    // A period kept on the 2008 or the 2011 rules holds its W items in an
    // older layout, which the rules from 2015 on would read shifted.
    if (GetRuleVersion(GLB.GLB_Kessanki) < codes::kRule2012) {
        platform::msgBox(onlyFrom2012, platform::Buttons::Ok, platform::Icon::Information, title);
        return;
    }
    if (IsRuleVersion2015(GLB.GLB_Kessanki)) {
        platform::msgBox(
            QStringLiteral(
                "現在のデータは既に、2015年改正後データです。\r\r変換の必要はありません。"),
            platform::Buttons::Ok, platform::Icon::Information, title);
        return;
    }
    platform::beep();
    if (platform::msgBox(QStringLiteral("2012年のデータを、2015年改正対応のデータに変換します。\r\r"
                                        "一旦変換すると元に戻せません。よろしいですか？"),
                         platform::Buttons::YesNo, platform::Icon::Exclamation,
                         QStringLiteral("2015年版へのデータ変換確認"),
                         2) != platform::Answer::Yes) {
        return;
    }
    static const char* const kNames[] = {"技術職員数all",    "若年数_継続", "若年数_継続_割合",
                                         "若年数_継続_点数", "若年数_新規", "若年数_新規_割合",
                                         "若年数_新規_点数"};
    const int period = GLB.GLB_Kessanki;
    db::Connection c = db::OpenMainDatabase();
    db::Transaction t(c);
    // A period that followed the 2015 rules before and was set back to the
    // 2012 rules still holds some of these elements; each code is kept once.
    db::Statement has =
        c.prepare(QStringLiteral("SELECT 1 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;"));
    db::Statement add =
        c.prepare(QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 要素名) VALUES (?, ?, ?);"));
    for (int i = 0; i < 7; ++i) {
        const int code = 221 + i;
        has.reset();
        has.bindAll(period, code);
        if (has.next()) continue;
        add.reset();
        add.bindAll(period, code, QString::fromUtf8(kNames[i]));
        add.run();
    }
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=4 WHERE 決算期=? AND 要素CD=210;"), {period});
    t.commit();
}

}  // namespace app
