/*
 * Copies amounts from an earlier period's statement lines into the comparison lines of a later
 * one. The public functions differ only in how many periods they go back and in whether they take
 * open connections or open the files themselves; all end in carry(), which reads everything first
 * and then writes in one transaction.
 */
#include "company/CarryOver.h"

#include <utility>
#include <vector>

#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/DataVersion.h"
#include "database/Openers.h"

namespace {

// Periods back: 1 fills 820-838 from period - 1, 2 fills 800-808 from period - 2.
// False when the source period has no statement lines (nothing written).
bool carry(db::Connection& source, db::Connection& target, int period, int back) {
    const int from = period - back;
    // The layout is that of the source period: for period 5 and back 2, period 3's version picks
    // the source lines.
    const int version = layoutDataVersion(source, from);
    if (!source.scalar(QStringLiteral("SELECT 1 FROM Ks_Zaihyo WHERE 決算期=? LIMIT 1;"), {from})
             .isValid()) {
        return false;
    }
    std::vector<std::pair<int, double>> amounts;
    for (const codes::CarryOverLine& line : codes::kCarryOverLines) {
        const int targetLine = back == 1 ? line.prevPeriodLine : line.twoBackLine;
        // A zero target marks a figure with no counterpart this far back.
        if (targetLine == 0) continue;
        const int sourceLine = codes::carryOverSourceLine(line, version);
        // A figure absent from the source layout is still queued as 0.0, so an old amount in the
        // target gets overwritten.
        amounts.emplace_back(targetLine,
                             sourceLine == 0 ? 0.0 : GetKamokuAmount(source, from, sourceLine));
    }
    db::Transaction t(target);
    for (const auto& [line, amount] : amounts) SetKamokuAmount(target, period, line, amount);
    t.commit();
    return true;
}

bool carryInto(int period, int target, int back) {
    db::Connection main = db::OpenMainDatabase();
    // Only the writes are redirected; the source periods are read from the main file either way.
    if (target == 1) {
        db::Connection tmp = db::OpenTmpDatabase();
        return carry(main, tmp, period, back);
    }
    return carry(main, main, period, back);
}

}  // namespace

bool CarryPrevPeriodAmounts(db::Connection& source, db::Connection& target, int period) {
    return carry(source, target, period, 1);
}

bool CarryPrev2PeriodAmounts(db::Connection& source, db::Connection& target, int period) {
    return carry(source, target, period, 2);
}

bool CarryPrevPeriodAmounts(int period, int target) { return carryInto(period, target, 1); }

bool CarryPrev2PeriodAmounts(int period, int target) { return carryInto(period, target, 2); }
