#pragma once

// What a result sheet prints, loaded once when the sheet opens: the
// work-type rows of Kandaka_Gj, the W_Yoso items it names, and the X2 and Y
// runs of the case it shows. The sheets of every rule version share this
// loader; each names the positions and element codes it prints.

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "database/CodeLists.h"

namespace db {
class Connection;
}

namespace reports {

// The calculation case a result sheet shows, from the analysis mode: 1 the
// current state, 2 the working improvement case.
struct ResultSheetCase {
    int mode = 0;
    QString titleWord;  // 改善前, 改善後
    QString prefix;     // of the Kandaka_Gj columns: "", 改0
    QString column;     // of W_Yoso: 現状, 改善後0
};
// Empty for any other mode: there is no case column to print from.
std::optional<ResultSheetCase> resultSheetCase(int genjoKaizen);

// One work-type position as stored (Null and a missing row read 0).
struct WorkTypeLine {
    int64_t p = 0;                       // 総合評点P
    int64_t x1 = 0;                      // 評点X1
    std::array<int64_t, 3> completed{};  // 完工高前平均, 完工高基準, 完工高平均
    std::array<int64_t, 3> prime{};  // 元請完工高前平均, 元請完工高基準, 元請完工高平均
    std::array<int64_t, 6> staff{};  // 技術者1 to 技術者6
    int64_t z = 0;                   // 評点Z
    int64_t z1 = 0;                  // 評点Z1
    int64_t z2 = 0;                  // 評点Z2
    // 評点X1 and 評点Z hold a value: a Null (or a missing row) is no score,
    // not a score of 0.
    bool x1Stored = false;
    bool zStored = false;
};

struct ResultSheetData {
    ResultSheetCase sheetCase;
    std::vector<WorkTypeLine> workTypes;  // by 工種CD, 0 up
    // Over every loaded position but the sub-types 1, 6 and 13.
    std::array<int64_t, 3> completedTotals{};
    std::array<int64_t, 3> primeTotals{};
    // W_Yoso values of the case column by 要素CD, halves to the even whole
    // number; a code not loaded or not stored reads 0.
    std::map<int, int64_t> items;
    int64_t item(int code) const;
    // The loaded codes whose value is not Null.
    std::set<int> storedItems;
    bool itemStored(int code) const { return storedItems.count(code) != 0; }

    // The X2 run of the case.
    int64_t x21BaseRaw = 0;
    int x21Score = 0;
    int64_t x22BaseRaw = 0;
    int x22Score = 0;
    int x2Score = 0;
    // The Y run of the case, after the X2 run.
    std::array<float, 8> yRatios{};
    int yScore = 0;
    std::array<int64_t, 14> yAmounts{};  // thousand yen, as the Y amount rows
};

// What a sheet prints: positions 0 to positions - 1 and these codes.
struct ResultSheetRequest {
    int positions = codes::kWorkTypeCount;
    std::vector<int> codes;
};

// Reads the current period (GLB_Kessanki) for the case and scores X2, then
// Y, of that period whatever GLB_KiSelect holds; GLB_KiSelect is 1 again
// afterwards, also when a run fails. Any failure (data file, engine) is
// thrown; nothing half-loaded returns.
ResultSheetData LoadResultSheetData(db::Connection& c, const ResultSheetCase& sheetCase,
                                    const ResultSheetRequest& request);

// The stored rows and items alone, without an engine run: the work types of
// `period` in the columns of `prefix` and the codes in W_Yoso `column`
// (for pages that score other periods or cases themselves).
ResultSheetData LoadStoredSheetValues(db::Connection& c, int period, const QString& prefix,
                                      const QString& column, const ResultSheetRequest& request);

}  // namespace reports
