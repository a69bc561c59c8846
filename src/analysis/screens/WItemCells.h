#pragma once

// The cells, captions and check buttons the X2/W screens share. The X2
// block stands in the same place on every screen; the W items are defined
// once (要素CD, width, key filter, load check) and placed by each screen.

#include <array>

#include "analysis/screens/WItemScreen.h"

namespace analysis::wcells {

// Joins layout tables at compile time.
template <class T, std::size_t N, std::size_t M>
constexpr std::array<T, N + M> join(const std::array<T, N>& a, const std::array<T, M>& b) {
    std::array<T, N + M> all{};
    for (std::size_t i = 0; i < N; ++i) all[i] = a[i];
    for (std::size_t i = 0; i < M; ++i) all[N + i] = b[i];
    return all;
}

inline constexpr int kLeftHalf = 120;
inline constexpr const char* kHint01 = "( 0無 1有 )　";
inline constexpr const char* kHint012 = "( 0無 1有 2適用外)　";
inline constexpr const char* kHoreiCaption =
    " ( 0無  1指示を受けた場合  2営業の全部もしくは一部の停止を命ぜられた場合)　";
inline constexpr const char* kKansaCaption =
    " 監査の受審( 0無  1経理処理の適正を確認した旨の書類の提出  2会計参与の設置  "
    "3会計監査人の設置)　";

// The top row of every X2/W screen.
inline constexpr Twips kTojiruPlace{585, 60, 915, 375};
inline constexpr Twips kHelpPlace{1545, 60, 435, 375};
inline constexpr Twips kMnuPlace{60, 60, 480, 360};
inline constexpr Twips kTitlePlace{105, 540, 6870, 285};
// The help topic of the current-state X2/W screens.
inline constexpr int kHelpTopic = 320;

// The X2 block: the equity basis, the two statement rows and X2.
inline constexpr Twips kBasisPlace{2265, 1380, 570, 285};
inline constexpr Twips kProfitBasisPlace{2265, 1650, 570, 285};
inline constexpr Twips kX2Place{4695, 2325, 930, 285};

inline constexpr std::array<WShownCell, 8> kX2Shown{{
    {"JikoS_1", WShown::EquityPrevious, 0, false, {2820, 1380, 1100, 285}},
    {"JikoS_2", WShown::Equity, 0, false, {3900, 1380, 1100, 285}},
    {"Js_Ten", WShown::X21, 0, false, {4965, 1380, 735, 285}},
    {"Rf1_6", WShown::Fixed, 0, false, kProfitBasisPlace, "2"},
    {"HeiRieki_1", WShown::ProfitPrevious, 0, false, {2820, 1650, 1100, 285}},
    {"HeiRieki_2", WShown::Profit, 0, false, {3900, 1650, 1100, 285}},
    {"HeiRieki_Ten", WShown::X22, 0, false, {4965, 1650, 735, 285}},
    {"X2", WShown::X2, 0, false, kX2Place},
}};

inline constexpr std::array<WLabel, 10> kX2Labels{{
    {"Label61", "金額単位：千円", {9165, 105, 1500, 255}},
    wSection("Lbl_Sec_X2", "自己資本額及び平均利益額", kLeftHalf, 840),
    {"Lbl_Head_Kei", "計算", {2265, 1110, 570, 255}, kWItemCaptionColour},
    {"Lbl_Head_Zen", "前　期", {2820, 1110, 1100, 255}, kWItemCaptionColour},
    {"Lbl_Head_To", "当　期", {3900, 1110, 1100, 255}, kWItemCaptionColour},
    {"Lbl_Head_Ten", "点　数", {4965, 1110, 735, 255}, kWItemCaptionColour, kWItemPointsText},
    wCaption("Lbl_JikoS", " 自己資本額 (財務より)", kLeftHalf, kBasisPlace,
             kWItemFromElsewhereText),
    wCaption("Lbl_HeiRieki", " 平均利益額 (財務より)", kLeftHalf, kProfitBasisPlace,
             kWItemFromElsewhereText),
    // Left of the X2 check, where the row of the first two checks leaves
    // no room beside the label of X2_1.
    {"Lbl_Keisan",
     "計算→ 基準：１ 2年平均：２",
     {kLeftHalf, 2610, 2145, 270},
     0x808080,
     kWItemHintText},
    wPoints("Lbl_X2", "評　点(Ｘ２)", kLeftHalf, kX2Place),
}};

inline constexpr std::array<WCheckButton, 3> kX2Checks{{
    wCheck(0, "自己資本額　計算チェック", kLeftHalf, {2370, 1935, 555, 270}),
    wCheck(1, "平均利益額　計算チェック", 2985, {5160, 1935, 555, 270}),
    wCheck(2, "Ｘ２　計算チェック", kLeftHalf, {4710, 2610, 915, 270}),
}};

// The input cells of the W items.
constexpr WInputCell basis() {
    return {"JikoS_0", 1, WItemWidth::Int16, WItemKey::Code, "12", 1, false, false, kBasisPlace};
}
// Rf1(i): a welfare code.
constexpr WInputCell welfare(const char* name, int code, const char* digits, Twips place) {
    return {name, code, WItemWidth::Byte, WItemKey::Code, digits, 1, false, false, place};
}
constexpr WInputCell years(Twips place) {
    return {"Enen", 111, WItemWidth::Int16, WItemKey::Count, "", 3, false, false, place};
}
constexpr WInputCell rehabilitation(Twips place) {
    return {"Saisei", 211, WItemWidth::Byte, WItemKey::Code, "01", 1, false, false, place};
}
constexpr WInputCell disasterAgreement(Twips place) {
    return {"Bkyotei", 121, WItemWidth::Int16, WItemKey::Code, "01", 1, false, false, place};
}
constexpr WInputCell lawCompliance(Twips place) {
    return {"Horei", 131, WItemWidth::Int16, WItemKey::Code, "012", 1, false, false, place};
}
constexpr WInputCell audit(Twips place) {
    return {"keiri_kansa", 141, WItemWidth::Byte, WItemKey::Code, "0123", 1, false, false, place};
}
constexpr WInputCell accountants(const char* name, int code, Twips place) {
    return {name, code, WItemWidth::Int16, WItemKey::Count, "", 3, false, false, place};
}
constexpr WInputCell research(const char* name, int code, Twips place) {
    return {name, code, WItemWidth::Int32, WItemKey::Amount, "", 0, false, true, place};
}
constexpr WInputCell machines(Twips place) {
    return {"Kikai", 212, WItemWidth::Int16, WItemKey::Count, "", 3, false, false, place};
}
constexpr WInputCell registration(const char* name, int code, Twips place, bool rule4Only = false) {
    return {name, code, WItemWidth::Int16, WItemKey::Code, "01", 1, rule4Only, false, place};
}

}  // namespace analysis::wcells
