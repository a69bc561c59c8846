#pragma once

// What the X1, Z and P check windows explain for one type of work: every
// work-type row of the period recomputed with the engine's own functions,
// exactly as the completed-amount and staff screens compute it, and turned
// into the texts those windows show.
//
// Three steps, kept apart so that the arithmetic and the texts can be tested
// on plain values:
//   ReadXzpInputs     the stored rows and W items of GLB_Kessanki;
//   BuildXzpCheckData the engine's results and the display texts (pure);
//   StoreXzpCheckData copies them into the shared check state (GLB_...).
//
// Two paths. The X/P path (X1 and P windows) takes the completed amounts,
// their averages and X1, the prime-contract amounts with Z2 and Z from the
// stored Z1, the W items with W5 and the W total, and P. The Z path (Zﾛ, Z
// and Z1 windows) takes the staff counts with Z1, the prime-contract amounts
// with Z2, and Z. The amount texts hold the completed amounts after the X/P
// path and the prime-contract amounts after the Z path.

#include <QString>
#include <array>
#include <chrono>
#include <optional>

#include "database/CodeLists.h"
#include "database/Database.h"
#include "database/WorkTypeInputs.h"
#include "engine/PScore.h"
#include "engine/PointTables.h"
#include "engine/WScore.h"
#include "engine/X1Z.h"

namespace checks {

inline constexpr int kKoshuRows = codes::kWorkTypeCount;  // 34

enum class XzpPath {
    XP,  // X1 and P windows
    Z,   // Zﾛ, Z and Z1 windows
};

// One work-type row as stored, and the W_Yoso items of the X/P path (both
// read as the work-type screens read them).
using XzpRowInput = scores::WorkTypeRowInput;
using XzpWItems = scores::WItemInputs;

struct XzpInputs {
    XzpPath path = XzpPath::XP;
    std::array<XzpRowInput, kKoshuRows> rows;
    std::optional<int> storedBasis;  // W_Yoso 201 as read; empty or 0 means 2
    int ruleVersion = 1;
    int koshuIndex = 0;  // the row pressed
    // X/P path only.
    XzpWItems w;
    int checkY = 0;   // Y of the current state, run just before
    int checkX2 = 0;  // X2 of the current state, run just before
    // Period end of the company record, for the W total of the later rules.
    std::optional<std::chrono::year_month_day> periodEnd;
};

// Display texts of one row: FormatComma of the value, or "" where the row
// has nothing to show. A path leaves the texts it does not make empty.
struct XzpRowTexts {
    QString zenzenki, zenki, kijun, maeHeikin, heikin;
    QString x1, z1, z2, z, p;
    std::array<QString, 6> staff;  // 技術者1 to 技術者6 (Z path)
};

struct XzpRow {
    // Completed amounts (X/P path) or prime-contract amounts (Z path): the
    // amounts the windows list as 前々期, 前期 and 基準, Null as 0, with the
    // averages built from them (average.average is the one the basis adopts,
    // average.prevPart the 前平均).
    std::array<engine::Amount, 3> amounts{};
    std::array<bool, 3> amountSet{};
    engine::KandakaAverage average;
    // X/P path: the prime-contract amounts behind Z2 and their averages.
    std::array<engine::Amount, 3> primeAmounts{};
    engine::KandakaAverage primeAverage;
    // Z path: the staff counts, Null as 0.
    engine::StaffCounts staff{};
    std::array<bool, 6> staffSet{};

    engine::PointLookup x1Lookup;  // X/P path
    int x1 = 0;                    // computed (X/P path) or the stored 評点x1 (Z path)
    engine::Z1Result z1Result;     // Z path
    int z1 = 0;                    // the stored 評点z1 (X/P path) or computed (Z path)
    engine::PointLookup z2;
    engine::ZResult z;
    engine::PResult p;  // X/P path
    XzpRowTexts texts;
};

struct XzpCheckData {
    XzpPath path = XzpPath::XP;
    int avgBasis = 2;  // 2 two-year, any other value three-year
    int ruleVersion = 1;
    int koshuIndex = 0;
    std::array<XzpRow, kKoshuRows> rows;

    // The band each table's lookup left after the pressed row: the band of
    // the last lookup up to that row that matched one. Empty when none did
    // (the band globals then keep their value) or the table was not looked
    // up on this path.
    std::optional<int> x1Band, z1Band, z2Band;

    // X/P path: the sums over the rows other than the sub-types 1, 6 and 13,
    // the W items as read, W5, W2 as the total uses it, the W total, and the
    // Y and X2 that P takes.
    engine::Amount heikin2Total = 0;
    engine::Amount heikin3Total = 0;
    XzpWItems w;
    engine::W5Result w5;
    engine::W2Result w2;  // rule 1: points = the stored W2
    std::optional<engine::WTotal2008> wTotal2008;
    std::optional<engine::WTotal8Items> wTotal8Items;
    int wTotal = 0;
    int checkY = 0;
    int checkX2 = 0;
    std::optional<std::chrono::year_month_day> periodEnd;

    // The row r, or an empty row for an index outside 0 to 33.
    const XzpRow& row(int r) const;
};

// The average basis as the scores use it: empty or 0 gives 2.
using scores::adoptedBasis;

XzpCheckData BuildXzpCheckData(const XzpInputs& in);

// The stored inputs of GLB_Kessanki for a path. The rows are placed by their
// 工種CD, so a period that lacks a row shows it empty instead of shifting
// every later row under the wrong name.
//   X/P path: Kandaka_Gj in analysis mode 1, else Kandaka_Kz; the W items
//   from the W_Yoso column GLB_YosoColumn; Y and X2 from GLB_CheckYScore and
//   GLB_CheckX2Score; the period end from the company record (without one,
//   GLB_KijunDate as it stands).
//   Z path: always Kandaka_Gj; the basis from 現状 in modes 1 and 3, from
//   改善後 in mode 2 (a column the file does not have: empty), else empty.
// A column the table does not have reads as empty, never as an error.
XzpInputs ReadXzpInputs(db::Connection& c, XzpPath path);

// Copies what the path computed into the GLB_ check state and the engine
// state its procedures leave behind (band indexes, GLB_ZMin, the W5 parts,
// the W floor or the period end). What the path does not compute keeps its
// value.
void StoreXzpCheckData(const XzpCheckData& d);

// The names of the 34 work-type rows as the check windows print them.
const std::array<QString, kKoshuRows>& KoshuNames();
// Fills GLB_KoshuName with them.
void BuildKoshuNames();

// Reads, builds and stores one path for GLB_KoshuIndex, on its own
// connection to the working file.
XzpCheckData RunXzpCheckData(XzpPath path);

}  // namespace checks
