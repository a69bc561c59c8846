/*
 * Reads and updates the single company row, with columns addressed by name so that callers decide
 * which ones they handle.
 */
#include "company/CompanyRecord.h"

#include <QStringList>

namespace company {

std::optional<std::map<QString, db::Value>> LoadJigyoMas(db::Connection& c) {
    db::Statement s = c.prepare(QStringLiteral("SELECT * FROM jigyo_mas LIMIT 1;"));
    if (!s.next()) return std::nullopt;
    std::map<QString, db::Value> row;
    for (int i = 0; i < s.columnCount(); ++i) row[s.columnName(i)] = s.value(i);
    return row;
}

bool WriteJigyoMas(db::Connection& c, const std::vector<std::pair<QString, db::Value>>& values) {
    const db::Value rowid = c.scalar(QStringLiteral("SELECT min(rowid) FROM jigyo_mas;"));
    if (!rowid.isValid() || rowid.isNull()) return false;
    // Comes after the row check, so an empty list still reports a missing row; without it the SET
    // clause would be empty and the SQL invalid.
    if (values.empty()) return true;
    QStringList sets;
    for (const auto& v : values) sets << v.first + QStringLiteral("=?");
    db::Statement s = c.prepare(QStringLiteral("UPDATE jigyo_mas SET %1 WHERE rowid=?;")
                                    .arg(sets.join(QStringLiteral(", "))));
    // Parameters count from 1 in the order of the list, and the rowid comes last: two columns bind
    // 1 and 2, the rowid 3.
    int i = 0;
    for (const auto& v : values) s.bind(++i, v.second);
    s.bind(++i, rowid);
    s.run();
    return true;
}

}  // namespace company
