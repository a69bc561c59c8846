#pragma once

#include <QString>

namespace reports {

// The result sheet of a rule version: Rpt_Kekka for the 2008 rules,
// Rpt_Kekka_2011 for the 2011 rules, Rpt_Kekka_2012 for 2012 and later.
QString resultSheetName(int ruleVersion);

// The before/after comparison of all analysis values of a rule version:
// Rpt_KaizenHK for the 2008 rules, Rpt_KaizenHK_2011 for the 2011 rules,
// Rpt_KaizenHK_2012 for any other.
QString improvementComparisonName(int ruleVersion);

// Shows the result sheet of the current rule version modal. The sheet draws
// from the saved rows, so the caller saves first.
void showResultSheet();

}  // namespace reports
