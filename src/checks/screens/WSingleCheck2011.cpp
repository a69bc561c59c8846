/*
 * Explains one W figure per window: six kinds share this class, and kind_ selects the control
 * names, texts, places and extras. The constructor creates the controls from wSingleDesign, styles
 * them and adds the fixed labels and, for W2 and W7, a points table. On loading, the check data is
 * fetched and turned into texts, the point cells are recoloured and the places are worked out.
 * Names, texts and places meet by position, so slot i must mean the same figure in wSingleDesign,
 * wSingleView and wSingleLayout.
 */
#include "checks/screens/WSingleCheck2011.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "checks/screens/CheckControls.h"
#include "engine/WScore.h"
#include "platform/Fonts.h"
#include "state/GlobalState.h"

namespace checks {

using platform::tw;
using platform::vbColor;

namespace {

// The literals hold Japanese text and must be decoded as UTF-8; plain ASCII control names go
// through QLatin1String or QStringLiteral instead.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }
QString num(int v) { return QString::number(v); }

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kPointsBoxColor = 0xF8EEC9;

// Row k starts at 1230 + 300k, so rows 0 to 2 start at 1230, 1530 and 1830. With a height of 255
// each row leaves a gap of 45 before the next.
constexpr int kRowTop = 1230;
constexpr int kRowStep = 300;
constexpr int kRowHeight = 255;

// The hint on the codes of a yes/no element.
const char* const kYesNoHint = "( 0無 1有 )　";

QFont pGothic(int pixels) { return checkFont(pixels, false); }

// The formulas of the W total and W10 windows are long; they are drawn a
// little larger so that each number has room under its term.
QFont formulaFontOf(WSingle kind) {
    // The constructor sets this font on the formula labels and loadView passes it to wSingleLayout
    // for measuring. Both must get the same size, or the numbers drift away from their terms.
    return pGothic(kind == WSingle::W10 || kind == WSingle::Total ? 15 : 14);
}

// --- fixed texts -------------------------------------------------------------

const char* const kW2Formula = "Ｗ２点 ＝ 営業年数点数 － 民事再生法などの適用有無点数";
const char* const kW7Formula = "Ｗ７点 ⇒ 下表の保有台数に該当する行の点数となります。";
const char* const kW8Formula = "Ｗ８点 ＝ ISO９００１登録点数 ＋ ISO１４００１登録点数";
// wSingleLayout searches these lines for their terms by exact spelling, full-width characters
// included. A term reworded here must be reworded there too, or its number loses its anchor.
const char* const kTotalFormula0 = "評点Ｗ ＝ （労働福祉＋営業継続＋防災活動＋法令遵守＋経理状況";
const char* const kTotalFormula1 =
    "＋機械保有数＋ISO登録+若年技術者+知識技能向上状況）×１０×１９０／２００";
// The W10 formula is one expression cut in two at the plus sign, which stays at the end of the
// first half. The layout measures each half as a separate line.
const char* const kW10Formula0 =
    "Ｗ１０点＝技術者数／（技術者数＋技能者数）×ＣＰＤ単位取得数／技術者数＋";
const char* const kW10Formula1 =
    "技能者数／（技術者数＋技能者数）×技術レベル向上者数／（技能者数－控除対象者数）";
const char* const kTotalFloorNote = "※ 評点Wが、０に満たないときは、０と見なされます。";

}  // namespace

QString wSingleName(WSingle kind) {
    switch (kind) {
        case WSingle::W2:
            return QStringLiteral("Frm_W2_Calc_Check_2011");
        case WSingle::W7:
            return QStringLiteral("Frm_W7_Calc_Check_2011");
        case WSingle::W8:
            return QStringLiteral("Frm_W8_Calc_Check_2011");
        case WSingle::Total:
            return QStringLiteral("Frm_W_Calc_Check_2011");
        case WSingle::W9:
            return QStringLiteral("Frm_W9_Calc_Check_2015");
        case WSingle::W10:
            return QStringLiteral("Frm_W10_Calc_Check_2021");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks enum switches can point out a kind added without a name.
    return {};
}

// --- texts -------------------------------------------------------------------

WSingleView wSingleView(WSingle kind, const X2WCheckData& d) {
    // Fills the texts in slot order and, for the two kinds with a points table, the index of the
    // row to mark. The other kinds leave the mark at its initial value, which does no harm as they
    // have no point cells.
    WSingleView v;
    CheckTexts& t = v.texts;
    switch (kind) {
        case WSingle::W2: {
            t.subtitles << u("（W2）　建設業の営業継続の状況");
            t.elementNames << u(" 営　業　年　数") << u(" 民事再生法又は会社更生法の適用の有無")
                           << u("点　数");
            t.elementValues << num(d.eigyoNensu) << num(d.saiseiFlag) << num(d.w2StoredScore);
            t.resultLine = u("建設業の営業継続の状況（W2）：");
            t.formulaLines << u(kW2Formula);
            // The deduction is the engine's for the years and the flag shown:
            // only an applied flag (1) takes 60 points off.
            const engine::W2Result w2 = engine::CalcW2Score2011(d.eigyoNensu, d.saiseiFlag);
            // The slots follow the formula from left to right: stored W2, points for the years,
            // deduction. The first two come from the check data, and only the deduction is worked
            // out again here.
            t.numbers << num(d.w2StoredScore) << num(d.w2Score) << num(w2.deduction);
            t.notes << u("※ 営業年数の点数は、下表営業年数の該当する点数となります。")
                    << u("※ 民事再生法及び会社更生法の適用がある場合は、営業年数の点数から"
                         "　　　　　６０点が減点されます。");
            // The mark uses the points for the years alone. The stored W2 has the deduction in it
            // and would not point to the row of the years.
            v.marked = wtables::markedIndex(wtables::pointTexts(wtables::kYears), d.w2Score);
            break;
        }
        case WSingle::W7:
            t.subtitles << u("（W7）　建設機械の保有状況");
            t.elementNames << u("建設機械の保有及びリース台数") << u("点　数");
            t.elementValues << num(d.kikaiCount) << num(d.w7Score);
            t.resultLine = u("建設機械の保有状況（W7）：");
            t.formulaLines << u(kW7Formula);
            // W7 has no arithmetic to show: the score is read from a band of the table, so the
            // single number repeats it and the marked row does the explaining.
            t.numbers << num(d.w7Score);
            t.notes << u("※ 建設機械の保有状況の点数は、下表の台数に該当する点数となります。");
            v.marked = wtables::markedIndex(wtables::pointTexts(kW7Bands), d.w7Score);
            break;
        case WSingle::W8:
            t.subtitles << u("（W8）　国際標準化機構が定めた規格に基づく登録の状況");
            t.elementNames << u(" ISO９００１の登録の有無") << u(" ISO１４００１の登録の有無")
                           << u("点　数");
            // Flag 0 belongs to ISO9001 and flag 1 to ISO14001, here and in the two numbers below.
            t.elementValues << num(d.isoFlags[0]) << num(d.isoFlags[1]) << num(d.w8Score);
            t.resultLine = u("国際標準化機構が定めた規格に基づく登録の状況（W8）：");
            t.formulaLines << u(kW8Formula);
            // The stored W8 stands beside the two registrations even where it
            // holds more (エコアクション under the later rules).
            t.numbers << num(d.w8Score) << num(d.isoFlags[0] != 0 ? 5 : 0)
                      << num(d.isoFlags[1] != 0 ? 5 : 0);
            t.notes << u(
                "※ ISO９００１，ISO１４００１、それぞれ登録がある場合は、5点の加点と"
                "なります。");
            break;
        case WSingle::Total:
            t.subtitles << u("（W）評点  計算詳細チェック ");
            t.elementNames << u("労働福祉の状況　") << u("建設業の営業継続の状況")
                           << u("防災活動への貢献の状況") << u("法令遵守の状況")
                           << u("建設業の経理の状況") << u("建設機械の保有の状況")
                           << u("国際標準化機構が定めた規格に基づく登録の状況")
                           << u("若年技術職員の育成及び確保の状況")
                           << u("知識、技術・技能の向上に関する取組の状況");
            // W1 is the social-insurance points recomputed from the flags; the
            // total is the one the screen stored (it also holds W6 and the
            // items this list leaves out).
            t.elementValues << num(d.w1Score) << num(d.w2StoredScore) << num(d.w3Score)
                            << num(d.w4Score) << num(d.w5Score) << num(d.w7Score) << num(d.w8Score)
                            << num(d.w9Score()) << num(d.w10Score);
            t.resultLine = u("その他の審査項目（社会性等）　評点（W）：");
            t.formulaLines << u(kTotalFormula0) << u(kTotalFormula1);
            t.numbers << num(d.wScore);
            // Number 0 is the total and number k + 1 repeats element k: element 5, the machines,
            // is number 6 under 機械保有数. The elements must therefore keep the order in which the two
            // formula lines name their terms.
            t.numbers.append(t.elementValues);
            t.notes << u(kTotalFloorNote)
                    << u("掛率190/200は、審査基準日が2023年8月14日以降の場合は、175/200と"
                         "なります。")
                    << u(kTotalFloorNote);
            break;
        case WSingle::W9:
            t.subtitles << u("（W9）　若年の技術者及び技能労働者の育成及び確保の状況");
            t.elementNames << u("全技術職員数：") << u("若年技術職員数：") << u("割合：")
                           << u("全技術職員数：") << u("若年技術職員数：") << u("割合：")
                           << u("点　数");
            // Index 1 of each pair is the whole staff and index 0 the young staff, so they are
            // read in reverse to match the names above. The first three values are the continuing
            // group, the next three the new one, and the last is the score of both.
            t.elementValues << num(d.jyakunenKeizoku[1]) << num(d.jyakunenKeizoku[0])
                            << num(d.jyakunenKeizokuRitu) << num(d.jyakunenShinki[1])
                            << num(d.jyakunenShinki[0]) << num(d.jyakunenShinkiRitu)
                            << num(d.w9Score());
            t.resultLine = u("若年技術職員の継続的な育成及び確保");
            // Only the first group's rule is a formula slot; the second group's rule never changes
            // and is made once in buildFixedTexts. W9 fills no number slots.
            t.formulaLines << u("若年技術職員数／全技術職員数が、１５％以上の場合　⇒　１点加算");
            break;
        case WSingle::W10: {
            t.subtitles << u("（W10）　知識及び技術者・技能者の向上に関する取組の状況に係る項目");
            t.elementNames << u("ＣＰＤ単位取得数") << u("技能レベル向上者数") << u("技術者数")
                           << u("技能者数") << u("控除対象者数");
            const QString cpd = num(d.cpdCounts[0]);
            const QString technicians = num(d.cpdCounts[1]);
            const QString levelUp = num(d.ginoCounts[0]);
            const QString skilled = num(d.ginoCounts[1]);
            const QString deducted = num(d.ginoCounts[2]);
            t.elementValues << cpd << levelUp << technicians << skilled << deducted;
            t.resultLine = u("知識及び技術者・技能者の向上に関する取組の状況 (W10)");
            t.formulaLines << u(kW10Formula0) << u(kW10Formula1);
            // Twelve numbers in the order of the design: the score, the technicians four times,
            // the skilled workers four times, then the CPD units, the level-ups and the deducted
            // persons. The repeats are there because each count occurs four times across the two
            // formula lines, and every occurrence gets its own label.
            t.numbers << num(d.w10Score);
            for (int k = 0; k < 4; ++k) t.numbers << technicians;
            for (int k = 0; k < 4; ++k) t.numbers << skilled;
            t.numbers << cpd << levelUp << deducted;
            break;
        }
    }
    return v;
}

// --- controls ------------------------------------------------------------------

CheckDesign wSingleDesign(WSingle kind) {
    // Lists the control names of a kind. The length of each list sets how many slots there are, so
    // it has to match what wSingleView fills and wSingleLayout places.
    CheckDesign d;
    d.name = wSingleName(kind);
    d.subtitleNames = {QStringLiteral("Lbl_SubTitle")};
    auto names = [](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* n : list) out << QLatin1String(n);
        return out;
    };
    switch (kind) {
        case WSingle::W2:
            // A name ending in _Ten or _ten is more than a label: the constructor tints the boxes
            // whose names end so. Renaming one changes its colour.
            d.elementValueNames = names({"Enen", "Saisei", "Enen_Ten"});
            d.numberNames = arrayNames(QStringLiteral("lbl_Num"), 3);
            d.noteNames = arrayNames(QStringLiteral("lbl_Roudohuku"), 2);
            d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 1);
            break;
        case WSingle::W7:
            d.elementValueNames = names({"Kikai", "Kikai_Ten"});
            d.numberNames = arrayNames(QStringLiteral("lbl_Num"), 1);
            d.noteNames = arrayNames(QStringLiteral("lbl_Roudohuku"), 1);
            d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 1);
            break;
        case WSingle::W8:
            d.elementValueNames = names({"Iso1", "Iso2", "Iso_Ten"});
            d.numberNames = arrayNames(QStringLiteral("lbl_Num"), 3);
            d.noteNames = arrayNames(QStringLiteral("lbl_Roudohuku"), 1);
            d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 1);
            break;
        case WSingle::Total:
            d.elementValueNames =
                names({"Rf_Ten", "Einen_Ten", "Bk_Ten", "Hj_Ten", "Keiri_ten", "Kikai_Ten",
                       "Iso_ten", "Jyakunen_ten", "tishikiKoJo_ten"});
            // One label for the total and one for each of the nine element values.
            d.numberNames = arrayNames(QStringLiteral("lbl_Num"), 10);
            d.noteNames = arrayNames(QStringLiteral("lbl_Roudohuku"), 3);
            d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 2);
            break;
        case WSingle::W9:
            d.elementValueNames =
                names({"JyakunenK_1", "JyakunenK_0", "JyakunenK_ritu", "JyakunenS_1", "JyakunenS_0",
                       "JyakunenS_ritu", "Jyakunen_ten"});
            // The second frame's line is a fixed text of its own (lbl_San_1).
            d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 1);
            break;
        case WSingle::W10:
            d.elementValueNames = names({"Cpd", "Kojyo", "GJSu", "Gino", "KojyoSu"});
            // The groups follow the order in which wSingleView appends the W10 numbers, not the
            // order of the terms in the formula.
            d.numberNames = {QStringLiteral("W10Ten")};
            d.numberNames << arrayNames(QStringLiteral("LblGJSu"), 4)
                          << arrayNames(QStringLiteral("LblGino"), 4) << QStringLiteral("LblCpd")
                          << QStringLiteral("LblKojyo") << QStringLiteral("LblKojyoSu");
            d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 2);
            break;
    }
    // Derived from the value names, so each value box has a name label and the two lists cannot
    // differ in length.
    d.elementNameNames =
        arrayNames(QStringLiteral("lbl_YosoName"), int(d.elementValueNames.size()));
    return d;
}

