/*
 * Reads one period's statement lines, forms the rows of a balance check before and after
 * improvement, and tests whether retained earnings or the proprietor's profit tie up. Two constant
 * tables, one per legal form, are joined from shared parts and their own; a row names the line
 * codes it adds or subtracts. The loader walks the chosen table, fills two vectors that run
 * parallel to it, and then computes the last row from the panel rows just before it. Row order is
 * therefore part of the logic: the panel has to stay at the end of both tables.
 */
#include "statements/improvement/BalanceCheck.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace statements::improvement {

namespace {

using S = CheckSection;
using T = LabelTone;
// A first code of 0 makes the loader fall back on the standard codes, so this marks a row that
// reads the same lines in region "01".
constexpr LoadCodes kSame{0, 0, 0};

// The rows one table of rows after another, in one array.
template <size_t... N>
constexpr auto joined(const std::array<CheckRow, N>&... parts) {
    // The comma fold runs left to right, so the parts land in argument order: the corporation's
    // parts of 3, 4, 9, 7 and 11 rows start at 0, 3, 7, 16 and 23 and make 34 rows.
    std::array<CheckRow, (N + ...)> out{};
    size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + i), i += N), ...);
    return out;
}

// clang-format off
// The rows both windows have: the asset total with the liabilities, and the
// income statement down to the non-operating expenses.
constexpr std::array<CheckRow, 4> kAssetsAndLiabilities{{
    {5, "資産合計", "BsIp_SSKei", "BsKs_SSkei", {199}, kSame, S::Assets, T::Total},
    {6, "流動負債計", "BsIp_Rdf", "BsKs_Rdf", {229}, kSame, S::Liabilities, T::Part},
    {7, "固定負債計", "BsIp_Ktf", "BsKs_Ktf", {248}, kSame, S::Liabilities, T::Part},
    {27, "負債合計", "BsIp_FSiKei", "BsKs_FSiKei", {249}, kSame, S::Liabilities, T::Other},
}};
constexpr std::array<CheckRow, 7> kIncome{{
    {12, "完成工事総利益", "PLIp_Kkg", "PLKs_Kkg", {417}, {409}, S::Income, T::Other},
    {13, "兼業事業総利益", "PLIp_Kng", "PLKs_Kng", {418}, kSame, S::Income, T::Other},
    {30, "売上総利益", "PLIp_Kug", "PLKs_Kug", {419}, kSame, S::Income, T::Other},
    {16, "販売・一般管理費計", "PLIp_Ipk", "PLKs_Ipk", {468}, kSame, S::Income, T::Other},
    {17, "営業利益", "PLIp_EgrKei", "PLKs_EgrKei", {469}, kSame, S::Income, T::Total},
    {18, "営業外収益計", "PLIp_Egs", "PLKs_Egs", {479}, kSame, S::Income, T::Other},
    {19, "営業外費用計", "PLIp_Egh", "PLKs_Egh", {488}, kSame, S::Income, T::Other},
}};

