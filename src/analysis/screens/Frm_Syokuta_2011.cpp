/*
 * Holds the 2011 screen as constant tables: where the cells stand, which item numbers they carry,
 * and the labels and check buttons around them. A cell's caption and hint are built from the same
 * place constant as the cell, so they move with it. screenLayout() gathers the tables into one
 * layout, which the constructor hands to WItemScreen. Frm_Syokuta filters that layout by name and
 * check index, so both matter to the 2008 screen as well.
 */
#include "analysis/screens/Frm_Syokuta_2011.h"

#include <array>

#include "analysis/screens/WItemCells.h"

namespace analysis {

namespace {

using S = WShown;

constexpr int L = wcells::kLeftHalf;
constexpr int R = 5775;  // right half

// Left, top, width and height in twips. Rows step by 270 while a cell is 285 high, so neighbours
// overlap by 15: 3405 + 285 = 3690 against the next top of 3675. The fourth row is 300 high and
// overlaps by 30.
constexpr Twips kRf1[5]{{5220, 3405, 465, 285},
                        {5220, 3675, 465, 285},
                        {5220, 3945, 465, 285},
                        {5220, 4215, 465, 300},
                        {5220, 4485, 465, 285}};
constexpr Twips kEnen{4680, 5700, 1020, 285};
constexpr Twips kSaisei{4680, 5970, 1020, 285};
constexpr Twips kBkyotei{5220, 7140, 465, 285};
constexpr Twips kHorei{10890, 1290, 465, 285};
constexpr Twips kKansa{10890, 2640, 465, 285};
constexpr Twips kKjm0{10200, 3180, 1155, 285};
constexpr Twips kKjm1{10200, 3450, 1155, 285};
constexpr Twips kKihatu0{7605, 4890, 1400, 285};
constexpr Twips kKihatu1{8985, 4890, 1400, 285};
constexpr Twips kKikai{10350, 5805, 1020, 285};
constexpr Twips kIso0{10830, 6975, 525, 285};
constexpr Twips kIso1{10830, 7245, 525, 285};

// A points cell with a check button has it directly below: kRfTen ends at 4755 + 285 = 5040, the
// top of check 3, so the two must be moved together.
constexpr Twips kRfTen{4740, 4755, 945, 285};
constexpr Twips kEnenTen{4680, 6225, 1020, 285};
constexpr Twips kBkyoteiTen{4665, 7410, 1020, 285};
constexpr Twips kHoreiTen{10335, 1560, 1020, 285};
constexpr Twips kKandaka{10200, 2910, 1155, 285};
constexpr Twips kJmsTen{10200, 3705, 1155, 285};
constexpr Twips kKikaiTen{10350, 6075, 1020, 285};
constexpr Twips kIsoTen{10335, 7515, 1020, 285};
constexpr Twips kW{10290, 8280, 960, 285};

// The digit string of a welfare cell has to agree with its hint in kLabels: 012 goes with kHint012
// and 01 with kHint01. Inputs are numbered near the points of their section: 101 to 105 with 100,
// 142 and 143 with 140, 151 and 152 with 150, but 214 and 215 with 216.
constexpr auto kInputs = std::to_array<WInputCell>({
    wcells::basis(),
    wcells::welfare("Rf1_0", 101, "012", kRf1[0]),
    wcells::welfare("Rf1_1", 102, "012", kRf1[1]),
    wcells::welfare("Rf1_2", 103, "01", kRf1[2]),
    wcells::welfare("Rf1_3", 104, "01", kRf1[3]),
    wcells::welfare("Rf1_4", 105, "01", kRf1[4]),
    wcells::years(kEnen),
    wcells::rehabilitation(kSaisei),
    wcells::disasterAgreement(kBkyotei),
    wcells::lawCompliance(kHorei),
    wcells::audit(kKansa),
    wcells::accountants("Kjm_0", 142, kKjm0),
    wcells::accountants("Kjm_1", 143, kKjm1),
    wcells::research("Kihatu_0", 151, kKihatu0),
    wcells::research("Kihatu_1", 152, kKihatu1),
    wcells::machines(kKikai),
    wcells::registration("Iso_0", 214, kIso0),
    wcells::registration("Iso_1", 215, kIso1),
});

// S::Point rows give the number of the item whose points they show. keiri_kandaka carries 0
// because its kind alone tells what to show.
constexpr auto kShown = wcells::join(
    wcells::kX2Shown, std::to_array<WShownCell>({
                          {"RF_Ten", S::Point, 100, false, kRfTen},
                          {"Enen_Ten", S::Point, 110, false, kEnenTen},
                          {"Bkyotei_Ten", S::Point, 120, false, kBkyoteiTen},
                          {"Horei_ten", S::Point, 130, false, kHoreiTen},
                          {"keiri_kandaka", S::AverageCompleted, 0, false, kKandaka},
                          {"Jms_Ten", S::Point, 140, false, kJmsTen},
                          {"Kihatu_Ten", S::Point, 150, false, {10365, 4890, 1005, 285}},
                          {"Kikai_Ten", S::Point, 213, false, kKikaiTen},
                          {"Iso_Ten", S::Point, 216, false, kIsoTen},
                          {"W", S::Point, 200, false, kW},
                      }));

using wcells::kHint01;
using wcells::kHint012;

// Section captions stand 270 above their first row, as 3135 over 3405, but 540 where column
// headings come between, as 4350 over 4890, and 450 for W4 and W5. Those headings are written out
// in full because they stand above their cells, not beside them, and so do not follow when
// kKihatu0 or kKihatu1 moves.
constexpr auto kLabels = wcells::join(
    wcells::kX2Labels,
    std::to_array<WLabel>({
        wSection("Lbl_Sec_W1", "労働福祉の状況", 135, 3135),
        wSection("Lbl_Sec_W2", "建設業の営業継続の状況", 135, 5430),
        wSection("Lbl_Sec_W3", "防災活動への貢献の状況", 165, 6870),
        wSection("Lbl_Sec_W4", "法令遵守の状況", 5805, 840),
        wSection("Lbl_Sec_W5", "建設業の経理の状況", 5805, 2190),
        wSection("Lbl_Sec_W6", "研究開発費の状況", 5820, 4350),
        wSection("Lbl_Sec_W7", "建設機械の保有状況", 5805, 5535),
        wSection("Lbl_Sec_W8", "国際標準化機構が定めた規格による登録の状況", 5790, 6705),
        wCaption("Lbl_Rf1_0", " 雇用保険加入の有無", L, kRf1[0]),
        wHint("Lbl_Hint_0", kHint012, kRf1[0], 1500),
        wCaption("Lbl_Rf1_1", " 健保及び厚生年金加入の有無", L, kRf1[1]),
        wHint("Lbl_Hint_1", kHint012, kRf1[1], 1500),
        wCaption("Lbl_Rf1_2", " 建設業退職金共済制度加入の有無", L, kRf1[2]),
        wHint("Lbl_Hint_2", kHint01, kRf1[2], 1000),
        wCaption("Lbl_Rf1_3", " 退職一時金もしくは企業年金制度導入の有無", L, kRf1[3]),
        wHint("Lbl_Hint_3", kHint01, kRf1[3], 1000),
        wCaption("Lbl_Rf1_4", " 法定外労働災害補償制度加入の有無", L, kRf1[4]),
        wHint("Lbl_Hint_4", kHint01, kRf1[4], 1000),
        wPoints("Lbl_RF_Ten", "点  数", L, kRfTen),
        wCaption("Lbl_Enen", " 営　業　年　数", L, kEnen),
        wCaption("Lbl_Saisei", " 民事再生法又は会社更生法の適用の有無", L, kSaisei),
        wHint("Lbl_Hint_Saisei", kHint01, kSaisei, 1000),
        wPoints("Lbl_Enen_Ten", "点　数", L, kEnenTen),
        wCaption("Lbl_Bkyotei", " 防災協定締結の有無", 165, kBkyotei),
        wHint("Lbl_Hint_Bkyotei", kHint01, kBkyotei, 1000),
        wPoints("Lbl_Bkyotei_Ten", "点　数", 165, kBkyoteiTen),
        wCaption("Lbl_Horei", wcells::kHoreiCaption, R, kHorei),
        wPoints("Lbl_Horei_Ten", "点　数", R, kHoreiTen),
        wCaption("Lbl_Kansa", wcells::kKansaCaption, R, kKansa),
        wCaption("Lbl_Kandaka", " 完成工事高 (X1入力画面より）", R, kKandaka,
                 kWItemFromElsewhereText),
        wCaption("Lbl_Kjm_0", " 一級建設業経理事務士等の数", R, kKjm0),
        wCaption("Lbl_Kjm_1", " 二級建設業経理事務士等の数", R, kKjm1),
        wPoints("Lbl_Jms_Ten", "点　数", R, kJmsTen),
        wCaption("Lbl_Kihatu", " 開発研究費", 5820, kKihatu0),
        wCaption("Lbl_Kikai", "建設機械の所有及びリース台数", R, kKikai),
        {"Lbl_Kihatu_Zen", "前　期", {7605, 4620, 1400, 255}, kWItemCaptionColour},
        {"Lbl_Kihatu_To", "当　期", {8985, 4620, 1400, 255}, kWItemCaptionColour},
        {"Lbl_Kihatu_Ten",
         "点　数",
         {10365, 4620, 1005, 255},
         kWItemCaptionColour,
         kWItemPointsText},
        wPoints("Lbl_Kikai_Ten", "点　数", R, kKikaiTen),
        wCaption("Lbl_Iso_0", " ISO9001の登録の有無", R, kIso0),
        wHint("Lbl_Hint_Iso_0", kHint01, kIso0, 1000),
        wCaption("Lbl_Iso_1", " ISO14001の登録有無", R, kIso1),
        wHint("Lbl_Hint_Iso_1", kHint01, kIso1, 1000),
        wPoints("Lbl_W", "評　点(W)", R, kW),
    }));

// The indexes are not in screen order: 9 is the W total, 10 and 11 the machine and ISO sections.
// Frm_Syokuta keeps those below 10, so a button for a section the 2008 rules lack needs an index
// from 10 up.
constexpr auto kChecks = wcells::join(
    wcells::kX2Checks,
    std::to_array<WCheckButton>({
        wCheck(3, "労働福祉の状況　計算チェック", L, {4755, 5040, 930, 270}),
        wCheck(4, "営業継続の状況　計算チェック", L, {4695, 6510, 1005, 270}),
        wCheck(5, "防災協定締結の有無　計算チェック", L, {4680, 7695, 1005, 270}),
        wCheck(6, "法令遵守の状況　計算チェック", R, {10350, 1845, 1005, 270}),
        wCheck(7, "経理に関する状況　計算チェック", R, {10230, 3990, 1140, 270}),
        wCheck(8, "研究開発費　計算チェック", R, {10380, 5175, 990, 270}),
        wCheck(9, "W　計算チェック", R, {10305, 8565, 945, 270}),
        wCheck(10, "建設機械の保有状況　計算チェック", R, {10365, 6360, 1005, 270}),
        wCheck(11, "国際標準化機構規格登録の状況　計算チェック", R, {10350, 7800, 1005, 270}),
    }));

// The inputs by name, down the left half and then the right, in the order of kInputs. Cells that
// are only shown stay out.
constexpr auto kRing = std::to_array<const char*>({
    "JikoS_0",
    "Rf1_0",
    "Rf1_1",
    "Rf1_2",
    "Rf1_3",
    "Rf1_4",
    "Enen",
    "Saisei",
    "Bkyotei",
    "Horei",
    "keiri_kansa",
    "Kjm_0",
    "Kjm_1",
    "Kihatu_0",
    "Kihatu_1",
    "Kikai",
    "Iso_0",
    "Iso_1",
});

}  // namespace

// Built on the first call and kept for the rest of the run, so Frm_Syokuta can hold a reference to
// it.
const WItemLayout& Frm_Syokuta_2011::screenLayout() {
    static const WItemLayout layout{
        .screenName = "Frm_Syokuta_2011",
        .family = checks::W2XScreen::Rule2011,
        .inputs = kInputs,
        .shown = kShown,
        .labels = kLabels,
        .checks = kChecks,
        .ring = kRing,
        .clientWidth = 11460,
        .clientHeight = 9060,
        .tojiru = wcells::kTojiruPlace,
        .help = wcells::kHelpPlace,
        .mnu = wcells::kMnuPlace,
        .title = wcells::kTitlePlace,
        .qanda = Twips{10710, 90, 570, 555},
        .helpTopic = wcells::kHelpTopic,
    };
    return layout;
}

// screenLayout() is static, so it can be called here before the base class is constructed.
Frm_Syokuta_2011::Frm_Syokuta_2011(QWidget* parent) : WItemScreen(screenLayout(), parent) {}

}  // namespace analysis