// --- placement -----------------------------------------------------------------

namespace {

// Rows of name and value down the window.
std::vector<PairPlace> rowsOf(int count, int nameWidth, int valueLeft, int valueWidth = 900) {
    // Gives `count` pairs in one column, or an empty list for a count of 0. Three rows end at 1830
    // + 255 = 2085, just above the W2 formula area at 2130; a fourth would run into it.
    std::vector<PairPlace> rows;
    for (int k = 0; k < count; ++k) {
        const int top = kRowTop + k * kRowStep;
        rows.push_back(
            {at(405, top, nameWidth, kRowHeight), at(valueLeft, top, valueWidth, kRowHeight)});
    }
    return rows;
}

CheckLayout common(int width, int height) {
    CheckLayout l;
    l.width = width;
    l.height = height;
    // The 630 is the left margin of 405 plus 225 on the right, which puts the right edge in line
    // with that of the formula area: in a window 8655 wide both end at 8430.
    l.subtitles = {at(405, 480, width - 630, 330)};
    l.heading = at(405, 900, width - 630, 270);
    return l;
}

// Where each window's fixed texts and table stand (twips).
constexpr int kHintLeft = 3765;
// Names of width 3300 end at 3705 and a code hint covers 3765 to 5205, so the hint just fits in
// front of the value box.
constexpr int kValueLeft = 5250;
constexpr int kW2TableTop = 4380;
constexpr int kW7TableTop = 3900;
constexpr int kTableLeft = 225;
constexpr int kCellHeight = 225;
constexpr int kW7CellHeight = 330;
constexpr int kHeadHeight = 270;
constexpr int kMargin = 60;

// W9: the three pairs of a row, left to right.
constexpr std::array<int, 3> kW9NameLefts{3450, 5490, 7710};
// Each name ends 30 before its value: 3450 + 1320 = 4770 against 4800, 5490 + 1500 = 6990 against
// 7020, 7710 + 660 = 8370 against 8400. A wider name needs its value moved as well.
constexpr std::array<int, 3> kW9NameWidths{1320, 1500, 660};
constexpr std::array<int, 3> kW9ValueLefts{4800, 7020, 8400};
constexpr int kW9ValueWidth = 600;

// W10: two columns of pairs.
constexpr std::array<int, 2> kW10NameLefts{405, 4680};
// A left value box ends at 3780 and the right names begin at 4680; the unit label from
// buildFixedTexts takes 3825 to 4275 of that gap.
constexpr std::array<int, 2> kW10ValueLefts{2880, 7155};
constexpr int kW10NameWidth = 2400;
constexpr int kW10ValueWidth = 900;

}  // namespace

