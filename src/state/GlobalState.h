#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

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
    // Results of the last engine run, written by the score adapter
    // (database/ScoreGlobals.h) and read by the screens, reports and check
    // windows at once, before any other run. Amounts are thousand yen.
    // Work area: a Y run writes 0..13, an X2 run 0..11 and 20..22, so after
    // X2 the cells 12 and 13 still hold the cash flows of the last Y run.
    // 64-bit: the total capital of a large contractor passes 2^31 thousand yen.
    std::array<int64_t, 23> GLB_CalcWork{};
    std::array<int64_t, 20> GLB_YInputs{};  // the amounts behind the cash flows
    std::array<float, 8> GLB_YRatio{};      // x1 to x8
    std::array<float, 8> GLB_YChartValue{};
    float GLB_YValueA = 0;
    int16_t GLB_YScore = 0;
    uint8_t GLB_YScenario = 0;    // case of the last scenario run of Y, else 0
    uint8_t GLB_YKaizenFlag = 0;  // non-zero around the comparison reports' Y runs
    int64_t GLB_X21BaseRaw = 0;
    int64_t GLB_X21Base = 0;
    int64_t GLB_X22BaseRaw = 0;
    int64_t GLB_X22Base = 0;
    int16_t GLB_X21Score = 0;
    int16_t GLB_X22Score = 0;
    int16_t GLB_X2Score = 0;
    // Row of the last lookup in each point table, for the point-table window.
    int16_t GLB_X1Band = 0;
    int16_t GLB_X21Band = 0;
    int16_t GLB_X22Band = 0;
    int16_t GLB_Z1Band = 0;
    int16_t GLB_Z2Band = 0;
    int16_t GLB_ZMin = 0;
    std::array<int16_t, 2> GLB_ScoreFloor{};  // [0] X2 minimum, [1] W floor of the 2008 rules
    float GLB_W5Value = 0;
    int32_t GLB_W5KaikeiPoints = 0;
    int32_t GLB_W5KansaPoints = 0;
    std::optional<std::chrono::year_month_day> GLB_KijunDate;  // period end of the company record
    // Check data, per work-type row 0 to 33 where an array.
    int16_t GLB_W2Score = 0;
    int16_t GLB_W5Score = 0;
    int16_t GLB_WScore = 0;
    int16_t GLB_AvgBasis = 0;  // 2 two-year, 3 three-year average
    std::array<int16_t, 34> GLB_PByKoshu{};
    std::array<int16_t, 34> GLB_X1ByKoshu{};
    std::array<int16_t, 34> GLB_Z2ByKoshu{};
    std::array<int16_t, 34> GLB_ZByKoshu{};
    // Per-work-type check data of the X1, Z and P windows. The amount arrays
    // hold the completed amounts after the X/P path and the prime-contract
    // amounts after the Z path; 64-bit like the engine's amounts.
    std::array<QString, 34> GLB_KoshuName;
    QString GLB_YosoColumn;  // W_Yoso column of the X/P path: 現状 or 改善後0
    int16_t GLB_CheckYScore = 0;
    int16_t GLB_CheckX2Score = 0;
    std::array<int64_t, 34> GLB_ZenzenkiByKoshu{};
    std::array<int64_t, 34> GLB_ZenkiByKoshu{};
    std::array<int64_t, 34> GLB_KijunByKoshu{};
    std::array<Flag, 34> GLB_ZenzenkiSet{};
    std::array<Flag, 34> GLB_ZenkiSet{};
    std::array<Flag, 34> GLB_KijunSet{};
    std::array<int64_t, 34> GLB_MaeHeikinByKoshu{};
    std::array<int64_t, 34> GLB_Heikin2ByKoshu{};
    std::array<int64_t, 34> GLB_Heikin3ByKoshu{};
    std::array<int64_t, 34> GLB_HeikinByKoshu{};
    int64_t GLB_Heikin2Total = 0;
    int64_t GLB_Heikin3Total = 0;
    std::array<int64_t, 34> GLB_GenukeZenzenkiByKoshu{};
    std::array<int64_t, 34> GLB_GenukeZenkiByKoshu{};
    std::array<int64_t, 34> GLB_GenukeKijunByKoshu{};
    std::array<int64_t, 34> GLB_GenukeHeikinByKoshu{};
    // Staff counts [k - 1] for 技術者k, k = 1 to 6.
    std::array<std::array<int16_t, 34>, 6> GLB_GijutsushaByKoshu{};
    std::array<std::array<Flag, 34>, 6> GLB_GijutsushaSet{};
    std::array<std::array<QString, 34>, 6> GLB_GijutsushaText;
    std::array<int16_t, 34> GLB_Z1ByKoshu{};
    std::array<QString, 34> GLB_ZenzenkiText;
    std::array<QString, 34> GLB_ZenkiText;
    std::array<QString, 34> GLB_MaeHeikinText;
    std::array<QString, 34> GLB_KijunText;
    std::array<QString, 34> GLB_HeikinText;
    std::array<QString, 34> GLB_X1Text;
    std::array<QString, 34> GLB_Z1Text;
    std::array<QString, 34> GLB_Z2Text;
    std::array<QString, 34> GLB_ZText;
    std::array<QString, 34> GLB_PText;
    // W items of the check data, shared with the X2 and W check data.
    int16_t GLB_W1Score = 0;
    int16_t GLB_W3Score = 0;
    int16_t GLB_W4Score = 0;
    int16_t GLB_W6Score = 0;
    int16_t GLB_KansaCode = 0;                 // 監査: 0 無 to 3 会計監査人
    std::array<int16_t, 2> GLB_KeiriCounts{};  // 公認会計士等数, 二級登録経理試験合格者数
    // X2 and W check data (checks/X2WCheckData.h). Amount texts carry
    // separators; GLB_X2ScoreText is plain digits. GLB_W2Score there is the
    // years points before the deduction, GLB_W2StoredScore the stored W2.
    std::array<QString, 3> GLB_X21Texts;  // previous equity, current equity, X21 base
    QString GLB_X21ScoreText;
    std::array<QString, 3> GLB_X22Texts;  // previous, current profit, X22 base
    QString GLB_X22ScoreText;
    QString GLB_X2ScoreText;
    std::array<QString, 2> GLB_EigyoRiekiTexts;     // previous, current
    std::array<QString, 2> GLB_GenkaShokyakuTexts;  // previous, current
    std::array<uint8_t, 6> GLB_W1Flags{};
    int32_t GLB_W1JoinCount = 0;
    int32_t GLB_W1NotJoinCount = 0;
    int16_t GLB_EigyoNensu = 0;
    int16_t GLB_W2StoredScore = 0;
    int16_t GLB_BousaiFlag = 0;
    int16_t GLB_HoureiCode = 0;
    int64_t GLB_AvgKandakaTotal = 0;        // thousand yen; 64-bit like every amount sum
    std::array<int64_t, 2> GLB_KenkyuHi{};  // previous, current
    int16_t GLB_SaiseiFlag = 0;
    int16_t GLB_KikaiCount = 0;
    int16_t GLB_W7Score = 0;
    std::array<int16_t, 2> GLB_IsoFlags{};  // ISO9001, ISO14001
    int16_t GLB_W8Score = 0;
    std::array<int16_t, 2> GLB_JyakunenKeizoku{};  // young (continuing), all staff
    int16_t GLB_JyakunenKeizokuRitu = 0;
    int16_t GLB_JyakunenKeizokuTen = 0;
    std::array<int16_t, 2> GLB_JyakunenShinki{};  // new young, all staff
    int16_t GLB_JyakunenShinkiRitu = 0;
    int16_t GLB_JyakunenShinkiTen = 0;
    std::array<int16_t, 2> GLB_CpdCounts{};   // CPD units, technicians
    std::array<int16_t, 3> GLB_GinoCounts{};  // level improvers, skilled workers, to deduct
    int16_t GLB_W10Score = 0;
    // Hand-over to the check windows and their open state.
    int16_t GLB_CheckItem = 0;
    int16_t GLB_W2XCheckItem = 0;
    int16_t GLB_KoshuIndex = 0;
    QString GLB_CheckKind;        // "P", "X", "Z", "Z1" or "Z2"
    int16_t GLB_CalcTblType = 0;  // 1 X1, 2 X21, 3 X22, 4 Z2, 5 Z1
    Flag GLB_CalcCheckOpen = kFalse;
    Flag GLB_CalcTblOpen = kFalse;
    Flag GLB_W5TableOpen = kFalse;
    // The point table built last (band and formula texts of the window).
    QStringList GLB_TblBandText;     // bound texts 0 .. n - 1
    QStringList GLB_TblFormulaText;  // formula texts 0 .. n
    int16_t GLB_TblBandCount = 0;    // n; 0 before any build
    // -- shell and command panel
    // -- company and fiscal periods
    // -- printing and reports
};

void resetState();

}  // namespace app

// The one instance, read and written by name: GLB.GLB_Kessanki.
extern app::GlobalState GLB;
