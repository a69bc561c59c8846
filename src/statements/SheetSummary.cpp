/*
 * Holds the two legal forms' sheet designs as constant tables: where each summary value is loaded
 * from, how it is recomputed and which displays show it. Loading sums account codes, while the
 * totals step applies the formulas from top to bottom, so a formula sees the fresh result of the
 * rows above it. A formula may name a value further down only where that value has no formula of
 * its own, as Krj does with Hyok and Skb. A new value needs its enum entry and its row at the same
 * position.
 */
#include "statements/SheetSummary.h"

namespace statements {

namespace {

// The loader takes the regional codes only when the first one is not 0, so this entry falls back
// to the standard codes in region "01".
constexpr LoadCodes kSame{0, 0, 0};

// The totals step runs in the order of the table: it lists every value of
// its enum once, in the enum's order.
template <std::size_t N>
constexpr bool inOrder(const SummaryEntry (&table)[N], int count) {
    // Position and enum value must agree because results are stored by enum value while the table
    // is walked by position. A swapped, repeated or skipped row fails here at compile time.
    for (int i = 0; i < int(N); ++i) {
        if (table[i].value != i) return false;
    }
    // Catches rows left off at the end, which the loop cannot notice.
    return int(N) == count;
}

namespace corporation {

using namespace corp;

// clang-format off
constexpr SummaryEntry kCorporation[] = {
    {Rds, "流動資産合計", {"BsIp_Rds"}, {129}, kSame, {}},
    {Yks, "有形固定資産計", {"BsIp_Yks"}, {149}, kSame, {}},
    {Mks, "無形固定資産計", {"BsIp_Mks"}, {159}, kSame, {}},
    {Tst, "投資等計", {"BsIp_Tst"}, {178}, kSame, {}},
    {KtsKei, "固定資産合計", {"BsIp_KtsKei"}, {179}, kSame, {V(Mks), V(Yks), V(Tst)}},
    {KnsKei, "繰延資産合計", {"BsIp_KnsKei"}, {189}, kSame, {}},
    {SSKei, "資産合計", {"BsIp_SSKei"}, {199}, kSame, {V(KtsKei), V(Rds), V(KnsKei)}},
    {Rdf, "流動負債計", {"BsIp_Rdf"}, {229}, kSame, {}},
    {Ktf, "固定負債計", {"BsIp_Ktf"}, {248}, kSame, {}},
    // Changed by the liabilities sheet alone, never by the totals step.
    {FSiKei, "負債合計", {"BsIp_FSiKei"}, {229, 248}, kSame, {}},
    {Shk, "資本金・剰余金等", {"BsIp_Shk"}, {250, 251, 269}, kSame, {}},
    {OtherRetained, nullptr, {}, {270, 272, 274}, kSame, {}},
    // The balancing figure of the balance sheet.
    {Krj, "繰越利益剰余金", {"BsIp_Krj", "Chk_TRki"}, {281}, kSame,
     {V(SSKei), -V(FSiKei), -V(Shk), -V(OtherRetained), -V(SignedTreasury),
      -V(TreasuryDeposit), -V(Hyok), -V(Skb)}},
    {Rjkei, "利益剰余金合計", {"BsIp_Rjkei"}, {289}, kSame, {V(Krj), V(OtherRetained)}},
    {SignedTreasury, nullptr, {}, {-290}, kSame, {}},
    {TreasuryDeposit, nullptr, {}, {291}, kSame, {}},
    {KKbkei, "株主資本合計", {"BsIp_KKbkei"}, {298}, kSame,
     {V(Rjkei), V(Shk), V(SignedTreasury), V(TreasuryDeposit)}},
    {Hyok, "評価・換算差額合計", {"BsIp_Hyok"}, {303}, kSame, {}},
    {Skb, "新株予約権", {"BsIp_Skb"}, {310}, kSame, {}},
    {SHKei, "純資産合計", {"bsIp_SHKei"}, {319}, kSame, {V(KKbkei), V(Hyok), V(Skb)}},
    {FSSKei, nullptr, {}, {399}, kSame, {V(SHKei), V(FSiKei)}},
    {Sales, nullptr, {}, {400}, kSame, {}},
    {Cost, nullptr, {}, {403}, {401}, {}},
    {Ksr, "完成工事総利益", {"PLIp_Ksr"}, {417}, {409}, {V(Sales), -V(Cost)}},
    {SideSales, nullptr, {}, {401}, {410}, {}},
    {SideCost, nullptr, {}, {413}, {411}, {}},
    {Kjr, "兼業事業総利益", {"PLIp_Kjr"}, {418}, kSame, {V(SideSales), -V(SideCost)}},
    {Usr, "売上総利益", {"PLIp_Usr"}, {419}, kSame, {V(Kjr), V(Ksr)}},
    {Hkr, "販売・一般管理費計", {"PLIp_Hkr"}, {468}, kSame, {}},
    {EgrKei, "営業利益", {"PLIp_EgrKei"}, {469}, kSame, {V(Usr), -V(Hkr)}},
    {Egs, "営業外収益計", {"PLIp_Egs"}, {479}, kSame, {}},
    {Egh, "営業外費用計", {"PLIp_Egh"}, {488}, kSame, {}},
    {KjrKei, "経常利益", {"PLIp_KjrKei"}, {489}, kSame, {V(EgrKei), V(Egs), -V(Egh)}},
    {TrKei, "特別利益計", {"PLIp_TrKei"}, {499}, kSame, {}},
    {TsKei, "特別損失計", {"PLIp_TsKei"}, {509}, kSame, {}},
    {ZtrKei, "税引前当期純利益", {"PLIp_ZtrKei"}, {510}, kSame, {V(KjrKei), V(TrKei), -V(TsKei)}},
    {Tax1, nullptr, {}, {511}, kSame, {}},
    {Tax2, nullptr, {}, {512}, kSame, {}},
    {TkrKei, "当期純利益", {"PLIp_TkrKei", "Chk_TJrki"}, {519}, kSame,
     {V(ZtrKei), -V(Tax1), -V(Tax2)}},
    {PrevRetained, nullptr, {"Chk_ZRki"}, {838}, kSame, {}},
    {ChangeTotal, nullptr, {"Chk_THen"}, {901}, kSame, {}},
};

// These sums are built from single values and are no summary values themselves. SignedTreasury is
// loaded from code -290, so a stored 100 is held as -100; negating it here gives 100 back, and
// with a deposit of 30 the display shows 130. The stored sign lets KKbkei simply add it.
constexpr CombinedDisplay kCorporationDisplays[] = {
    // A subtracted treasury stock of 100 shows as 100 here.
    {"BsIp_JKabu", "自己株式・申込金", {V(TreasuryDeposit), -V(SignedTreasury)}},
    {"BsIp_FSSKei", "負債純資産合計", {V(FSiKei), V(SHKei)}},
    {"PLIp_Hjz", "法人税等", {V(Tax1), V(Tax2)}},
};
// clang-format on

static_assert(inOrder(kCorporation, kCount), "the corporation's summary table is out of order");

// With 100 brought forward and a profit of 50 the left side is 150; a balance of 130 and changes
// of 20 match it. Changes of 15 would make the right side 145 and the difference 5. Since Krj is
// itself the balancing figure, an edit to an asset line can upset this check as well. The colours
// are in BGR order: yellow for a match, red otherwise.
const SheetDesign kCorporationDesign{
    1,
    kCorporation,
    kCorporationDisplays,
    // 前期繰越利益剰余金 + 当期純利益 = 繰越利益剰余金 + 変動額合計
    {{V(PrevRetained), V(TkrKei)},
     {V(Krj), V(ChangeTotal)},
     "チェック ⇒ ＯＫ！",
     0x00FFFF,
     "チェック ⇒ Ｎｏ！",
     0x0000FF,
     "Chk_Sa"},
};

}  // namespace corporation

namespace individual {

using namespace indiv;

// clang-format off
constexpr SummaryEntry kIndividual[] = {
    {Rds, "流動資産合計", {"BsIp_Rds"}, {129}, kSame, {}},
    {Yks, "有形固定資産計", {"BsIp_Yks"}, {149}, kSame, {}},
    {Mks, "無形固定資産計", {"BsIp_Mks"}, {159}, kSame, {}},
    {Tst, "投資等計", {"BsIp_Tst"}, {178}, kSame, {}},
    {KtsKei, "固定資産合計", {"BsIp_KtsKei"}, {179}, kSame, {V(Yks), V(Mks), V(Tst)}},
    {SSKei, "資産合計", {"BsIp_SSKei"}, {199}, kSame, {V(Rds), V(KtsKei)}},
    {Rdf, "流動負債計", {"BsIp_Rdf"}, {229}, kSame, {}},
    {Ktf, "固定負債計", {"BsIp_Ktf"}, {248}, kSame, {}},
    {FSiKei, "負債合計", {"BsIp_FSiKei"}, {229, 248}, kSame, {V(Rdf), V(Ktf)}},
    {Shk, "期首資本金等", {"BsIp_Shk"}, {250, 251, -273}, kSame, {}},
    // The balancing figure of the balance sheet, checked against the profit
    // and loss statement's.
    {Msr, "事業主利益", {"BsIp_Msr", "Chk_Tai"}, {281}, kSame,
     {V(SSKei), -V(FSiKei), -V(Shk)}},
    {SHKei, "資本合計", {"bsIp_SHKei"}, {298}, kSame, {V(Shk), V(Msr)}},
    {FSSKei, "負債資本合計", {}, {299}, kSame, {V(FSiKei), V(SHKei)}},
    {Sales, nullptr, {}, {400}, kSame, {}},
    {Cost, nullptr, {}, {403}, {401}, {}},
    {Ksr, "完成工事総利益", {"PLIp_Ksr"}, {417}, {409}, {V(Sales), -V(Cost)}},
    {SideSales, nullptr, {}, {401}, {410}, {}},
    {SideCost, nullptr, {}, {413}, {411}, {}},
    {Kjr, "兼業事業総利益", {"PLIp_Kjr"}, {418}, kSame, {V(SideSales), -V(SideCost)}},
    // The regional sales sheet has no such lines.
    {SalesTotal, nullptr, {}, {402}, {kNotLoaded}, {}},
    {CostTotal, nullptr, {}, {414}, {kNotLoaded}, {}},
    {Usr, "売上総利益", {"PLIp_Usr"}, {419}, kSame, {V(Ksr), V(Kjr)}},
    {Hkr, "販売・一般管理費計", {"PLIp_Hkr"}, {468}, kSame, {}},
    {EgrKei, "営業利益", {"PLIp_EgrKei"}, {469}, kSame, {V(Usr), -V(Hkr)}},
    {Egs, "営業外収益計", {"PLIp_Egs"}, {479}, kSame, {}},
    {Egh, "営業外費用計", {"PLIp_Egh"}, {488}, kSame, {}},
    {KjrKei, "事業主利益", {"PLIp_KjrKei", "Chk_Son"}, {489}, kSame,
     {V(EgrKei), V(Egs), -V(Egh)}},
};

// After the totals step this equals total assets, because Msr is computed as whatever closes the
// gap: assets 1000, liabilities 600 and opening capital 300 give Msr 100, and 300 + 100 + 600 is
// 1000 again.
constexpr CombinedDisplay kIndividualDisplays[] = {
    {"BsIp_FSSKei", "負債資本合計", {V(SHKei), V(FSiKei)}},
};
// clang-format on

static_assert(inOrder(kIndividual, kCount), "the individual's summary table is out of order");

// Both sides are the owner's profit, reached once through the balance sheet and once through
// income and expenses. If Msr is 100 and KjrKei 90, the check fails with a difference of 10. A
// match shows in blue here, not in the corporation's yellow.
const SheetDesign kIndividualDesign{
    2,
    kIndividual,
    kIndividualDisplays,
    // 事業主利益 of the balance sheet against that of the profit and loss
    // statement.
    {{V(Msr)}, {V(KjrKei)}, "チェック ⇒ ＯＫ！", 0xFF0000, "チェック ⇒ Ｎｏ？", 0x0000FF, "Chk_Sa"},
};

}  // namespace individual

}  // namespace

// The reference stays valid for the whole run, as do the spans inside the design, which point at
// the static tables above. Callers may therefore keep either without copying.
const SheetDesign& corporationDesign() { return corporation::kCorporationDesign; }
const SheetDesign& individualDesign() { return individual::kIndividualDesign; }

}  // namespace statements
