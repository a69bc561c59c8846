/*
 * Two lookups over the same W_Yoso cell, each also offered without a connection, in which case the
 * main database is opened for that one call.
 */
#include "database/RuleVersion.h"

#include "database/Openers.h"

int GetRuleVersion(db::Connection& c, int period) {
    const db::Value v = c.scalar(
        QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=? AND 要素CD=210;"), {period});
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return 1;
    return v.toInt();
}

int GetRuleVersion(int period) {
    db::Connection c = db::OpenMainDatabase();
    return GetRuleVersion(c, period);
}

bool IsRuleVersion2015(db::Connection& c, int period) {
    const db::Value v = c.scalar(
        QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=? AND 要素CD=210;"), {period});
    // A missing row or null cell gives false, in step with GetRuleVersion, which answers 1 for it.
    return v.isValid() && !v.isNull() && db::toNumber(v) == 4;
}

bool IsRuleVersion2015(int period) {
    db::Connection c = db::OpenMainDatabase();
    return IsRuleVersion2015(c, period);
}