CheckLayout wSingleLayout(WSingle kind, const QFont& formulaFont) {
    // Number places are measured rather than fixed: under() looks for a term in the line's text
    // and uses these metrics to find where it is drawn. The caller must pass the font the formula
    // labels really have.
    const QFontMetrics fm(formulaFont);
    CheckLayout l;
    switch (kind) {
        case WSingle::W2: {
            l = common(8655, 8715);
            l.elements = rowsOf(3, 3300, kValueLeft);
            l.area = at(225, 2130, 8205, 2160);
            l.frame = at(In::Area, 90, 90, 8025, 1980);
            const QString line = u(kW2Formula);
            l.formulaLines = {at(In::Frame, 240, 360, 7600, 300)};
            // The 240 given to under() is the left edge of the formula line. If the line moves,
            // this value has to move with it.
            l.numbers = {under(fm, 240, 690, line, u("Ｗ２点")),
                         under(fm, 240, 690, line, u("営業年数点数")),
                         under(fm, 240, 690, line, u("民事再生法などの適用有無点数"))};
            // The second note breaks at its run of spaces: "６０点が減点されます。"
            // stands on a line of its own.
            l.notes = {at(In::Frame, 240, 1110, 7600, 255), at(In::Frame, 240, 1410, 6300, 480)};
            l.kaisetuKey = QStringLiteral("11W2");
            break;
        }
        case WSingle::W7: {
            l = common(8655, 7695);
            l.elements = rowsOf(2, 3300, kValueLeft);
            l.area = at(225, 1920, 8205, 1800);
            l.frame = at(In::Area, 90, 90, 8025, 1620);
            const QString line = u(kW7Formula);
            l.formulaLines = {at(In::Frame, 240, 360, 7600, 300)};
            l.numbers = {under(fm, 240, 690, line, u("Ｗ７点"))};
            l.notes = {at(In::Frame, 240, 1110, 7600, 255)};
            l.kaisetuKey = QStringLiteral("11W7");
            break;
        }
        case WSingle::W8: {
            l = common(8655, 4095);
            l.elements = rowsOf(3, 3300, kValueLeft);
            l.area = at(225, 2160, 8205, 1800);
            l.frame = at(In::Area, 90, 90, 8025, 1620);
            const QString line = u(kW8Formula);
            l.formulaLines = {at(In::Frame, 240, 360, 7600, 300)};
            // The order is that of the numbers in wSingleView: the stored score, then ISO9001,
            // then ISO14001.
            l.numbers = {under(fm, 240, 690, line, u("Ｗ８点")),
                         under(fm, 240, 690, line, u("ISO９００１登録点数")),
                         under(fm, 240, 690, line, u("ISO１４００１登録点数"))};
            l.notes = {at(In::Frame, 240, 1110, 7600, 255)};
            l.kaisetuKey = QStringLiteral("11W8");
            break;
        }
        case WSingle::Total: {
            l = common(10740, 6885);
            ElementGrid grid;
            grid.nameLefts = {405, 5490};
            grid.valueLefts = {4410, 9735};
            grid.firstTop = kRowTop;
            grid.step = kRowStep;
            grid.nameWidth = 3960;
            grid.valueWidth = 780;
            grid.height = kRowHeight;
            // Five rows make the grid run down its columns: elements 0 to 4 on the left and 5 to 8
            // on the right. The widening below starts at 5 for that reason; 5490 + 4200 = 9690
            // still ends before the values at 9735.
            grid.rows = 5;
            l.elements = gridPairs(grid, 9);
            // The second column's names are longer.
            for (std::size_t k = 5; k < l.elements.size(); ++k) l.elements[k].name.width = 4200;
            l.area = at(225, 2880, 10290, 3300);
            l.frame = at(In::Area, 90, 90, 10110, 3120);
            const QString line0 = u(kTotalFormula0);
            const QString line1 = u(kTotalFormula1);
            l.formulaLines = {at(In::Frame, 240, 390, 9700, 330),
                              at(In::Frame, 240, 1170, 9700, 330)};
            l.numbers = {under(fm, 240, 750, line0, u("評点Ｗ"))};
            for (const char* term : {"労働福祉", "営業継続", "防災活動", "法令遵守", "経理状況"})
                l.numbers.push_back(under(fm, 240, 750, line0, u(term)));
            for (const char* term : {"機械保有数", "ISO登録", "若年技術者", "知識技能向上状況"})
                l.numbers.push_back(under(fm, 240, 1530, line1, u(term)));
            // The first two notes lie inside the frame. The third lies on the window itself, at
            // 6360, below the formula area that ends at 2880 + 3300 = 6180.
            l.notes = {at(In::Frame, 240, 2070, 9700, 255), at(In::Frame, 420, 2370, 9520, 255),
                       at(225, 6360, 10290, 255)};
            l.kaisetuKey = QStringLiteral("W");
            l.kaisetuKeyLater = QStringLiteral("11W");
            break;
        }
        case WSingle::W9: {
            l = common(9675, 4815);
            for (int row = 0; row < 2; ++row) {
                const int top = kRowTop + row * kRowStep;
                // Pushes the pairs row by row, so elements 0 to 2 are the continuing group and 3
                // to 5 the new one, as wSingleView orders the values.
                for (std::size_t k = 0; k < 3; ++k) {
                    l.elements.push_back({at(kW9NameLefts[k], top, kW9NameWidths[k], kRowHeight),
                                          at(kW9ValueLefts[k], top, kW9ValueWidth, kRowHeight)});
                }
            }
            // The score is element 6, on a third row. Its name takes the place under the row
            // headings that buildFixedTexts puts at the left.
            l.elements.push_back(
                {at(225, kRowTop + 2 * kRowStep, 3180, kRowHeight),
                 at(kW9ValueLefts[0], kRowTop + 2 * kRowStep, kW9ValueWidth, kRowHeight)});
            l.area = at(225, 2250, 9225, 2370);
            // The frame fills only the upper half of the area and ends at 90 + 1050 = 1140. The
            // rest is left for the second frame, which buildFixedTexts starts at 1230.
            l.frame = at(In::Area, 90, 90, 9045, 1050);
            l.formulaLines = {at(In::Frame, 240, 420, 8600, 300)};
            l.kaisetuKey = QStringLiteral("15W9");
            break;
        }
        case WSingle::W10: {
            l = common(11130, 4860);
            // Turns a column and row into a pair of places. The list below must keep the element
            // order of wSingleView, and buildFixedTexts repeats the same cells for the units.
            auto pair = [](int column, int row) {
                const int top = kRowTop + row * kRowStep;
                return PairPlace{
                    at(kW10NameLefts[std::size_t(column)], top, kW10NameWidth, kRowHeight),
                    at(kW10ValueLefts[std::size_t(column)], top, kW10ValueWidth, kRowHeight)};
            };
            // ＣＰＤ単位取得数 and 技術者数 on the left, the skilled workers'
            // counts on the right.
            l.elements = {pair(0, 0), pair(1, 0), pair(0, 1), pair(1, 1), pair(1, 2)};
            l.area = at(225, 2250, 10680, 2430);
            l.frame = at(In::Area, 90, 90, 10500, 2250);
            const QString line0 = u(kW10Formula0);
            const QString line1 = u(kW10Formula1);
            l.formulaLines = {at(In::Frame, 240, 420, 10100, 330),
                              at(In::Frame, 240, 1260, 10100, 330)};
            constexpr int top0 = 780;
            constexpr int top1 = 1620;
            const QString gjsu = u("技術者数");
            const QString gino = u("技能者数");
            l.numbers = {under(fm, 240, top0, line0, u("Ｗ１０点"))};
            for (int k = 0; k < 3; ++k) l.numbers.push_back(under(fm, 240, top0, line0, gjsu, k));
            l.numbers.push_back(under(fm, 240, top1, line1, gjsu));
            l.numbers.push_back(under(fm, 240, top0, line0, gino));
            for (int k = 0; k < 3; ++k) l.numbers.push_back(under(fm, 240, top1, line1, gino, k));
            l.numbers.push_back(under(fm, 240, top0, line0, u("ＣＰＤ単位取得数")));
            l.numbers.push_back(under(fm, 240, top1, line1, u("技術レベル向上者数")));
            l.numbers.push_back(under(fm, 240, top1, line1, u("控除対象者数")));
            l.kaisetuKey = QStringLiteral("15W9");
            break;
        }
    }
    return l;
}

