#pragma once

// The transitional-measure comparison of P per work type: for rows 0 to 31 of
// the current period, P under the four combinations of the completed and
// prime-contract averages (2 or 3 years) and the equity basis of X2 (the
// period's own equity, or the two periods' average), with the best ones of
// each row marked. Computed once when the comparison screen opens; the
// screen shows it and its sheet prints a copy of it.

#include <array>
#include <chrono>
#include <optional>

#include "database/Database.h"
#include "database/WorkTypeInputs.h"
#include "engine/StatementLines.h"

namespace analysis {

inline constexpr int kGekihenRows = 32;  // work types 010 .. 290

// Columns in screen order: a, b, c, d.
enum GekihenColumn {
    kGekihen2YearOwnEquity = 0,      // a: 2年平均 / 基準決算
    kGekihen2YearAverageEquity = 1,  // b: 2年平均 / 2期平均
    kGekihen3YearOwnEquity = 2,      // c: 3年平均 / 基準決算
    kGekihen3YearAverageEquity = 3,  // d: 3年平均 / 2期平均
};

struct GekihenRow {
    // Averages used (thousand yen); 0 for a row left out.
    engine::Amount completed2 = 0;
    engine::Amount completed3 = 0;
    engine::Amount prime2 = 0;
    engine::Amount prime3 = 0;
    // P per column; empty for a row without any amount or staff.
    std::array<std::optional<int>, 4> p{};
    // The row's largest P; every column that reaches it (ties all marked).
    std::array<bool, 4> best{};

    bool computed() const { return p[0].has_value(); }
};

struct GekihenTable {
    int y = 0;    // CalcYScore(1)
    int x2e = 0;  // CalcX2Score(1, 1): the period's own equity
    int x2a = 0;  // CalcX2Score(1, 2): the two periods' average equity
    int w2 = 0;   // W with W5 from the total of the 2-year averages (202)
    int w3 = 0;   // W with W5 from the total of the 3-year averages (203)
    std::array<GekihenRow, kGekihenRows> rows{};
};

// What the table is computed from, besides the work-type rows.
struct GekihenInputs {
    int ruleVersion = 1;
    int y = 0;
    int x2e = 0;
    int x2a = 0;
    int w2 = 0;
    int w3 = 0;
};

// Pure: the rows from the stored work-type rows (by 工種CD; a missing row is
// empty). A row is computed when any of its amounts or any of its six staff
// counts is other than 0.
GekihenTable computeGekihenTable(const scores::WorkTypeRowInputs& rows, const GekihenInputs& in);

// W of the period for one total of the averages: W5 from that total, the
// other items as stored (see scores::ComputeWTotal).
int gekihenW(const scores::WItemInputs& items, int ruleVersion, engine::Amount totalOfAverages,
             const std::optional<std::chrono::year_month_day>& periodEnd);

// Reads GLB_Kessanki under GLB_RuleVersion: Y by CalcYScore(1), X2 by
// CalcX2Score(1, 1) then (1, 2) (the GLB_ results hold that last run), the
// W items (現状), the period end and the work-type rows. Writes nothing.
GekihenTable loadGekihenTable(db::Connection& c);
GekihenTable loadGekihenTable();

// The table of the open comparison screen, for its sheet; nullptr when the
// screen is not open. The screen sets it on load and clears it on unload.
const GekihenTable* openGekihenTable();
void setOpenGekihenTable(const GekihenTable* table);

}  // namespace analysis
