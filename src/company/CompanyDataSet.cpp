#include "company/CompanyDataSet.h"

#include <QFile>

#include "app/state/GlobalState.h"
#include "database/Database.h"
#include "database/FileOps.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"

namespace company {
namespace {
std::function<void(int)> g_stepHook;
void step(int n) {
    if (g_stepHook) g_stepHook(n);
}
}  // namespace
void setDataSetStepHook(std::function<void(int)> hook) { g_stepHook = std::move(hook); }
}  // namespace company

namespace {

bool isCorporation(const QVariant& legalForm) {
    bool ok = false;
    const double v = legalForm.toString().trimmed().toDouble(&ok);
    return ok && v == 1;
}

void showDamaged() {
    platform::beep();
    platform::msgBox(QStringLiteral("データファイルが異常です。\r\rユーザーサポートまでご連絡下さい。"),
                     platform::Buttons::Ok, platform::Icon::Exclamation,
                     QStringLiteral("データ異常"));
}

struct Damaged {};

// Copies every template line into Ks_Zaihyo, worded for the legal form.
void CreateKsZaihyoFromTemplate(db::Connection& target, bool corporation, int dataVersion) {
    db::Connection org = db::OpenOrgDatabase();
    const QString table = dataVersion == 5 ? QStringLiteral("Ks_Zaihyo_Zk_new")
                                           : QStringLiteral("Ks_Zaihyo_Hk_new");
    const bool targetHasRows =
        target.scalar(QStringLiteral("SELECT 1 FROM Ks_Zaihyo LIMIT 1;")).isValid();
    db::Statement src = org.prepare(
        QStringLiteral("SELECT 建設科目CD, 科目分類No, 科目分類識別, 正負識別, 内部処理正負, 集計識別, "
                       "科目編集識別, 金額編集識別, 貸借正負, 個人科目名, 個人非表示識別, "
                       "個人非印刷識別, 法人科目名, 法人非表示識別, 法人非印刷識別 FROM %1 "
                       "ORDER BY 建設科目CD;")
            .arg(table));
    db::Statement ins = target.prepare(QStringLiteral(
        "INSERT INTO Ks_Zaihyo (建設科目CD, 科目分類No, 科目分類識別, 正負識別, 内部処理正負, 集計識別, "
        "科目編集識別, 金額編集識別, 貸借正負, 個人科目名, 個人非表示識別, 個人非印刷識別, "
        "法人科目名, 法人非表示識別, 法人非印刷識別, 建設科目名, 非表示識別, 非印刷識別, 並び順) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"));
    int lines = 0;
    while (src.next()) {
        if (targetHasRows) throw Damaged{};
        ins.reset();
        for (int i = 0; i < 15; ++i) ins.bind(i + 1, src.value(i));
        const int off = corporation ? 12 : 9;  // 法人 or 個人 name and flags
        ins.bind(16, src.value(off));
        ins.bind(17, src.value(off + 1));
        ins.bind(18, src.value(off + 2));
        ins.bind(19, src.value(0).toInt() == 99 ? db::Value(dataVersion) : db::Value());
        ins.run();
        ++lines;
    }
    if (lines == 0) throw Damaged{};
}

}  // namespace

bool CreateCompanyDataSet(const QVariant& legalForm, int period) {
    const int dataVersion = GLB.GLB_TiikiCD == QLatin1String("01") ? 6 : 5;
    const QString working = db::appFile(QLatin1String(db::kMainFile));
    const QString tmp = db::temporaryPathBeside(working);
    bool ok = false;
    try {
        company::step(1);
        QString error;
        if (!db::copyFileAtomically(db::appFile(QLatin1String(db::kSetFile)), tmp, &error)) {
            throw db::Error(0, error);
        }
        {
            db::Connection c = db::Connection::open(tmp);
            db::Transaction t(c);
            company::step(2);
            CreateKsZaihyoFromTemplate(c, isCorporation(legalForm), dataVersion);
            company::step(3);
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 決算期=?;"), {period});
            c.run(QStringLiteral("UPDATE Kandaka_Gj SET 決算期=?;"), {period});
            c.run(QStringLiteral("UPDATE W_Yoso SET 決算期=?;"), {period});
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=4 WHERE 要素CD=210;"));
            c.run(QStringLiteral("UPDATE QandA SET 決算期=?;"), {period});
            // The seed's analysis rows belong to its one period as well.
            c.run(QStringLiteral("UPDATE XW_Yoso SET 決算期=?;"), {period});
            company::step(4);
            c.run(QStringLiteral("INSERT INTO Ks_Ki (決算期) VALUES (?);"), {period});
            t.commit();
        }
        company::step(5);
        if (!db::renameOver(tmp, working, &error)) throw db::Error(0, error);
        ok = true;
    } catch (const Damaged&) {
    } catch (const std::exception&) {
    }
    if (!ok) {
        QFile::remove(tmp);
        showDamaged();
        return false;
    }
    GLB.GLB_DataVer = static_cast<uint8_t>(dataVersion);
    return true;
}
