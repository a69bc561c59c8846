#pragma once

// The advice on the twelve former management indicators X1 to X12: one
// sentence per indicator from its stored value (XW_Yoso 21..32, column 現状)
// against a fixed standard, and the fixed improvement advice per group. The
// advice screen shows the sentences and the advice sheet prints a copy.

#include <QString>
#include <array>
#include <optional>
#include <string_view>

#include "database/Database.h"

namespace analysis {

inline constexpr int kAdviceIndicatorCount = 12;

struct AdviceIndicator {
    int code;                      // XW_Yoso 要素CD
    std::string_view name;         // caption on the screen: "X1：売上高営業利益率"
    std::string_view description;  // the sentence up to its verdict
    float standard;
    bool higherIsBetter;
};

// X8 (debt in months of sales) is better when lower, like X4, X5, X6, X9.
inline constexpr std::array<AdviceIndicator, kAdviceIndicatorCount> kAdviceIndicators{{
    {21, "X1：売上高営業利益率",
     "売上高に対して、企業本来の営業活動の成果である営業利益がどれだけあるかを表す指標です。"
     "御社の場合、標準値１．８７０％に対し、",
     1.870f, true},
    {22, "X2：総資本経常利益率",
     "企業が経営活動のために投下した総資本に対して、経常利益がどれだけあるかを表す指標です。"
     "御社の場合、標準値３．０７６％に対し、",
     3.076f, true},
    {23, "X3：キャッシュフロー対売上高比率",
     "売上高に対して、キャッシュフローがどれだけあるかを表す指標です。"
     "御社の場合、標準値１．２５９％に対し、",
     1.259f, true},
    {24, "X4：必要運転資金月商倍率",
     "必要運転資金が月商の何倍あるかを示す指標です。御社の場合、標準値０．４１２ヶ月に対し、",
     0.412f, false},
    {25, "X5：立替工事高比率",
     "工事代金の立替状況を表す指標です。御社の場合、標準値１５．１７７％に対し、", 15.177f, false},
    {26, "X6：受取勘定月商倍率",
     "受取勘定（受取手形・完成工事未収入金等）が月商の何倍あるかを表す指標です。"
     "御社の場合、標準値１．８０５ヶ月に対し、",
     1.805f, false},
    {27, "X7：自己資本比率",
     "総資本に対する自己資本の割合を表す指標です。御社の場合、標準値２１．４４５％に対し、",
     21.445f, true},
    {28, "X8：有利子負債月商倍率",
     "有利子負債（借入金・割引手形等）が月商の何倍あるかを表す指標です。"
     "標準値２．７９８ヶ月に対し、",
     2.798f, false},
    {29, "X9：純支払利息比率",
     "売上高に対して、実質金利（受取利息－支払利息）の負担がどれだけあるかを表す指標です。"
     "御社の場合、標準値０．４７４％に対し、",
     0.474f, false},
    {30, "X10：自己資本対固定資産比率",
     "固定資産に対する自己資本の割合を表す指標です。御社の場合、標準値６７．１６０％に対し、",
     67.160f, true},
    {31, "X11：長期固定適合比率",
     "固定資産に対する自己資本と固定負債の割合を表す指標です。"
     "御社の場合、標準値１４４．３９１％に対し、",
     144.391f, true},
    {32, "X12：付加価値対固定資産比率",
     "固定資産に対して、付加価値（売上高－変動費）がどれだけあるかを表す指標です。"
     "御社の場合、標準値１７３．９０４％に対し、",
     173.904f, true},
}};

inline constexpr std::string_view kAdviceUpper = "上位にあります。";
inline constexpr std::string_view kAdviceLower = "下位にあります。";
inline constexpr std::string_view kAdviceNoData =
    "御社の数値が登録されていないため、判定できません。";

// The sentence of indicator i (0..11): the description and the verdict
// (equality reads 上位 on both sides); without a value, the description up to
// "指標です。" and the no-data text.
QString adviceSentence(int i, std::optional<float> value);

// The four groups of the advice and their fixed texts.
enum class AdviceGroup { Profitability, Liquidity, Stability, Soundness };

struct AdviceText {
    AdviceGroup group;
    int label;                     // index of its label on the advice page
    std::string_view head;         // the text up to the screen's line break
    std::string_view screenBreak;  // blanks that break the screen caption ("" none)
    std::string_view tail;         // the rest

    QString screenCaption() const;  // head + break + tail
    QString plain() const;          // head + tail, as the sheet prints it
};

// In the order the sheet prints them, three, three, three and two per group.
inline constexpr std::array<AdviceText, 11> kAdviceTexts{{
    {AdviceGroup::Profitability, 0,
     "①より一層の営業利益の獲得のため、原価管理の徹底・固定費の削減による利益確保の検討を行って下さ"
     "い。",
     "", ""},
    {AdviceGroup::Profitability, 1,
     "②不動産賃貸が定款に事業目的として記載されている場合、収入金額は営業外収入よりも兼業事業売上高"
     "と",
     "　 ", "した方が経常利益は増加します。"},
    {AdviceGroup::Profitability, 2,
     "③株主配当金・役員賞与金の削減は、ｷｬｯｼｭﾌﾛｰ対売上高比率の向上につながります。", "", ""},
    {AdviceGroup::Liquidity, 3,
     "①受取手形・完成工事未収入金をできるだけ早期に、かつ現金での回収につとめて下さい。", "", ""},
    {AdviceGroup::Liquidity, 4,
     "②受取勘定の最も少ない時期への決算期変更の実施は、短期対策として即効性があります。", "", ""},
    {AdviceGroup::Liquidity, 5,
     "③決算時点において未成工事受入金残高が多いほど流動性項目は良くなります。工事前受金の獲得を積極"
     "的",
     "　 ", "に交渉することが必要です。"},
    {AdviceGroup::Stability, 8,
     "①固定性預金を解約し借入金の返済を実施した場合、総資本圧縮と有利子負債の減少につながります。",
     "", ""},
    {AdviceGroup::Stability, 7,
     "②受取手形の割引を行わず裏書譲渡をすることにより、期末での有利子負債の減少、支払利息の減少につ"
     "なが",
     "　 ", "ります。"},
    {AdviceGroup::Stability, 6,
     "③役員借入金等は、現物出資による増資に振り向けることにより有利子負債の減少、自己資本の増加につ"
     "なが",
     "　 ", "ります。"},
    {AdviceGroup::Soundness, 10,
     "①固定資産の圧縮対策は、健全性項目の改善に最も効果があります。遊休不動産の売却、機械設備のﾘｰｽ"
     "へ",
     "      ", "の切り替えなどの検討を行って下さい。"},
    {AdviceGroup::Soundness, 9,
     "②短期借入金は長期へ約定変更することにより「長期固定負債適合率」が改善されます。", "", ""},
}};

// The twelve sentences of one period, composed once.
struct AdviceSheet {
    int period = 0;
    std::array<std::optional<float>, kAdviceIndicatorCount> values{};  // empty: no data
    std::array<QString, kAdviceIndicatorCount> sentences{};

    static AdviceSheet compose(int period,
                               const std::array<std::optional<float>, kAdviceIndicatorCount>& v);
};

// Reads XW_Yoso 21..32 (現状) of the period: a missing row or a Null value is
// no data; a stored 0 is a value.
AdviceSheet loadAdviceSheet(db::Connection& c, int period);

// The sheet of the open advice screen, for its print; nullptr when the screen
// is not open. The screen sets it on load and clears it on unload.
const AdviceSheet* openAdviceSheet();
void setOpenAdviceSheet(const AdviceSheet* sheet);

}  // namespace analysis
