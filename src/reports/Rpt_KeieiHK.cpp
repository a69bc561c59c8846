/*
 * Sets up the two-run indicator sheet, drawn by the single sheet's DrawKeieiSheet.
 */
#include "reports/Rpt_KeieiHK.h"

namespace reports {

Rpt_KeieiHK::Rpt_KeieiHK(QWidget* parent) : YReportFrame(kTraits, true, DrawKeieiSheet, parent) {
    setObjectName(QStringLiteral("Rpt_KeieiHK"));
    unloadWhenClosed(this);
}

}  // namespace reports
