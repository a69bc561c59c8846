#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

class QWidget;

namespace app {

// Flags of the shared state hold -1 (true) or 0 (false), as every screen
// compares them that way.
using Flag = int16_t;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

// The program-wide state every window reads and writes by name. One
// instance; `app::resetState()` puts every member back to its start value.
struct GlobalState {
    // Database access. Connections are opened per operation (see
    // database/Openers.h), so only the password and the folder live here.
    QString GLB_DbPassword;
    QString GLB_AppPath;  // application folder, no trailing separator
    QString GLB_Sql;

    // Installation settings.
    uint8_t GLB_Kanrisya = 0;  // 11 = office mode
    QString GLB_UserID;
    QString GLB_TiikiCD;  // first two characters of the region code
    QString GLB_TodofukenMei;
    QString GLB_JimusyoMei;

    // Company and period being processed.
    int32_t GLB_KanriNo = 0;
    QString GLB_JigyoMei;
    int16_t GLB_Kessanki = 0;
    QVariant GLB_HoKoKbn;  // 1 corporation, 2 individual
    QVariant GLB_KingakuTani;
    uint8_t GLB_DataVer = 0;
    uint8_t GLB_RuleVersion = 0;

    // Hand-over from an opener to the screen it opens.
    Flag GLB_Editing = kFalse;
    uint8_t GLB_GenjoKaizen = 0;
    uint8_t GLB_KiSelect = 0;
    uint8_t GLB_QNo = 0;
    QWidget* GLB_QandAOwner = nullptr;
    QString GLB_GamenTitle;
    QString GLB_TableName;
    int16_t GLB_KamokuFrom = 0;
    int16_t GLB_KamokuTo = 0;
    QString GLB_KamokuLastRow;
    uint8_t GLB_KsZaiPrtSel = 0;
    uint8_t GLB_KeieiKzFrom = 0;
    int32_t GLB_HatuCd = 0;
    QString GLB_HatuName;
    int16_t GLB_KakuMethod = 0;
    Flag GLB_JgNewMode = kFalse;

    // Module-internal state kept with the globals.
    uint8_t GLB_ZaiCalcMode = 0;
    int16_t GLB_CpDirection = 0;

    // Print state of the report frame.
    double GLB_PrtZoom = 0;
    double GLB_PrtOffsetX = 0;
    double GLB_PrtOffsetY = 0;
    Flag GLB_PrtToPrinter = kFalse;
    int16_t GLB_PaperSize = 0;
    int16_t GLB_PaperOrient = 0;
    double GLB_TopMargin = 0;
    double GLB_LeftMargin = 0;
    int16_t GLB_Copies = 0;
    Flag GLB_PageRangeOn = kFalse;
    int16_t GLB_StartPage = 0;
    int16_t GLB_EndPage = 0;

    // Further state of the subsystems, one block each.
    // -- score engine results and check-window protocol
    // -- shell and command panel
    // -- company and fiscal periods
    // -- printing and reports
};

void resetState();

}  // namespace app

// The one instance, read and written by name: GLB.GLB_Kessanki.
extern app::GlobalState GLB;
