/*
 * Builds the plain values the comparison sheets print from, reading the database and running the
 * engine once per column. A column is filled in a fixed order: the Y run, the period and its rule
 * version, a check that the case holds anything, then the stored rows, X2 and the bases, and last
 * a P score for each work-type position. Two smaller queries tell how many improvement columns
 * there are and which work types can be listed. Every period is counted from the global
 * GLB_Kessanki, so it has to be set before any of the loading functions is called.
 */
#include "reports/ComparisonData.h"

#include <algorithm>
#include <stdexcept>

#include "database/CalculationCases.h"
#include "database/Database.h"
#include "database/RuleVersion.h"
#include "database/ScoreReaders.h"
#include "database/Utf8Text.h"
#include "engine/PScore.h"
#include "reports/ReportKit.h"
#include "simulation/CaseCopies.h"
#include "state/GlobalState.h"

namespace reports {

namespace {

constexpr int kWTotalCode = 200;
constexpr int kW1Code = 100;

// Limits instead of wrapping: a stored 3,000,000,000 becomes 2,147,483,647, where a bare cast
// could turn it negative.
int asInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Evaluated as an argument of the Y run, so an offset other than 0 or -1 throws before that run
// starts.
analysis::YPeriod yPeriodOf(int periodOffset) {
    if (periodOffset == 0) return analysis::YPeriod::Current;
    if (periodOffset == -1) return analysis::YPeriod::Previous;
    throw std::invalid_argument("comparison column outside the current and previous period");
}

}  // namespace

const WorkTypeLine& ComparisonColumn::workType(int position) const {
    // Callers get a reference in every case; the static blank line stands in for a position
    // outside the rows that were loaded.
    static const WorkTypeLine none;
    if (position < 0 || position >= static_cast<int>(stored.workTypes.size())) return none;
    return stored.workTypes[static_cast<size_t>(position)];
}

// LoadComparisonColumn adds code 200 to its request when the caller's list lacks it, so this
// answer does not depend on which codes a sheet asks for.
bool ComparisonColumn::wStored() const { return stored.itemStored(kWTotalCode); }

ComparisonColumn LoadComparisonColumn(db::Connection& c, const ComparisonColumnSource& source,
                                      const std::vector<int>& codes) {
    ComparisonColumn col;
    col.source = source;
    // Y first: its run leaves GLB_KiSelect at 1 whatever fails after it.
    col.y = analysis::loadYRunOfCase(c, yPeriodOf(source.periodOffset), source.caseCode);
    col.period = GLB.GLB_Kessanki + source.periodOffset;
    col.ruleVersion = GetRuleVersion(c, col.period);
    // A case that holds nothing (a saved copy never saved, a period in
    // which nothing was entered) is not printed: its scores would be made
    // from nothing, so none of its values are read.
    col.holdsData = simulation::CaseHoldsData(c, col.period, source.caseCode);
    // The column returned here has its Y run, period and rule version filled in, while the P
    // scores stay 0 and the stored rows stay empty.
    if (!col.holdsData) return col;
    const QString element = cases::elementColumn(source.caseCode);
    ResultSheetRequest request;
    request.positions = kComparisonPositions;
    request.codes = codes;
    if (std::find(codes.begin(), codes.end(), kWTotalCode) == codes.end()) {
        request.codes.push_back(kWTotalCode);
    }
    col.stored = LoadStoredSheetValues(c, col.period, cases::workTypePrefix(source.caseCode),
                                       element, request);
    col.x2 = x2Of(c, col.period, source.caseCode);
    col.bases = scores::ReadEffectiveBases(c, col.period, element);
    col.holdsRow211 = c.scalar(QStringLiteral("SELECT COUNT(*) FROM W_Yoso WHERE 決算期=? AND "
                                              "要素CD=211;"),
                               {col.period})
                          .toInt() > 0;

    const int w = col.wStored() ? asInt(col.stored.item(kWTotalCode)) : 0;
    // X2, Y and W belong to the whole case; only X1 and Z change with the position. A position
    // without a row goes through the blank line.
    for (int pos = 0; pos < kComparisonPositions; ++pos) {
        const WorkTypeLine& line = col.workType(pos);
        col.p[static_cast<size_t>(pos)] =
            engine::CalcPScore(line.x1Stored ? asInt(line.x1) : 0, col.x2.x2, col.y.y,
                               line.zStored ? asInt(line.z) : 0, w)
                .p;
    }
    return col;
}

QString ComparisonReportData::nameOf(int position) const {
    for (const ListedWorkType& l : listed) {
        if (l.position == position) return l.name;
    }
    return QString();
}

int improvementColumnCount(db::Connection& c) {
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT 改善後0, 改善後1, 改善後2, 改善後3 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;"));
    s.bindAll(GLB.GLB_Kessanki, kW1Code);
    int count = 1;
    if (s.next()) {
        // The last saved slot decides; an empty slot before it still gets
        // its column, printed from its case as it stands.
        for (int slot = 0; slot < 4; ++slot) {
            // With only slots 0 and 2 filled the count ends at 4: the base case plus slots 0, 1
            // and 2.
            if (!s.value(slot).isNull()) count = slot + 2;
        }
    }
    return count;
}

std::vector<ListedWorkType> listedWorkTypes(db::Connection& c) {
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT 工種CD, 工種略, 完工高平均 FROM Kandaka_Gj WHERE 決算期=? ORDER BY 工種CD;"));
    s.bindAll(GLB.GLB_Kessanki);
    std::vector<ListedWorkType> out;
    while (s.next()) {
        const int64_t code = wholeNumber(s.value(0));
        // The range test also protects the lookup in kWorkTypes below, which is indexed by this
        // code.
        if (code < 0 || code >= kComparisonPositions || s.value(2).isNull()) continue;
        const int pos = static_cast<int>(code);
        // Comparing with the last entry is enough because the query sorts by code. Rows without an
        // average are skipped earlier, so the row kept is the first that has one.
        if (!out.empty() && out.back().position == pos) continue;  // the first row of a code
        QString name = s.value(1).toString();
        if (name.isEmpty()) name = db::qText(codes::kWorkTypes[static_cast<size_t>(pos)].shortName);
        out.push_back({pos, name});
    }
    return out;
}

}  // namespace reports