// --- the window ------------------------------------------------------------------

WSingleCheck2011::WSingleCheck2011(WSingle kind, QWidget* parent)
    : CheckWindow(wSingleDesign(kind), parent), kind_(kind) {
    // Set here, before loading, so that the labels already have the font that wSingleLayout
    // measures with. The left alignment matters too, as the terms are measured from the left edge
    // of the line.
    const QFont formula = formulaFontOf(kind);
    for (QLabel* l : formulaLines) {
        l->setFont(formula);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (QLabel* l : numbers) l->setAlignment(Qt::AlignCenter);
    for (QLabel* l : notes) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // White boxes; the points boxes are tinted.
    for (QLineEdit* e : elementValues) {
        // Both spellings are needed: the total window has Rf_Ten beside Keiri_ten. All nine of its
        // boxes are tinted, while the W10 value boxes have no such ending and stay white.
        const bool points = e->objectName().endsWith(QLatin1String("_Ten")) ||
                            e->objectName().endsWith(QLatin1String("_ten"));
        paintCheck(e, points ? kPointsBoxColor : kWhite);
    }
    // Both builders add controls beyond the slot lists. The second W9 frame uses Picture1 and
    // Frame1, so those must exist by now.
    buildFixedTexts();
    buildTable();
}

QLabel* WSingleCheck2011::fixedLabel(QWidget* parent, const QString& name, const QString& text,
                                     int left, int top, int width, int height) {
    // Fixed texts start at 12 pixels; a caller that needs another size sets the font on the
    // returned label.
    return checks::fixedLabel(parent, name, text, left, top, width, height, pGothic(12));
}

// The texts of the design that no value slot carries: the code hints, the
// units, the row headings of W9 and its second frame.
void WSingleCheck2011::buildFixedTexts() {
    // The same sum as in rowsOf and the W9 and W10 layouts, so each fixed text stays level with
    // its value row.
    const auto rowTop = [](int row) { return kRowTop + row * kRowStep; };
    switch (kind_) {
        case WSingle::W2:
            fixedLabel(this, QStringLiteral("lbl_tmpYoso_1"), u(kYesNoHint), kHintLeft, rowTop(1),
                       1440, kRowHeight);
            break;
        case WSingle::W8:
            fixedLabel(this, QStringLiteral("lbl_tmpYoso_0"), u(kYesNoHint), kHintLeft, rowTop(0),
                       1440, kRowHeight);
            // Here both rows carry a yes/no code; in the W2 window only the second does, as its
            // first row is a number of years.
            fixedLabel(this, QStringLiteral("lbl_tmpYoso_1"), u(kYesNoHint), kHintLeft, rowTop(1),
                       1440, kRowHeight);
            break;
        case WSingle::W9: {
            const char* const rows[] = {"若年技術職員の継続的な育成及び確保",
                                        "新規若年技術職員の育成及び確保"};
            // The headings end at 225 + 3180 = 3405, just before the first names at 3450. The
            // percent sign follows the ratio box at 8400 + 600 + 30 = 9030.
            for (int r = 0; r < 2; ++r) {
                QLabel* head = fixedLabel(this, QStringLiteral("lbl_RowName_%1").arg(r), u(rows[r]),
                                          225, rowTop(r), 3180, kRowHeight);
                paintCheck(head, kNameColor);
                fixedLabel(this, QStringLiteral("lbl_Per_%1").arg(r), u("％"),
                           kW9ValueLefts[2] + kW9ValueWidth + 30, rowTop(r), 300, kRowHeight);
            }
            // The second frame, below the first in the formula area.
            auto* frame = new QGroupBox(u("新規若年技術職員の育成及び確保"), Picture1);
            frame->setObjectName(QStringLiteral("Frame4"));
            frame->setFont(Frame1->font());
            paintCheck(frame, kFormulaColor);
            // A child of Picture1, so the position counts from the formula area: the frame runs
            // from 1230 to 2280 within a height of 2370. It is in no layout list, so its size is
            // set here once.
            frame->setGeometry(tw(90), tw(1230), tw(9045), tw(1050));
            QLabel* line =
                fixedLabel(frame, QStringLiteral("lbl_San_1"),
                           u("新規若年技術職員数／全技術職員数が、１％以上の場合　⇒　１点加算"),
                           240, 420, 8600, 300);
            // Replaces the 12-pixel font of fixed texts, so that this line looks like the formula
            // line of the first frame.
            line->setFont(formulaFontOf(kind_));
            paintCheck(line, kFormulaColor);
            break;
        }
        case WSingle::W10: {
            // The unit after each count: CPD units, then persons.
            const std::array<std::pair<int, int>, 5> cells{
                {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 2}}};
            // Cell k must be the cell of element k in wSingleLayout. Element 0 is the CPD count
            // and gets 単位; the other four count persons.
            for (std::size_t k = 0; k < cells.size(); ++k) {
                const auto [column, row] = cells[k];
                fixedLabel(this, QStringLiteral("lbl_Unit_%1").arg(k), k == 0 ? u("単位") : u("人"),
                           kW10ValueLefts[std::size_t(column)] + kW10ValueWidth + 45, rowTop(row),
                           450, kRowHeight);
            }
            break;
        }
        case WSingle::W7:
        case WSingle::Total:
            break;
    }
}

