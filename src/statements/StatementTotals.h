#pragma once

#include <cstdint>

namespace db {
class Connection;
}

namespace statements {

// Amount columns of Ks_Zaihyo that the statement totals can be computed in.
inline constexpr uint8_t kZaiColumnKariKingaku = 1;  // 仮金額
inline constexpr uint8_t kZaiColumnKingaku = 2;      // 金額
inline constexpr uint8_t kZaiColumnKaizen = 3;       // 改善後残高

// Recomputes the total lines of period GLB_Kessanki (section totals, the
// balancing 281, profit and loss totals, cost-report totals) in one amount
// column, for the legal form GLB_HoKoKbn (1 corporation, anything else an
// individual) and the layout of the region the period was made for
// (layoutDataVersion: the installation's GLB_TiikiCD only where the period
// does not tell). A corporation's period of the oldest layout (no version
// line) also gets its own closing line 299, the total of liabilities and
// equity its scores read. Class sums take the counted lines that are not
// hidden.
// Values are stored unrounded; a total line missing in the period is
// skipped; a period without any counted line is left as it is. Sets
// GLB_ZaiCalcMode to the column. In 金額 the run also derives the period's
// former indicators from the new totals and stores them in XW_Yoso 21..32
// (AdviceIndicators.h).
//
// Everything is written in one transaction: a failure rolls back every write
// of the run and reaches the caller as db::Error. Throws
// std::invalid_argument for a column other than 1, 2 or 3.
void CalcZaihyoTotals(uint8_t column);
// The same on the caller's connection, nested in the caller's transaction
// when there is one (a failure then undoes this run's writes and propagates).
void CalcZaihyoTotals(db::Connection& c, uint8_t column);

// Brings the improvement columns of period GLB_Kessanki up to date: every
// line's 改善後残高 from its 金額, 借方 and 貸方 (AfterImprovementBalance),
// then 借方, 貸方 and 改善後残高 of the total lines with the table of the
// statement totals. Here the class sums take every counted line, hidden ones
// included. One transaction, failures as for CalcZaihyoTotals.
void CalcKaizenZaihyo();
void CalcKaizenZaihyo(db::Connection& c);

}  // namespace statements
