/*
 * Switches the statement lines of the current period to the names and flags of the other legal
 * form, in the database behind the given connection. Both public conversions run the same routine,
 * which first deletes the other periods and empties the amounts when the flag is 0, then updates
 * the lines. The period kept is read from GLB_Kessanki, so it must be set before any call.
 */
#include "company/LegalFormConversion.h"

#include <QStringList>

#include "company/PeriodOps.h"
#include "database/CodeLists.h"
#include "state/GlobalState.h"

namespace {

// The completed-amount and score columns that the work-type tables of both
// layouts share; the prime-contract amounts and staff counts are kept.
const char* const kClearedWorkTypeColumns[] = {
    "完工高前々期", "完工高前期",  "完工高前平均", "完工高基準",  "完工高平均",  "評点X1",
    "技術者1前期",  "技術者2前期", "技術者他前期", "技術者1基準", "技術者2基準", "技術者他基準",
    "技術者1平均",  "技術者2平均", "技術者他平均", "評点Z",       "総合評点P",
};

// Column names cannot be bound as parameters, so they are joined into the SQL text: two columns a
// and b give "a=NULL, b=NULL".
QString setNull(std::initializer_list<const char*> columns) {
    QStringList parts;
    for (const char* col : columns) parts << QStringLiteral("%1=NULL").arg(QString::fromUtf8(col));
    return parts.join(QStringLiteral(", "));
}

// `form` is the prefix of the source columns: 個人 makes the update read 個人科目名, 個人非表示識別 and 個人非印刷識別.
void convert(db::Connection& c, int flag, const QString& form, bool editableLine234) {
    db::Transaction t(c);
    // Opened before the clearing, so that a failure in the later updates undoes the deletions too.
    if (flag == 0) ClearOtherPeriods(c);
    const int k = GLB.GLB_Kessanki;
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 建設科目名=%1科目名, 非表示識別=%1非表示識別, "
                         "非印刷識別=%1非印刷識別 WHERE 決算期=?;")
              .arg(form),
          {k});
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 科目編集識別=? WHERE 決算期=? AND 建設科目CD=?;"),
          {editableLine234 ? 1 : 0, k, codes::kIndividualEditableNameLine});
    t.commit();
}

}  // namespace

void ClearOtherPeriods(db::Connection& c) {
    db::Transaction t(c);
    const int current = GLB.GLB_Kessanki;
    // Every row that is not the current period's goes, also rows that no
    // longer belong to a listed period.
    for (const QString& table : company::periodTables()) {
        // IS NOT also matches rows whose 決算期 is NULL, which <> would leave behind.
        c.run(QStringLiteral("DELETE FROM %1 WHERE 決算期 IS NOT ?;").arg(table), {current});
    }
    c.run(QStringLiteral("DELETE FROM Ks_Ki WHERE 決算期 IS NOT ?;"), {current});

    // This update and those below have no WHERE: they empty every row the deletions left.
    c.exec(QStringLiteral("UPDATE Ks_Zaihyo SET %1;")
               .arg(setNull({"金額", "借方", "貸方", "改善後残高", "仮金額"})));
    QStringList workTypeColumns;
    for (const char* col : kClearedWorkTypeColumns) {
        workTypeColumns << QStringLiteral("%1=NULL").arg(QString::fromUtf8(col));
    }
    for (const char* table :
         {"Kandaka_Gj", "Kandaka_Kz", "Kandaka_KzF", "Kandaka_KzS", "Kandaka_KzT"}) {
        c.exec(QStringLiteral("UPDATE %1 SET %2;")
                   .arg(QString::fromUtf8(table), workTypeColumns.join(QStringLiteral(", "))));
    }
    c.exec(QStringLiteral("UPDATE XW_Yoso SET %1;")
               .arg(setNull({"現状", "改善後", "入力値", "改善後1", "改善後2", "改善後3"})));
    t.commit();
}

void ConvertToKojin(db::Connection& c, int flag) { convert(c, flag, QStringLiteral("個人"), true); }

void ConvertToHojin(db::Connection& c, int flag) {
    convert(c, flag, QStringLiteral("法人"), false);
}
