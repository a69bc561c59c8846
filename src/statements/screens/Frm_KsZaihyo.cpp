/*
 * Sets up the corporation's statement sheet screen on the shared SheetScreen base and starts its Y
 * trial. Two constant tables describe the screen: the panel positions and the traits that point to
 * them, which the constructor hands to the base before Form_Load opens the sheet. The trial button
 * goes through the base's save first, then the model's check, and only then shows the modal trial
 * window. When the save or the check refuses, the press ends there and no window is shown.
 */
#include "statements/screens/Frm_KsZaihyo.h"

#include <QPointer>

#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace statements {

namespace {

using namespace corp;

constexpr int kHelpTopic = 210;

// The summary panel: the assets and, beside them, the liabilities and net
// assets with the two totals side by side on the last line; the profit and
// loss statement below with the check panel beside it.
constexpr int kRow = 270;
// Left edge of the asset lines and of the profit and loss lines under them. With their two widths
// these lines end at 120 + 1740 + 1380 = 3240, which leaves 120 before the liabilities at 3360.
constexpr int kAssetsLabel = 120;
// Has to stay to the right of 3240, where the asset lines end. The lines of this column start at
// 600 and step by 270, so the last one before the totals, bsIp_SHKei, stands at 600 + 10 * 270 =
// 3300, above the totals at 3600.
constexpr int kLiabilitiesLabel = 3360;
// Left edge of the check amounts whose caption is an entry of its own. Chk_Sa carries its caption
// and reaches the same column as 60 + 1680 = 1740, so moving this column means changing that entry
// too.
constexpr int kCheckValue = 1740;

// clang-format off
constexpr PanelItem kPanel[] = {
    {nullptr, "貸借対照表", false, 120, 60, 0, 0},
    {nullptr, "資産の部", false, kAssetsLabel, 330, 0, 0},
    {nullptr, "負債の部", false, kLiabilitiesLabel, 330, 0, 0},
    {"BsIp_Rds", nullptr, false, kAssetsLabel, 600, 1740, 1380},
    {"BsIp_Yks", nullptr, false, kAssetsLabel, 600 + kRow, 1740, 1380},
    {"BsIp_Mks", nullptr, false, kAssetsLabel, 600 + 2 * kRow, 1740, 1380},
    {"BsIp_Tst", nullptr, false, kAssetsLabel, 600 + 3 * kRow, 1740, 1380},
    {"BsIp_KtsKei", nullptr, false, kAssetsLabel, 600 + 4 * kRow, 1740, 1380},
    {"BsIp_KnsKei", nullptr, false, kAssetsLabel, 600 + 5 * kRow, 1740, 1380},
    {"BsIp_Rdf", nullptr, false, kLiabilitiesLabel, 600, 1860, 1440},
    {"BsIp_Ktf", nullptr, false, kLiabilitiesLabel, 600 + kRow, 1860, 1440},
    {"BsIp_FSiKei", nullptr, false, kLiabilitiesLabel, 600 + 2 * kRow, 1860, 1440},
    {"BsIp_Shk", nullptr, false, kLiabilitiesLabel, 600 + 3 * kRow, 1860, 1440},
    {"BsIp_Krj", nullptr, false, kLiabilitiesLabel, 600 + 4 * kRow, 1860, 1440},
    {"BsIp_Rjkei", nullptr, false, kLiabilitiesLabel, 600 + 5 * kRow, 1860, 1440},
    {"BsIp_JKabu", nullptr, false, kLiabilitiesLabel, 600 + 6 * kRow, 1860, 1440},
    {"BsIp_KKbkei", nullptr, false, kLiabilitiesLabel, 600 + 7 * kRow, 1860, 1440},
    {"BsIp_Hyok", nullptr, false, kLiabilitiesLabel, 600 + 8 * kRow, 1860, 1440},
    {"BsIp_Skb", nullptr, false, kLiabilitiesLabel, 600 + 9 * kRow, 1860, 1440},
    {"bsIp_SHKei", nullptr, false, kLiabilitiesLabel, 600 + 10 * kRow, 1860, 1440},
    {"BsIp_SSKei", nullptr, false, kAssetsLabel, 3600, 1740, 1380},
    {"BsIp_FSSKei", nullptr, false, kLiabilitiesLabel, 3600, 1860, 1440},
    {nullptr, "損益計算書", false, 120, 3960, 0, 0},
    {"PLIp_Ksr", nullptr, false, kAssetsLabel, 4230, 1740, 1380},
    {"PLIp_Kjr", nullptr, false, kAssetsLabel, 4230 + kRow, 1740, 1380},
    {"PLIp_Usr", nullptr, false, kAssetsLabel, 4230 + 2 * kRow, 1740, 1380},
    {"PLIp_Hkr", nullptr, false, kAssetsLabel, 4230 + 3 * kRow, 1740, 1380},
    {"PLIp_EgrKei", nullptr, false, kAssetsLabel, 4230 + 4 * kRow, 1740, 1380},
    {"PLIp_Egs", nullptr, false, kAssetsLabel, 4230 + 5 * kRow, 1740, 1380},
    {"PLIp_Egh", nullptr, false, kAssetsLabel, 4230 + 6 * kRow, 1740, 1380},
    {"PLIp_KjrKei", nullptr, false, kAssetsLabel, 4230 + 7 * kRow, 1740, 1380},
    {"PLIp_TrKei", nullptr, false, kAssetsLabel, 4230 + 8 * kRow, 1740, 1380},
    {"PLIp_TsKei", nullptr, false, kAssetsLabel, 4230 + 9 * kRow, 1740, 1380},
    {"PLIp_ZtrKei", nullptr, false, kAssetsLabel, 4230 + 10 * kRow, 1740, 1380},
    {"PLIp_Hjz", nullptr, false, kAssetsLabel, 4230 + 11 * kRow, 1740, 1380},
    {"PLIp_TkrKei", nullptr, false, kAssetsLabel, 4230 + 12 * kRow, 1740, 1380},
    // The check panel, from the previous period down to the difference.
    {nullptr, "前期貸借対照表　　繰越利益剰余金", true, 60, 480, 0, 0},
    {"Chk_ZRki", nullptr, true, kCheckValue, 750, 0, 1440},
    {nullptr, "＋", true, 60, 1050, 0, 0},
    {nullptr, "当期損益計算書　　　　　当期純利益", true, 300, 1050, 0, 0},
    {"Chk_TJrki", nullptr, true, kCheckValue, 1320, 0, 1440},
    {nullptr, "＝", true, 60, 1620, 0, 0},
    {nullptr, "当期貸借対照表　　繰越利益剰余金", true, 300, 1620, 0, 0},
    {"Chk_TRki", nullptr, true, kCheckValue, 1890, 0, 1440},
    {nullptr, "＋", true, 60, 2190, 0, 0},
    {nullptr, " 当期株主資本等    変動額合計", true, 300, 2190, 0, 0},
    {"Chk_THen", nullptr, true, kCheckValue, 2460, 0, 1440},
    {"Chk_Sa", "差　　　　額", true, 60, 3000, 1680, 1440},
};
// clang-format on

const SheetScreenTraits kTraits{
    &corporationDesign(),
    kPanel,
    true,      // negative amounts may be typed
    true,      // the stored totals are recomputed on opening
    false,     // the summary shows them as stored until an edit
    0xFFFFFF,  // white
    true,      // Frm_YSisan closes with the sheet
};

}  // namespace

