/*
 * Loads the values a result sheet prints into one ResultSheetData. readWorkTypes fills the
 * work-type lines and their totals, readItems the requested element codes. LoadResultSheetData
 * runs X2 and then Y between these two, while LoadStoredSheetValues uses the readers alone. Each
 * load starts from a fresh ResultSheetData, which the adding up of totals relies on.
 */
#include "reports/ResultSheetData.h"

#include <algorithm>

#include "database/Database.h"
#include "database/ScoreReaders.h"
#include "reports/ReportKit.h"
#include "state/GlobalState.h"

namespace reports {

namespace {

// The Kandaka_Gj columns a sheet prints, in WorkTypeLine order.
constexpr const char* kColumns[] = {
    "総合評点P",        "評点X1",         "完工高前平均",   "完工高基準", "完工高平均",
    "元請完工高前平均", "元請完工高基準", "元請完工高平均", "技術者1",    "技術者2",
    "技術者3",          "技術者4",        "技術者5",        "技術者6",    "評点Z",
    "評点Z1",           "評点Z2",
};

void readWorkTypes(db::Connection& c, int period, const QString& prefix, ResultSheetData& d,
                   int positions) {
    if (positions <= 0) return;  // a page that prints items only
    QStringList cols;
    // The case prefix goes before each name: 評点Z stays 評点Z for the current state and becomes 改0評点Z
    // for the improvement case. Column names cannot be bound as parameters, so they are joined
    // into the SQL text.
    for (const char* name : kColumns) cols << prefix + QString::fromUtf8(name);
    db::Statement s = c.prepare(
        QStringLiteral("SELECT 工種CD, %1 FROM Kandaka_Gj WHERE 決算期=? ORDER BY 工種CD;")
            .arg(cols.join(QStringLiteral(", "))));
    s.bindAll(period);
    d.workTypes.assign(static_cast<size_t>(positions), WorkTypeLine{});
    while (s.next()) {
        // Placed by its code: a missing row reads 0 instead of moving the
        // rows after it under the wrong name.
        const int64_t code = wholeNumber(s.value(0));
        // Without this test a code outside the requested positions would index past the vector.
        if (code < 0 || code >= positions) continue;
        WorkTypeLine& w = d.workTypes[static_cast<size_t>(code)];
        // Column 0 is 工種CD, so entry i of kColumns is result column i + 1: col(14) reads 評点Z from
        // column 15. Reordering kColumns means renumbering here.
        auto col = [&s](int i) { return wholeNumber(s.value(i + 1)); };
        w.p = col(0);
        w.x1 = col(1);
        for (int i = 0; i < 3; ++i) {
            w.completed[size_t(i)] = col(2 + i);
            w.prime[size_t(i)] = col(5 + i);
        }
        for (int i = 0; i < 6; ++i) w.staff[size_t(i)] = col(8 + i);
        w.z = col(14);
        w.z1 = col(15);
        w.z2 = col(16);
        // wholeNumber turns Null into 0, so whether a score is stored has to be asked of the raw
        // value.
        const auto stored = [&s](int i) { return !s.value(i + 1).isNull(); };
        w.x1Stored = stored(1);
        w.zStored = stored(14);
    }
    // Summed from the placed lines and not from the rows, so a code that came twice counts once,
    // with its last row.
    for (int k = 0; k < positions; ++k) {
        if (codes::isSubType(k)) continue;
        const WorkTypeLine& w = d.workTypes[size_t(k)];
        for (size_t i = 0; i < 3; ++i) {
            d.completedTotals[i] += w.completed[i];
            d.primeTotals[i] += w.prime[i];
        }
    }
}

void readItems(db::Connection& c, int period, const QString& column, ResultSheetData& d,
               const std::vector<int>& wanted) {
    if (wanted.empty()) return;
    db::Statement s =
        c.prepare(QStringLiteral("SELECT 要素CD, %1 FROM W_Yoso WHERE 決算期=? ORDER BY 要素CD;")
                      .arg(column));
    s.bindAll(period);
    while (s.next()) {
        const int64_t code = wholeNumber(s.value(0));
        if (std::find(wanted.begin(), wanted.end(), code) == wanted.end()) continue;
        // The first row of a code counts, as a search from the top finds it.
        if (d.items.try_emplace(static_cast<int>(code), wholeNumber(s.value(1))).second &&
            !s.value(1).isNull()) {
            d.storedItems.insert(static_cast<int>(code));
        }
    }
}

}  // namespace

std::optional<ResultSheetCase> resultSheetCase(int genjoKaizen) {
    switch (genjoKaizen) {
        case 1:
            return ResultSheetCase{1, QStringLiteral("改善前"), QString(), QStringLiteral("現状")};
        case 2:
            return ResultSheetCase{2, QStringLiteral("改善後"), QStringLiteral("改0"),
                                   QStringLiteral("改善後0")};
        default:
            return std::nullopt;
    }
}

// Uses find because operator[] would add an entry and does not work on a const map.
int64_t ResultSheetData::item(int code) const {
    const auto it = items.find(code);
    return it == items.end() ? 0 : it->second;
}

ResultSheetData LoadStoredSheetValues(db::Connection& c, int period, const QString& prefix,
                                      const QString& column, const ResultSheetRequest& request) {
    ResultSheetData d;
    readWorkTypes(c, period, prefix, d, request.positions);
    readItems(c, period, column, d, request.codes);
    return d;
}

ResultSheetData LoadResultSheetData(db::Connection& c, const ResultSheetCase& sheetCase,
                                    const ResultSheetRequest& request) {
    const int period = GLB.GLB_Kessanki;
    ResultSheetData d;
    d.sheetCase = sheetCase;
    readWorkTypes(c, period, sheetCase.prefix, d, request.positions);

    // X2 first and Y last, as the engine's work area expects them. Both name
    // the period themselves: a GLB_KiSelect left at 0 by another window
    // would score period 0 and print zeros as this period's result.
    const engine::X2Result x2 = x2Of(c, period, sheetCase.mode);
    d.x21BaseRaw = x2.x21BaseRaw;
    d.x21Score = x2.x21.points;
    d.x22BaseRaw = x2.x22BaseRaw;
    d.x22Score = x2.x22.points;
    d.x2Score = x2.x2;
    const analysis::YRun y = yOf(c, analysis::YPeriod::Current, sheetCase.mode);
    d.yRatios = y.ratios;
    d.yScore = y.y;
    // std::copy does not check the target, so y.inputs must not hold more than the 14 amounts of
    // yAmounts.
    std::copy(y.inputs.begin(), y.inputs.end(), d.yAmounts.begin());

    readItems(c, period, sheetCase.column, d, request.codes);
    return d;
}

}  // namespace reports
