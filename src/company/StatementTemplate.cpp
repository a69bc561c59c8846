/*
 * Fills Ks_Zaihyo from a template table of a second database, reading over its own connection and
 * reusing one prepared insert per line. It opens no transaction, so undoing lines already written
 * after a failure is up to the caller.
 */
#include "company/StatementTemplate.h"

#include "database/CodeLists.h"
#include "database/Openers.h"

namespace company {

QString statementTemplateTable(bool hokkaido) {
    return hokkaido ? QStringLiteral("Ks_Zaihyo_Hk_new") : QStringLiteral("Ks_Zaihyo_Zk_new");
}

int copyStatementTemplate(db::Connection& target, const QString& table, bool corporation,
                          int dataVersion, const db::Value& period) {
    db::Connection org = db::OpenOrgDatabase();
    db::Statement src = org.prepare(
        QStringLiteral(
            "SELECT 建設科目CD, 科目分類No, 科目分類識別, 正負識別, 内部処理正負, 集計識別, "
            "科目編集識別, 金額編集識別, 貸借正負, 個人科目名, 個人非表示識別, "
            "個人非印刷識別, 法人科目名, 法人非表示識別, 法人非印刷識別 FROM %1 "
            "ORDER BY 建設科目CD;")
            .arg(table));
    db::Statement ins = target.prepare(QStringLiteral(
        "INSERT INTO Ks_Zaihyo (建設科目CD, 科目分類No, 科目分類識別, 正負識別, 内部処理正負, "
        "集計識別, "
        "科目編集識別, 金額編集識別, 貸借正負, 個人科目名, 個人非表示識別, 個人非印刷識別, "
        "法人科目名, 法人非表示識別, 法人非印刷識別, 建設科目名, 非表示識別, 非印刷識別, 並び順, "
        "決算期) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"));
    // Index into the zero-based select list: 9 is 個人科目名, 12 is 法人科目名, each followed by its two
    // flags. Reordering the select breaks this.
    const int wording = corporation ? 12 : 9;  // 法人 or 個人 name and flags
    int lines = 0;
    while (src.next()) {
        ins.reset();
        for (int i = 0; i < 15; ++i) ins.bind(i + 1, src.value(i));
        ins.bind(16, src.value(wording));
        ins.bind(17, src.value(wording + 1));
        ins.bind(18, src.value(wording + 2));
        // 並び順 carries the data version on the version line and stays Null on the other lines.
        ins.bind(
            19, src.value(0).toInt() == codes::kVersionLine ? db::Value(dataVersion) : db::Value());
        ins.bind(20, period);
        ins.run();
        ++lines;
    }
    return lines;
}

}  // namespace company
