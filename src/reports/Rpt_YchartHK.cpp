/*
 * Opens the two-run preview with the same drawing function, passing true where the one-run window
 * passes false.
 */
#include "reports/Rpt_YchartHK.h"

namespace reports {

Rpt_YchartHK::Rpt_YchartHK(QWidget* parent) : YReportFrame(kTraits, true, DrawYchartPage, parent) {
    setObjectName(QStringLiteral("Rpt_YchartHK"));
    setNote(
        QStringLiteral("［頁設定］の用紙ｻｲｽﾞ・印刷の向きは、指定に関わらず「A4、縦」となります。"));
    unloadWhenClosed(this);
}

}  // namespace reports
