#pragma once

// The result sheet of the 2012 rules and later (A4 landscape): what it
// prints, loaded once, and the page drawn from it in three passes — the
// ruled frame, the headings and fixed texts, the values.

#include <QString>
#include <vector>

#include "print/PrintTarget.h"
#include "reports/ReportKit.h"
#include "reports/ResultSheetData.h"

namespace db {
class Connection;
}

namespace reports {

struct Kekka2012Sheet {
    ReportHeader header;
    ResultSheetData data;
};

// The W_Yoso codes the sheet prints; the certification, work-history and
// Eco Action items (235 to 239) exist from rule version 4 on only.
std::vector<int> kekka2012Codes(int ruleVersion);

// The sheet of the current period in the case of the analysis mode, from
// the shared state as it stands. Throws on any failure, and for an
// analysis mode that has no case to print.
Kekka2012Sheet LoadKekka2012Sheet(db::Connection& c);

// The whole page, with the heading (print date included) as loaded.
void DrawKekka2012Sheet(const Kekka2012Sheet& sheet, print::PrintTarget& t);

}  // namespace reports