constexpr auto kCorporation = joined(
    std::array<CheckRow, 3>{{
        {8, "流動資産合計", "BsIp_Rds", "BsKs_Rds", {129}, kSame, S::Assets, T::Other},
        {26, "固定資産合計", "BsIp_KtsKei", "BsKs_KtsKei", {179}, kSame, S::Assets, T::Other},
        {4, "繰延資産合計", "BsIp_KnsKei", "BsKs_KnsKei", {189}, kSame, S::Assets, T::Other},
    }},
    kAssetsAndLiabilities,
    std::array<CheckRow, 9>{{
        {41, "資本金・剰余金等", "BsIp_Shk", "BsKs_Shk", {250, 251}, kSame, S::Liabilities, T::Part},
        {35, "繰越利益剰余金", "BsIp_Hjk", "BsKs_Hjk", {281}, kSame, S::Liabilities, T::Part},
        {0, "利益剰余金合計", "BsIp_Rjkei", "BsKs_Rjkei", {289}, kSame, S::Liabilities, T::Other},
        {36, "自己株式・申込金", "BsIp_JKabu", "BsKs_JKabu", {291, -290}, kSame, S::Liabilities, T::Part},
        {3, "株主資本合計", "BsIp_KKbkei", "BsKs_KKbkei", {298}, kSame, S::Liabilities, T::Other},
        {32, "評価・換算差額合計", "BsIp_Hyok", "BsKs_Hyok", {303}, kSame, S::Liabilities, T::Part},
        {31, "新株予約権", "BsIp_Skb", "BsKs_Skb", {310}, kSame, S::Liabilities, T::Part},
        {29, "純資産合計", "bsIp_SHKei", "bsKs_SHKei", {319}, kSame, S::Liabilities, T::Other},
        {11, "負債純資産合計", "BsIp_FSSKei", "BsKs_FSSKei", {399}, kSame, S::Liabilities, T::Total},
    }},
    kIncome,
    std::array<CheckRow, 11>{{
        {20, "（経常利益）", "PLIp_KjrKei", "PLKs_KjrKei", {489}, kSame, S::Income, T::Total},
        {21, "特別利益計", "PLIp_Tbr", "PLKs_Tbr", {499}, kSame, S::Income, T::Other},
        {22, "特別損失計", "PLIp_Tbs", "PLKs_Tbs", {509}, kSame, S::Income, T::Other},
        {23, "税引前当期利益", "PLIp_ZtrKei", "PLKs_ZtrKei", {510}, kSame, S::Income, T::Total},
        {33, "法人税等", "PLIp_Hjz", "PLKs_Hjz", {518}, kSame, S::Income, T::Other},
        {24, "当期利益", "PLIp_TkrKei", "PLKs_TkrKei", {519}, kSame, S::Income, T::Other},
        {9, "前期貸借対照表　　繰越利益剰余金", "Chk_ZRki", "ChkKs_ZRki", {838}, kSame, S::Panel, T::Other},
        {2, "当期損益計算書　　　　　当期純利益", "Chk_TJrki", "ChkKs_TJrki", {519}, kSame, S::Panel, T::Other},
        {1, "当期貸借対照表　　繰越利益剰余金", "Chk_TRki", "ChkKs_TRki", {281}, kSame, S::Panel, T::Other},
        {25, " 当期株主資本等    変動額合計", "chk_Tkhendo", "chkKs_Tkhendo", {901}, kSame, S::Panel, T::Other},
        {10, "差　　　　額", "Chk_Sa", "ChkKs_Sa", {}, kSame, S::Panel, T::Other},
    }});

constexpr auto kIndividual = joined(
    std::array<CheckRow, 2>{{
        {0, "流動資産合計", "BsIp_Rds", "BsKs_Rds", {129}, kSame, S::Assets, T::Other},
        {26, "固定資産合計", "BsIp_KtsKei", "BsKs_KtsKei", {179}, kSame, S::Assets, T::Other},
    }},
    kAssetsAndLiabilities,
    std::array<CheckRow, 4>{{
        {8, "期首資本金等", "BsIp_Shk", "BsKs_Shk", {250, 251, -273}, kSame, S::Liabilities, T::Other},
        {3, "事業主利益", "BsIp_JRie", "BsKs_JRie", {281}, kSame, S::Liabilities, T::Other},
        {29, "資本合計", "bsIp_SHKei", "bsKs_SHKei", {319}, kSame, S::Liabilities, T::Other},
        {11, "負債資本合計", "BsIp_FSSKei", "BsKs_FSSKei", {399}, kSame, S::Liabilities, T::Total},
    }},
    kIncome,
    std::array<CheckRow, 4>{{
        {20, "事業主利益", "PLIp_KjrKei", "PLKs_KjrKei", {489}, kSame, S::Income, T::Total},
        {38, "貸借対照表", "Chk_Tai", "ChkGo_Tai", {281}, kSame, S::Panel, T::Other},
        {39, "損益計算書", "Chk_Son", "ChkGo_Son", {489}, kSame, S::Panel, T::Other},
        {40, "差　　　　額", "Chk_Sa", "ChkGo_Sa", {}, kSame, S::Panel, T::Other},
    }});
