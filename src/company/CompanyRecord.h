#pragma once

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "database/Database.h"

namespace company {

// The columns of the company record (jigyo_mas) as stored; nothing when the
// table has no row yet.
std::optional<std::map<QString, db::Value>> LoadJigyoMas(db::Connection& c);

// Writes the given columns into the one company row. False, and nothing
// written, when the table has no row. Column names come from the screens'
// field tables, never from user input.
bool WriteJigyoMas(db::Connection& c, const std::vector<std::pair<QString, db::Value>>& values);

}  // namespace company
