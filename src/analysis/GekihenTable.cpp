/*
 * Computes P for each work type under four pairings of averaging period and equity basis, and
 * marks the best of each row. Loading collects the scores common to the rows, namely Y, two X2
 * values and two W values, then hands them with the stored rows to a calculation that touches
 * neither the database nor the global state. The score routines return their results through GLB,
 * so each is copied out before the next run. A separate module-wide pointer lets other code reach
 * the table currently on show.
 */
#include "analysis/GekihenTable.h"

#include <algorithm>
#include <cmath>

#include "database/CodeLists.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "engine/PScore.h"
#include "engine/RuleVersion.h"
#include "engine/X1Z.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

// Not owned: only the address is kept, so whoever sets it must clear it before that table is
// destroyed or moved.
const GekihenTable* gOpenTable = nullptr;

engine::Amount amountOrZero(const std::optional<engine::Amount>& v) { return v.value_or(0); }

// The grid's in-use rule: any amount or any of the six staff counts.
bool inUse(const scores::WorkTypeRowInput& row) {
    const auto nonZero = [](const auto& v) { return v.value_or(0) != 0; };
    return std::any_of(row.completed.begin(), row.completed.end(), nonZero) ||
           std::any_of(row.prime.begin(), row.prime.end(), nonZero) ||
           std::any_of(row.staff.begin(), row.staff.end(), nonZero);
}

// The amounts go in stored order, oldest period first and the base period last; a blank counts as
// 0.
engine::Amount average(int years, const std::array<std::optional<engine::Amount>, 3>& amounts) {
    return engine::CalcKandakaAverage(years, amountOrZero(amounts[0]), amountOrZero(amounts[1]),
                                      amountOrZero(amounts[2]));
}

}  // namespace

GekihenTable computeGekihenTable(const scores::WorkTypeRowInputs& rows, const GekihenInputs& in) {
    GekihenTable t;
    t.y = in.y;
    t.x2e = in.x2e;
    t.x2a = in.x2a;
    t.w2 = in.w2;
    t.w3 = in.w3;
    const bool rules2011 = engine::usesRules2011(in.ruleVersion);
    for (int r = 0; r < kGekihenRows; ++r) {
        const scores::WorkTypeRowInput& src = rows[static_cast<std::size_t>(r)];
        GekihenRow& row = t.rows[static_cast<std::size_t>(r)];
        // A row skipped here keeps its defaults: averages 0, p empty and nothing marked, which is
        // what makes computed() return false.
        if (!inUse(src)) continue;

        engine::StaffCounts staff{};
        for (std::size_t k = 0; k < staff.size(); ++k) staff[k] = src.staff[k].value_or(0);
        // Z1 rests on the staff counts alone, so one value serves both averaging periods.
        const int z1 = engine::CalcZ1Score(staff).z1.points;

        row.completed2 = average(2, src.completed);
        row.completed3 = average(3, src.completed);
        row.prime2 = average(2, src.prime);
        row.prime3 = average(3, src.prime);

        const auto x1Of = [&](engine::Amount avg) {
            return (rules2011 ? engine::CalcX1Score2011(avg) : engine::CalcX1Score2008(avg)).points;
        };
        const auto zOf = [&](engine::Amount avg) {
            const int z2 =
                (rules2011 ? engine::CalcZ2Score2011(avg) : engine::CalcZ2Score2008(avg)).points;
            return engine::CalcZScore(z1, z2).z;
        };
        const int x1of2 = x1Of(row.completed2);
        const int x1of3 = x1Of(row.completed3);
        const int zof2 = zOf(row.prime2);
        const int zof3 = zOf(row.prime3);

        // X1, Z and W must all come from the same averaging period; between a pair of columns only
        // X2 changes.
        row.p[kGekihen2YearOwnEquity] = engine::CalcPScore(x1of2, in.x2e, in.y, zof2, in.w2).p;
        row.p[kGekihen2YearAverageEquity] = engine::CalcPScore(x1of2, in.x2a, in.y, zof2, in.w2).p;
        row.p[kGekihen3YearOwnEquity] = engine::CalcPScore(x1of3, in.x2e, in.y, zof3, in.w3).p;
        row.p[kGekihen3YearAverageEquity] = engine::CalcPScore(x1of3, in.x2a, in.y, zof3, in.w3).p;

        // All four values were assigned just above, so dereferencing them is valid. With 812, 790,
        // 812 and 805 the best is 812, and the first and third columns are marked.
        const int best = std::max({*row.p[0], *row.p[1], *row.p[2], *row.p[3]});
        for (std::size_t k = 0; k < row.p.size(); ++k) row.best[k] = *row.p[k] == best;
    }
    return t;
}

int gekihenW(const scores::WItemInputs& items, int ruleVersion, engine::Amount totalOfAverages,
             const std::optional<std::chrono::year_month_day>& periodEnd) {
    return scores::ComputeWTotal(items, ruleVersion, totalOfAverages, periodEnd).w;
}

GekihenTable loadGekihenTable(db::Connection& c) {
    const int period = GLB.GLB_Kessanki;
    GekihenInputs in;
    in.ruleVersion = GLB.GLB_RuleVersion;

    // The runs read the period GLB_KiSelect names: the current one.
    GLB.GLB_KiSelect = 1;
    // X2 runs twice into the same GLB field, so the first result has to be saved before the second
    // run replaces it. GLB_KiSelect is still 1 on return.
    CalcYScore(c, 1);
    in.y = GLB.GLB_YScore;
    CalcX2Score(c, 1, 1);
    in.x2e = GLB.GLB_X2Score;
    CalcX2Score(c, 1, 2);
    in.x2a = GLB.GLB_X2Score;

    const QString column = QStringLiteral("現状");
    const scores::WItemInputs items = scores::ReadWItemInputs(c, period, column, in.ruleVersion);
    std::optional<std::chrono::year_month_day> periodEnd;
    if (engine::usesRules2011(in.ruleVersion)) {
        periodEnd = GLB.GLB_KijunDate;
        ReadPeriodEnd(c, periodEnd);
    }
    const db::RowSet totals(
        c, QStringLiteral("SELECT 要素CD, 現状 FROM W_Yoso WHERE 決算期=? AND 要素CD IN (?, ?);"),
        {period, codes::kAverage2YearTotal, codes::kAverage3YearTotal}, QStringLiteral("要素CD"));
    // Rounds to the nearest whole number before converting; under the default rounding mode ties
    // go to even, so 1234.5 gives 1234 and 1235.5 gives 1236.
    const auto total = [&](int code) {
        return static_cast<engine::Amount>(
            std::nearbyint(db::toNumber(totals.value(code, column))));
    };
    in.w2 = gekihenW(items, in.ruleVersion, total(codes::kAverage2YearTotal), periodEnd);
    in.w3 = gekihenW(items, in.ruleVersion, total(codes::kAverage3YearTotal), periodEnd);

    return computeGekihenTable(scores::ReadWorkTypeRows(c, QStringLiteral("Kandaka_Gj"), period),
                               in);
}

GekihenTable loadGekihenTable() {
    db::Connection c = db::OpenMainDatabase();
    return loadGekihenTable(c);
}

const GekihenTable* openGekihenTable() { return gOpenTable; }

void setOpenGekihenTable(const GekihenTable* table) { gOpenTable = table; }

}  // namespace analysis
