#pragma once

#include <QString>

#include "database/Database.h"

namespace company {

// The statement-line template of "dorv_org.dat" for a region: "01" has its
// own layout.
QString statementTemplateTable(bool hokkaido);

// Adds one Ks_Zaihyo row per template line of `table`, worded for a
// corporation or an individual (both wordings travel with the row), with
// the data version in line 99 and `period` as its period (Null: set later).
// Returns the number of lines written; 0 means an empty template.
int copyStatementTemplate(db::Connection& target, const QString& table, bool corporation,
                          int dataVersion, const db::Value& period);

}  // namespace company
