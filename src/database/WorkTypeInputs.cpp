/*
 * Turns the stored cells of a period into plain structs and computes W5 and the W total from them.
 * The readers load the period's rows into a db::RowSet keyed by 工種CD or 要素CD, and small converters
 * decide whether a Null stays empty or counts as 0. ComputeWTotal reads no database: it works on
 * the items that ReadWItemInputs gathered, the total of the averages and the period end. Both must
 * be given the same rule version, because items skipped under the 2008 rules stay 0 and would
 * enter a later total as such.
 */
#include "database/WorkTypeInputs.h"

#include <algorithm>
#include <cmath>

#include "database/ScoreReaders.h"
#include "engine/RuleVersion.h"

namespace scores {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

bool present(const db::Value& v) { return v.isValid() && !v.isNull(); }

// A stored whole number; halves go to the even neighbour as every reader of
// the scores takes them.
double wholeNumber(const db::Value& v) { return std::nearbyint(db::toNumber(v)); }

// The clamp stands before the cast because converting a double outside the int range is undefined.
// With the usual rounding mode 2.5 gives 2 and 3.5 gives 4.
int storedInt(const db::Value& v) {
    return static_cast<int>(std::clamp(wholeNumber(v), -2147483648.0, 2147483647.0));
}

// Keeps an empty cell apart from a stored 0. The bound 9.0e18 stays below the largest signed
// 64-bit number, about 9.22e18, which a double cannot hold exactly.
std::optional<engine::Amount> storedAmount(const db::Value& v) {
    if (!present(v)) return std::nullopt;
    return static_cast<engine::Amount>(std::clamp(wholeNumber(v), -9.0e18, 9.0e18));
}

std::optional<int> storedCount(const db::Value& v) {
    if (!present(v)) return std::nullopt;
    return storedInt(v);
}

// The position here is the position in WorkTypeRowInput::completed and prime, oldest period first,
// so both lists must keep this order.
const std::array<const char*, 3> kCompletedColumns{"完工高前々期", "完工高前期", "完工高基準"};
const std::array<const char*, 3> kPrimeColumns{"元請完工高前々期", "元請完工高前期",
                                               "元請完工高基準"};

// The W_Yoso rows of a period by 要素CD.
db::RowSet elementRows(db::Connection& c, int period) {
    return db::RowSet(c, QStringLiteral("SELECT * FROM W_Yoso WHERE 決算期=?;"), {period},
                      QStringLiteral("要素CD"));
}

std::optional<int> averageBasisOf(const db::RowSet& elements, const QString& column) {
    const db::Value v = elements.value(codes::kAverageBasis, column);
    if (!present(v)) return std::nullopt;
    return storedInt(v);
}

}  // namespace

WorkTypeRowInputs ReadWorkTypeRows(db::Connection& c, const QString& table, int period,
                                   const QString& prefix) {
    WorkTypeRowInputs out;
    // A placeholder cannot stand for a table name, so `table` goes into the SQL text itself and
    // only the period is bound.
    const db::RowSet rows(
        c, QStringLiteral("SELECT * FROM %1 WHERE 決算期=? ORDER BY 工種CD;").arg(table), {period},
        QStringLiteral("工種CD"));
    const auto column = [&](const char* name) { return prefix + text(name); };
    const auto score = [](const db::Value& v) -> std::optional<int> {
        if (!present(v)) return std::nullopt;
        return storedInt(v);
    };
    // Runs over the codes and not over the rows found: if a period holds only codes 0 and 2,
    // position 1 keeps stored = false and empty amounts.
    for (int r = 0; r < codes::kWorkTypeCount; ++r) {
        WorkTypeRowInput& row = out[static_cast<std::size_t>(r)];
        row.stored = rows.contains(r);
        for (std::size_t i = 0; i < 3; ++i) {
            row.completed[i] = storedAmount(rows.value(r, column(kCompletedColumns[i])));
            row.prime[i] = storedAmount(rows.value(r, column(kPrimeColumns[i])));
        }
        for (std::size_t k = 0; k < row.staff.size(); ++k) {
            // The columns count from 1 and the array from 0: staff[0] is 技術者1, staff[5] is 技術者6.
            row.staff[k] =
                storedCount(rows.value(r, prefix + QStringLiteral("技術者%1").arg(k + 1)));
        }
        // 評点x1 is read twice on purpose: storedX1 turns a Null into 0, while shownX1 below keeps
        // it empty so that a screen can tell the two apart.
        row.storedX1 = storedInt(rows.value(r, column("評点x1")));
        row.storedZ1 = StoredZ1(rows.value(r, column("評点z1")));
        row.shownX1 = score(rows.value(r, column("評点x1")));
        row.shownZ = score(rows.value(r, column("評点z")));
        row.shownP = score(rows.value(r, column("総合評点p")));
        row.completedPrev = storedAmount(rows.value(r, column("完工高前平均")));
        row.completedAvg = storedAmount(rows.value(r, column("完工高平均")));
        row.primePrev = storedAmount(rows.value(r, column("元請完工高前平均")));
        row.primeAvg = storedAmount(rows.value(r, column("元請完工高平均")));
    }
    return out;
}

