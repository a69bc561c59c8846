/*
 * Turns a rule version into the window names of its result sheet and comparison, and opens the
 * result sheet by that name.
 */
#include "reports/ResultSheets.h"

#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace reports {

QString resultSheetName(int ruleVersion) {
    if (ruleVersion >= 3) return QStringLiteral("Rpt_Kekka_2012");
    if (ruleVersion == 2) return QStringLiteral("Rpt_Kekka_2011");
    return QStringLiteral("Rpt_Kekka");
}

// A version below 1 gets the 2012 comparison here, while resultSheetName gives it the 2008 sheet.
QString improvementComparisonName(int ruleVersion) {
    if (ruleVersion == 1) return QStringLiteral("Rpt_KaizenHK");
    if (ruleVersion == 2) return QStringLiteral("Rpt_KaizenHK_2011");
    return QStringLiteral("Rpt_KaizenHK_2012");
}

void showResultSheet() {
    platform::screens::show(resultSheetName(GLB.GLB_RuleVersion), 0, 0,
                            platform::screens::Modality::Modal);
}

}  // namespace reports