// clang-format on

constexpr size_t kCorporationPanel = std::size(kCorporation) - 5;
// Counted back from the end, so it still finds the first panel row when rows are added ahead of
// the panel: 21 rows give 18.
constexpr size_t kIndividualPanel = std::size(kIndividual) - 3;

}  // namespace

std::span<const CheckRow> checkRows(bool corporation) {
    if (corporation) return kCorporation;
    return kIndividual;
}

BalanceCheckResult loadBalanceCheck(db::Connection& c, int period, bool corporation,
                                    bool regional) {
    const std::span<const CheckRow> rows = checkRows(corporation);
    BalanceCheckResult r;
    r.before.assign(rows.size(), 0.0);
    r.after.assign(rows.size(), 0.0);
    db::RowSet lines(c,
                     QStringLiteral("SELECT 建設科目CD, 金額, 改善後残高 FROM Ks_Zaihyo WHERE "
                                    "決算期=? ORDER BY 建設科目CD;"),
                     {period}, QStringLiteral("建設科目CD"));
    r.empty = lines.size() == 0;
    if (!r.empty) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const CheckRow& row = rows[i];
            const LoadCodes& codes = regional && row.regional[0] != 0 ? row.regional : row.standard;
            for (int code : codes) {
                // Codes stand at the front, so the first 0 ends the row. The difference row has no
                // codes and keeps its 0 until the panel is computed.
                if (code == 0) break;
                // Each line is rounded before it is added: 100.4 and 200.4 give 300, where
                // rounding their sum would give 301. Whole numbers also let the check compare with
                // 0 exactly.
                const double sign = code < 0 ? -1 : 1;
                // Whole yen, as the boxes show them.
                r.before[i] +=
                    sign *
                    double(std::llround(lines.number(std::abs(code), QStringLiteral("金額"))));
                r.after[i] += sign * double(std::llround(lines.number(
                                         std::abs(code), QStringLiteral("改善後残高"))));
            }
        }
    }
    const size_t last = rows.size() - 1;
    if (corporation) {
        const size_t p = kCorporationPanel;  // 838, 519, 281, 901
        // With 838 at 1000, 519 at 300, 281 at 1250 and 901 at 50, the difference is 1000 + 300 -
        // 1250 - 50 = 0.
        for (std::vector<double>* v : {&r.before, &r.after}) {
            (*v)[last] = (*v)[p] + (*v)[p + 1] - (*v)[p + 2] - (*v)[p + 3];
        }
        if (r.empty) return r;  // the design text stays
        r.holds = r.before[last] == 0 && r.after[last] == 0;
        r.checkText = r.holds ? "チェック ⇒ ＯＫ！" : "チェック ⇒ Ｎｏ！";
        // Blue comes first in these values: 0x00FFFF is yellow, 0x0000FF red.
        r.checkColour = r.holds ? 0x00FFFF : 0x0000FF;
        return r;
    }
    // There is no early return here: an empty period gives 0 - 0, so it holds and gets the OK text
    // in blue.
    const size_t p = kIndividualPanel;  // 281, 489
    for (std::vector<double>* v : {&r.before, &r.after}) (*v)[last] = (*v)[p] - (*v)[p + 1];
    r.holds = r.before[last] == 0 && r.after[last] == 0;
    r.checkText = r.holds ? "チェック ⇒ ＯＫ！" : "チェック ⇒ Ｎｏ？";
    r.checkColour = r.holds ? 0xFF0000 : 0x0000FF;
    return r;
}

}  // namespace statements::improvement
