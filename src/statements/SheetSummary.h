#pragma once

// The summary values of a statement sheet screen: the totals of the whole
// period shown beside the grid. Per value: the caption of its label, the
// displays that show it, the account codes it is loaded from (by region)
// and the formula with which the totals step recomputes it after an edit.
// Together with the combined displays and the retained-earnings check this
// is the design of one legal form's sheet screen.
//
// Plain C++: no Qt, no data file.

#include <array>
#include <span>

#include "statements/SheetLayouts.h"

namespace statements {

// The corporation's summary values, in the order of the summary panel (the
// totals step runs in this order).
namespace corp {
enum Value : int {
    Rds,              // 流動資産合計
    Yks,              // 有形固定資産計
    Mks,              // 無形固定資産計
    Tst,              // 投資等計
    KtsKei,           // 固定資産合計
    KnsKei,           // 繰延資産合計
    SSKei,            // 資産合計
    Rdf,              // 流動負債計
    Ktf,              // 固定負債計
    FSiKei,           // 負債合計
    Shk,              // 資本金・剰余金等
    OtherRetained,    // 利益準備金と積立金
    Krj,              // 繰越利益剰余金
    Rjkei,            // 利益剰余金合計
    SignedTreasury,   // 自己株式, negative as it is subtracted
    TreasuryDeposit,  // 自己株式申込証拠金
    KKbkei,           // 株主資本合計
    Hyok,             // 評価・換算差額合計
    Skb,              // 新株予約権
    SHKei,            // 純資産合計
    FSSKei,           // 負債純資産合計
    Sales,            // 完成工事高
    Cost,             // 完成工事原価
    Ksr,              // 完成工事総利益
    SideSales,        // 兼業事業売上高
    SideCost,         // 兼業事業売上原価
    Kjr,              // 兼業事業総利益
    Usr,              // 売上総利益
    Hkr,              // 販売・一般管理費計
    EgrKei,           // 営業利益
    Egs,              // 営業外収益計
    Egh,              // 営業外費用計
    KjrKei,           // 経常利益
    TrKei,            // 特別利益計
    TsKei,            // 特別損失計
    ZtrKei,           // 税引前当期純利益
    Tax1,             // 法人税、住民税及び事業税
    Tax2,             // 法人税等調整額
    TkrKei,           // 当期純利益
    PrevRetained,     // 前期の繰越利益剰余金
    ChangeTotal,      // 株主資本等変動計算書の変動額合計
    kCount
};
}  // namespace corp

// The individual's summary values, in the order of their table (the totals
// step runs in this order).
namespace indiv {
enum Value : int {
    Rds,         // 流動資産合計
    Yks,         // 有形固定資産計
    Mks,         // 無形固定資産計
    Tst,         // 投資等計
    KtsKei,      // 固定資産合計
    SSKei,       // 資産合計
    Rdf,         // 流動負債計
    Ktf,         // 固定負債計
    FSiKei,      // 負債合計
    Shk,         // 期首資本金等: 期首資本金 + 事業主借 - 事業主貸
    Msr,         // 事業主利益 of the balance sheet, its balancing figure
    SHKei,       // 資本合計
    FSSKei,      // 負債資本合計
    Sales,       // 完成工事高
    Cost,        // 完成工事原価
    Ksr,         // 完成工事総利益
    SideSales,   // 兼業事業売上高
    SideCost,    // 兼業事業売上原価
    Kjr,         // 兼業事業総利益
    SalesTotal,  // 売上高計
    CostTotal,   // 売上原価計
    Usr,         // 売上総利益
    Hkr,         // 販売・一般管理費計
    EgrKei,      // 営業利益
    Egs,         // 営業外収益計
    Egh,         // 営業外費用計
    KjrKei,      // 事業主利益 of the profit and loss statement
    kCount
};
}  // namespace indiv

// Account codes a value is loaded from, added; a negative code is
// subtracted; 0 ends the list.
using LoadCodes = std::array<int, 3>;
// As the first code: the value is not loaded in that region and keeps what
// it holds.
inline constexpr int kNotLoaded = -0x7FFF;

struct SummaryEntry {
    int value;                            // its position in the table
    const char* caption;                  // the label beside it; nullptr for none
    std::array<const char*, 2> controls;  // displays showing it alone
    LoadCodes standard;                   // outside region "01"
    LoadCodes regional;                   // region "01"; all 0 = as standard
    Expr totals;                          // the totals step; empty = kept as it is
};

// A display showing a sum of values.
struct CombinedDisplay {
    const char* control;
    const char* caption;
    Expr expr;
};

// The retained-earnings check: it holds when both sums are equal, exactly;
// the difference shown is left − right.
struct CheckDef {
    Expr left;
    Expr right;
    const char* okText;
    unsigned okColour;  // &HBBGGRR
    const char* noText;
    unsigned noColour;
    const char* differenceControl;
};

struct SheetDesign {
    int legalForm;
    std::span<const SummaryEntry> summary;
    std::span<const CombinedDisplay> displays;
    CheckDef check;
};

const SheetDesign& corporationDesign();
const SheetDesign& individualDesign();

}  // namespace statements