// The W2 years table or the W7 machines table, in two column pairs, and the
// legend of the colour of the row in use.
void WSingleCheck2011::buildTable() {
    // The other kinds return here and keep pointCells_ empty, so the recolouring in loadView does
    // nothing for them.
    if (kind_ != WSingle::W2 && kind_ != WSingle::W7) return;
    const bool years = kind_ == WSingle::W2;
    const int top = years ? kW2TableTop : kW7TableTop;
    const int cellHeight = years ? kCellHeight : kW7CellHeight;
    const int textWidth = years ? 1200 : 1500;
    const int pointWidth = 700;
    const int pairWidth = textWidth + pointWidth;
    const int leftRows = years ? wtables::kYearsLeftRows : kW7LeftRows;
    // The rows come from the same band lists whose point texts wSingleView searches for the mark.
    // Their order must stay equal, since the mark is used as a row index.
    const std::vector<wtables::PairedRow> rows =
        years ? wtables::yearsRows() : wtables::pairedRows(kW7Bands, kW7LeftRows);
    const QString textPrefix = years ? QStringLiteral("lbl_Einen") : QStringLiteral("lbl_Kikai");
    const QString pointPrefix =
        years ? QStringLiteral("lbl_EiNen_Ten") : QStringLiteral("lbl_Kikai_Ten");
    const QString head = years ? u("営業年数") : u("保有台数");

    // Two column pairs, a gap of 90 between them and a margin on each side: 120 + 2 × 1900 + 90 =
    // 4010 for W2 and 120 + 2 × 2200 + 90 = 4610 for W7. The height counts the left pair's rows,
    // so the right pair must not have more.
    const int width = 2 * kMargin + 2 * pairWidth + 90;
    const int height = 2 * kMargin + kHeadHeight + leftRows * cellHeight;
    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(tw(kTableLeft), tw(top), tw(width), tw(height));
    paintCheck(Picture3, kCheckBackColor);

    // Places a bordered cell inside Picture3, with positions counted from the table's corner. It
    // returns the label so that the point cells can be kept for recolouring.
    auto cell = [this](const QString& name, const QString& text, int left, int y, int w, int h,
                       unsigned back) {
        QLabel* l = fixedLabel(Picture3, name, text, left, y, w, h);
        l->setFont(pGothic(11));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        paintCheck(l, back);
        return l;
    };
    for (int pair = 0; pair < 2; ++pair) {
        // The second pair starts one pair width and the gap further right, at 60 + 1900 + 90 =
        // 2050 for W2.
        const int x = kMargin + pair * (pairWidth + 90);
        cell(QStringLiteral("lbl_Head_%1").arg(2 * pair), head, x, kMargin, textWidth, kHeadHeight,
             kHeadColor);
        cell(QStringLiteral("lbl_Head_%1").arg(2 * pair + 1), u("点数"), x + textWidth, kMargin,
             pointWidth, kHeadHeight, kHeadColor);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const wtables::PairedRow& row = rows[r];
        const int x = kMargin + row.pair * (pairWidth + 90);
        const int y = kMargin + kHeadHeight + row.line * cellHeight;
        cell(QStringLiteral("%1_%2").arg(textPrefix).arg(r), row.text, x, y, textWidth, cellHeight,
             kWhite);
        // Stored in row order, so pointCells_[r] is the points cell of row r and can be compared
        // with the mark directly.
        pointCells_.push_back(cell(QStringLiteral("%1_%2").arg(pointPrefix).arg(r), row.points,
                                   x + textWidth, y, pointWidth, cellHeight, kWhite));
    }

    // The legend stands 240 to the right of the table. For the wider W7 table it starts at 225 +
    // 4610 + 240 = 5075 and its text ends at 5510 + 3000 = 8510, inside the window width of 8655.
    const int legendLeft = kTableLeft + width + 240;
    Label28 = new QLabel(this);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label28->setFrameShape(QFrame::Box);
    Label28->setGeometry(tw(legendLeft), tw(top + kMargin), tw(375), tw(255));
    paintCheck(Label28, kUsedColor);
    Label30 = fixedLabel(this, QStringLiteral("Label30"), u("：使用される値を表します。"),
                         legendLeft + 435, top + kMargin, 3000, 255);
}

CheckView WSingleCheck2011::loadView() {
    // Fetched again on each load, so the texts and the mark come from the same set of data.
    data_ = GetX2WCheckData();
    WSingleView v = wSingleView(kind_, data_);
    marked_ = v.marked;
    // Repaints all the point cells and not just the marked one, so that a mark from an earlier
    // load disappears. A mark that equals no index leaves the whole column white.
    for (std::size_t i = 0; i < pointCells_.size(); ++i)
        paintCheck(pointCells_[i], int(i) == marked_ ? kUsedColor : kWhite);
    CheckView view;
    view.layout = wSingleLayout(kind_, formulaFontOf(kind_));
    // The texts are moved out only here, after the mark has been read from the same view.
    view.texts = std::move(v.texts);
    return view;
}

// This class chooses its content by kind_ and does not read the selector; it only puts it back to
// 0.
void WSingleCheck2011::resetSelector() { GLB.GLB_W2XCheckItem = 0; }

void WSingleCheck2011::showEvent(QShowEvent* event) {
    // These windows write their figures in blue on white under the terms.
    for (QLabel* n : numbers) paintCheck(n, kWhite);
    CheckWindow::showEvent(event);
}

}  // namespace checks
