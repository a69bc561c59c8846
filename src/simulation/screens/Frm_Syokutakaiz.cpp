#include "simulation/screens/Frm_Syokutakaiz.h"

#include <QPushButton>
#include <array>
#include <cstring>
#include <deque>
#include <string>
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

constexpr Twips rf1(int i, int left) { return at(left, kRf1Top[i], 600, i == 3 ? 300 : 285); }

// The X2 block: per side the basis, the two equity amounts and X21, then
// the fixed "2", the two profit sums and X22.
constexpr int kX2Row1 = 1650;
constexpr int kX2Row2 = 1920;
constexpr int kMaeX2Left = 1995;
constexpr int kGoX2Left = 5430;
constexpr Twips x2Cell(int side, int column, int top) {
    constexpr int offsets[4]{0, 555, 1635, 2715};
    constexpr int widths[4]{570, 1095, 1095, 735};
    return {side + offsets[column], top, widths[column], 285};
}
constexpr Twips kMaeX2{10350, 1605, 930, 285};
constexpr Twips kGoX2{10350, 1875, 930, 285};

constexpr Twips kKihatu[2]{at(7500, kKihatuGoTop, 1380), at(8865, kKihatuGoTop, 1400)};
constexpr Twips kMaeKihatu[2]{at(7500, kKihatuMaeTop, 1380), at(8865, kKihatuMaeTop, 1400)};