// Static, so the table can be had without a window; it is the same object the constructor passes
// to the base.
const SheetScreenTraits& Frm_KsZaihyo::traits() { return kTraits; }

Frm_KsZaihyo::Frm_KsZaihyo(QWidget* parent)
    : SheetScreen(QStringLiteral("Frm_KsZaihyo"), kTraits, parent) {
    setWindowTitle(QStringLiteral("建設財務諸表"));
    setHelpTopic(kHelpTopic);
    // Called from this constructor's body and not from the base's: only here do virtual calls
    // reach the overrides of this class.
    Form_Load();
}

void Frm_KsZaihyo::Y_Disp_Click() {
    if (!saveForTrial(FSSKei, KtsKei, Sales, SideSales)) return;
    // The check runs after the save, so a refused trial does not take back what was stored.
    if (!model_.check().holds) {
        platform::beep();
        platform::msgBox(QStringLiteral("バランスが不合のため、計算できません。"),
                         platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("バランス不合エラー"));
        return;
    }
    // Set before the window is shown, so the trial window finds the value already in place when it
    // opens.
    GLB.GLB_GenjoKaizen = 1;
    // Modal, unlike the trial of the individual's sheet: the amounts cannot be edited beside a
    // result computed from them.
    platform::screens::show(QStringLiteral("Frm_YSisan"), 2000, 3250,
                            platform::screens::Modality::Modal);
}

}  // namespace statements