WItemInputs ReadWItemInputs(db::Connection& c, int period, const QString& column, int ruleVersion) {
    const db::RowSet elements = elementRows(c, period);
    const auto item = [&](int code) { return storedInt(elements.value(code, column)); };
    WItemInputs w;
    w.w1 = item(codes::kW1Score);
    w.w2 = item(codes::kW2Score);
    w.w3 = item(codes::kW3Score);
    w.w4 = item(codes::kW4Score);
    w.auditCode = item(codes::kAudit);
    w.count142 = item(codes::kAccountantsGrade1);
    w.count143 = item(codes::kAccountantsGrade2);
    w.w6 = item(codes::kW6Score);
    // Under the 2008 rules these four keep their initial 0, and ComputeWTotal does not use them
    // there.
    if (engine::usesRules2011(ruleVersion)) {
        w.years = item(codes::kYearsInBusiness);
        w.rehabilitation = item(codes::kCivilRehabilitation);
        w.w7 = item(codes::kW7Score);
        w.w8 = item(codes::kW8Score);
    }
    w.averageBasis = averageBasisOf(elements, column);
    return w;
}

std::optional<int> ReadAverageBasis(db::Connection& c, int period, const QString& column) {
    return averageBasisOf(elementRows(c, period), column);
}

// Only an empty value or 0 is replaced; another number passes through unchanged, so 3 stays 3.
int adoptedBasis(std::optional<int> storedBasis) {
    return (!storedBasis || *storedBasis == 0) ? 2 : *storedBasis;
}

// Unlike in adoptedBasis, a stored 0 is not taken as empty here: empty gives 1, but 0 gives 2.
int effectiveEquityBasis(std::optional<int> storedBasis) {
    return (!storedBasis || *storedBasis == 1) ? 1 : 2;
}

EffectiveBases ReadEffectiveBases(db::Connection& c, int period, const QString& column) {
    const db::RowSet elements = elementRows(c, period);
    const auto stored = [&](int code) -> std::optional<int> {
        const db::Value v = elements.value(code, column);
        // A blank cell is as empty as a Null one, as the X2 run reads it.
        if (!present(v) || v.toString().trimmed().isEmpty()) return std::nullopt;
        return storedInt(v);
    };
    return {effectiveEquityBasis(stored(codes::kEquityBasis)),
            adoptedBasis(stored(codes::kAverageBasis))};
}

WTotalResult ComputeWTotal(const WItemInputs& w, int ruleVersion,
                           engine::Amount totalAverageCompleted,
                           const std::optional<std::chrono::year_month_day>& periodEnd) {
    WTotalResult r;
    // W5 has to come first, since the totals of both rule sets take its points.
    r.w5 = engine::CalcW5Score(w.auditCode, totalAverageCompleted, w.count142, w.count143);
    if (!engine::usesRules2011(ruleVersion)) {
        r.w2.points = w.w2;
        r.total2008 = engine::CalcWScore2008({w.w1, w.w2, w.w3, w.w4, r.w5.points, w.w6});
        r.w = r.total2008->w;
    } else {
        // The years and the rehabilitation flag decide W2 here; the stored w.w2 is left out of
        // this total.
        r.w2 = engine::CalcW2Score2011(w.years, w.rehabilitation);
        r.total8Items = engine::computeWScore8Items(
            {w.w1, r.w2.points, w.w3, w.w4, r.w5.points, w.w6, w.w7, w.w8}, periodEnd);
        // Just one of total2008 and total8Items is filled in a run; `w` repeats its total, so a
        // caller that needs only the figure need not know the rule version.
        r.w = r.total8Items->w;
    }
    return r;
}

}  // namespace scores