constexpr auto kInputs = std::to_array<WInputCell>({
    [] {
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
    return {name, how, code, false, place, nullptr, true};
}
constexpr WShownCell x2Mae(const char* name, WShown how, Twips place) {
    return {name, how, 0, false, place, nullptr, true};
}
constexpr WShownCell x2Go(const char* name, WShown how, Twips place) {
    return {name, how, 0, false, place};
}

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

void seed(db::Connection& c) { SeedWorkingCaseIfEmpty(c, GLB.GLB_Kessanki); }

// The 2011 screen is the 2008 one with three more rows: the left panel
// makes room for 民事再生 under the years, the right panel takes W7 and W8
// under the research block, and the W totals move below them.
constexpr int kRow = 270;
constexpr int kSaiseiTop = kEnenTenTop;
constexpr int kKikaiTop = 6405;
constexpr int kKikaiTenTop = kKikaiTop + kRow;
constexpr int kIsoTop[2]{kKikaiTenTop + 2 * kRow, kKikaiTenTop + 3 * kRow};
constexpr int kIsoTenTop = kIsoTop[1] + kRow;
constexpr int kWTop2011 = kIsoTenTop + 345;

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Where a 2008 place stands on the 2011 screen.
Twips moved(Twips t) {
    if (t.left < R && t.top >= kEnenTenTop) t.top += kRow;
    if (t.top == 6270) t.top = kWTop2011;
    return t;
}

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

struct Tables2011 {
    std::vector<WInputCell> inputs;
    std::vector<WShownCell> shown;
    std::vector<WLabel> labels;
};

Tables2011 tables2011() {
    Tables2011 t;
    for (WInputCell c : kInputs) {
        c.place = moved(c.place);
        t.inputs.push_back(c);
    }
    t.inputs.push_back(wcells::rehabilitation(at(kLeftGo, kSaiseiTop)));
    t.inputs.push_back(wcells::machines(at(kRightGo, kKikaiTop)));
    t.inputs.push_back(wcells::registration("Iso_0", 214, at(kRightGo, kIsoTop[0])));
    t.inputs.push_back(wcells::registration("Iso_1", 215, at(kRightGo, kIsoTop[1])));

    for (WShownCell c : kShown) {
        c.place = moved(c.place);
        t.shown.push_back(c);
    }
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
    for (WShownCell& c : t.shown) {
        if (c.source == S::Fixed && !fixedTwo) c.fixed = "";
        // A period before the 2011 rules has none of their items to show.
        if (c.before && c.code >= codes::kCivilRehabilitation && c.code <= codes::kW8Score)
            c.beforeNeeds = codes::kCivilRehabilitation;
    }
    for (WLabel& l : t.labels) {
        for (const Caption& c : kComparisonCaptions) {
            if (same(c.label, l.name)) l.caption = c.caption;
        }
    }
    return t;
}

Tables2011 tables2008() {
    Tables2011 t;
    t.inputs.assign(kInputs.begin(), kInputs.end());
    t.shown.assign(kShown.begin(), kShown.end());
    t.labels.assign(kLabels.begin(), kLabels.end());
    return t;
}

// The current period beside the one before, both read from 現状.
WItemLayout comparisonLayout(WItemLayout l, const char* name, const Tables2011& t) {
    l.screenName = name;
    l.inputs = t.inputs;
    l.shown = t.shown;
    l.labels = t.labels;
    l.caseCode = cases::kCurrentCase;
    l.beforeOffset = -1;
    l.readOnly = true;
    l.ringEntry = nullptr;
    l.improvementLook = false;
    return l;
}

// The 2012 comparison is the 2012 current-state screen with a column of
// the period before: a before cell beside each single cell, and a before row
// above each row of several cells (X2, the young staff, research), so the
// rows below those move down. The check buttons go; nothing is checked here.
constexpr int kHalf2012 = 5790;
constexpr int kLeftRows2012[]{1380, 1650, 5970, 6240};
constexpr int kRightRows2012[]{7020};
constexpr int kGap = 15;

bool rowOfSeveral(Twips t) {
    for (int p : t.left < kHalf2012 ? std::span<const int>(kLeftRows2012)
                                    : std::span<const int>(kRightRows2012)) {
        if (t.top == p) return true;
    }
    return false;
}

Twips moved2012(Twips t) {
    const int top = t.top;
    for (int p : t.left < kHalf2012 ? std::span<const int>(kLeftRows2012)
                                    : std::span<const int>(kRightRows2012)) {
        if (top >= p) t.top += kRow;
    }
    return t;
}

// Where the before cell of a current cell at `t` (already moved) stands.
Twips beside(Twips original, Twips t) {
    if (rowOfSeveral(original)) return {t.left, t.top - kRow, t.width, t.height};
    return {t.left - t.width - kGap, t.top, t.width, t.height};
}

const char* keep(std::string s) {
    static std::deque<std::string> names;
    return names.emplace_back(std::move(s)).c_str();
}

bool between(int code, int low, int high) { return code >= low && code <= high; }

struct RowCaption {
    const char* label;
    const char* beforeLabel;
    const char* before;
    const char* current;
};
constexpr RowCaption kRowCaptions2012[] = {
    {"Lbl_JikoS", "Lbl_Mae_JikoS", " 自己資本額 前期", " 自己資本額 当期"},
    {"Lbl_HeiRieki", "Lbl_Mae_HeiRieki", " 平均利益額 前期", " 平均利益額 当期"},
    {"Lbl_jyakunenK", "Lbl_Mae_jyakunenK", " 継続 前期", " 継続 当期"},
    {"Lbl_jyakunenS", "Lbl_Mae_jyakunenS", " 新規 前期", " 新規 当期"},
    {"Lbl_Kihatu", "Lbl_Mae_Kihatu", " 前期", " 当期"},
};

// The young-staff items follow the rules of their own period; the W10 and
// later items the current rule version.
void gate2012(WShownCell& c, bool rule4Only) {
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
    const int older = codes::olderWelfareCode(code);
    return older != code ? older : 0;
}

Tables2011 tables2012() {
    const WItemLayout& base = Frm_Syokuta_2012::screenLayout();
    Tables2011 t;
    std::vector<std::pair<Twips, Twips>> widened;  // original cell, before cell
    const auto addBefore = [&](const char* name, int code, S how, Twips original, Twips place,
                               bool rule4Only) {
        WShownCell m{keep(std::string("Mae_") + name), how, code, false, place, nullptr, true};
        m.beforeOldCode = oldFlagCode(code);
        gate2012(m, rule4Only);
        t.shown.push_back(m);
        widened.emplace_back(original, place);
    };
    for (WInputCell c : base.inputs) {
        const Twips original = c.place;
        c.place = moved2012(c.place);
        const Twips mae = beside(original, c.place);
        if (c.code == codes::kEquityBasis) {
            t.inputs.push_back(c);
            t.shown.push_back(x2Mae("Mae_JikoS_0", S::EquityBasis, mae));
            continue;
        }
        if (between(c.code, codes::kAllTechnicalStaff, codes::kSkillImprovementPoints)) {
            // Shown as stored, never taken: a current period below the
            // 2015 rules shows "0" in the W10 cells.
            WShownCell g{c.name, S::Point, c.code, false, c.place};
            gate2012(g, false);
            if (between(c.code, codes::kCpdUnits, codes::kSkillImprovementPoints))
                g.zeroBelowRule4 = true;
            t.shown.push_back(g);
        } else {
            t.inputs.push_back(c);
        }
        addBefore(c.name, c.code, c.comma ? S::StoredAmount : S::StoredItem, original, mae,
                  c.rule4Only);
    }
    for (WShownCell c : base.shown) {
        const Twips original = c.place;
        c.place = moved2012(c.place);
        const Twips mae = beside(original, c.place);
        switch (c.source) {
            case S::SocialInsurance:
                // Not a stored point: the comparison shows W1 whole.
                continue;
            case S::Fixed:
                t.shown.push_back(c);
                continue;
            case S::EquityPrevious:
            case S::Equity:
            case S::ProfitPrevious:
            case S::Profit:
            case S::X21:
            case S::X22:
            case S::X2:
                t.shown.push_back(c);
                t.shown.push_back(x2Mae(keep(std::string("Mae_") + c.name), c.source, mae));
                continue;
            case S::AverageCompleted:
                t.shown.push_back(c);
                addBefore(c.name, 0, S::StoredAverage, original, mae, false);
                continue;
            case S::YoungPoints:
                c.source = S::StoredYoungPoints;
                gate2012(c, false);
                t.shown.push_back(c);
                addBefore(c.name, 0, S::StoredYoungPoints, original, mae, false);
                continue;
            case S::AllStaff:
                c.source = S::Point;
                c.code = codes::kAllTechnicalStaff;
                break;
            default:
                break;
        }
        const bool rule4Only = c.rule4Only;
        gate2012(c, rule4Only);
        if (c.code == codes::kSkillImprovementPoints) c.zeroBelowRule4 = true;
        t.shown.push_back(c);
        addBefore(c.name, c.code, S::StoredItem, original, mae, rule4Only);
    }
    // W and its caption per period share the bottom row of the right half.
    const int wTop = moved2012(base.shown.back().place).top;
    for (WShownCell& c : t.shown) {
        if (same(c.name, "Mae_W")) c.place = {kHalf2012 + 1700, wTop, 1005, 285};
    }

    for (WLabel l : base.labels) {
        if (same(l.name, "Lbl_RF1_Ten") || same(l.name, "Lbl_W")) continue;
        const Twips original = l.place;
        l.place = moved2012(l.place);
        if (rowOfSeveral(original) &&
            (original.left == wcells::kLeftHalf || original.left == kHalf2012)) {
            for (const RowCaption& r : kRowCaptions2012) {
                if (!same(r.label, l.name)) continue;
                WLabel m = l;
                m.name = r.beforeLabel;
                m.caption = r.before;
                m.place.top -= kRow;
                t.labels.push_back(m);
                l.caption = r.current;
            }
        }
        // A caption or hint that ended at a single cell now ends at its
        // before cell.
        for (const auto& [cell, mae] : widened) {
            if (rowOfSeveral(cell) || original.top != cell.top ||
                original.left + original.width != cell.left)
                continue;
            const int shift = cell.left - mae.left;
            const int halfLeft = cell.left < kHalf2012 ? wcells::kLeftHalf : kHalf2012;
            if (original.left == halfLeft)
                l.place.width -= shift;
            else
                l.place.left -= shift;
            break;
        }
        t.labels.push_back(l);
    }
    const Twips x2 = moved2012(wcells::kX2Place);
    const Twips x2Before = beside(wcells::kX2Place, x2);
    const int headTop = x2.top - kRow;
    const auto head = [](const char* name, const char* text, Twips cell, int top,
                         unsigned foreground = kWItemNone) {
        return WLabel{
            name, text, {cell.left, top, cell.width, 255}, kWItemCaptionColour, foreground};
    };
    const Twips flag = moved2012(base.inputs[1].place);
    const Twips years = moved2012(base.inputs[19].place);
    for (const WLabel& l : std::initializer_list<WLabel>{
             head("Lbl_X2_Mae", "前期", x2Before, headTop),
             head("Lbl_X2_Go", "当期", x2, headTop, kRed),
             head("Lbl_Mae_L", "前期", beside(base.inputs[1].place, flag), flag.top - kRow),
             head("Lbl_Go_L", "当期", flag, flag.top - kRow, kRed),
             head("Lbl_Mae_R", "前期", beside(base.inputs[19].place, years), years.top - kRow),
             head("Lbl_Go_R", "当期", years, years.top - kRow, kRed),
             {"Lbl_W_Mae",
              "評点(W)前期",
              {kHalf2012, wTop, 1700, 285},
              kWItemCaptionColour,
              kWItemPointsText},
             {"Lbl_W_Go",
              "評点(W)当期",
              {kHalf2012 + 2715, wTop, 10350 - kHalf2012 - 2715, 285},
              kWItemCaptionColour,
              kWItemPointsText},
         })
        t.labels.push_back(l);
    return t;
}

}  // namespace

const WItemLayout& Frm_Syokutakaiz::screenLayout() {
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
    static const Tables2011 t = tables2011();
    static const WItemLayout layout = [] {
        WItemLayout l = twinLayout("Frm_Syokutakaiz_2011", checks::W2XScreen::Rule2011, t.inputs,
                                   t.shown, t.labels);
        // The same cells in the same order as the current-state 2011 screen.
        l.ring = analysis::Frm_Syokuta_2011::screenLayout().ring;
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
        l.withBefore = true;
        l.beforeCase = cases::kCurrentCase;
        l.recomputed = false;
        l.shownForeground = kWItemInputText;
        l.clientHeight += kRow * int(std::size(kLeftRows2012));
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
    platform::screens::show(QString::fromLatin1(report_), 0, 0, platform::screens::Modality::Modal);
}

}  // namespace simulation
