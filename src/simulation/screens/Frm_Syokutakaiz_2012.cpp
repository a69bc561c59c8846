/*
 * Builds the improvement screen of the 2012 rules from the cells of the current-state 2012 screen,
 * giving each a new place and a second cell for the state before. On its first call screenLayout()
 * has tables() walk those cells, find each one's row in kPlacing and add the pair; kLabels and
 * keyTable() complete the layout, which starts from the 2008 screen's and is kept until the
 * program ends. A cell added to the current-state screen therefore needs a row in kPlacing too.
 * The period stays out of the layout: seed() reads it from GLB when it runs.
 */
#include <QLineEdit>
#include <array>
#include <string_view>
#include <vector>

#include "analysis/screens/Frm_Syokuta_2012.h"
#include "database/CalculationCases.h"
#include "database/CodeLists.h"
#include "simulation/CaseSeeding.h"
#include "simulation/screens/Frm_Syokutakaiz.h"
#include "state/GlobalState.h"

namespace simulation {

namespace {

using namespace analysis;
using S = WShown;

constexpr unsigned kRed = 0x0000FF;
constexpr unsigned kBlue = kWItemPointsText;
constexpr unsigned kNavy = kWItemInputText;
constexpr unsigned kBlack = kWItemNone;
constexpr bool k4 = true;  // items of the rules from 2015 on

// At 15 twips to the pixel (96 dpi) the default 600 by 285 is 40 by 19 pixels. Where rows stand
// 270 apart, a cell 285 high reaches one pixel into the next row, so the two borders fall
// together.
constexpr Twips at(int left, int top, int width = 600, int height = 285) {
    return {left, top, width, height};
}

// Where the improvement screen puts a cell of the current-state 2012 screen:
// its after cell (renamed where this screen names it otherwise) and its
// before cell. The cells themselves (要素CD, width, keys) are that screen's.
struct Placing {
    // The name in the current-state screen's layout, by which placing() finds the row.
    const char* base;
    // Read for shown cells alone: tables() leaves an input cell under its base name, and
    // keyTable() addresses it by that name.
    const char* after;  // nullptr: the base name
    Twips afterAt;
    const char* before;  // nullptr: no before cell
    Twips beforeAt;
};

// The two columns of ①-⑥, W2 to W5, W7 and W8.
constexpr int kLeftMae = 4350;
// 4350 + 600 is 4950, so the before cell reaches 15 twips into the after cell and the two share a
// border line. kRightMae and kRightGo keep the same distance of 585.
constexpr int kLeftGo = 4935;
constexpr int kRightMae = 10500;
constexpr int kRightGo = 11085;
// The after cell keeps the base name. The height parameter serves the row of Rf1_4, which is 300
// high like its caption; the other rows take 285.
constexpr Placing left(const char* base, const char* before, int top, int height = 285) {
    return {base, nullptr, at(kLeftGo, top, 600, height), before, at(kLeftMae, top, 600, height)};
}
// For example, the row of Enen puts Mae_Enen at 10500 and Enen at 11085, both 2580 down.
constexpr Placing right(const char* base, const char* before, int top) {
    return {base, nullptr, at(kRightGo, top), before, at(kRightMae, top)};
}
// ⑦: the before row stands above the after row.
constexpr int kYoungK = 4995;
// The before rows have no constants: young() puts them 270 higher, at 4725 and 5265, so the four
// rows run 4725, 4995, 5265, 5535. kLabels writes the same four numbers out, so a change here has
// to be made there as well.
constexpr int kYoungS = 5535;
constexpr Placing young(const char* base, const char* before, int left, int top, int width) {
    return {base, nullptr, at(left, top, width), before, at(left, top - 270, width)};
}
// ⑧ to ⑩: the before cell left of the after cell.
constexpr Placing pair(const char* base, const char* after, int afterLeft, const char* before,
                       int beforeLeft, int top, int width) {
    // beforeLeft has to fit afterLeft and width: in each row it is afterLeft - width + 15, which
    // gives the shared border. For tishikiGJ_0 that is 2205 - 705 + 15 = 1515.
    return {base, after, at(afterLeft, top, width), before, at(beforeLeft, top, width)};
}

// placing() ends the program for a cell that has no row here, while a row whose base name matches
// no cell goes unnoticed. Four rows rename the after cell: Rf1_6, RF1_Ten, W10_ten and Rf_ten. The
// amounts of keiri_kandaka take a width of 1100, so its before cell starts at 10005 instead of
// 10500 and its caption is shorter than the others of that column.
constexpr auto kPlacing = std::to_array<Placing>({
    // X2: the before half left, the after half right.
    {"JikoS_0", nullptr, at(5430, 1650, 570), "Mae_JikoS_0", at(1995, 1650, 570)},
    {"JikoS_1", nullptr, at(5985, 1650, 1100), "Mae_JikoS_1", at(2550, 1650, 1100)},
    {"JikoS_2", nullptr, at(7065, 1650, 1100), "Mae_JikoS_2", at(3630, 1650, 1100)},
    {"Js_Ten", nullptr, at(8145, 1650, 735), "Mae_Js_Ten", at(4710, 1650, 735)},
    {"Rf1_6", "Hkg_g_6", at(5430, 1920, 570), "Hkg_5", at(1995, 1920, 570)},
    {"HeiRieki_1", nullptr, at(5985, 1920, 1100), "Mae_HeiRieki_1", at(2550, 1920, 1100)},
    {"HeiRieki_2", nullptr, at(7065, 1920, 1100), "Mae_HeiRieki_2", at(3630, 1920, 1100)},
    {"HeiRieki_Ten", nullptr, at(8145, 1920, 735), "Mae_HeiRieki_Ten", at(4710, 1920, 735)},
    {"X2", nullptr, at(10350, 1875, 930), "Mae_X2", at(10350, 1605, 930)},
    // W1: ① to ⑥ and the insurance part.
    left("Rf1_0", "Mae_Rf1_0", 2580),
    left("Rf1_1", "Mae_Rf1_1", 2850),
    left("Rf1_2", "Mae_Rf1_2", 3105),
    left("Rf1_3", "Mae_Rf1_3", 3375),
    left("Rf1_4", "Mae_Rf1_4", 3645, 300),
    left("Rf1_5", "Mae_Rf1_5", 3930),
    {"RF1_Ten", "RFsh_Ten", at(kLeftGo, 4185), "Mae_RFsh_Ten", at(kLeftMae, 4185)},
    // ⑦
    young("jyakunenK_0", "Mae_jyakunenK_0", 2520, kYoungK, 405),
    young("jyakunenK_1", "Mae_jyakunenK_1", 3120, kYoungK, 525),
    young("jyakunenK_ritu", "Mae_jyakunenK_ritu", 4455, kYoungK, 390),
    young("jyakunenK_ten", "Mae_jyakunenK_ten", 5055, kYoungK, 480),
    young("jyakunenS_0", "Mae_jyakunenS_0", 2520, kYoungS, 405),
    young("jyakunenS_1", "Mae_jyakunenS_1", 3120, kYoungS, 525),
    young("jyakunenS_ritu", "Mae_jyakunenS_ritu", 4455, kYoungS, 390),
    young("jyakunenS_ten", "Mae_jyakunenS_ten", 5055, kYoungS, 480),
    left("jyakunen_ten", "Mae_jyakunen_ten", 5805),
    // ⑧
    pair("tishikiGJ_0", nullptr, 2205, "MaetishikiGJ_0", 1515, 6345, 705),
    pair("tishikiGJ_1", nullptr, 4950, "MaetishikiGJ_1", 4380, 6345, 585),
    pair("tishikiGN_0", nullptr, 2370, "MaetishikiGN_0", 1845, 6615, 540),
    pair("tishikiGN_1", nullptr, 4950, "MaetishikiGN_1", 4380, 6615, 585),
    pair("tishikiGN_2", nullptr, 2370, "MaetishikiGN_2", 1845, 6885, 540),
    pair("W10_ten", "cpd_ten", 4530, "Maecpd_ten", 3510, 7155, 1035),
    // ⑨
    pair("wlb_0", nullptr, 4965, "Maewlb_0", 4395, 7695, 585),
    pair("wlb_1", nullptr, 4965, "Maewlb_1", 4395, 8145, 585),
    pair("wlb_2", nullptr, 4965, "Maewlb_2", 4395, 8610, 585),
    pair("wlb_ten", nullptr, 4515, "Maewlb_ten", 3495, 8880, 1035),
    // ⑩ and W1
    pair("rireki_0", nullptr, 4980, "Maerireki_0", 4410, 9420, 585),
    pair("rireki_ten", nullptr, 4530, "Maerireki_ten", 3510, 9690, 1035),
    pair("Rf_ten", "RF_Ten", 4530, "Mae_RF_Ten", 3510, 10095, 1035),
    // W2 to W5
    right("Enen", "Mae_Enen", 2580),
    right("Saisei", "Mae_Saisei", 2850),
    right("Enen_Ten", "Mae_Enen_Ten", 3105),
    right("Bkyotei", "Mae_Bkyotei", 3645),
    right("Bkyotei_Ten", "Mae_Bkyotei_Ten", 3915),
    right("Horei", "Mae_Horei", 4635),
    right("Horei_ten", "Mae_Horei_ten", 4905),
    right("keiri_kansa", "Mae_keiri_kansa", 5625),
    {"keiri_kandaka", nullptr, at(kRightGo, 5895, 1100), "Mae_keiri_kandaka",
     at(10005, 5895, 1100)},
    right("Kjm_0", "Mae_Kjm_0", 6165),
    right("Kjm_1", "Mae_Kjm_1", 6435),
    right("Jms_Ten", "Mae_Jms_Ten", 6705),
    // W6: the before row above the after row.
    {"Kihatu_0", nullptr, at(7995, 7785, 1380), "Mae_Kihatu_0", at(7995, 7515, 1380)},
    {"Kihatu_1", nullptr, at(9360, 7785, 1400), "Mae_Kihatu_1", at(9360, 7515, 1400)},
    {"Kihatu_Ten", nullptr, at(10740, 7785, 945), "Mae_Kihatu_Ten", at(10740, 7515, 945)},
    // W7, W8 and W
    right("Kikai", "Mae_Kikai", 8325),
    right("Kikai_Ten", "Mae_Kikai_Ten", 8595),
    right("Iso_0", "Mae_Iso_0", 9135),
    right("Iso_1", "Mae_Iso_1", 9405),
    right("Iso_2", "Mae_Iso_2", 9675),
    right("Iso_Ten", "Mae_Iso_Ten", 9945),
    {"W", nullptr, at(10695, 10410, 960), "Mae_W", at(8070, 10410, 960)},
});

// Searches from the top and returns the first match, so a second row with the same base name would
// never be used. The reference points into kPlacing and stays valid for the whole program. base
// must not be null.
const Placing& placing(const char* base) {
    for (const Placing& p : kPlacing) {
        // Compares the text and not the pointers, since equal literals from different source files
        // need not share an address.
        if (std::string_view(p.base) == base) return p;
    }
    // qFatal ends the program, so no path leaves the function without a result. A forgotten row
    // shows up the first time the layout is asked for, not as a misplaced cell.
    qFatal("no place for %s", base);
}

// No look is given, so the caption keeps the default of WLabel, unlike head() and col(), which
// centre their text.
constexpr WLabel cap(const char* name, const char* text, Twips place, unsigned fg = kBlack,
                     bool rule4Only = false) {
    return {name, text, place, kWItemCaptionColour, fg, rule4Only};
}
// Section bars are 255 high: the bar at 2310 ends at 2565, just above the row at 2580.
constexpr WLabel head(const char* name, const char* text, int left, int top, int width,
                      unsigned fg = kBlack, bool rule4Only = false) {
    return {name, text,      {left, top, width, 255}, kWItemSectionColour,
            fg,   rule4Only, WLabelLook::Centred};
}
// A column caption, centred over its cells.
constexpr WLabel col(const char* name, const char* text, Twips place, unsigned fg = kBlack,
                     bool rule4Only = false) {
    return {name, text, place, kWItemCaptionColour, fg, rule4Only, WLabelLook::Centred};
}
// A frame has no text and no colours and is not tied to the cells inside it. Waku_X2 runs from
// 1545 to 2205 and so encloses the two X2 rows, which take up 1605 to 2160; if those move, the
// frame has to be moved by hand.
constexpr WLabel frame(const char* name, Twips place) {
    return {name, "", place, kWItemNone, kWItemNone, false, WLabelLook::Frame};
}
// A code-meaning hint on its row's caption. It takes the whole row, so that
// the caption's text ends where the hint begins (the screen's base shares
// the row between the two).
constexpr WLabel hint(const char* name, const char* text, int left, int top, int width) {
    return {name, text, {left, top, width, 285}, kWItemCaptionColour, kWItemNone};
}
// Like at(), but the width must be given, as captions have no usual one.
constexpr Twips row(int left, int top, int width, int height = 285) {
    return {left, top, width, height};
}

constexpr int L = 30;    // left column's captions
constexpr int R = 6180;  // right column's captions
// Carries a caption 15 twips into the before column on either side: 30 + 4335 is 4365 against
// 4350, and 6180 + 4335 is 10515 against 10500.
constexpr int kCaption = 4335;
// Text alone: what a cell accepts comes from its digits field, not from this list.
constexpr const char* k012 = "( 0無 1有 2適用外)　";
constexpr const char* k01 = "( 0無 1有 )　";
constexpr const char* kTen = "点　数";

// Captions do not follow their cells. Each top is written out here and again in kPlacing, so a row
// moves only when both tables change; Enen, for one, stands at 2580 in both. Captions marked k4 go
// with cells whose own rule4Only comes from the current-state screen, and the two marks have to
// agree or a caption would stand without its cell.
constexpr auto kLabels = std::to_array<WLabel>({
    frame("Waku_Buttons", {30, 45, 2940, 465}),
    frame("Waku_X2", {8910, 1545, 2430, 660}),
    frame("Waku_W", {6195, 10320, 5505, 465}),
    {"Label61", "金額単位：千円", {9555, 90, 1530, 255}},
    // X2
    head("Lbl_Sec_X2", "自己資本額及び平均利益額", 45, 855, 8820, kNavy),
    col("Lbl_X2_Mae", "財務改善前", row(1995, 1110, 3450, 255)),
    col("Lbl_X2_Go", "財務改善後", row(5430, 1110, 3450, 255), kRed),
    cap("Lbl_Head_X2", "", row(L, 1380, 1980, 255)),
    col("Lbl_Head_Kei_Mae", "計算", row(1995, 1380, 570, 255)),
    col("Lbl_Head_Zen_Mae", "前　期", row(2550, 1380, 1100, 255)),
    col("Lbl_Head_To_Mae", "当　期", row(3630, 1380, 1100, 255)),
    col("Lbl_Head_Ten_Mae", kTen, row(4710, 1380, 735, 255), kBlue),
    col("Lbl_Head_Kei", "計算", row(5430, 1380, 570, 255)),
    col("Lbl_Head_Zen", "前　期", row(5985, 1380, 1100, 255)),
    col("Lbl_Head_To", "当　期", row(7065, 1380, 1100, 255)),
    col("Lbl_Head_Ten", kTen, row(8145, 1380, 735, 255), kBlue),
    cap("Lbl_JikoS", " 自己資本額 (財務より)", row(L, 1650, 1980, 330), kRed),
    cap("Lbl_HeiRieki", " 平均利益額 (財務より)", row(L, 1920, 1980), kRed),
    col("Lbl_X2_Mae_Ten", "評点(Ｘ２)前", row(8985, 1605, 1380), kBlue),
    col("Lbl_X2_Go_Ten", "評点(Ｘ２)後", row(8985, 1875, 1380), kBlue),
    // W1 ① to ⑥
    head("Lbl_Sec_W1", "担い手の育成・確保に関する取組（W1）", L, 2310, kLeftMae - L),
    col("Lbl_Mae_L", "前", row(kLeftMae, 2310, 600, 255)),
    col("Lbl_Go_L", "後", row(kLeftGo, 2310, 600, 255), kRed),
    cap("Lbl_Rf1_0", " ①数字雇用保険加入の有無", row(L, 2580, kCaption)),
    cap("Lbl_Rf1_1", " ②数字s従事健康保険加入", row(L, 2850, kCaption)),
    cap("Lbl_Rf1_2", " ③数字厚生年金加入", row(L, 3105, kCaption)),
    cap("Lbl_Rf1_3", " ④数字建設業退職金共済制度加入", row(L, 3375, kCaption)),
    cap("Lbl_Rf1_4", " ⑤数字退職一時金もしくは企業年金制度導入", row(L, 3645, kCaption, 300)),
    cap("Lbl_Rf1_5", " ⑥法定外労働災害補償制度加入", row(L, 3930, kCaption)),
    hint("Lbl_Hint_0", k012, 2655, 2580, 1755),
    hint("Lbl_Hint_1", k012, 2655, 2850, 1755),
    hint("Lbl_Hint_2", k012, 2655, 3105, 1755),
    hint("Lbl_Hint_3", k01, 3330, 3375, 1095),
    hint("Lbl_Hint_4", k01, 3315, 3645, 1110),
    hint("Lbl_Hint_5", k01, 3315, 3930, 1110),
    cap("Lbl_RFsh_Ten", "点  数", row(L, 4185, kCaption), kBlue),
    // ⑦
    head("Lbl_Sec_7", "⑦若年の技術者及び技能労働者の育成及び確保の状況", L, 4455, 5505, kNavy, k4),
    cap("Lbl_Mae_jyakunenK", "継続的な育成・確保", row(L, 4725, 5040), kBlack, k4),
    cap("Lbl_Mae_jyakunenK_Jyaku", "若年数", row(1920, 4725, 600), kBlack, k4),
    cap("Lbl_Mae_jyakunenK_Slash", "／", row(2940, 4725, 180), kBlack, k4),
    cap("Lbl_Mae_jyakunenK_All", "全数 割合", row(3630, 4725, 825), kBlack, k4),
    cap("Lbl_Mae_jyakunenK_Pct", "%", row(4875, 4725, 180), kBlack, k4),
    col("Lbl_Mae_jyakunenK_Col", "前", row(5520, 4725, 600), kBlack, k4),
    cap("Lbl_jyakunenK", "継続的な育成・確保", row(L, 4995, 5040), kBlack, k4),
    cap("Lbl_jyakunenK_Jyaku", "若年数", row(1920, 4995, 600), kBlack, k4),
    cap("Lbl_jyakunenK_Slash", "／", row(2940, 4995, 180), kBlack, k4),
    cap("Lbl_jyakunenK_All", "全数 割合", row(3630, 4995, 825), kBlack, k4),
    cap("Lbl_jyakunenK_Pct", "%", row(4875, 4995, 180), kBlack, k4),
    col("Lbl_jyakunenK_Col", "後", row(5520, 4995, 600), kRed, k4),
    cap("Lbl_Mae_jyakunenS", "新規育成・確保", row(L, 5265, 5040), kBlack, k4),
    cap("Lbl_Mae_jyakunenS_Jyaku", "若年数", row(1920, 5265, 600), kBlack, k4),
    cap("Lbl_Mae_jyakunenS_Slash", "／", row(2940, 5265, 180), kBlack, k4),
    cap("Lbl_Mae_jyakunenS_All", "全数 割合", row(3630, 5265, 825), kBlack, k4),
    cap("Lbl_Mae_jyakunenS_Pct", "%", row(4875, 5265, 180), kBlack, k4),
    col("Lbl_Mae_jyakunenS_Col", "前", row(5520, 5265, 600), kBlack, k4),
    cap("Lbl_jyakunenS", "新規育成・確保", row(L, 5535, 5040), kBlack, k4),
    cap("Lbl_jyakunenS_Jyaku", "若年数", row(1920, 5535, 600), kBlack, k4),
    cap("Lbl_jyakunenS_Slash", "／", row(2940, 5535, 180), kBlack, k4),
    cap("Lbl_jyakunenS_All", "全数 割合", row(3630, 5535, 825), kBlack, k4),
    cap("Lbl_jyakunenS_Pct", "%", row(4875, 5535, 180), kBlack, k4),
    col("Lbl_jyakunenS_Col", "後", row(5520, 5535, 600), kRed, k4),
    cap("Lbl_jyakunen_ten", kTen, row(L, 5805, kCaption), kBlue, k4),
    // ⑧
    head("Lbl_Sec_8", "⑧知識・技術又は技能の向上に関する取組の状況", L, 6075, 5505, kNavy, k4),
    cap("Lbl_tishikiGJ_0", "ＣＰＤ単位取得数", row(L, 6345, 1500), kBlack, k4),
    cap("Lbl_tishikiGJ_0_Unit", "単位", row(2940, 6345, 465), kBlack, k4),
    cap("Lbl_tishikiGJ_1", "技術者数", row(3405, 6345, 990), kBlack, k4),
    cap("Lbl_tishikiGJ_1_Unit", "人", row(5580, 6345, 255), kBlack, k4),
    cap("Lbl_tishikiGN_0", "技能レベル向上者数", row(L, 6615, 1830), kBlack, k4),
    cap("Lbl_tishikiGN_0_Unit", "人", row(2925, 6615, 480), kBlack, k4),
    cap("Lbl_tishikiGN_1", "技能者数", row(3405, 6615, 990), kBlack, k4),
    cap("Lbl_tishikiGN_1_Unit", "人", row(5580, 6615, 255), kBlack, k4),
    cap("Lbl_tishikiGN_2", "控除対象者数", row(L, 6885, 1830), kBlack, k4),
    cap("Lbl_tishikiGN_2_Unit", "人", row(2925, 6885, 480), kBlack, k4),
    cap("Lbl_cpd_ten", kTen, row(L, 7155, 3495), kBlue, k4),
    // ⑨
    head("Lbl_Sec_9", "⑨ワークライフバランスに関する取組の状況", 45, 7440, 5490, kNavy, k4),
    cap("Lbl_wlb_0",
        "女性活躍推進法に基づく認定　　　                           "
        "（ﾌﾟﾗﾁﾅえるぼし：1、えるぼし第3：2、第2：3、第1：4)",
        row(L, 7695, 4380, 465), kBlack, k4),
    cap("Lbl_wlb_1",
        "次世代法に基づく認定　 　　　　　　　　　　　 　　　　　　　 "
        "（ﾌﾟﾗﾁﾅくるみん：1、くるみん：2、トライくるみん：3)",
        row(L, 8145, 4380, 480), kBlack, k4),
    cap("Lbl_wlb_2", "若者雇用促進法に基づく認定       （ユースエール：1)", row(L, 8610, 4380),
        kBlack, k4),
    cap("Lbl_wlb_ten", kTen, row(L, 8880, 3480), kBlue, k4),
    // ⑩ and W1
    head("Lbl_Sec_10", "⑩就業履歴を蓄積するために必要な措置の実施状況", 45, 9165, 5490, kNavy, k4),
    cap("Lbl_rireki_0", "  全ての工事で実施：1、全ての公共工事で実施：2　", row(L, 9420, 4410),
        kBlack, k4),
    cap("Lbl_rireki_ten", kTen, row(L, 9690, 3495), kBlue, k4),
    cap("Lbl_RF_Ten", "担い手の育成等に関する取組（W1） 点数", row(L, 10095, 3495), kBlue),
    // W2 to W5
    head("Lbl_Sec_W2", "建設業の営業継続の状況(W2)", R, 2310, 5505),
    cap("Lbl_Enen", " 営業年数", row(R, 2580, kCaption)),
    cap("Lbl_Saisei", " 民事再生・会社更生法の適用の有無", row(R, 2850, kCaption)),
    hint("Lbl_Hint_Saisei", k01, 9510, 2850, 990),
    cap("Lbl_Enen_Ten", kTen, row(R, 3105, kCaption), kBlue),
    head("Lbl_Sec_W3", "防災活動への貢献の状況(W3)", R, 3375, 5505),
    cap("Lbl_Bkyotei", " 防災協定締結の有無", row(R, 3645, kCaption)),
    hint("Lbl_Hint_Bkyotei", k01, 9480, 3645, 1020),
    cap("Lbl_Bkyotei_Ten", kTen, row(R, 3915, kCaption), kBlue),
    head("Lbl_Sec_W4", "法令遵守の状況(W4)", R, 4185, kCaption),
    col("Lbl_Mae_R", "前", row(kRightMae, 4185, 600, 255)),
    col("Lbl_Go_R", "後", row(kRightGo, 4185, 600, 255), kRed),
    cap("Lbl_Horei",
        " ( 無：0、支持を受けた場合：1、 営業の全部もしくは　 一部の停止を命ぜられた場合：2)　",
        row(R, 4455, kCaption, 465)),
    cap("Lbl_Horei_Ten", kTen, row(R, 4905, kCaption), kBlue),
    head("Lbl_Sec_W5", "建設業の経理の状況(W5)", R, 5175, 5505),
    cap("Lbl_Kansa",
        "　監査 "
        "(無：0、処理の適正を確認した書類提出：1、　　会計参与の設置：2、会計監査人の設置：3)",
        row(R, 5445, kCaption, 465)),
    cap("Lbl_Kandaka", " 完成工事高 (X1入力画面より）", row(R, 5895, 3840), kRed),
    cap("Lbl_Kjm_0", " 一級建設業経理事務士等の数", row(R, 6165, kCaption)),
    cap("Lbl_Kjm_1", " 二級建設業経理事務士等の数", row(R, 6435, kCaption)),
    cap("Lbl_Jms_Ten", kTen, row(R, 6705, kCaption), kBlue),
    // W6
    head("Lbl_Sec_W6", "研究開発の状況(W6)", R, 6975, 5505),
    cap("Lbl_Kihatu_Head", "", row(R, 7245, 1830, 255)),
    col("Lbl_Kihatu_Zen", "前　期", row(7980, 7245, 1395, 255)),
    col("Lbl_Kihatu_To", "当　期", row(9360, 7245, 1395, 255)),
    col("Lbl_Kihatu_Ten", kTen, row(10740, 7245, 945, 255), kBlue),
    cap("Lbl_Kihatu_Mae", " 改善前", row(R, 7515, 1830), kRed),
    cap("Lbl_Kihatu_Go", " 改善後", row(R, 7785, 1830)),
    // W7, W8 and W
    head("Lbl_Sec_W7", "建設機械の保有状況(W7)", R, 8055, 5505),
    cap("Lbl_Kikai", " 建設機械の所有及びリース台数", row(R, 8325, kCaption)),
    cap("Lbl_Kikai_Ten", kTen, row(R, 8595, kCaption), kBlue),
    head("Lbl_Sec_W8", "国際標準化機構が定めた規格による登録の状況(W8)", R, 8865, 5505),
    cap("Lbl_Iso_0", "エコアクション21の登録の有無　　　　　(0無　1有)", row(R, 9135, kCaption),
        kBlack, k4),
    cap("Lbl_Iso_1", " ISO9001の登録の有無", row(R, 9405, kCaption)),
    hint("Lbl_Hint_Iso_1", k01, 9345, 9405, 1155),
    cap("Lbl_Iso_2", " ISO14001の登録の有無", row(R, 9675, kCaption)),
    hint("Lbl_Hint_Iso_2", k01, 9345, 9675, 1155),
    cap("Lbl_Iso_Ten", kTen, row(R, 9945, kCaption), kBlue),
    cap("Lbl_W_Mae", "評点(W)前", row(6375, 10410, 1755), kBlue),
    cap("Lbl_W_Go", "評点(W)後", row(8955, 10410, 1755), kBlue),
});

// Enter and Down lead on, Up back; ⑦ to ⑩ stand apart from the ring of
// ①-⑥ and W2 to W8, entered only by Up from Enen and from jyakunenK(0).
const std::vector<platform::NavigationRow>& keyTable() {
    // Built on the first call and kept in a static, so the reference handed out stays valid for as
    // long as a layout uses it.
    static const std::vector<platform::NavigationRow> keys = [] {
        // Each row reads field, next, previous, and the two directions are not mirror images.
        // Rf1_5 leads on to Enen, but Up from Enen goes to rireki_0, then back through wlb_2 to
        // wlb_0, tishikiGN_2 and on to jyakunenK_0, whose Up lands on Iso_1. Going forward,
        // tishikiGN_2 leaves for JikoS_0 and rireki_0 for Enen, both of them in the ring.
        // jyakunenS_1 has no row: jyakunenS_0 leads straight to tishikiGJ_0.
        constexpr const char* moves[][3] = {
            {"JikoS_0", "Rf1_0", "Iso_2"},
            {"Rf1_0", "Rf1_1", "JikoS_0"},
            {"Rf1_1", "Rf1_2", "Rf1_0"},
            {"Rf1_2", "Rf1_3", "Rf1_1"},
            {"Rf1_3", "Rf1_4", "Rf1_2"},
            {"Rf1_4", "Rf1_5", "Rf1_3"},
            {"Rf1_5", "Enen", "Rf1_4"},
            {"jyakunenK_0", "jyakunenK_1", "Iso_1"},
            {"jyakunenK_1", "jyakunenS_0", "jyakunenK_0"},
            {"jyakunenS_0", "tishikiGJ_0", "jyakunenK_1"},
            {"tishikiGJ_0", "tishikiGJ_1", "jyakunenS_0"},
            {"tishikiGJ_1", "tishikiGN_0", "tishikiGJ_0"},
            {"tishikiGN_0", "tishikiGN_1", "tishikiGJ_1"},
            {"tishikiGN_1", "tishikiGN_2", "tishikiGN_0"},
            {"tishikiGN_2", "JikoS_0", "tishikiGN_1"},
            {"wlb_0", "wlb_1", "tishikiGN_2"},
            {"wlb_1", "wlb_2", "wlb_0"},
            {"wlb_2", "rireki_0", "wlb_1"},
            {"rireki_0", "Enen", "wlb_2"},
            {"Enen", "Saisei", "rireki_0"},
            {"Saisei", "Bkyotei", "Enen"},
            {"Bkyotei", "Horei", "Saisei"},
            {"Horei", "keiri_kansa", "Bkyotei"},
            {"keiri_kansa", "Kjm_0", "Horei"},
            {"Kjm_0", "Kjm_1", "keiri_kansa"},
            {"Kjm_1", "Kihatu_0", "Kjm_0"},
            {"Kihatu_0", "Kihatu_1", "Kjm_1"},
            {"Kihatu_1", "Kikai", "Kihatu_0"},
            {"Kikai", "Iso_0", "Kihatu_1"},
            {"Iso_0", "Iso_1", "Kikai"},
            {"Iso_1", "Iso_2", "Iso_0"},
            {"Iso_2", "JikoS_0", "Iso_1"},
        };
        std::vector<platform::NavigationRow> rows;
        for (const auto& m : moves) {
            // fromLatin1 is enough as long as field names stay plain ASCII.
            rows.push_back({.field = QString::fromLatin1(m[0]),
                            .next = QString::fromLatin1(m[1]),
                            .previous = QString::fromLatin1(m[2])});
        }
        return rows;
    }();
    return keys;
}

// Owns the cells the layout is made from. twinLayout() takes them as spans, which own nothing, so
// this object has to outlive the layout, and neither vector may grow once the spans are taken.
struct Tables {
    std::vector<WInputCell> inputs;
    std::vector<WShownCell> shown;
};

// What the before cell of an item shows: the item as stored in 現状, the
// X2 figures of the current state, and the two sums the before column
// derives from what is stored.
WShownCell beforeOf(const WShownCell& after, const Placing& p) {
    // Starts as the stored item under the after cell's own code, which stands for each source the
    // switch leaves to default. rule4Only carries over so that both cells of a pair belong to the
    // same rules.
    WShownCell m{p.before, S::StoredItem, after.code, after.rule4Only, p.beforeAt, nullptr, true};
    switch (after.source) {
        case S::SocialInsurance:
        case S::EquityPrevious:
        case S::Equity:
        case S::ProfitPrevious:
        case S::Profit:
        case S::X21:
        case S::X22:
        case S::X2:
            // These figures are worked out rather than read as an item under the cell's code, so
            // the source carries over.
            m.source = after.source;
            break;
        case S::YoungPoints:
            // The before column has a source of its own here, one that goes by stored values; the
            // average below is handled the same way.
            m.source = S::StoredYoungPoints;
            break;
        case S::AverageCompleted:
            m.source = S::StoredAverage;
            break;
        case S::AllStaff:
            // The source stays StoredItem and just the code changes, so every AllStaff cell gets
            // the same stored count as its before cell.
            m.code = codes::kAllTechnicalStaff;
            break;
        case S::Fixed:
            // The profit row's 計算 cell of the before half shows "2" too.
            m = after;
            // The copy above took over the whole cell, because a fixed cell carries what it shows.
            // Name and place came along with it and have to be set again, or the before cell would
            // lie on the after cell under the same name.
            m.name = p.before;
            m.place = p.beforeAt;
            break;
        default:
            break;
    }
    return m;
}

// The cells of the current-state 2012 screen in this screen's places, each
// with its before cell.
Tables tables() {
    // The other screen's layout is read and never changed: both loops below copy a cell before
    // altering it.
    const WItemLayout& base = analysis::Frm_Syokuta_2012::screenLayout();
    Tables t;
    for (WInputCell c : base.inputs) {
        // Rf1_0, for example, comes out as an input at 4935, 2580 and a shown cell Mae_Rf1_0 at
        // 4350, 2580.
        const Placing& p = placing(c.name);
        c.place = p.afterAt;
        // ③ refuses 2 here, whatever its hint lists.
        if (c.code == codes::kPensionInsurance) c.digits = "01";
        // Counts take up to twelve digits, the accountants three.
        if (c.key == WItemKey::Count && c.code != codes::kAccountantsGrade1 &&
            c.code != codes::kAccountantsGrade2)
            c.maxLength = 12;
        // Comes after the changes above, since the vector keeps its own copy of the cell.
        t.inputs.push_back(c);
        // The before cell of an input goes among the shown cells, so it takes no entry. beforeOf()
        // works from a shown cell's source, so here the source is picked from the code and the
        // comma flag instead.
        WShownCell m{p.before, S::StoredItem, c.code, c.rule4Only, p.beforeAt, nullptr, true};
        if (c.code == codes::kEquityBasis) m.source = S::EquityBasis;
        // Tested last, so a cell with comma set reads the stored amount whatever the line above
        // chose.
        if (c.comma) m.source = S::StoredAmount;
        t.shown.push_back(m);
    }
    // For these items the after cell is shown as well and not typed into. Each goes in directly
    // followed by its before cell, behind the before cells of all inputs.
    for (WShownCell c : base.shown) {
        const Placing& p = placing(c.name);
        // RF1_Ten becomes RFsh_Ten here, with Mae_RFsh_Ten beside it. Renaming first does not
        // disturb beforeOf(), which takes the name and place of the before cell from p.
        if (p.after) c.name = p.after;
        c.place = p.afterAt;
        t.shown.push_back(c);
        t.shown.push_back(beforeOf(c, p));
    }
    return t;
}

// The period is read each time this runs. The layout is built once per program run, so a period
// stored in it would stay that of the first opening.
void seed(db::Connection& c) { SeedWorkingCaseIfEmpty(c, GLB.GLB_Kessanki); }

}  // namespace

const WItemLayout& Frm_Syokutakaiz_2012::screenLayout() {
    // Has to stand before layout, whose initialiser passes these vectors on as spans. Function
    // statics are destroyed in reverse order, so the cells also outlast the layout at exit. Each
    // of the two is built once, even if threads meet here.
    static const Tables t = tables();
    static const WItemLayout layout = [] {
        // What is not set below keeps the value twinLayout() gave it, so a change to the 2008
        // screen's layout can reach this screen too.
        WItemLayout l = twinLayout("Frm_Syokutakaiz_2012", checks::W2XScreen::Rule2012, t.inputs,
                                   t.shown, kLabels);
        l.checks = {};
        // Emptied because the moves come from keys. A single ring could not hold them: the way on
        // from Rf1_5 is Enen, but the way back from Enen is rireki_0.
        l.ring = {};
        l.keys = keyTable();
        // 817 by 745 pixels at 96 dpi. The width has to clear keiri_kandaka, which ends at 11085 +
        // 1100 = 12185, and the height the frame Waku_W, which ends at 10320 + 465 = 10785.
        l.clientWidth = 12255;
        l.clientHeight = 11175;
        l.title = Twips{45, 525, 8685, 375};
        l.yScenario = 2;
        // Stores the address alone; nothing is seeded while the layout is built.
        l.prepare = &seed;
        return l;
    }();
    return layout;
}

// screenLayout() is static and so can be called before the base class exists, and its reference
// stays valid for the life of the screen. The base keeps the report name as a bare pointer, which
// a literal satisfies. The equity basis is looked up by name once the base is constructed; if it
// is not found or is disabled, the focus is left alone. Focus set before the window is active
// takes effect when it becomes active.
Frm_Syokutakaiz_2012::Frm_Syokutakaiz_2012(QWidget* parent)
    : Frm_Syokutakaiz(screenLayout(), "Rpt_KaizenHK_2012", parent) {
    setHelpTopic(kWImprovementHelpTopic);
    // The user starts at the equity basis, whatever the buttons above it.
    if (QLineEdit* basis = cell(QStringLiteral("JikoS_0")); basis && basis->isEnabled())
        basis->setFocus(Qt::OtherFocusReason);
}

}  // namespace simulation
