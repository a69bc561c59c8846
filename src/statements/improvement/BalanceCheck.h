#pragma once

// The balance check of the improved statements (財務改善バランスチェック): the
// main totals of the balance sheet and the profit and loss statement before
// (金額) and after improvement (改善後残高), as the data file holds them, and
// the check that the retained earnings (a corporation) or the proprietor's
// profit (an individual) tie up before and after. The rows are data; the
// window shows them.

#include <array>
#include <span>
#include <vector>

#include "database/Database.h"
#include "statements/SheetSummary.h"

namespace statements::improvement {

enum class CheckSection { Assets, Liabilities, Income, Panel };
// The ground of a row label: the grand totals, the parts of the liabilities
// side, every other row; the header cells.
enum class LabelTone { Total, Part, Other };

struct CheckRow {
    int label;  // index of the label array SSkamk
    const char* caption;
    const char* before;  // the box of 金額
    const char* after;   // the box of 改善後残高
    LoadCodes standard;  // the lines it adds (a negative code subtracted)
    LoadCodes regional;  // in region "01"; all 0 = as standard
    CheckSection section;
    LabelTone tone;
};

// The rows of the corporation's window (Frm_UPCheck) or the individual's
// (Frm_UPCheckKJ), in the order they are filled. The panel rows end with
// the difference.
std::span<const CheckRow> checkRows(bool corporation);

struct BalanceCheckResult {
    bool empty = true;           // the period holds no line: the boxes stay empty
    std::vector<double> before;  // per row of checkRows, in yen
    std::vector<double> after;
    bool holds = false;
    const char* checkText = nullptr;  // nullptr: the label keeps its design text
    unsigned checkColour = 0x0000FF;  // &HBBGGRR
};

// Reads the period's lines and forms every row in both columns. The
// corporation holds when 838 + 519 - 281 - 901 is 0 in both columns; the
// individual when 281 equals 489 in both (an empty period holds, with 0s in
// the panel). Values are whole yen.
BalanceCheckResult loadBalanceCheck(db::Connection& c, int period, bool corporation, bool regional);

}  // namespace statements::improvement
