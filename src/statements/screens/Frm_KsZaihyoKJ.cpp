#include "statements/screens/Frm_KsZaihyoKJ.h"

#include "platform/Screens.h"

namespace statements {

namespace {

using namespace indiv;

constexpr int kHelpTopic = 210;

// The summary panel: the assets and, beside them, the liabilities and the
// capital with the two totals side by side below; the profit and loss
// statement under them with the check panel beside it.
constexpr int kRow = 270;
constexpr int kAssetsLabel = 120;
constexpr int kLiabilitiesLabel = 3360;
constexpr int kTotalsTop = 600 + 6 * kRow + 120;
constexpr int kProfitTop = kTotalsTop + 2 * kRow + 150;
constexpr int kCheckCaption = 1680;

// clang-format off
constexpr PanelItem kPanel[] = {
    {nullptr, "貸借対照表", false, 120, 60, 0, 0},
    {nullptr, "資産の部", false, kAssetsLabel, 330, 0, 0},
    {nullptr, "負債・資本の部", false, kLiabilitiesLabel, 330, 0, 0},
    {"BsIp_Rds", nullptr, false, kAssetsLabel, 600, 1740, 1380},
    {"BsIp_Yks", nullptr, false, kAssetsLabel, 600 + kRow, 1740, 1380},
    {"BsIp_Mks", nullptr, false, kAssetsLabel, 600 + 2 * kRow, 1740, 1380},
    {"BsIp_Tst", nullptr, false, kAssetsLabel, 600 + 3 * kRow, 1740, 1380},
    {"BsIp_KtsKei", nullptr, false, kAssetsLabel, 600 + 4 * kRow, 1740, 1380},
    {"BsIp_Rdf", nullptr, false, kLiabilitiesLabel, 600, 1860, 1440},
    {"BsIp_Ktf", nullptr, false, kLiabilitiesLabel, 600 + kRow, 1860, 1440},
    {"BsIp_FSiKei", nullptr, false, kLiabilitiesLabel, 600 + 2 * kRow, 1860, 1440},
    {"BsIp_Shk", nullptr, false, kLiabilitiesLabel, 600 + 3 * kRow, 1860, 1440},
    {"BsIp_Msr", nullptr, false, kLiabilitiesLabel, 600 + 4 * kRow, 1860, 1440},
    {"bsIp_SHKei", nullptr, false, kLiabilitiesLabel, 600 + 5 * kRow, 1860, 1440},
    {"BsIp_SSKei", nullptr, false, kAssetsLabel, kTotalsTop, 1740, 1380},
    {"BsIp_FSSKei", nullptr, false, kLiabilitiesLabel, kTotalsTop, 1860, 1440},
    {nullptr, "損益計算書", false, 120, kProfitTop, 0, 0},
    {"PLIp_Ksr", nullptr, false, kAssetsLabel, kProfitTop + kRow, 1740, 1380},
    {"PLIp_Kjr", nullptr, false, kAssetsLabel, kProfitTop + 2 * kRow, 1740, 1380},
    {"PLIp_Usr", nullptr, false, kAssetsLabel, kProfitTop + 3 * kRow, 1740, 1380},
    {"PLIp_Hkr", nullptr, false, kAssetsLabel, kProfitTop + 4 * kRow, 1740, 1380},
    {"PLIp_EgrKei", nullptr, false, kAssetsLabel, kProfitTop + 5 * kRow, 1740, 1380},
    {"PLIp_Egs", nullptr, false, kAssetsLabel, kProfitTop + 6 * kRow, 1740, 1380},
    {"PLIp_Egh", nullptr, false, kAssetsLabel, kProfitTop + 7 * kRow, 1740, 1380},
    {"PLIp_KjrKei", nullptr, false, kAssetsLabel, kProfitTop + 8 * kRow, 1740, 1380},
    // The check panel: 当期未処分利益 as the two statements give it.
    {nullptr, "当期未処分利益", true, 60, 480, 0, 0},
    {"Chk_Tai", "貸借対照表", true, 60, 840, kCheckCaption, 1440},
    {"Chk_Son", "損益計算書", true, 60, 1170, kCheckCaption, 1440},
    {"Chk_Sa", "差　　　　額", true, 60, 1620, kCheckCaption, 1440},
};
// clang-format on

const SheetScreenTraits kTraits{
    &individualDesign(), kPanel,
    false,     // digits only: no negative amount is typed
    false,     // the stored totals are shown as they were last stored,
    true,      // with the totals step run over them
    0xFFFFFF,  // white
    false,     // Frm_YSisan stays when the sheet closes
    // No length of its own; only what a double holds exactly to the yen.
    platform::AmountCell::kMaxExactDigits,
    "chap2_01.htm",  // "？" opens the manual's page on the statements
    0xFFFFFF,        // the blue and the red read on white
};

const QString kTrialWindow = QStringLiteral("Frm_YSisan");

}  // namespace

const SheetScreenTraits& Frm_KsZaihyoKJ::traits() { return kTraits; }

Frm_KsZaihyoKJ::Frm_KsZaihyoKJ(QWidget* parent)
    : SheetScreen(QStringLiteral("Frm_KsZaihyoKJ"), kTraits, parent) {
    setWindowTitle(QStringLiteral("建設財務諸表"));
    setHelpTopic(kHelpTopic);
    Form_Load();
}

void Frm_KsZaihyoKJ::Y_Disp_Click() {
    if (!saveForTrial(FSSKei, KtsKei, Sales, SideSales)) return;
    // The trial window computes when it opens: a trial window still open
    // from an earlier press is started afresh on what was just saved.
    platform::screens::unload(kTrialWindow);
    platform::screens::show(kTrialWindow, 200, 3250, platform::screens::Modality::Modeless);
}

}  // namespace statements
