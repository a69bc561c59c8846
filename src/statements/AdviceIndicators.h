#pragma once

// The twelve former management indicators X1 to X12 of a period, derived
// from its statements and kept in XW_Yoso 21..32 (column 現状), where the
// advice screen and the former-indicator sheet read them. They are derived
// whenever the period's statement totals are recomputed in 金額, inside that
// run's transaction, so that they always follow the statements.

#include <array>
#include <optional>
#include <unordered_map>

namespace db {
class Connection;
}

namespace statements {

inline constexpr int kFormerIndicatorCount = 12;

// X1..X12 in order; empty where the denominator is 0 (the screen then says
// that no figure is registered). Percent for all but X4, X6 and X8, which
// are in months of sales. Rounded half away from zero to three decimals,
// the precision of the standard values they are judged against.
using FormerIndicators = std::array<std::optional<double>, kFormerIndicatorCount>;

// Amounts in yen of one period's statement lines by 建設科目CD; a line not
// in the map reads as 0.
using LineAmounts = std::unordered_map<int, double>;

// The indicators from the lines of a period of `dataVersion` (the layout,
// see codes::) for a corporation or an individual.
FormerIndicators DeriveFormerIndicators(const LineAmounts& lines, bool corporation,
                                        int dataVersion);

// Stores the indicators in 現状 of XW_Yoso 21..32 of `period`: a row whose
// value already holds is not written again, a missing row is added (with its
// name) when there is a value to store, and an indicator that has no value
// any more is emptied. Runs on the caller's connection and transaction.
void StoreFormerIndicators(db::Connection& c, int period, const FormerIndicators& values);

}  // namespace statements
