/*
 * Describes, as tables of inputs, shown cells and labels, the screens that set two states of the
 * X2 and W items side by side, and hands those tables to WItemScreen. The 2008 improvement tables
 * are the base; the 2011 ones are copies with places shifted and rows added, and the comparisons
 * are further copies with other captions and a read-only layout. The 2012 comparison instead
 * starts from the current-state 2012 screen and looks up a place for its cells by name. Finished
 * tables live in function statics, because the layouts merely refer to them. Printing saves first
 * on the improvement screens and opens the report directly on the comparisons.
 */
#include "simulation/screens/Frm_Syokutakaiz.h"

#include <QPushButton>
#include <array>
#include <cstring>
#include <vector>

#include "analysis/screens/Frm_Syokuta_2011.h"
#include "analysis/screens/Frm_Syokuta_2012.h"
#include "analysis/screens/WItemCells.h"
#include "company/screens/WindowHelpers.h"
#include "database/CalculationCases.h"
#include "database/CodeLists.h"
#include "platform/Screens.h"
#include "simulation/CaseSeeding.h"
#include "state/GlobalState.h"

namespace simulation {

namespace {

using namespace analysis;
using S = WShown;

constexpr unsigned kRed = 0x0000FF;
constexpr int L = 45;    // left panel's captions
constexpr int R = 5685;  // right panel's captions
constexpr int kLeftMae = 4365;
constexpr int kLeftGo = 4950;
constexpr int kRightMae = 10005;
constexpr int kRightGo = 10590;

// The usual cell is 600 by 285 twips. Neighbouring columns stand 585 apart (4365 and 4950, 10005
// and 10590), so adjoining cells overlap by 15 and share a border.
constexpr Twips at(int left, int top, int width = 600, int height = 285) {
    return {left, top, width, height};
}

// The rows of the two panels: the before cell and the after cell share the
// top.
constexpr int kRf1Top[5]{2535, 2805, 3075, 3345, 3630};
constexpr int kRfTenTop = 3885;
constexpr int kEnenTop = 4425;
constexpr int kEnenTenTop = 4695;
constexpr int kBkyoteiTop = 5235;
constexpr int kBkyoteiTenTop = 5505;
constexpr int kHoreiTop = 2715;
constexpr int kHoreiTenTop = 2985;
constexpr int kKansaTop = 3705;
constexpr int kKandakaTop = 3975;
constexpr int kKjmTop[2]{4245, 4515};
constexpr int kJmsTenTop = 4785;
constexpr int kKihatuMaeTop = 5595;
constexpr int kKihatuGoTop = 5865;

// Row 3 is 300 high because the step to the next row is 285 there instead of 270. It ends at 3345
// + 300 = 3645, 15 past the top of row 4 at 3630, the same overlap as between the other rows (2535
// + 285 = 2820 against 2805). i must be 0 to 4.
constexpr Twips rf1(int i, int left) { return at(left, kRf1Top[i], 600, i == 3 ? 300 : 285); }

// The X2 block: per side the basis, the two equity amounts and X21, then
// the fixed "2", the two profit sums and X22.
constexpr int kX2Row1 = 1650;
constexpr int kX2Row2 = 1920;
constexpr int kMaeX2Left = 1995;
constexpr int kGoX2Left = 5430;
// `side` is the left edge of a block, kMaeX2Left or kGoX2Left, and `column` is 0 to 3. The columns
// overlap by 15 like the other cells: column 1 ends at 555 + 1095 = 1650 and column 2 starts at
// 1635. A block is 2715 + 735 = 3450 wide, which is the width given to the headings above it.
constexpr Twips x2Cell(int side, int column, int top) {
    constexpr int offsets[4]{0, 555, 1635, 2715};
    constexpr int widths[4]{570, 1095, 1095, 735};
    return {side + offsets[column], top, widths[column], 285};
}
constexpr Twips kMaeX2{10350, 1605, 930, 285};
constexpr Twips kGoX2{10350, 1875, 930, 285};

constexpr Twips kKihatu[2]{at(7500, kKihatuGoTop, 1380), at(8865, kKihatuGoTop, 1400)};
constexpr Twips kMaeKihatu[2]{at(7500, kKihatuMaeTop, 1380), at(8865, kKihatuMaeTop, 1400)};

// The inputs are the after cells, which edit the working case. Their names are also the keys by
// which the ring below and the 2011 tables refer to them, so a renamed cell has to be renamed
// there too.
constexpr auto kInputs = std::to_array<WInputCell>({
    [] {
        // Takes the shared definition of the basis cell and changes nothing but its place, so its
        // code and input rules stay the same as on the other screens that use it.
        WInputCell c = wcells::basis();
        c.place = x2Cell(kGoX2Left, 0, kX2Row1);
        return c;
    }(),
    wcells::welfare("Rf1_0", 101, "012", rf1(0, kLeftGo)),
    wcells::welfare("Rf1_1", 102, "012", rf1(1, kLeftGo)),
    wcells::welfare("Rf1_2", 103, "01", rf1(2, kLeftGo)),
    wcells::welfare("Rf1_3", 104, "01", rf1(3, kLeftGo)),
    wcells::welfare("Rf1_4", 105, "01", rf1(4, kLeftGo)),
    wcells::years(at(kLeftGo, kEnenTop)),
    wcells::disasterAgreement(at(kLeftGo, kBkyoteiTop)),
    wcells::lawCompliance(at(kRightGo, kHoreiTop)),
    wcells::audit(at(kRightGo, kKansaTop)),
    wcells::accountants("Kjm_0", 142, at(kRightGo, kKjmTop[0])),
    wcells::accountants("Kjm_1", 143, at(kRightGo, kKjmTop[1])),
    wcells::research("Kihatu_0", 151, kKihatu[0]),
    wcells::research("Kihatu_1", 152, kKihatu[1]),
});

// A before cell: the stored value of `code` in 現状.
constexpr WShownCell mae(const char* name, int code, Twips place, WShown how = S::StoredItem) {
    // The closing `true` marks the cell as belonging to the before side, which comparisonTables()
    // later tests. `how` is given for the few values that are not plain stored items, such as the
    // research amounts and the average of completed work.
    return {name, how, code, false, place, nullptr, true};
}
// The code is 0 because the value of an X2 cell is chosen by `how` and not by an item code. x2Go
// below differs only in leaving the before mark unset.
constexpr WShownCell x2Mae(const char* name, WShown how, Twips place) {
    return {name, how, 0, false, place, nullptr, true};
}
constexpr WShownCell x2Go(const char* name, WShown how, Twips place) {
    return {name, how, 0, false, place};
}

// A score has two cells of different kinds: the before side shows the stored item and the after
// side a Point with the same code. For example, code 110 gives Mae_Enen_Ten as StoredItem and
// Enen_Ten as Point, while the entry itself is code 111. The fixed "2" cells stand on both sides
// and carry no before mark, not even the left one.
constexpr auto kShown = std::to_array<WShownCell>({
    x2Mae("Mae_JikoS_0", S::EquityBasis, x2Cell(kMaeX2Left, 0, kX2Row1)),
    x2Mae("Mae_JikoS_1", S::EquityPrevious, x2Cell(kMaeX2Left, 1, kX2Row1)),
    x2Mae("Mae_JikoS_2", S::Equity, x2Cell(kMaeX2Left, 2, kX2Row1)),
    x2Mae("Mae_Js_Ten", S::X21, x2Cell(kMaeX2Left, 3, kX2Row1)),
    {"Rf1_5", S::Fixed, 0, false, x2Cell(kMaeX2Left, 0, kX2Row2), "2"},
    x2Mae("Mae_HeiRieki_1", S::ProfitPrevious, x2Cell(kMaeX2Left, 1, kX2Row2)),
    x2Mae("Mae_HeiRieki_2", S::Profit, x2Cell(kMaeX2Left, 2, kX2Row2)),
    x2Mae("Mae_HeiRieki_Ten", S::X22, x2Cell(kMaeX2Left, 3, kX2Row2)),
    x2Mae("Mae_X2", S::X2, kMaeX2),
    x2Go("JikoS_1", S::EquityPrevious, x2Cell(kGoX2Left, 1, kX2Row1)),
    x2Go("JikoS_2", S::Equity, x2Cell(kGoX2Left, 2, kX2Row1)),
    x2Go("Js_Ten", S::X21, x2Cell(kGoX2Left, 3, kX2Row1)),
    {"Rf1_6", S::Fixed, 0, false, x2Cell(kGoX2Left, 0, kX2Row2), "2"},
    x2Go("HeiRieki_1", S::ProfitPrevious, x2Cell(kGoX2Left, 1, kX2Row2)),
    x2Go("HeiRieki_2", S::Profit, x2Cell(kGoX2Left, 2, kX2Row2)),
    x2Go("HeiRieki_Ten", S::X22, x2Cell(kGoX2Left, 3, kX2Row2)),
    x2Go("X2", S::X2, kGoX2),

    mae("Mae_Rf1_0", 101, rf1(0, kLeftMae)),
    mae("Mae_Rf1_1", 102, rf1(1, kLeftMae)),
    mae("Mae_Rf1_2", 103, rf1(2, kLeftMae)),
    mae("Mae_Rf1_3", 104, rf1(3, kLeftMae)),
    mae("Mae_Rf1_4", 105, rf1(4, kLeftMae)),
    mae("Mae_RF_Ten", 100, at(kLeftMae, kRfTenTop)),
    {"RF_Ten", S::Point, 100, false, at(kLeftGo, kRfTenTop)},
    mae("Mae_Enen", 111, at(kLeftMae, kEnenTop)),
    mae("Mae_Enen_Ten", 110, at(kLeftMae, kEnenTenTop)),
    {"Enen_Ten", S::Point, 110, false, at(kLeftGo, kEnenTenTop)},
    mae("Mae_Bkyotei", 121, at(kLeftMae, kBkyoteiTop)),
    mae("Mae_Bkyotei_Ten", 120, at(kLeftMae, kBkyoteiTenTop)),
    {"Bkyotei_Ten", S::Point, 120, false, at(kLeftGo, kBkyoteiTenTop)},
    mae("Mae_Horei", 131, at(kRightMae, kHoreiTop)),
    mae("Mae_Horei_ten", 130, at(kRightMae, kHoreiTenTop)),
    {"Horei_ten", S::Point, 130, false, at(kRightGo, kHoreiTenTop)},
    mae("Mae_keiri_kansa", 141, at(kRightMae, kKansaTop)),
    mae("Mae_keiri_kandaka", 0, at(9510, kKandakaTop, 1100), S::StoredAverage),
    {"keiri_kandaka", S::AverageCompleted, 0, false, at(kRightGo, kKandakaTop, 1100)},
    mae("Mae_Kjm_0", 142, at(kRightMae, kKjmTop[0])),
    mae("Mae_Kjm_1", 143, at(kRightMae, kKjmTop[1])),
    mae("Mae_Jms_Ten", 140, at(kRightMae, kJmsTenTop)),
    {"Jms_Ten", S::Point, 140, false, at(kRightGo, kJmsTenTop)},
    mae("Mae_Kihatu_0", 151, kMaeKihatu[0], S::StoredAmount),
    mae("Mae_Kihatu_1", 152, kMaeKihatu[1], S::StoredAmount),
    mae("Mae_Kihatu_Ten", 150, at(10245, kKihatuMaeTop, 945)),
    {"Kihatu_Ten", S::Point, 150, false, at(10245, kKihatuGoTop, 945)},
    mae("Mae_W", 200, at(8070, 6270, 960)),
    {"W", S::Point, 200, false, at(10695, 6270, 960)},
});

constexpr WLabel head(const char* name, const char* text, Twips place,
                      unsigned foreground = kWItemNone) {
    return {name, text, place, kWItemCaptionColour, foreground};
}
// 4335 is the width from a panel's left edge to its before column plus the 15 of shared border: 45
// + 4335 = 4380 against 4365 on the left, 5685 + 4335 = 10020 against 10005 on the right. One
// width therefore serves both panels.
constexpr WLabel caption(const char* name, const char* text, int left, int top,
                         unsigned foreground = kWItemNone, int height = 285) {
    return {name, text, {left, top, 4335, height}, kWItemCaptionColour, foreground};
}

constexpr auto kLabels = std::to_array<WLabel>({
    {"Label61", "金額単位：千円", {9555, 105, 1500, 255}},
    wSection("Lbl_Sec_X2", "自己資本額及び平均利益額", L, 840),
    head("Lbl_X2_Mae", "財務改善前", {kMaeX2Left, 1110, 3450, 255}),
    head("Lbl_X2_Go", "財務改善後", {kGoX2Left, 1110, 3450, 255}, kRed),
    head("Lbl_Head_Kei_Mae", "計算", {kMaeX2Left, 1380, 570, 255}),
    head("Lbl_Head_Zen_Mae", "前　期", {kMaeX2Left + 555, 1380, 1095, 255}),
    head("Lbl_Head_To_Mae", "当　期", {kMaeX2Left + 1635, 1380, 1095, 255}),
    head("Lbl_Head_Ten_Mae", "点　数", {kMaeX2Left + 2715, 1380, 735, 255}, kWItemPointsText),
    head("Lbl_Head_Kei", "計算", {kGoX2Left, 1380, 570, 255}),
    head("Lbl_Head_Zen", "前　期", {kGoX2Left + 555, 1380, 1095, 255}),
    head("Lbl_Head_To", "当　期", {kGoX2Left + 1635, 1380, 1095, 255}),
    head("Lbl_Head_Ten", "点　数", {kGoX2Left + 2715, 1380, 735, 255}, kWItemPointsText),
    head("Lbl_JikoS", " 自己資本額 (財務より)", {L, kX2Row1, kMaeX2Left - L, 285}, kRed),
    head("Lbl_HeiRieki", " 平均利益額 (財務より)", {L, kX2Row2, kMaeX2Left - L, 285}, kRed),
    head("Lbl_X2_Mae_Ten", "評点(Ｘ２)前", {9015, kMaeX2.top, 1335, 285}, kWItemPointsText),
    head("Lbl_X2_Go_Ten", "評点(Ｘ２)後", {9015, kGoX2.top, 1335, 285}, kWItemPointsText),

    wSection("Lbl_Sec_W1", "労働福祉の状況", L, 2265),
    head("Lbl_Mae_L", "前", at(kLeftMae, 2265, 600, 255)),
    head("Lbl_Go_L", "後", at(kLeftGo, 2265, 600, 255), kRed),
    caption("Lbl_Rf1_0", " 雇用保険加入の有無", L, kRf1Top[0]),
    wHint("Lbl_Hint_0", wcells::kHint012, rf1(0, kLeftMae), 1500),
    caption("Lbl_Rf1_1", " 健保及び厚生年金加入", L, kRf1Top[1]),
    wHint("Lbl_Hint_1", wcells::kHint012, rf1(1, kLeftMae), 1500),
    caption("Lbl_Rf1_2", " 建設業退職金共済制度加入", L, kRf1Top[2]),
    wHint("Lbl_Hint_2", wcells::kHint01, rf1(2, kLeftMae), 1000),
    caption("Lbl_Rf1_3", " 退職一時金もしくは企業年金制度導入", L, kRf1Top[3], kWItemNone, 300),
    wHint("Lbl_Hint_3", wcells::kHint01, rf1(3, kLeftMae), 1000),
    caption("Lbl_Rf1_4", " 法定外労働災害補償制度加入", L, kRf1Top[4]),
    wHint("Lbl_Hint_4", wcells::kHint01, rf1(4, kLeftMae), 1000),
    caption("Lbl_RF_Ten", "点  数", L, kRfTenTop, kWItemPointsText),
    wSection("Lbl_Sec_W2", "営業年数", L, 4155),
    caption("Lbl_Enen", " 営　業　年　数", L, kEnenTop),
    caption("Lbl_Enen_Ten", "点　数", L, kEnenTenTop, kWItemPointsText),
    wSection("Lbl_Sec_W3", "防災協定締結の有無", L, 4965),
    caption("Lbl_Bkyotei", " 防災協定締結の有無", L, kBkyoteiTop),
    wHint("Lbl_Hint_Bkyotei", wcells::kHint01, at(kLeftMae, kBkyoteiTop), 1000),
    caption("Lbl_Bkyotei_Ten", "点　数", L, kBkyoteiTenTop, kWItemPointsText),

    wSection("Lbl_Sec_W4", "法令遵守の状況", R, 2265),
    head("Lbl_Mae_R", "前", at(kRightMae, 2265, 600, 255)),
    head("Lbl_Go_R", "後", at(kRightGo, 2265, 600, 255), kRed),
    {"Lbl_Horei",
     " ( 0無  1支持を受けた場合  2営業の全部もしくは一部の停止を命ぜられた場合)　",
     {R, 2535, 4335, 465},
     kWItemCaptionColour},
    caption("Lbl_Horei_Ten", "点　数", R, kHoreiTenTop, kWItemPointsText),
    wSection("Lbl_Sec_W5", "経理に関する状況", R, 3255),
    {"Lbl_Kansa",
     "監査 ( 0無  1経理処理の適正を確認した旨の書類の提出  2会計参与の設置  3会計監査人の設置)",
     {R, 3525, 4335, 465},
     kWItemCaptionColour},
    head("Lbl_Kandaka", " 完成工事高 (X1入力画面より）", {R, kKandakaTop, 9510 - R, 285}, kRed),
    caption("Lbl_Kjm_0", " 一級建設業経理事務士等の数", R, kKjmTop[0]),
    caption("Lbl_Kjm_1", " 二級建設業経理事務士等の数", R, kKjmTop[1]),
    caption("Lbl_Jms_Ten", "点　数", R, kJmsTenTop, kWItemPointsText),

    wSection("Lbl_Sec_W6", "研究開発費", R, 5055),
    head("Lbl_Kihatu_Zen", "前　期", {7485, 5325, 1380, 255}),
    head("Lbl_Kihatu_To", "当　期", {8865, 5325, 1380, 255}),
    head("Lbl_Kihatu_Ten", "点　数", {10245, 5325, 945, 255}, kWItemPointsText),
    head("Lbl_Kihatu_Mae", " 改善前", {R, kKihatuMaeTop, 7500 - R, 285}),
    head("Lbl_Kihatu_Go", " 改善後", {R, kKihatuGoTop, 7500 - R, 285}, kRed),

    head("Lbl_W_Mae", "評点(W)前", {6390, 6270, 8070 - 6390, 285}, kWItemPointsText),
    head("Lbl_W_Go", "評点(W)後", {9015, 6270, 10695 - 9015, 285}, kWItemPointsText),
});

// JikoS(0) stands outside the ring: reached by the mouse or Tab, it leads
// on to Rf1(0).
constexpr auto kRing = std::to_array<const char*>({
    "Rf1_0",
    "Rf1_1",
    "Rf1_2",
    "Rf1_3",
    "Rf1_4",
    "Enen",
    "Bkyotei",
    "Horei",
    "keiri_kansa",
    "Kjm_0",
    "Kjm_1",
    "Kihatu_0",
    "Kihatu_1",
});

// Used as the layout's `prepare` step. Layouts copied from the 2008 improvement layout carry it
// along, the 2008 and 2011 comparisons included, unless they clear the field as the 2012
// comparison does.
void seed(db::Connection& c) { SeedWorkingCaseIfEmpty(c, GLB.GLB_Kessanki); }

// The 2011 screen is the 2008 one with three more rows: the left panel
// makes room for 民事再生 under the years, the right panel takes W7 and W8
// under the research block, and the W totals move below them.
constexpr int kRow = 270;
// The new row takes the place where the 2008 screen has the points of the years; moved() pushes
// those points and what follows them in the left panel one row down.
constexpr int kSaiseiTop = kEnenTenTop;
constexpr int kKikaiTop = 6405;
constexpr int kKikaiTenTop = kKikaiTop + kRow;
// The gap of two rows after the machine points leaves one row for the W8 heading: points at 6675,
// heading at 6945, then the two registrations at 7215 and 7485.
constexpr int kIsoTop[2]{kKikaiTenTop + 2 * kRow, kKikaiTenTop + 3 * kRow};
constexpr int kIsoTenTop = kIsoTop[1] + kRow;
// With the registrations' points at 7755, the W totals come to 7755 + 345 = 8100. The window
// height of the 2011 screen is computed from this value, so a row added above moves both.
constexpr int kWTop2011 = kIsoTenTop + 345;

// Names are compared by their text. Equal literals in different tables need not share an address,
// so comparing the pointers could miss a match.
bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Where a 2008 place stands on the 2011 screen.
Twips moved(Twips t) {
    // Moves the left panel alone, from the old points row of the years downward: 4695 becomes 4965
    // and 5505 becomes 5775. Places at or right of R keep their height, since the right panel
    // grows at its end and not in the middle.
    if (t.left < R && t.top >= kEnenTenTop) t.top += kRow;
    // The W totals are recognised by their exact top of 6270. No shifted place of the left panel
    // lands on 6270, so the order of the two tests does no harm now; a new row at 6000 on the left
    // would be taken for a total.
    if (t.top == 6270) t.top = kWTop2011;
    return t;
}

// A label's name and the text that replaces its own. Labels whose names are not listed keep the
// text they had.
struct Caption {
    const char* label;
    const char* caption;
};
constexpr Caption kCaptions2011[] = {
    {"Lbl_Sec_W2", "建設業の営業継続の状況"},
    {"Lbl_Sec_W3", "防災活動への貢献の状況"},
    {"Lbl_Sec_W5", "建設業の経理の状況"},
    {"Lbl_Sec_W6", "研究開発費の状況"},
};

// Owns the cells that a layout refers to, for the 2008 and 2012 comparisons as well as the 2011
// screens. An object whose vectors went into a layout must live as long as that layout and must
// not be changed afterwards, because growing a vector would move its cells.
struct Tables2011 {
    std::vector<WInputCell> inputs;
    std::vector<WShownCell> shown;
    std::vector<WLabel> labels;
};

Tables2011 tables2011() {
    Tables2011 t;
    // The cells are copied by value, as the constant 2008 table is still needed for its own screen
    // and for the 2008 comparison.
    for (WInputCell c : kInputs) {
        c.place = moved(c.place);
        t.inputs.push_back(c);
    }
    // The added inputs come last in the table although the first of them stands in the middle of
    // the left panel. That has no bearing on the order of entry, which the layout takes from the
    // ring of the current-state 2011 screen.
    t.inputs.push_back(wcells::rehabilitation(at(kLeftGo, kSaiseiTop)));
    t.inputs.push_back(wcells::machines(at(kRightGo, kKikaiTop)));
    t.inputs.push_back(wcells::registration("Iso_0", 214, at(kRightGo, kIsoTop[0])));
    t.inputs.push_back(wcells::registration("Iso_1", 215, at(kRightGo, kIsoTop[1])));

    for (WShownCell c : kShown) {
        c.place = moved(c.place);
        t.shown.push_back(c);
    }
    // These go in after the loop so that moved() is not applied to them: their places are already
    // those of the 2011 screen. Mae_Saisei stands at 4695 and would otherwise slide down to 4965,
    // onto the points of the years.
    for (const WShownCell& c : std::initializer_list<WShownCell>{
             mae("Mae_Saisei", 211, at(kLeftMae, kSaiseiTop)),
             mae("Mae_Kikai", 212, at(kRightMae, kKikaiTop)),
             mae("Mae_Kikai_Ten", 213, at(kRightMae, kKikaiTenTop)),
             {"Kikai_Ten", S::Point, 213, false, at(kRightGo, kKikaiTenTop)},
             mae("Mae_Iso_0", 214, at(kRightMae, kIsoTop[0])),
             mae("Mae_Iso_1", 215, at(kRightMae, kIsoTop[1])),
             mae("Mae_Iso_Ten", 216, at(kRightMae, kIsoTenTop)),
             {"Iso_Ten", S::Point, 216, false, at(kRightGo, kIsoTenTop)},
         })
        t.shown.push_back(c);

    for (WLabel l : kLabels) {
        l.place = moved(l.place);
        for (const Caption& c : kCaptions2011) {
            // Matched by label name and not by position, so the order of the label table may
            // change freely. The texts are literals and outlive the copied label.
            if (same(c.label, l.name)) l.caption = c.caption;
        }
        t.labels.push_back(l);
    }
    for (const WLabel& l : std::initializer_list<WLabel>{
             caption("Lbl_Saisei", " 民事再生法又は会社更生法適用有無", L, kSaiseiTop),
             wHint("Lbl_Hint_Saisei", wcells::kHint01, at(kLeftMae, kSaiseiTop), 1000),
             wSection("Lbl_Sec_W7", "建設機械の保有状況", R, kKikaiTop - kRow),
             caption("Lbl_Kikai", " 建設機械の所有及びリース台数", R, kKikaiTop),
             caption("Lbl_Kikai_Ten", "点　数", R, kKikaiTenTop, kWItemPointsText),
             wSection("Lbl_Sec_W8", "国際標準化機構が定めた規格による登録の状況", R,
                      kIsoTop[0] - kRow),
             caption("Lbl_Iso_0", " ISO9001の登録の有無", R, kIsoTop[0]),
             wHint("Lbl_Hint_Iso_0", wcells::kHint01, at(kRightMae, kIsoTop[0]), 1000),
             caption("Lbl_Iso_1", " ISO14001の登録有無", R, kIsoTop[1]),
             wHint("Lbl_Hint_Iso_1", wcells::kHint01, at(kRightMae, kIsoTop[1]), 1000),
             caption("Lbl_Iso_Ten", "点　数", R, kIsoTenTop, kWItemPointsText),
         })
        t.labels.push_back(l);
    return t;
}

// The comparisons are the improvement screens' tables with the periods for
// headings: the before column is the period before, the after column the
// current period.
constexpr Caption kComparisonCaptions[] = {
    {"Lbl_X2_Mae", "前期"},
    {"Lbl_X2_Go", "当期"},
    {"Lbl_X2_Mae_Ten", "評点(Ｘ２)前期"},
    {"Lbl_X2_Go_Ten", "評点(Ｘ２)当期"},
    {"Lbl_Mae_L", "前期"},
    {"Lbl_Go_L", "当期"},
    {"Lbl_Mae_R", "前期"},
    {"Lbl_Go_R", "当期"},
    {"Lbl_Kihatu_Mae", " 前期"},
    {"Lbl_Kihatu_Go", " 当期"},
    {"Lbl_W_Mae", "評点(W)前期"},
    {"Lbl_W_Go", "評点(W)当期"},
};

// `fixedTwo`: the profit rows' 計算 cells show the design's "2" (2008 only).
Tables2011 comparisonTables(Tables2011 t, bool fixedTwo) {
    // The tables come in by value, so the changes below stay out of the improvement screens. A
    // fixed cell is blanked and not removed when `fixedTwo` is false, so its box still fills the
    // column. The later-item rule applies to before cells alone; the current period's cells with
    // the same codes are left as they are.
    for (WShownCell& c : t.shown) {
        if (c.source == S::Fixed && !fixedTwo) c.fixed = "";
        // A period before the 2011 rules has none of their items to show.
        if (c.before && c.code >= codes::kCivilRehabilitation && c.code <= codes::kW8Score)
            c.beforeNeeds = codes::kCivilRehabilitation;
    }
    for (WLabel& l : t.labels) {
        // Turns, for example, 財務改善前 above the left X2 block into 前期 and 財務改善後 above the right one
        // into 当期. Item captions such as the welfare rows are not listed and stay unchanged.
        for (const Caption& c : kComparisonCaptions) {
            if (same(c.label, l.name)) l.caption = c.caption;
        }
    }
    return t;
}

// Copies the constant tables into vectors unchanged, which gives comparisonTables() something it
// can edit, of the same kind as for the other two rule sets.
Tables2011 tables2008() {
    Tables2011 t;
    t.inputs.assign(kInputs.begin(), kInputs.end());
    t.shown.assign(kShown.begin(), kShown.end());
    t.labels.assign(kLabels.begin(), kLabels.end());
    return t;
}

// The current period beside the one before, both read from 現状.
WItemLayout comparisonLayout(WItemLayout l, const char* name, const Tables2011& t) {
    // `l` is a copy of the screen layout to start from, and whatever is not set here comes from
    // it: window size, button places, `prepare` and the source of the before cells. `name` and the
    // vectors of `t` are referred to and not copied, so callers pass a literal and a function
    // static.
    l.screenName = name;
    l.inputs = t.inputs;
    l.shown = t.shown;
    l.labels = t.labels;
    // Both sides read the same case and differ in the period alone: the offset of -1 sends the
    // before cells to the period just before the one shown. Read-only cells and the cleared ring
    // entry belong together, as there is nothing to type.
    l.caseCode = cases::kCurrentCase;
    l.beforeOffset = -1;
    l.readOnly = true;
    l.ringEntry = nullptr;
    l.improvementLook = false;
    l.helpTopic = kWComparisonHelpTopic;
    return l;
}

// The 2012 comparison: the cells of the 2012 current-state screen (their
// 要素CD, widths and rules), each placed here by name with its before cell:
// 労働福祉 to 法令遵守 and the later rules' ⑨ and ⑩ on the left, 経理 to
// W10 on the right, the W totals at the bottom left. Its captions are its
// own. Nothing is checked here, so the check buttons go.
struct Place2012 {
    // The key that place2012() searches for. It must match the name used by the current-state 2012
    // layout letter for letter, so Rf_ten is looked up in that spelling and then shown here as
    // RF_Ten.
    const char* base;     // the cell's name on the current-state screen
    const char* current;  // its name here; nullptr: the base name
    Twips currentAt;
    const char* before;  // the before cell's name
    Twips beforeAt;
};

constexpr int kLeftMae2012 = 4350;
constexpr int kLeftGo2012 = 4935;
constexpr int R2012 = 6180;  // the right half's captions
constexpr int kRightMae2012 = 10500;
constexpr int kRightGo2012 = 11085;
// Both cells of a left-hand row share one top, with the before cell 585 to the left of the current
// one. A null `current` means that the cell keeps the name it has on the current-state screen.
constexpr Place2012 left2012(const char* base, const char* current, const char* before, int top,
                             int height = 285) {
    return {base, current, at(kLeftGo2012, top, 600, height), before,
            at(kLeftMae2012, top, 600, height)};
}
constexpr Place2012 right2012(const char* base, const char* current, const char* before, int top,
                              int height = 285) {
    return {base, current, at(kRightGo2012, top, 600, height), before,
            at(kRightMae2012, top, 600, height)};
}
// X2: the cell of the current period in the right half, the period
// before's in the left half.
constexpr Place2012 x2Pair2012(const char* base, const char* current, const char* before,
                               int column, int top) {
    // Uses the 2008 block geometry unchanged, which is why tables2012() can also take the X2
    // headings from the 2008 labels.
    return {base, current, x2Cell(kGoX2Left, column, top), before, x2Cell(kMaeX2Left, column, top)};
}
// The young staff: a row per period, the period before above.
constexpr int kYoungMaeK = 7635;
constexpr int kYoungGoK = 7905;
constexpr int kYoungMaeS = 8175;
constexpr int kYoungGoS = 8445;
// `continuing` selects the pair of rows: true puts the period before at 7635 and the current one
// at 7905, false puts them at 8175 and 8445. Both cells keep the same left edge, since here the
// periods stand one above the other.
constexpr Place2012 young2012(const char* base, const char* before, int left, int width,
                              bool continuing) {
    return {base, nullptr, at(left, continuing ? kYoungGoK : kYoungGoS, width), before,
            at(left, continuing ? kYoungMaeK : kYoungMaeS, width)};
}
// W10: the before cell left of the current one.
constexpr Place2012 pair2012(const char* base, const char* before, int beforeLeft, int width,
                             int top) {
    // The current cell starts where the before cell ends, and the unit label follows it: 7665 +
    // 705 = 8370 for the current cell, 8370 + 705 = 9075 for the unit. In the second column it is
    // 10530 + 585 = 11115, then 11700. Changing a width means moving the unit label as well.
    return {base, nullptr, at(beforeLeft + width, top, width), before, at(beforeLeft, top, width)};
}

// The left half's rows.
constexpr int kX2End2012 = 2265;
constexpr int kWelfareTop2012 = 2580;
// Six welfare rows use i from 0 to 5, the last at 2580 + 1350 = 3930. Index 6 gives 4200 for their
// points, and the next heading follows at 4470, one row above kEnen2012.
constexpr int welfareTop(int i) { return kWelfareTop2012 + 270 * i; }
constexpr int kRfTen2012 = welfareTop(6);
constexpr int kEnen2012 = 4740;
constexpr int kBkyotei2012 = 5820;
constexpr int kHorei2012 = 6630;
// The step is 465 here and not 270, because the captions of the first two rows are 465 high to
// hold two lines of text. The points of the block follow the third row at 8565 + 270 = 8835.
constexpr int kWlb2012[3]{7635, 8100, 8565};
constexpr int kRireki2012 = 9375;
constexpr int kWTop2012 = 10305;
// The right half's rows.
constexpr int kKansa2012 = 2580;
constexpr int kKandaka2012 = 3045;
constexpr int kKihatuMae2012 = 4665;
constexpr int kKihatuGo2012 = 4935;
constexpr int kKikai2012 = 5475;
constexpr int kIso2012 = 6285;
constexpr int kCpd2012 = 9255;

// Needs an entry for each cell of the current-state 2012 layout that tables2012() looks up, its
// inputs and its shown cells alike. The order of the entries has no effect, as the search goes by
// name. The later-rule rows have a place here whatever the rule version; whether they appear is
// decided by the flags on the cell and its labels.
constexpr auto kPlaces2012 = std::to_array<Place2012>({
    // X2: the period before on the left, the current period on the right.
    x2Pair2012("JikoS_0", nullptr, "Mae_JikoS_0", 0, kX2Row1),
    x2Pair2012("JikoS_1", nullptr, "Mae_JikoS_1", 1, kX2Row1),
    x2Pair2012("JikoS_2", nullptr, "Mae_JikoS_2", 2, kX2Row1),
    x2Pair2012("Js_Ten", nullptr, "Mae_Js_Ten", 3, kX2Row1),
    x2Pair2012("Rf1_6", "hkg_t_6", "hkgaku_5", 0, kX2Row2),
    x2Pair2012("HeiRieki_1", nullptr, "Mae_HeiRieki_1", 1, kX2Row2),
    x2Pair2012("HeiRieki_2", nullptr, "Mae_HeiRieki_2", 2, kX2Row2),
    x2Pair2012("HeiRieki_Ten", nullptr, "Mae_HeiRieki_Ten", 3, kX2Row2),
    {"X2", nullptr, kGoX2, "Mae_X2", kMaeX2},
    // 労働福祉 and W1
    left2012("Rf1_0", nullptr, "Mae_Rf1_0", welfareTop(0)),
    left2012("Rf1_1", nullptr, "Mae_Rf1_1", welfareTop(1)),
    left2012("Rf1_2", nullptr, "Mae_Rf1_2", welfareTop(2)),
    left2012("Rf1_3", nullptr, "Mae_Rf1_3", welfareTop(3)),
    left2012("Rf1_4", nullptr, "Mae_Rf1_4", welfareTop(4)),
    left2012("Rf1_5", nullptr, "Mae_Rf1_5", welfareTop(5)),
    left2012("Rf_ten", "RF_Ten", "Mae_RF_Ten", kRfTen2012),
    // 営業継続, 防災, 法令遵守
    left2012("Enen", nullptr, "Mae_Enen", kEnen2012),
    left2012("Saisei", nullptr, "Mae_Saisei", kEnen2012 + 270),
    left2012("Enen_Ten", nullptr, "Mae_Enen_Ten", kEnen2012 + 540),
    left2012("Bkyotei", nullptr, "Mae_Bkyotei", kBkyotei2012),
    left2012("Bkyotei_Ten", nullptr, "Mae_Bkyotei_Ten", kBkyotei2012 + 270),
    left2012("Horei", nullptr, "Mae_Horei", kHorei2012),
    left2012("Horei_ten", nullptr, "Mae_Horei_ten", kHorei2012 + 465),
    // ⑨ and ⑩ of the later rules
    left2012("wlb_0", nullptr, "Maewlb_0", kWlb2012[0]),
    left2012("wlb_1", nullptr, "Maewlb_1", kWlb2012[1]),
    left2012("wlb_2", nullptr, "Maewlb_2", kWlb2012[2]),
    left2012("wlb_ten", nullptr, "Maewlb_ten", kWlb2012[2] + 270),
    left2012("rireki_0", nullptr, "Maerireki_0", kRireki2012),
    left2012("rireki_ten", nullptr, "Maerireki_ten", kRireki2012 + 465),
    // W
    {"W", nullptr, at(4500, kWTop2012, 1005), "Mae_W", at(1740, kWTop2012, 1005)},
    // 経理
    right2012("keiri_kansa", nullptr, "Mae_keiri_kansa", kKansa2012),
    {"keiri_kandaka", nullptr, at(kRightGo2012, kKandaka2012, 1100), "Mae_keiri_kandaka",
     at(kRightGo2012 - 1110, kKandaka2012, 1100)},
    right2012("Kjm_0", nullptr, "Mae_Kjm_0", kKandaka2012 + 270),
    right2012("Kjm_1", nullptr, "Mae_Kjm_1", kKandaka2012 + 540),
    right2012("Jms_Ten", nullptr, "Mae_Jms_Ten", kKandaka2012 + 810),
    // 研究開発: a row per period
    {"Kihatu_0", nullptr, at(7995, kKihatuGo2012, 1380), "Mae_Kihatu_0",
     at(7995, kKihatuMae2012, 1380)},
    {"Kihatu_1", nullptr, at(9360, kKihatuGo2012, 1400), "Mae_Kihatu_1",
     at(9360, kKihatuMae2012, 1400)},
    {"Kihatu_Ten", nullptr, at(10740, kKihatuGo2012, 945), "Mae_Kihatu_Ten",
     at(10740, kKihatuMae2012, 945)},
    // 建設機械, ISO
    right2012("Kikai", nullptr, "Mae_Kikai", kKikai2012),
    right2012("Kikai_Ten", nullptr, "Mae_Kikai_Ten", kKikai2012 + 270),
    right2012("Iso_0", nullptr, "Mae_Iso_0", kIso2012),
    right2012("Iso_1", nullptr, "Mae_Iso_1", kIso2012 + 270),
    right2012("Iso_2", nullptr, "Mae_Iso_2", kIso2012 + 540),
    right2012("Iso_Ten", nullptr, "Mae_Iso_Ten", kIso2012 + 810),
    // 若年
    young2012("jyakunenK_0", "Mae_jyakunenK_0", 8670, 405, true),
    young2012("jyakunenK_1", "Mae_jyakunenK_1", 9270, 525, true),
    young2012("jyakunenK_ritu", "Mae_jyakunenK_ritu", 10605, 390, true),
    young2012("jyakunenK_ten", "Mae_jyakunenK_ten", 11205, 480, true),
    young2012("jyakunenS_0", "Mae_jyakunenS_0", 8670, 405, false),
    young2012("jyakunenS_1", "Mae_jyakunenS_1", 9270, 525, false),
    young2012("jyakunenS_ritu", "Mae_jyakunenS_ritu", 10605, 390, false),
    young2012("jyakunenS_ten", "Mae_jyakunenS_ten", 11205, 480, false),
    right2012("jyakunen_ten", nullptr, "Mae_jyakunen_ten", kYoungGoS + 270),
    // W10
    pair2012("tishikiGJ_0", "MaetishikiGJ_0", 7665, 705, kCpd2012),
    pair2012("tishikiGJ_1", "MaetishikiGJ_1", 10530, 585, kCpd2012),
    pair2012("tishikiGN_0", "MaetishikiGN_0", 7665, 705, kCpd2012 + 270),
    pair2012("tishikiGN_1", "MaetishikiGN_1", 10530, 585, kCpd2012 + 270),
    pair2012("tishikiGN_2", "MaetishikiGN_2", 7665, 705, kCpd2012 + 540),
    right2012("W10_ten", nullptr, "MaeW10_ten", kCpd2012 + 810),
});

const Place2012& place2012(const char* base) {
    for (const Place2012& p : kPlaces2012) {
        if (same(p.base, base)) return p;
    }
    // A cell without a place is a mistake in the tables and not something a user can cause, so the
    // program stops with the name of the cell. This shows up the first time the 2012 comparison's
    // layout is built after a cell was added to the current-state screen and not to kPlaces2012.
    qFatal("no place for %s", base);
}

constexpr WLabel cap2012(const char* name, const char* text, Twips place,
                         unsigned foreground = kWItemNone, bool rule4Only = false) {
    return {name, text, place, kWItemCaptionColour, foreground, rule4Only};
}
// A column heading, centred over its cells.
constexpr WLabel col2012(const char* name, const char* text, Twips place,
                         unsigned foreground = kWItemNone) {
    return {name, text, place, kWItemCaptionColour, foreground, false, WLabelLook::Centred};
}
constexpr WLabel section2012(const char* name, const char* text, int left, int top, int width,
                             bool rule4Only = false) {
    return {name, text, {left, top, width, 255}, kWItemSectionColour, kWItemInputText, rule4Only};
}
// A caption from the left edge of its half to its before cell.
constexpr WLabel row2012(const char* name, const char* text, bool right, int top,
                         unsigned foreground = kWItemNone, int height = 285,
                         bool rule4Only = false) {
    // The width is derived from the columns: 4350 - 45 = 4305 on the left and 10500 - 6180 = 4320
    // on the right. Moving a before column therefore stretches or shrinks the captions with it.
    return cap2012(name, text,
                   right ? Twips{R2012, top, kRightMae2012 - R2012, height}
                         : Twips{L, top, kLeftMae2012 - L, height},
                   foreground, rule4Only);
}
// A code-meaning hint at the right end of its row's caption.
constexpr WLabel hint2012(const char* name, const char* text, bool right, int top, int width,
                          bool rule4Only = false, int height = 285) {
    // The hint is aligned to the right: one of width 1500 in the left half starts at 4350 - 1500 =
    // 2850 and ends at the before cell. It lies within the area of the row's own caption, so that
    // caption's text has to end before the hint begins.
    const int end = right ? kRightMae2012 : kLeftMae2012;
    return cap2012(name, text, {end - width, top, width, height}, kWItemNone, rule4Only);
}
constexpr const char* kTen2012 = "点　数";
constexpr unsigned kPts = kWItemPointsText;

// Below the X2 block, which has the 2008 screen's labels.
constexpr auto kLabels2012 = std::to_array<WLabel>({
    // 労働福祉
    section2012("Lbl_Sec_W1", "労働福祉の状況", L, 2310, kLeftMae2012 - L),
    col2012("Lbl_Mae_L", "前期", {kLeftMae2012, 2310, 600, 255}),
    col2012("Lbl_Go_L", "当期", {kLeftGo2012, 2310, 600, 255}, kRed),
    row2012("Lbl_Rf1_0", " 雇用保険加入の有無", false, welfareTop(0)),
    hint2012("Lbl_Hint_0", wcells::kHint012, false, welfareTop(0), 1500),
    row2012("Lbl_Rf1_1", " 健康保険加入", false, welfareTop(1)),
    hint2012("Lbl_Hint_1", wcells::kHint012, false, welfareTop(1), 1500),
    row2012("Lbl_Rf1_2", " 厚生年金保険加入", false, welfareTop(2)),
    hint2012("Lbl_Hint_2", wcells::kHint012, false, welfareTop(2), 1500),
    row2012("Lbl_Rf1_3", " 建設業退職金共済制度加入", false, welfareTop(3)),
    hint2012("Lbl_Hint_3", wcells::kHint01, false, welfareTop(3), 1000),
    row2012("Lbl_Rf1_4", " 退職一時金もしくは企業年金制度導入", false, welfareTop(4)),
    hint2012("Lbl_Hint_4", wcells::kHint01, false, welfareTop(4), 1000),
    row2012("Lbl_Rf1_5", " 法定外労働災害補償制度加入", false, welfareTop(5)),
    hint2012("Lbl_Hint_5", wcells::kHint01, false, welfareTop(5), 1000),
    row2012("Lbl_RF_Ten", "点  数", false, kRfTen2012, kPts),
    // 営業継続
    section2012("Lbl_Sec_W2", "建設業の営業継続の状況", L, kEnen2012 - 270, kLeftMae2012 - L),
    row2012("Lbl_Enen", " 営　業　年　数", false, kEnen2012),
    row2012("Lbl_Saisei", " 民事再生法又は会社更生法適用有無", false, kEnen2012 + 270),
    hint2012("Lbl_Hint_Saisei", wcells::kHint01, false, kEnen2012 + 270, 1000),
    row2012("Lbl_Enen_Ten", kTen2012, false, kEnen2012 + 540, kPts),
    // 防災
    section2012("Lbl_Sec_W3", "防災活動への貢献の状況", L, kBkyotei2012 - 270, kLeftMae2012 - L),
    row2012("Lbl_Bkyotei", " 防災協定締結の有無", false, kBkyotei2012),
    hint2012("Lbl_Hint_Bkyotei", wcells::kHint01, false, kBkyotei2012, 1000),
    row2012("Lbl_Bkyotei_Ten", kTen2012, false, kBkyotei2012 + 270, kPts),
    // 法令遵守
    section2012("Lbl_Sec_W4", "法令遵守の状況", L, kHorei2012 - 270, kLeftMae2012 - L),
    row2012("Lbl_Horei",
            " ( 0無  1支持を受けた場合  2営業の全部もしくは一部の停止を命ぜられた場合)　", false,
            kHorei2012, kWItemNone, 465),
    row2012("Lbl_Horei_Ten", kTen2012, false, kHorei2012 + 465, kPts),
    // ⑨ and ⑩ of the later rules
    section2012("Lbl_Sec_9", "ワークライフバランスに関する取組の状況", L, kWlb2012[0] - 270,
                kLeftMae2012 - L, true),
    row2012("Lbl_wlb_0", " 女性活躍推進法に基づく認定", false, kWlb2012[0], kWItemNone, 465, true),
    hint2012("Lbl_Hint_wlb_0", "( 1ﾌﾟﾗﾁﾅえるぼし 2えるぼし第3 3第2 4第1 )　", false, kWlb2012[0],
             2010, true, 465),
    row2012("Lbl_wlb_1", " 次世代法に基づく認定", false, kWlb2012[1], kWItemNone, 465, true),
    hint2012("Lbl_Hint_wlb_1", "( 1ﾌﾟﾗﾁﾅくるみん 2くるみん 3トライくるみん )　", false, kWlb2012[1],
             2010, true, 465),
    row2012("Lbl_wlb_2", " 若者雇用促進法に基づく認定", false, kWlb2012[2], kWItemNone, 285, true),
    hint2012("Lbl_Hint_wlb_2", "( 1ユースエール )　", false, kWlb2012[2], 1200, true),
    row2012("Lbl_wlb_ten", kTen2012, false, kWlb2012[2] + 270, kPts, 285, true),
    section2012("Lbl_Sec_10", "就業履歴を蓄積するために必要な措置の実施状況", L, kRireki2012 - 270,
                kLeftMae2012 - L, true),
    row2012("Lbl_rireki_0", " 就業履歴を蓄積するために必要な措置", false, kRireki2012, kWItemNone,
            465, true),
    hint2012("Lbl_Hint_rireki", "( 1全ての建設工事で実施 2全ての公共工事で実施 )　", false,
             kRireki2012, 2010, true, 465),
    row2012("Lbl_rireki_ten", kTen2012, false, kRireki2012 + 465, kPts, 285, true),
    // W
    {"Waku_W",
     "",
     {L, kWTop2012 - 60, 5520, 405},
     kWItemNone,
     kWItemNone,
     false,
     WLabelLook::Frame},
    cap2012("Lbl_W_Mae", "評点(W)前期", {45, kWTop2012, 1680, 285}, kPts),
    cap2012("Lbl_W_Go", "評点(W)当期", {2805, kWTop2012, 1680, 285}, kPts),
    // 経理
    section2012("Lbl_Sec_W5", "建設業の経理の状況", R2012, 2310, kRightMae2012 - R2012),
    col2012("Lbl_Mae_R", "前期", {kRightMae2012, 2310, 600, 255}),
    col2012("Lbl_Go_R", "当期", {kRightGo2012, 2310, 600, 255}, kRed),
    row2012("Lbl_Kansa",
            "監査 ( 0無  1経理処理の適正を確認した旨の書類の提出  2会計参与の設置  "
            "3会計監査人の設置)",
            true, kKansa2012, kWItemNone, 465),
    cap2012("Lbl_Kandaka", " 完成工事高 (X1入力画面より）",
            {R2012, kKandaka2012, kRightGo2012 - 1110 - R2012, 285}, kRed),
    row2012("Lbl_Kjm_0", " 一級建設業経理事務士等の数", true, kKandaka2012 + 270),
    row2012("Lbl_Kjm_1", " 二級建設業経理事務士等の数", true, kKandaka2012 + 540),
    row2012("Lbl_Jms_Ten", kTen2012, true, kKandaka2012 + 810, kPts),
    // 研究開発
    section2012("Lbl_Sec_W6", "研究開発費の状況", R2012, kKihatuMae2012 - 540, 5505),
    col2012("Lbl_Kihatu_Zen", "前　期", {7995, kKihatuMae2012 - 270, 1380, 255}),
    col2012("Lbl_Kihatu_To", "当　期", {9360, kKihatuMae2012 - 270, 1400, 255}),
    col2012("Lbl_Kihatu_Ten", kTen2012, {10740, kKihatuMae2012 - 270, 945, 255}, kPts),
    cap2012("Lbl_Kihatu_Mae", "前期", {R2012, kKihatuMae2012, 7995 - R2012, 285}),
    cap2012("Lbl_Kihatu_Go", "当期", {R2012, kKihatuGo2012, 7995 - R2012, 285}, kRed),
    // 建設機械
    section2012("Lbl_Sec_W7", "建設機械の保有状況", R2012, kKikai2012 - 270, 5505),
    row2012("Lbl_Kikai", "建設機械の所有及びリース台数", true, kKikai2012),
    row2012("Lbl_Kikai_Ten", kTen2012, true, kKikai2012 + 270, kPts),
    // ISO
    section2012("Lbl_Sec_W8", "国際標準化機構が定めた規格による登録の状況", R2012, kIso2012 - 270,
                5505),
    row2012("Lbl_Iso_0", " エコアクション21の認証の有無", true, kIso2012, kWItemNone, 285, true),
    row2012("Lbl_Iso_1", " ISO9001の登録の有無", true, kIso2012 + 270),
    hint2012("Lbl_Hint_Iso_1", wcells::kHint01, true, kIso2012 + 270, 1000),
    row2012("Lbl_Iso_2", " ISO14001の登録有無", true, kIso2012 + 540),
    hint2012("Lbl_Hint_Iso_2", wcells::kHint01, true, kIso2012 + 540, 1000),
    row2012("Lbl_Iso_Ten", kTen2012, true, kIso2012 + 810, kPts),
    // 若年: previous 継続, current 継続, previous 新規, current 新規
    section2012("Lbl_Sec_7", "若年の技術者及び技能労働者の育成及び確保の状況", R2012,
                kYoungMaeK - 270, 5505),
#define YOUNG_ROW(key, caption, top, period, colour)                    \
    cap2012("Lbl_" key, caption, {R2012, top, 1890, 285}),              \
        cap2012("Lbl_" key "_Jyaku", "若年数", {8070, top, 600, 285}),  \
        cap2012("Lbl_" key "_Slash", "／", {9090, top, 180, 285}),      \
        cap2012("Lbl_" key "_All", "全数 割合", {9780, top, 825, 285}), \
        cap2012("Lbl_" key "_Pct", "%", {11010, top, 195, 285}),        \
        col2012("Lbl_" key "_Col", period, {11700, top, 540, 285}, colour)
    YOUNG_ROW("Mae_jyakunenK", "継続的な育成・確保", kYoungMaeK, "前期", kWItemNone),
    YOUNG_ROW("jyakunenK", "継続的な育成・確保", kYoungGoK, "当期", kRed),
    YOUNG_ROW("Mae_jyakunenS", "新規育成・確保", kYoungMaeS, "前期", kWItemNone),
    YOUNG_ROW("jyakunenS", "新規育成・確保", kYoungGoS, "当期", kRed),
#undef YOUNG_ROW
    row2012("Lbl_jyakunen_ten", kTen2012, true, kYoungGoS + 270, kPts),
    // W10
    section2012("Lbl_Sec_8", "知識・技術又は技能の向上に関する取組の状況（W10）", R2012,
                kCpd2012 - 270, 5505),
    cap2012("Lbl_tishikiGJ_0", "ＣＰＤ単位取得数", {R2012, kCpd2012, 7665 - R2012, 285}),
    cap2012("Lbl_tishikiGJ_0_Unit", "単位", {9075, kCpd2012, 465, 285}),
    cap2012("Lbl_tishikiGJ_1", "技術者数", {9540, kCpd2012, 990, 285}),
    cap2012("Lbl_tishikiGJ_1_Unit", "人", {11700, kCpd2012, 255, 285}),
    cap2012("Lbl_tishikiGN_0", "技能レベル向上者数", {R2012, kCpd2012 + 270, 7665 - R2012, 285}),
    cap2012("Lbl_tishikiGN_0_Unit", "人", {9075, kCpd2012 + 270, 465, 285}),
    cap2012("Lbl_tishikiGN_1", "技能者数", {9540, kCpd2012 + 270, 990, 285}),
    cap2012("Lbl_tishikiGN_1_Unit", "人", {11700, kCpd2012 + 270, 255, 285}),
    cap2012("Lbl_tishikiGN_2", "控除対象者数", {R2012, kCpd2012 + 540, 7665 - R2012, 285}),
    cap2012("Lbl_tishikiGN_2_Unit", "人", {9075, kCpd2012 + 540, 465, 285}),
    row2012("Lbl_W10_ten", kTen2012, true, kCpd2012 + 810, kPts),
});

// Both ends belong to the range.
bool between(int code, int low, int high) { return code >= low && code <= high; }

// The young-staff items follow the rules of their own period; the W10 and
// later items the current rule version.
void gate2012(WShownCell& c, bool rule4Only) {
    // The source is tested as well as the code because the before cell of the young-staff total is
    // made with code 0 and would slip past a test of the code. The flags are set as a pair: a cell
    // that follows its own period's rules must not also be hidden by the current version, so
    // `rule4Only` is cleared and the argument ignored.
    if (between(c.code, codes::kAllTechnicalStaff, codes::kYoungNewPoints) ||
        c.source == S::StoredYoungPoints) {
        c.ownRule4 = true;
        c.rule4Only = false;
    } else {
        c.rule4Only = rule4Only;
    }
}

// A period of the 2008 or 2011 rules keeps one flag for both insurances
// (102) and the three others a code lower.
int oldFlagCode(int code) {
    // olderWelfareCode() hands back the code itself when the older rules number the item no
    // differently. That case becomes 0, which marks a cell without a separate old code, so the
    // result can be stored in any before cell.
    const int older = codes::olderWelfareCode(code);
    return older != code ? older : 0;
}

Tables2011 tables2012() {
    // Starts from the current-state screen's own tables, so an item's code, width and rules are
    // defined once and the comparison follows when they change there. What is added here is the
    // place, the before cell and the change from entered or computed values to stored ones.
    const WItemLayout& base = Frm_Syokuta_2012::screenLayout();
    Tables2011 t;
    // Makes the before cell that belongs to a current one, with its place and name from
    // kPlaces2012, and passes it through the same gate. It appends to the shown cells even when
    // the current cell is an input, because a before cell is never typed into.
    const auto addBefore = [&](const Place2012& p, int code, S how, bool rule4Only) {
        WShownCell m{p.before, how, code, false, p.beforeAt, nullptr, true};
        m.beforeOldCode = oldFlagCode(code);
        gate2012(m, rule4Only);
        t.shown.push_back(m);
    };
    for (WInputCell c : base.inputs) {
        // The lookup comes before the renaming, since the table is keyed by the name on the
        // current-state screen. `p` refers to a constant table and stays valid while `c` changes.
        const Place2012& p = place2012(c.name);
        if (p.current) c.name = p.current;
        c.place = p.currentAt;
        // The basis is not read by item code: its before cell names the source EquityBasis
        // instead, so it goes through x2Mae and must not reach addBefore() at the end of the loop.
        if (c.code == codes::kEquityBasis) {
            t.inputs.push_back(c);
            t.shown.push_back(x2Mae(p.before, S::EquityBasis, p.beforeAt));
            continue;
        }
        // These items are entered on the current-state screen but come from stored rows here, so
        // they leave the inputs and become shown cells. The before cell is still added below, for
        // this branch and for the other one.
        if (between(c.code, codes::kAllTechnicalStaff, codes::kSkillImprovementPoints)) {
            // Shown as stored, never taken: a current period below the
            // 2015 rules shows "0" in the W10 cells.
            WShownCell g{c.name, S::Point, c.code, false, c.place};
            // `false` keeps the W10 cells from being hidden by the rule version, so that the zero
            // flag set next has a cell to act on. Their before cells are made below with the
            // input's own `rule4Only` and without the zero flag.
            gate2012(g, false);
            if (between(c.code, codes::kCpdUnits, codes::kSkillImprovementPoints))
                g.zeroBelowRule4 = true;
            t.shown.push_back(g);
        } else {
            t.inputs.push_back(c);
        }
        // An input with thousands separators gets a before cell that is shown as an amount, so
        // both sides are written alike; the other inputs are shown as plain stored items.
        addBefore(p, c.code, c.comma ? S::StoredAmount : S::StoredItem, c.rule4Only);
    }
    // In this loop `continue` ends a cell whose two sides are both complete, while `break` leaves
    // just the switch and goes on to the common steps after it. The skipped social insurance cell
    // must be dropped before the lookup, as it has no entry in kPlaces2012 and place2012() would
    // stop the program.
    for (WShownCell c : base.shown) {
        // Not a stored point: the comparison shows W1 whole.
        if (c.source == S::SocialInsurance) continue;
        const Place2012& p = place2012(c.name);
        if (p.current) c.name = p.current;
        c.place = p.currentAt;
        switch (c.source) {
            // The same fixed cell goes in twice, under the two names and places. Its text is
            // blanked later for both, because comparisonTables() is called with `fixedTwo` false
            // for this screen.
            case S::Fixed: {
                t.shown.push_back(c);
                WShownCell m = c;
                m.name = p.before;
                m.place = p.beforeAt;
                t.shown.push_back(m);
                continue;
            }
            // The source alone identifies an X2 value, so the before cell repeats it with the
            // before mark set and needs no item code.
            case S::EquityPrevious:
            case S::Equity:
            case S::ProfitPrevious:
            case S::Profit:
            case S::X21:
            case S::X22:
            case S::X2:
                t.shown.push_back(c);
                t.shown.push_back(x2Mae(p.before, c.source, p.beforeAt));
                continue;
            // The current side keeps its source, and the before side reads the stored average. It
            // has no item code either, hence the 0.
            case S::AverageCompleted:
                t.shown.push_back(c);
                addBefore(p, 0, S::StoredAverage, false);
                continue;
            case S::YoungPoints:
                // The source has to change before gate2012() is called, because the gate
                // recognises this cell by StoredYoungPoints. Both sides then show the stored total
                // in place of one worked out on the screen.
                c.source = S::StoredYoungPoints;
                gate2012(c, false);
                t.shown.push_back(c);
                addBefore(p, 0, S::StoredYoungPoints, false);
                continue;
            // The count of all staff becomes an ordinary coded item. With that code the common
            // steps below gate it as a young-staff item and give it a matching before cell, so no
            // special handling is needed after the switch.
            case S::AllStaff:
                c.source = S::Point;
                c.code = codes::kAllTechnicalStaff;
                break;
            default:
                break;
        }
        // Kept aside because gate2012() writes to this field of the cell. The before cell is then
        // gated with the value the current-state screen had given.
        const bool rule4Only = c.rule4Only;
        gate2012(c, rule4Only);
        if (c.code == codes::kSkillImprovementPoints) c.zeroBelowRule4 = true;
        t.shown.push_back(c);
        addBefore(p, c.code, S::StoredItem, rule4Only);
    }
    // The X2 block and the unit as on the 2008 screens, headed by period
    // (comparisonTables).
    for (const WLabel& l : kLabels) {
        // Keeps the labels above 2265, which are the unit, the X2 heading and the X2 rows, the
        // lowest of them at 1920. The comparison is strict because the 2008 welfare labels begin
        // exactly at 2265; letting them in would bring in names such as Lbl_Mae_L a second time,
        // next to those of kLabels2012.
        if (l.place.top < kX2End2012) t.labels.push_back(l);
    }
    t.labels.insert(t.labels.end(), kLabels2012.begin(), kLabels2012.end());
    return t;
}

}  // namespace

const WItemLayout& Frm_Syokutakaiz::screenLayout() {
    // Built on the first call and shared from then on. The improvement screen edits the
    // improvement case and shows the current case beside it; the window height is the W row's 6270
    // plus 390. Changes made here also reach the layouts copied from this one, as far as they do
    // not replace the field.
    static const WItemLayout layout{
        .screenName = "Frm_Syokutakaiz",
        .family = checks::W2XScreen::Rule2008,
        .inputs = kInputs,
        .shown = kShown,
        .labels = kLabels,
        .checks = {},
        .ring = kRing,
        .clientWidth = 11760,
        .clientHeight = 6660,
        .tojiru = Twips{585, 90, 915, 375},
        .help = Twips{2460, 90, 435, 375},
        .mnu = Twips{75, 90, 480, 360},
        .title = Twips{45, 525, 8685, 300},
        .qanda = Twips{11100, 75, 570, 555},
        .helpTopic = kWImprovementHelpTopic,
        .caseCode = cases::kImprovementCase,
        .withBefore = true,
        .beforeCase = cases::kCurrentCase,
        .ringEntry = "JikoS_0",
        .shownForeground = kWItemInputText,
        .improvementLook = true,
        .prepare = &seed,
    };
    return layout;
}

Frm_Syokutakaiz::Frm_Syokutakaiz(QWidget* parent)
    : Frm_Syokutakaiz(screenLayout(), "Rpt_KaizenHK", parent) {}

// Shared by the 2008 and 2011 screens, which pass their own layout and the name of their report.
// The print button is made here and not by the layout, so its place at 1515 has to fit between the
// close button, ending at 585 + 915 = 1500, and the help button at 2460.
Frm_Syokutakaiz::Frm_Syokutakaiz(const WItemLayout& layout, const char* report, QWidget* parent)
    : WItemScreen(layout, parent), report_(report) {
    Prt = company::makeButton(this, "Prt", QStringLiteral("印刷"),
                              company::twRect(1515, 90, 915, 375));
    connect(Prt, &QPushButton::clicked, this, &Frm_Syokutakaiz::Prt_Click);
}

WItemLayout Frm_Syokutakaiz::twinLayout(const char* screenName, checks::W2XScreen family,
                                        std::span<const WInputCell> inputs,
                                        std::span<const WShownCell> shown,
                                        std::span<const WLabel> labels) {
    // Copies the 2008 improvement layout and replaces what depends on the rules. The spans are
    // stored as they are, so the arrays behind them must outlive the result. The ring entry is
    // cleared, while the ring and the window height still hold the 2008 values until the caller
    // sets them.
    WItemLayout l = screenLayout();
    l.screenName = screenName;
    l.family = family;
    l.inputs = inputs;
    l.shown = shown;
    l.labels = labels;
    l.ringEntry = nullptr;
    return l;
}

const WItemLayout& Frm_Syokutakaiz_2011::screenLayout() {
    // The tables are a separate static, built before the layout that refers to them. As a local
    // inside the lambda they would be destroyed on its return and leave the layout pointing at
    // freed memory.
    static const Tables2011 t = tables2011();
    static const WItemLayout layout = [] {
        WItemLayout l = twinLayout("Frm_Syokutakaiz_2011", checks::W2XScreen::Rule2011, t.inputs,
                                   t.shown, t.labels);
        // The same cells in the same order as the current-state 2011 screen.
        l.ring = analysis::Frm_Syokuta_2011::screenLayout().ring;
        // The same distance below the totals as on the 2008 screen: 8100 + 390 = 8490 here, 6270 +
        // 390 = 6660 there.
        l.clientHeight = kWTop2011 + 390;
        return l;
    }();
    return layout;
}

Frm_Syokutakaiz_2011::Frm_Syokutakaiz_2011(QWidget* parent)
    : Frm_Syokutakaiz(screenLayout(), "Rpt_KaizenHK_2011", parent) {}

void Frm_Syokutakaiz::Prt_Click() {
    // The report reads what was just saved.
    if (!save()) return;
    platform::screens::show(QString::fromLatin1(report_), 0, 0, platform::screens::Modality::Modal);
}

const WItemLayout& Frm_SyokutaHKzen::screenLayout() {
    static const Tables2011 t = comparisonTables(tables2008(), true);
    static const WItemLayout layout = [] {
        // Starts from the improvement layout, whose before cells already come from the current
        // case, so comparisonLayout() merely has to move them one period back. The Q&A place is
        // emptied, and the close button moves left to 105, ending at 1020, just before this
        // screen's print button at 1035.
        WItemLayout l = comparisonLayout(Frm_Syokutakaiz::screenLayout(), "Frm_SyokutaHKzen", t);
        l.qanda = std::nullopt;
        l.tojiru = Twips{105, 90, 915, 375};
        return l;
    }();
    return layout;
}

const WItemLayout& Frm_SyokutaHKzen_2011::screenLayout() {
    static const Tables2011 t = comparisonTables(tables2011(), false);
    static const WItemLayout layout = [] {
        WItemLayout l =
            comparisonLayout(Frm_Syokutakaiz_2011::screenLayout(), "Frm_SyokutaHKzen_2011", t);
        // Set here and for the 2012 comparison; the 2008 comparison keeps the value it got from
        // the improvement layout.
        l.recomputed = false;
        return l;
    }();
    return layout;
}

Frm_SyokutaHKzen::Frm_SyokutaHKzen(QWidget* parent)
    : Frm_SyokutaHKzen(screenLayout(), "Rpt_KaizenHKzen", Twips{1035, 90, 915, 375}, parent) {
    // The 2008 comparison has no panel, help or Q&A button.
    delete Cmd_help;
    Cmd_help = nullptr;
    delete Cmd_Mnu;
    Cmd_Mnu = nullptr;
}

Frm_SyokutaHKzen::Frm_SyokutaHKzen(const WItemLayout& layout, const char* report, Twips prt,
                                   QWidget* parent)
    : WItemScreen(layout, parent), report_(report) {
    // The place is a parameter because the comparisons leave different gaps in their button rows:
    // 1035 for 2008, 1515 for 2011 and 1545 for 2012.
    Prt = company::makeButton(this, "Prt", QStringLiteral("印刷"),
                              company::twRect(prt.left, prt.top, prt.width, prt.height));
    connect(Prt, &QPushButton::clicked, this, &Frm_SyokutaHKzen::Prt_Click);
}

Frm_SyokutaHKzen_2011::Frm_SyokutaHKzen_2011(QWidget* parent)
    : Frm_SyokutaHKzen(screenLayout(), "Rpt_KaizenzenHK_2011", Twips{1515, 90, 915, 375}, parent) {}

const WItemLayout& Frm_SyokutaHKzen_2012::screenLayout() {
    static const Tables2011 t = comparisonTables(tables2012(), false);
    static const WItemLayout layout = [] {
        WItemLayout l =
            comparisonLayout(Frm_Syokuta_2012::screenLayout(), "Frm_SyokutaHKzen_2012", t);
        l.checks = {};
        // Set explicitly because this layout starts from a current-state screen and not from an
        // improvement screen. comparisonLayout() sets the case and the period offset but not these
        // two fields, which its other callers inherit already filled.
        l.withBefore = true;
        l.beforeCase = cases::kCurrentCase;
        l.recomputed = false;
        l.shownForeground = kWItemInputText;
        l.clientWidth = 12255;
        // 10305 + 285 + 135 = 10725: the top of the W row, the height of its cells and a margin
        // below.
        l.clientHeight = kWTop2012 + 285 + 135;
        l.title = Twips{45, 525, 8685, 300};
        l.help = Twips{2505, 60, 435, 375};
        l.qanda = Twips{10830, 60, 570, 555};
        // Unlike its siblings it leaves the working case as it finds it.
        l.prepare = nullptr;
        return l;
    }();
    return layout;
}

Frm_SyokutaHKzen_2012::Frm_SyokutaHKzen_2012(QWidget* parent)
    : Frm_SyokutaHKzen(screenLayout(), "Rpt_KaizenzenHK_2012", Twips{1545, 60, 915, 375}, parent) {}

void Frm_SyokutaHKzen::Prt_Click() {
    // Nothing can be edited on a comparison, so there is no save before the report, unlike on the
    // improvement screens. All three comparisons share this handler and differ only in the report
    // name given at construction.
    platform::screens::show(QString::fromLatin1(report_), 0, 0, platform::screens::Modality::Modal);
}

}  // namespace simulation
