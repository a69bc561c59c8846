#pragma once

// What the comparison reports print, loaded once when the report opens: one
// column per calculation case (of the current or the previous period), each
// a plain value holding the stored work-type rows and W items of its case
// and the scores the engine gives for that case. Drawing reads these values
// only; no engine runs while the sheet is redrawn.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "analysis/YRun.h"
#include "database/CodeLists.h"
#include "database/WorkTypeInputs.h"
#include "engine/X2Score.h"
#include "print/ReportHeader.h"
#include "reports/ResultSheetData.h"

namespace db {
class Connection;
}

namespace reports {

// Where a column comes from: the period GLB_Kessanki + periodOffset (0 or
// -1) and the calculation case 1 to 5 of that period.
struct ComparisonColumnSource {
    int periodOffset = 0;
    int caseCode = 1;
};

inline constexpr int kComparisonPositions = 32;  // work types 010 .. 290

struct ComparisonColumn {
    ComparisonColumnSource source;
    int period = 0;
    int ruleVersion = 1;
    // Rows 0 to 31 of Kandaka_Gj in the case's columns and the W_Yoso codes
    // of the sheet in the case's column.
    ResultSheetData stored;
    engine::X2Result x2;
    analysis::YRun y;
    scores::EffectiveBases bases;
    // P by position: X1, Z and W as stored (0 where not stored), X2 and Y
    // of this case.
    std::array<int, kComparisonPositions> p{};
    // The period holds a W_Yoso row 211 (the first item of the 2011 rules).
    bool holdsRow211 = false;
    // The case holds data: false for a saved copy that was never saved (or
    // was emptied) and for a period in which nothing was entered, whose
    // scores would be computed from nothing.
    bool holdsData = true;

    const WorkTypeLine& workType(int position) const;
    // The W block has a total stored for this case.
    bool wStored() const;
};

// The columns of `source`, reading `codes` of W_Yoso (200 among them: it
// decides whether the W block prints). Throws db::Error on any failure;
// GLB_KiSelect is 1 and GLB_YKaizenFlag 0 afterwards on every path.
ComparisonColumn LoadComparisonColumn(db::Connection& c, const ComparisonColumnSource& source,
                                      const std::vector<int>& codes);

// A work type the list offers: its Kandaka_Gj position and 工種略.
struct ListedWorkType {
    int position = 0;
    QString name;
};

struct ComparisonReportData {
    print::ReportHeader header;
    // Positions 0 to 31 of the current period whose 完工高平均 is not Null,
    // in 工種CD order.
    std::vector<ListedWorkType> listed;
    int columnCount = 1;
    std::vector<ComparisonColumn> columns;  // the first columnCount sources

    // 工種略 of a listed position; "" for any other.
    QString nameOf(int position) const;
};

// The column count of the improvement reports: 1 plus the slot of the last
// of 改善後0 to 改善後3 whose W_Yoso 100 of the current period is not Null.
int improvementColumnCount(db::Connection& c);

// The work types of the current period that the list offers.
std::vector<ListedWorkType> listedWorkTypes(db::Connection& c);

}  // namespace reports
