/*
 * Describes one screen for two sets of rules, 2012 and those from 2015 on. Cells, labels and check
 * buttons of the later rules sit in the same tables and carry a flag, so a new item of theirs
 * needs it in each table where it appears. Small functions turn a top into the place of a cell in
 * one column, which keeps the right edges in line. screenLayout() joins the shared X2 parts with
 * the tables given here, and the constructor hands the result to WItemScreen.
 */
#include "analysis/screens/Frm_Syokuta_2012.h"

#include <array>

#include "analysis/screens/WItemCells.h"

namespace analysis {

namespace {

using W = WItemWidth;
using K = WItemKey;
using S = WShown;

constexpr int L = wcells::kLeftHalf;
constexpr int R = 5790;  // right half
constexpr int H = 285;   // cell height

// Left half: the X2 block, W1's social insurance, then sections 7 to 10.
constexpr Twips code(int top) { return {5220, top, 465, H}; }
// The left half's columns share the right edge 5685: 5220 + 465 for a code, 4680 + 1005 for a
// count or points, 4695 + 990 for a check button. Changing a left edge needs the matching change
// of width.
constexpr Twips count(int top) { return {4680, top, 1005, H}; }
constexpr Twips point(int top) { return {4680, top, 1005, H}; }
constexpr Twips check(int top) { return {4695, top, 990, 270}; }
constexpr int kRf1Top = 3210;
// Rows 0 to 5 lie 270 apart, so rf1(5) has the top 3210 + 1350 = 4560 and the points row follows
// one step on, at 4830. With H at 285 neighbouring rows overlap by 15 twips.
constexpr Twips rf1(int i) { return code(kRf1Top + 270 * i); }
constexpr Twips kRf1Ten = point(4830);
constexpr int kYoungK = 5970;
constexpr int kYoungS = 6240;
// Columns 0 to 3 are the young count, the count of all, the percentage and the points. Column 1
// starts at 2265 + 855 = 3120 and is 855 wide; column 3 starts at 2265 + 2565 = 4830 and is 780
// wide. The Lbl_Young headings in kLabels repeat these left edges as plain numbers and do not
// follow a change here.
constexpr Twips young(int column, int top) {
    return {2265 + 855 * column, top, column < 2 ? 855 : 780, H};
}
constexpr Twips kYoungTen = point(6510);
constexpr Twips kCpd0 = count(7380);
constexpr Twips kCpd1 = count(7650);
constexpr Twips kGino0 = count(7920);
constexpr Twips kGino1 = count(8190);
constexpr Twips kGino2 = count(8460);
constexpr Twips kW10Ten = point(8730);
constexpr Twips kWlb0 = code(9600);
constexpr Twips kWlb1 = code(9870);
constexpr Twips kWlb2 = code(10140);
constexpr Twips kWlbTen = point(10410);
constexpr Twips kRireki = code(10995);
constexpr Twips kRirekiTen = point(11265);
// The points for the whole of W1 stand last, below sections 7 to 10. The cell ends at 11610 + 285
// = 11895, which has to stay within the clientHeight of 12000.
constexpr Twips kRfTen = point(11610);

// Right half: W2 to W8 and W.
constexpr Twips rCode(int top) { return {10890, top, 465, H}; }
// The right half's columns are the left ones moved by 5670: 4680 becomes 10350, and the common
// right edge 5685 becomes 11355.
constexpr Twips rCount(int top) { return {10350, top, 1005, H}; }
constexpr Twips rCheck(int top) { return {10365, top, 990, 270}; }
constexpr Twips kEnen = rCount(1110);
constexpr Twips kSaisei = rCode(1380);
constexpr Twips kEnenTen = rCount(1650);
constexpr Twips kBkyotei = rCode(2520);
constexpr Twips kBkyoteiTen = rCount(2790);
constexpr Twips kHorei = rCode(3660);
constexpr Twips kHoreiTen = rCount(3930);
constexpr Twips kKansa = rCode(4800);
constexpr Twips kKandaka = rCount(5070);
constexpr Twips kKjm0 = rCount(5340);
constexpr Twips kKjm1 = rCount(5610);
constexpr Twips kJmsTen = rCount(5880);
constexpr Twips kKihatu0{7605, 7020, 1400, H};
constexpr Twips kKihatu1{8985, 7020, 1400, H};
constexpr Twips kKihatuTen{10365, 7020, 990, H};
constexpr Twips kKikai = rCount(7890);
constexpr Twips kKikaiTen = rCount(8160);
constexpr Twips kIso0 = rCode(9030);
constexpr Twips kIso1 = rCode(9300);
constexpr Twips kIso2 = rCode(9570);
constexpr Twips kIsoTen = rCount(9840);
// The cell stands inside the frame Wten_Waku, so moving it means moving the frame and check 9 as
// well.
constexpr Twips kW = rCount(10500);

// Names and numbers shift against the 2011 screen. Health insurance and pension are two cells
// here, so 103 is the pension and takes 012, while on the 2011 screen 103 is the retirement mutual
// aid and takes 01. Iso_0 is 239 here, and the ISO cells 214 and 215 are Iso_1 and Iso_2.
// jyakunenK_0 has the higher number, 222, and jyakunenK_1 has 221: the young count stands left of
// the count of all.
constexpr auto kInputs = std::to_array<WInputCell>({
    wcells::basis(),
    wcells::welfare("Rf1_0", 101, "012", rf1(0)),
    wcells::welfare("Rf1_1", 102, "012", rf1(1)),
    wcells::welfare("Rf1_2", 103, "012", rf1(2)),
    wcells::welfare("Rf1_3", 104, "01", rf1(3)),
    wcells::welfare("Rf1_4", 105, "01", rf1(4)),
    wcells::welfare("Rf1_5", 106, "01", rf1(5)),
    {"jyakunenK_0", 222, W::Int16, K::Count, "", 5, true, false, young(0, kYoungK)},
    {"jyakunenK_1", 221, W::Int16, K::Count, "", 5, true, false, young(1, kYoungK)},
    {"jyakunenS_0", 225, W::Int16, K::Count, "", 5, true, false, young(0, kYoungS)},
    {"tishikiGJ_0", 228, W::Int16, K::Count, "", 5, true, false, kCpd0},
    {"tishikiGJ_1", 229, W::Int16, K::Count, "", 5, true, false, kCpd1},
    {"tishikiGN_0", 230, W::Int16, K::Count, "", 5, true, false, kGino0},
    {"tishikiGN_1", 231, W::Int16, K::Count, "", 5, true, false, kGino1},
    {"tishikiGN_2", 232, W::Int16, K::Count, "", 5, true, false, kGino2},
    {"wlb_0", 235, W::Int16, K::Count, "", 1, true, false, kWlb0},
    {"wlb_1", 236, W::Int16, K::Count, "", 1, true, false, kWlb1},
    {"wlb_2", 237, W::Int16, K::Count, "", 1, true, false, kWlb2},
    {"rireki_0", 238, W::Int16, K::Count, "", 1, true, false, kRireki},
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
    wcells::registration("Iso_0", 239, kIso0, true),
    wcells::registration("Iso_1", 214, kIso1),
    wcells::registration("Iso_2", 215, kIso2),
});

// RF1_Ten shows the social-insurance part alone, while item 100, shown by Rf_ten, is the whole of
// W1. Rows here of a kind other than S::Point carry 0 in place of an item number. jyakunenS_1 is
// shown through S::AllStaff, whereas jyakunenK_1 above it is typed. The flag is true for the cells
// of the later rules and has to agree with k4 on their labels.
constexpr auto kShown =
    wcells::join(wcells::kX2Shown, std::to_array<WShownCell>({
                                       {"RF1_Ten", S::SocialInsurance, 0, false, kRf1Ten},
                                       {"jyakunenS_1", S::AllStaff, 0, true, young(1, kYoungS)},
                                       {"jyakunenK_ritu", S::Point, 223, true, young(2, kYoungK)},
                                       {"jyakunenK_ten", S::Point, 224, true, young(3, kYoungK)},
                                       {"jyakunenS_ritu", S::Point, 226, true, young(2, kYoungS)},
                                       {"jyakunenS_ten", S::Point, 227, true, young(3, kYoungS)},
                                       {"jyakunen_ten", S::YoungPoints, 0, true, kYoungTen},
                                       {"W10_ten", S::Point, 233, true, kW10Ten},
                                       {"wlb_ten", S::Point, 240, true, kWlbTen},
                                       {"rireki_ten", S::Point, 241, true, kRirekiTen},
                                       {"Rf_ten", S::Point, 100, false, kRfTen},
                                       {"Enen_Ten", S::Point, 110, false, kEnenTen},
                                       {"Bkyotei_Ten", S::Point, 120, false, kBkyoteiTen},
                                       {"Horei_ten", S::Point, 130, false, kHoreiTen},
                                       {"keiri_kandaka", S::AverageCompleted, 0, false, kKandaka},
                                       {"Jms_Ten", S::Point, 140, false, kJmsTen},
                                       {"Kihatu_Ten", S::Point, 150, false, kKihatuTen},
                                       {"Kikai_Ten", S::Point, 213, false, kKikaiTen},
                                       {"Iso_Ten", S::Point, 216, false, kIsoTen},
                                       {"W", S::Point, 200, false, kW},
                                   }));

using wcells::kHint01;
using wcells::kHint012;
constexpr bool k4 = true;  // sections of the rules from 2015 on

// Section captions stand 270 above their first row, as 2940 over 3210, or 540 where column
// headings come between, as 5430 over 5970 with the headings at 5700. The wlb and rireki hints are
// the one place here that lists the codes, since those inputs have an empty digit string.
// Lbl_Note_2023 shares the top of kRireki, 10995, so that its arrow points at that row.
constexpr auto kLabels = std::to_array<WLabel>({
    wSection("Lbl_Sec_W1", "担い手医の育成・確保に関する取組（Ｗ１）", L, 2940),
    wCaption("Lbl_Rf1_0", " 1.雇用保険加入の有無", L, rf1(0)),
    wHint("Lbl_Hint_0", kHint012, rf1(0), 1500),
    wCaption("Lbl_Rf1_1", " 2.健康保険加入の有無", L, rf1(1)),
    wHint("Lbl_Hint_1", kHint012, rf1(1), 1500),
    wCaption("Lbl_Rf1_2", " 3.厚生年金保険加入の有無", L, rf1(2)),
    wHint("Lbl_Hint_2", kHint012, rf1(2), 1500),
    wCaption("Lbl_Rf1_3", " 4.建設業退職金共済制度加入の有無", L, rf1(3)),
    wHint("Lbl_Hint_3", kHint01, rf1(3), 1000),
    wCaption("Lbl_Rf1_4", " 5.退職一時金もしくは企業年金制度導入の有無", L, rf1(4)),
    wHint("Lbl_Hint_4", kHint01, rf1(4), 1000),
    wCaption("Lbl_Rf1_5", " 6.法定外労働災害補償制度加入の有無", L, rf1(5)),
    wHint("Lbl_Hint_5", kHint01, rf1(5), 1000),
    wPoints("Lbl_RF1_Ten", "点　数", L, kRf1Ten),
    wSection("Lbl_Sec_7", "7.若年の技術者及び技能労働者の育成及び確保の状況", L, 5430, k4),
    {"Lbl_Young_Jyaku", "若年数", {2265, 5700, 855, 255}, kWItemCaptionColour, kWItemNone, k4},
    {"Lbl_Young_All", "全数", {3120, 5700, 855, 255}, kWItemCaptionColour, kWItemNone, k4},
    {"Lbl_Young_Ritu", "割合(%)", {3975, 5700, 780, 255}, kWItemCaptionColour, kWItemNone, k4},
    {"Lbl_Young_Ten", "点　数", {4830, 5700, 780, 255}, kWItemCaptionColour, kWItemPointsText, k4},
    wCaption("Lbl_jyakunenK", " 若年技術職員（継続）", L, young(0, kYoungK), kWItemNone, k4),
    wCaption("Lbl_jyakunenS", " 新規若年技術職員", L, young(0, kYoungS), kWItemNone, k4),
    wPoints("Lbl_jyakunen_ten", "点　数", L, kYoungTen, k4),
    wSection("Lbl_Sec_8", "8.知識・技術又は技能の向上に関する取組の状況", L, 7110, k4),
    wCaption("Lbl_tishikiGJ_0", " ＣＰＤ単位取得数", L, kCpd0, kWItemNone, k4),
    wCaption("Lbl_tishikiGJ_1", " 技術者数", L, kCpd1, kWItemNone, k4),
    wCaption("Lbl_tishikiGN_0", " 技能レベル向上者数", L, kGino0, kWItemNone, k4),
    wCaption("Lbl_tishikiGN_1", " 技能者数", L, kGino1, kWItemNone, k4),
    wCaption("Lbl_tishikiGN_2", " 控除対象者数", L, kGino2, kWItemNone, k4),
    wPoints("Lbl_W10_ten", "点　数", L, kW10Ten, k4),
    wSection("Lbl_Sec_9", "9.ワークライフバランスに関する取組の状況", L, 9330, k4),
    wCaption("Lbl_wlb_0", " 女性活躍推進法に基づく認定", L, kWlb0, kWItemNone, k4),
    wHint("Lbl_Hint_wlb_0", "( 1ﾌﾟﾗﾁﾅえるぼし 2えるぼし第3 3第2 4第1 )　", kWlb0, 2700, k4),
    wCaption("Lbl_wlb_1", " 次世代法に基づく認定", L, kWlb1, kWItemNone, k4),
    wHint("Lbl_Hint_wlb_1", "( 1ﾌﾟﾗﾁﾅくるみん 2くるみん 3トライくるみん )　", kWlb1, 2700, k4),
    wCaption("Lbl_wlb_2", " 若者雇用促進法に基づく認定", L, kWlb2, kWItemNone, k4),
    wHint("Lbl_Hint_wlb_2", "( 1ユースエール )　", kWlb2, 2700, k4),
    wPoints("Lbl_wlb_ten", "点　数", L, kWlbTen, k4),
    wSection("Lbl_Sec_10", "10.就業履歴を蓄積するために必要な措置の実施状況", L, 10725, k4),
    wCaption("Lbl_rireki_0", " 就業履歴を蓄積するために必要な措置", L, kRireki, kWItemNone, k4),
    wHint("Lbl_Hint_rireki", "( 1全ての建設工事で実施 2全ての公共工事で実施 )　", kRireki, 2700,
          k4),
    wPoints("Lbl_rireki_ten", "点　数", L, kRirekiTen, k4),
    {"Lbl_Note_2023",
     "← 2023/8/14 以降の審査\n      基準日の申請より適用",
     {R, 10995, 3000, 480},
     kWItemNone,
     kWItemFromElsewhereText},
    wPoints("Lbl_Rf_ten", "担い手の育成・確保に関する取組（Ｗ１）  点数", L, kRfTen),
    wSection("Lbl_Sec_W2", "建設業の営業継続の状況", R, 840),
    wCaption("Lbl_Enen", " 営　業　年　数", R, kEnen),
    wCaption("Lbl_Saisei", " 民事再生法又は会社更生法の適用の有無", R, kSaisei),
    wHint("Lbl_Hint_Saisei", kHint01, kSaisei, 1000),
    wPoints("Lbl_Enen_Ten", "点　数", R, kEnenTen),
    wSection("Lbl_Sec_W3", "防災活動への貢献の状況", R, 2250),
    wCaption("Lbl_Bkyotei", " 防災協定締結の有無", R, kBkyotei),
    wHint("Lbl_Hint_Bkyotei", kHint01, kBkyotei, 1000),
    wPoints("Lbl_Bkyotei_Ten", "点　数", R, kBkyoteiTen),
    wSection("Lbl_Sec_W4", "法令遵守の状況", R, 3390),
    wCaption("Lbl_Horei", wcells::kHoreiCaption, R, kHorei),
    wPoints("Lbl_Horei_Ten", "点　数", R, kHoreiTen),
    wSection("Lbl_Sec_W5", "建設業の経理の状況", R, 4530),
    wCaption("Lbl_Kansa", wcells::kKansaCaption, R, kKansa),
    wCaption("Lbl_Kandaka", " 完成工事高 (X1入力画面より）", R, kKandaka, kWItemFromElsewhereText),
    wCaption("Lbl_Kjm_0", " 一級建設業経理事務士等の数", R, kKjm0),
    wCaption("Lbl_Kjm_1", " 二級建設業経理事務士等の数", R, kKjm1),
    wPoints("Lbl_Jms_Ten", "点　数", R, kJmsTen),
    wSection("Lbl_Sec_W6", "研究開発費の状況", R, 6480),
    wCaption("Lbl_Kihatu", " 開発研究費", R, kKihatu0),
    wSection("Lbl_Sec_W7", "建設機械の保有状況", R, 7620),
});

// Continues kLabels from the headings of W6 on. Wten_Waku has no text: it frames the W row from R
// to 5790 + 5565 = 11355, the right edge of the cells, and from 10440 to 10815, which is 60 above
// the cell and 30 below it.
constexpr auto kMoreLabels = std::to_array<WLabel>({
    {"Wten_Waku", "", {R, 10440, 5565, 375}, kWItemNone, kWItemNone},
    {"Lbl_Kihatu_Zen", "前　期", {7605, 6750, 1400, 255}, kWItemCaptionColour},
    {"Lbl_Kihatu_To", "当　期", {8985, 6750, 1400, 255}, kWItemCaptionColour},
    {"Lbl_Kihatu_Ten", "点　数", {10365, 6750, 990, 255}, kWItemCaptionColour, kWItemPointsText},
    wCaption("Lbl_Kikai", "建設機械の所有及びリース台数", R, kKikai),
    wPoints("Lbl_Kikai_Ten", "点　数", R, kKikaiTen),
    wSection("Lbl_Sec_W8", "国際標準化機構が定めた規格による登録の状況", R, 8760),
    wCaption("Lbl_Iso_0", " エコアクション21の認証の有無", R, kIso0, kWItemNone, k4),
    wCaption("Lbl_Iso_1", " ISO9001の登録の有無", R, kIso1),
    wHint("Lbl_Hint_Iso_1", kHint01, kIso1, 1000),
    wCaption("Lbl_Iso_2", " ISO14001の登録有無", R, kIso2),
    wHint("Lbl_Hint_Iso_2", kHint01, kIso2, 1000),
    wPoints("Lbl_W", "評　点(W)", R, kW),
});

// Each W section's check button has the same label beside it.
constexpr const char* kCheckArrow = "計算チェック→";

// A button stands directly below the points it belongs to: check(5115) is 4830 + 285 and
// rCheck(1935) is 1650 + 285. Check 9 is the exception, at 10815 under the frame of W instead of
// at the cell's end, 10785. Indexes 12 and 13 are the young staff and W10; wlb_ten, rireki_ten and
// Rf_ten have no button.
constexpr auto kChecks =
    wcells::join(wcells::kX2Checks, std::to_array<WCheckButton>({
                                        wCheck(3, kCheckArrow, L, check(5115)),
                                        wCheck(12, kCheckArrow, L, check(6795), k4),
                                        wCheck(13, kCheckArrow, L, check(9015), k4),
                                        wCheck(4, kCheckArrow, R, rCheck(1935)),
                                        wCheck(5, kCheckArrow, R, rCheck(3075)),
                                        wCheck(6, kCheckArrow, R, rCheck(4215)),
                                        wCheck(7, kCheckArrow, R, rCheck(6165)),
                                        wCheck(8, kCheckArrow, R, rCheck(7305)),
                                        wCheck(10, kCheckArrow, R, rCheck(8445)),
                                        wCheck(11, kCheckArrow, R, rCheck(10125)),
                                        wCheck(9, kCheckArrow, R, rCheck(10815)),
                                    }));

// The names run in the order of kInputs, the left half before the right. jyakunenS_1 is left out
// since it is only shown. These are plain strings, so the compiler does not notice one that no
// longer matches a cell.
constexpr auto kRing = std::to_array<const char*>({
    "JikoS_0",     "Rf1_0",       "Rf1_1",       "Rf1_2",       "Rf1_3",       "Rf1_4",
    "Rf1_5",       "jyakunenK_0", "jyakunenK_1", "jyakunenS_0", "tishikiGJ_0", "tishikiGJ_1",
    "tishikiGN_0", "tishikiGN_1", "tishikiGN_2", "wlb_0",       "wlb_1",       "wlb_2",
    "rireki_0",    "Enen",        "Saisei",      "Bkyotei",     "Horei",       "keiri_kansa",
    "Kjm_0",       "Kjm_1",       "Kihatu_0",    "Kihatu_1",    "Kikai",       "Iso_0",
    "Iso_1",       "Iso_2",
});

}  // namespace

const WItemLayout& Frm_Syokuta_2012::screenLayout() {
    // Static so that the joined array outlives the call, since the layout below goes on referring
    // to it.
    static constexpr auto labels =
        wcells::join(wcells::kX2Labels, wcells::join(kLabels, kMoreLabels));
    // The 2011 layout gives a place for the Q&A button; std::nullopt here gives none. Rule2012
    // also stands for the periods from 2015 on, so the flags in the tables carry the difference.
    static const WItemLayout layout{
        .screenName = "Frm_Syokuta_2012",
        .family = checks::W2XScreen::Rule2012,
        .inputs = kInputs,
        .shown = kShown,
        .labels = labels,
        .checks = kChecks,
        .ring = kRing,
        .clientWidth = 11460,
        .clientHeight = 12000,
        .tojiru = wcells::kTojiruPlace,
        .help = wcells::kHelpPlace,
        .mnu = wcells::kMnuPlace,
        .title = wcells::kTitlePlace,
        .qanda = std::nullopt,
        .helpTopic = wcells::kHelpTopic,
    };
    return layout;
}

// The layout is a static of the function, so the reference stays valid for the screen's whole
// life.
Frm_Syokuta_2012::Frm_Syokuta_2012(QWidget* parent) : WItemScreen(screenLayout(), parent) {}

}  // namespace analysis
