/*
 * Builds the check window that explains how one W item got its points: the input values, the
 * formula with its figures and, where the item has one, a point table with the awarded points
 * highlighted. loadView drives each load: it copies the check data, reads the item from
 * GLB_W2XCheckItem, and lets wItemView and wItemLayout turn item and rule version into texts and
 * places. The point tables are built once by the constructor and stay hidden until showTable picks
 * one. No score is computed here: the marked cell comes from looking up the finished score among
 * the table's points.
 */
#include "checks/screens/Frm_W1_Calc_Check.h"

#include <QLabel>
#include <QLineEdit>
#include <span>

#include "checks/WCheckTables.h"
#include "checks/screens/CheckControls.h"
#include "platform/Fonts.h"
#include "state/GlobalState.h"

namespace checks {

using platform::tw;
using platform::vbColor;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
QString num(long long v) { return QString::number(v); }

constexpr unsigned kTableBack = kCheckBackColor;
constexpr unsigned kCellColor = 0xFFFFFF;

// --- layout ----------------------------------------------------------------

constexpr int kRowTop = 1200;
// Tops of consecutive 255-high rows lie 300 apart, which leaves a gap of 45 twips. wItemLayout
// adds only that gap to the real row height, so taller rows push the later ones down.
constexpr int kRowStep = 300;
constexpr int kRowHeight = 255;
constexpr int kNameLeft = 225;

// Element rows of an item: the name widths and heights by row, the value
// width, and whether hints stand beside the values.
struct ItemGeometry {
    int width;
    int height;
    int nameWidth;
    int valueWidth;
    std::vector<int> rowHeights;
    bool hints;
    // Must clear the last element row. With six W1 rows that row ends at 1200 + 5 * 300 + 255 =
    // 2955, so the area starts at 3200; five rows end at 2655 and it starts at 2910.
    int areaTop;
    int areaHeight;
    int frameHeight;
};

// The values fill ItemGeometry by position, so its fields cannot be reordered without changing
// every case. Only W1 depends on the rule version, because only it gains a row.
ItemGeometry geometryOf(int item, bool rules2012) {
    switch (item) {
        case kWItemW1:
            // Parentheses matter in the row vector: (6, kRowHeight) means six rows of 255, while
            // braces would give two rows of heights 6 and 255.
            return {8445,
                    rules2012 ? 5850 : 5640,
                    3900,
                    900,
                    std::vector<int>(rules2012 ? 6 : 5, kRowHeight),
                    true,
                    rules2012 ? 3200 : 2910,
                    2280,
                    2100};
        case kWItemW2:
            return {8445, 8190, 2000, 900, {kRowHeight}, false, 2055, 1335, 1095};
        case kWItemW3:
            return {8745, 5250, 2400, 900, {kRowHeight}, true, 2055, 1335, 1095};
        case kWItemW4:
            return {8745, 5385, 5600, 900, {2 * kRowHeight}, false, 2310, 1335, 1095};
        case kWItemW6:
            return {8745, 9225, 5200, 1500, {kRowHeight, kRowHeight, 465}, false, 2550, 2100, 1920};
        default:  // the W total, and an item the window does not explain
            return {
                8445,  5385, 2400, 900, std::vector<int>(item == kWItemTotal ? 6 : 0, kRowHeight),
                false, 3135, 1815, 1605};
    }
}

// Hint left: beside the value box.
int hintLeft(const ItemGeometry& g) { return kNameLeft + g.nameWidth + 60 + g.valueWidth + 60; }

constexpr Place line(int left, int top, int width, int height) {
    return at(In::Frame, left, top, width, height);
}
// The formula lines are set in a larger type than the figures, so that a
// figure fits in the empty line of a formula (line pitch about 270 twips).
constexpr int kFormulaPixels = 15;
// A formula label starts at 330, so its second line begins at about 330 + 270 = 600. A figure set
// at 610 ends at 820, before the third line begins at about 870.
constexpr int kFigureHeight = 210;
constexpr Place figure(int left, int top, int width = 1200) {
    return at(In::Frame, left, top, width, kFigureHeight);
}

// Where each table stands (window twips) and its size.
struct TablePlace {
    int left, top, width, height;
    int legendLeft, legendTop;
};

// Each panel starts below the area of its item: W2's area ends at 2055 + 1335 = 3390, the panel
// starts at 3510. The legend stands to the right, except for the wide W6 panel, where it goes
// underneath.
constexpr TablePlace kYearsPlace{465, 3510, 4020, 4230, 4740, 3600};
constexpr TablePlace kBousaiPlace{450, 3510, 3420, 900, 4110, 3600};
constexpr TablePlace kHoreiPlace{450, 3675, 5160, 1155, 5850, 3765};
constexpr TablePlace kKenkyuPlace{225, 4695, 8295, 3480, 225, 8280};

// --- texts -----------------------------------------------------------------

const QString kInsuranceHint = QStringLiteral("( 0無 1有 2適用外)");
const QString kSystemHint = QStringLiteral("( 0無 1有 )");
const QString kIndent = QString(11, QLatin1Char(' '));

QString joinLines(std::initializer_list<QString> lines) {
    return QStringList(lines).join(QLatin1Char('\n'));
}

// Names, values and hints are parallel lists, one entry per element row, in the order of
// d.w1Flags. The 2012 rules list health and pension insurance as two rows, the earlier ones as
// one.
void w1Texts(WItemView& v, bool rules2012, const X2WCheckData& d) {
    CheckTexts& t = v.texts;
    t.subtitles << u("（Ｗ１）労働福祉の状況　計算詳細チェック");
    if (rules2012) {
        t.elementNames << u("雇用保険加入の有無") << u("健康保険加入の有無")
                       << u("厚生年金保険加入の有無");
        v.hints << kInsuranceHint << kInsuranceHint << kInsuranceHint;
    } else {
        t.elementNames << u("雇用保険加入の有無") << u("健保及び厚生年金加入の有無");
        v.hints << kInsuranceHint << kInsuranceHint;
    }
    t.elementNames << u("建設業退職金共済制度加入の有無")
                   << u("退職一時金もしくは企業年金制度導入の有無")
                   << u("法定外労働災害補償制度加入の有無");
    v.hints << kSystemHint << kSystemHint << kSystemHint;
    const int rows = rules2012 ? 6 : 5;
    for (int k = 0; k < rows; ++k) t.elementValues << num(d.w1Flags[std::size_t(k)]);
    t.resultLine = u("労働福祉の状況（Ｗ１）：") + num(d.w1Score);
    // This line is display text; the score shown comes from d.w1Score. With Y1 = 3 and Y2 = 1 the
    // 2012 formula reads 3 × 15 − 1 × 40 = 5, the earlier one 3 × 15 − 1 × 30 = 15.
    t.formulaLines << (rules2012 ? u("Ｙ１ × 15 － Ｙ２ × 40") : u("Ｙ１ × 15 － Ｙ２ × 30"));
    t.numbers << num(d.w1JoinCount) << num(d.w1NotJoinCount);
    t.notes << joinLines({u("※ Y1 ： 建設業退職金共済制度"),
                          kIndent + u("退職一時金制度もしくは企業年金制度"),
                          kIndent + u("法定外労働災害補償制度"),
                          kIndent + u("上記、制度の加入・導入数（１の数）")})
            << joinLines({u("※ Y2： 雇用保険"), kIndent + u("健保・厚生年金"),
                          kIndent + u("上記、制度への未加入数（０の数）")});
}

void w2Texts(WItemView& v, const X2WCheckData& d) {
    CheckTexts& t = v.texts;
    t.subtitles << u("（Ｗ２）営業年数　計算詳細チェック");
    t.elementNames << u("営業年数");
    t.elementValues << num(d.eigyoNensu);
    t.resultLine = u("営業年数（Ｗ２）：") + num(d.w2Score);
    t.formulaLines << u("点数は下表の営業年数に該当する点数となります。");
    v.table = WTable::Years;
    // The lookup goes by points, not by years, so the marked row follows the score already in d.
    // The same holds for W3, W4 and W6.
    v.marked = wtables::markedIndex(wTablePoints(v.table), d.w2Score);
}

void w3Texts(WItemView& v, const X2WCheckData& d) {
    CheckTexts& t = v.texts;
    t.subtitles << u("（Ｗ３）防災協定締結の有無　計算詳細チェック");
    t.elementNames << u("防災協定締結の有無");
    v.hints << kSystemHint;
    t.elementValues << num(d.bousaiFlag);
    t.resultLine = u("防災協定締結の有無（Ｗ３）：") + num(d.w3Score);
    t.formulaLines << u("点数は下表に該当する点数となります。");
    v.table = WTable::Bousai;
    v.marked = wtables::markedIndex(wTablePoints(v.table), d.w3Score);
}

void w4Texts(WItemView& v, const X2WCheckData& d) {
    CheckTexts& t = v.texts;
    t.subtitles << u("（Ｗ４）法令遵守の状況　計算詳細チェック");
    t.elementNames << u(
        " ( 0無  1指示を受けた場合  2営業の全部もしくは一部の停止を命ぜられた場合)");
    t.elementValues << num(d.houreiCode);
    t.resultLine = u("法令遵守の状況（Ｗ４）：") + num(d.w4Score);
    t.formulaLines << u("点数は下表に該当する点数となります。");
    v.table = WTable::Horei;
    v.marked = wtables::markedIndex(wTablePoints(v.table), d.w4Score);
}

void w6Texts(WItemView& v, const X2WCheckData& d) {
    CheckTexts& t = v.texts;
    t.subtitles << u("（Ｗ６）研究開発費　計算詳細チェック");
    t.elementNames << u("開発研究費　前期") << u("開発研究費　当期")
                   << u("監査の受審( 0無  1経理処理の適正を確認した旨の書類の提出  "
                        "2会計参与の設置  3会計監査人の設置)");
    t.elementValues << d.kenkyuHiTexts[0] << d.kenkyuHiTexts[1] << num(d.kansaCode);
    t.resultLine = u("研究開発費（Ｗ６）：") + num(d.w6Score);
    t.formulaLines << u("平均研究開発費 ＝ （研究開発費（前期）＋ 研究開発費（後期））／ 2")
                   << joinLines({u("点数は算出した平均研究開発費に該当する点数となります。"),
                                 QString(),
                                 u("ただし、監査法人を設置していない場合は0点となります。")});
    // The average the engine scores, the half cut.
    t.numbers << d.kenkyuHiTexts[2] << d.kenkyuHiTexts[0] << d.kenkyuHiTexts[1];
    v.table = WTable::Kenkyu;
    v.marked = wtables::markedIndex(wTablePoints(v.table), d.w6Score);
}

void totalTexts(WItemView& v, const X2WCheckData& d) {
    CheckTexts& t = v.texts;
    t.subtitles << u("（Ｗ）評点　計算詳細チェック");
    t.elementNames << u("労働福祉の状況") << u("営業年数") << u("防災協定締結の有無")
                   << u("法令遵守の状況") << u("経理に関する状況") << u("研究開発費");
    // One list serves as element values and as figures, so it must follow the order of the names
    // above and of the terms in the formula. v.table stays None for the total.
    const QStringList points{num(d.w1Score), num(d.w2Score), num(d.w3Score),
                             num(d.w4Score), num(d.w5Score), num(d.w6Score)};
    t.elementValues = points;
    t.resultLine = u("評点（Ｗ）：") + num(d.wScore);
    t.formulaLines << joinLines({u("労働福祉の状況＋営業年数＋防災協定締結の有無"), QString(),
                                 u("　＋法令遵守の状況＋経理に関する状況＋研究開発費×10")});
    t.numbers = points;
}

}  // namespace

// The index found in this list is used directly on the labels of pointCells, so both must list a
// table's rows in the same order. None yields an empty list.
QStringList wTablePoints(WTable table) {
    switch (table) {
        case WTable::Years:
            return wtables::pointTexts(wtables::kYears);
        case WTable::Bousai:
            return wtables::pointTexts(wtables::kBousai);
        case WTable::Horei:
            return wtables::pointTexts(wtables::kHorei);
        case WTable::Kenkyu:
            return wtables::pointTexts(wtables::kKenkyu);
        case WTable::None:
            break;
    }
    return {};
}

WItemView wItemView(int item, bool rules2012, const X2WCheckData& d) {
    WItemView v;
    switch (item) {
        case kWItemW1:
            w1Texts(v, rules2012, d);
            break;
        case kWItemW2:
            w2Texts(v, d);
            break;
        case kWItemW3:
            w3Texts(v, d);
            break;
        case kWItemW4:
            w4Texts(v, d);
            break;
        case kWItemW6:
            w6Texts(v, d);
            break;
        case kWItemTotal:
            totalTexts(v, d);
            break;
        default:
            break;
    }
    return v;
}

// Common parts come first and depend on the geometry alone; the switch then adds the formula,
// figures and explanation key. The number of places must match the texts that wItemView gives for
// the same item and rule version.
CheckLayout wItemLayout(int item, bool rules2012) {
    const ItemGeometry g = geometryOf(item, rules2012);
    CheckLayout l;
    l.width = g.width;
    l.height = g.height;
    l.subtitles = {at(405, 480, g.width - 405 - 225, 330)};
    l.heading = at(kNameLeft, 900, g.nameWidth + 60 + g.valueWidth, 270);
    int top = kRowTop;
    for (int h : g.rowHeights) {
        l.elements.push_back({at(kNameLeft, top, g.nameWidth, h),
                              at(kNameLeft + g.nameWidth + 60, top, g.valueWidth, h)});
        // The gap is 45 whatever the row height. For W6 the tops run 1200, 1500, 1800, and a row
        // after the 465-high one would start at 2310.
        top += h + (kRowStep - kRowHeight);
    }
    l.area = at(225, g.areaTop, 8025, g.areaHeight);
    l.frame = at(In::Area, 90, 90, 7845, g.frameHeight);

    switch (item) {
        case kWItemW1:
            l.formulaLines = {line(600, 330, 4200, 270)};
            // Y1 and Y2 under their terms.
            l.numbers = {figure(600, 610, 700), figure(2170, 610, 700)};
            l.notes = {line(150, 1000, 3900, 1000), line(4200, 1000, 3500, 800)};
            l.kaisetuKey = QStringLiteral("W1");
            break;
        case kWItemW2:
        case kWItemW3:
        case kWItemW4:
            l.formulaLines = {line(300, 450, 7300, 270)};
            l.kaisetuKey = item == kWItemW2   ? QStringLiteral("W2")
                           : item == kWItemW3 ? QStringLiteral("W3")
                                              : QStringLiteral("W4");
            break;
        case kWItemW6:
            l.formulaLines = {line(150, 330, 7600, 270), line(150, 950, 7600, 850)};
            // The average under 平均研究開発費, the two costs under their terms.
            l.numbers = {figure(150, 610, 1300), figure(2400, 610, 1300), figure(4760, 610, 1300)};
            l.unit = at(6900, 900, 1650, kRowHeight);
            l.kaisetuKey = QStringLiteral("W6");
            break;
        case kWItemTotal:
            l.formulaLines = {line(150, 330, 7600, 850)};
            // Three in the empty line, three under the last line.
            l.numbers = {figure(150, 610, 900),  figure(1950, 610, 900),  figure(3075, 610, 900),
                         figure(600, 1150, 900), figure(2400, 1150, 900), figure(4425, 1150, 900)};
            l.kaisetuKey = QStringLiteral("W");
            break;
        default:
            // The shared code above has already placed these three, so an unknown item has to
            // clear them again; its size and subtitle place remain.
            l.area = Place{};
            l.frame = Place{};
            l.heading = Place{};
            break;
    }
    return l;
}

// The array sizes are the largest need among the items: six rows for W1 in 2012 and for the total,
// two formula lines for W6, six figures for the total, two notes for W1. An item that needs more
// must raise them here too.
CheckDesign wItemDesign(bool rules2012) {
    CheckDesign d;
    d.name = QString::fromLatin1(rules2012 ? kW1CheckName2012 : kW1CheckName);
    d.subtitleNames = {QStringLiteral("Lbl_SubTitle")};
    d.elementNameNames = arrayNames(QStringLiteral("lbl_YosoName"), 6);
    d.elementValueNames = arrayNames(QStringLiteral("Yoso"), 6);
    d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 2);
    d.numberNames = arrayNames(QStringLiteral("lbl_Num"), 6);
    d.noteNames = arrayNames(QStringLiteral("lbl_Roudohuku"), 2);
    d.guard = TableGuard::None;
    return d;
}

// --- the window ------------------------------------------------------------

namespace {

QWidget* tablePanel(QWidget* parent, const char* name, const TablePlace& p) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(tw(p.left), tw(p.top), tw(p.width), tw(p.height));
    paint(w, kTableBack);
    w->hide();
    return w;
}

constexpr int kCellHeight = 240;
constexpr int kHeadHeight = 270;
constexpr int kMargin = 60;

}  // namespace

// The base class creates the labels from the design, and this body then adjusts them. The design
// takes the rules2012 parameter, since the member rules2012_ is initialised only after the base
// class.
Frm_W1_Calc_Check::Frm_W1_Calc_Check(bool rules2012, QWidget* parent)
    : CheckWindow(wItemDesign(rules2012), parent), rules2012_(rules2012) {
    for (QLabel* l : elementNames) l->setWordWrap(true);
    for (QLabel* l : notes) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* l : formulaLines) {
        // Top alignment is needed because the figures stand at fixed heights counted from the
        // first text line; centred text would slide under them.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont f = l->font();
        f.setPixelSize(kFormulaPixels);
        l->setFont(f);
    }
    // One hint label for each possible element row. They are not part of the CheckDesign, so
    // loadView places, shows and hides them itself.
    for (int k = 0; k < 6; ++k) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbl_tmpYoso_%1").arg(k));
        l->setFont(checkFont(12));
        l->hide();
        lbl_tmpYoso.push_back(l);
    }
    // Has to run before the first load, since showTable uses the panels and legend labels without
    // checking them for null.
    buildTables();
}

// Creates the cells of the four tables once; later loads change only visibility and marking.
// Points cells are appended in row order, so a position in the vector is the index that showTable
// marks.
void Frm_W1_Calc_Check::buildTables() {
    using wtables::kBousai;
    using wtables::kHorei;
    using wtables::kKenkyu;

    // W2 years: two column pairs, 35年以上 to 20年 on the left.
    Picture3 = tablePanel(this, "Picture3", kYearsPlace);
    for (int pair = 0; pair < 2; ++pair) {
        // A pair is 1200 + 700 = 1900 wide, so a step of 1980 leaves 80 between the pairs: the
        // second starts at 2040 and ends at 3940, inside the panel width of 4020.
        const int x = kMargin + pair * 1980;
        tableCell(Picture3, QStringLiteral("lbl_EinenHead_%1").arg(pair), u("営業年数"), x, kMargin,
                  1200, kHeadHeight, kHeadColor);
        tableCell(Picture3, QStringLiteral("lbl_EinenTenHead_%1").arg(pair), u("点数"), x + 1200,
                  kMargin, 700, kHeadHeight, kHeadColor);
    }
    const std::vector<wtables::PairedRow> years = wtables::yearsRows();
    for (std::size_t r = 0; r < years.size(); ++r) {
        const wtables::PairedRow& row = years[r];
        const int x = kMargin + row.pair * 1980;
        const int y = kMargin + kHeadHeight + row.line * kCellHeight;
        lbl_Einen.push_back(tableCell(Picture3, QStringLiteral("lbl_Einen_%1").arg(r), row.text, x,
                                      y, 1200, kCellHeight, kCellColor));
        // The marked index was looked up in the texts of kYears, so these rows must come in that
        // table's order or the wrong cell lights up.
        lbl_EiNen_Ten.push_back(tableCell(Picture3, QStringLiteral("lbl_EiNen_Ten_%1").arg(r),
                                          row.points, x + 1200, y, 700, kCellHeight, kCellColor));
    }

    // W3.
    Picture5 = tablePanel(this, "Picture5", kBousaiPlace);
    // 2500 + 800 plus two margins of 60 makes 3420, the panel width in kBousaiPlace; changing a
    // column means changing both. The W4 table below adds up the same way: 4240 + 800 + 120 =
    // 5160.
    tableCell(Picture5, QStringLiteral("lbl_BousaiHead"), u("防災協定"), kMargin, kMargin, 2500,
              kHeadHeight, kHeadColor);
    tableCell(Picture5, QStringLiteral("lbl_BousaiTenHead"), u("点数"), kMargin + 2500, kMargin,
              800, kHeadHeight, kHeadColor);
    for (std::size_t i = 0; i < kBousai.size(); ++i) {
        const int y = kMargin + kHeadHeight + int(i) * kCellHeight;
        lbl_BousaiUmu_Dai.push_back(
            tableCell(Picture5, QStringLiteral("lbl_BousaiUmu_Dai_%1").arg(i), u(kBousai[i].text),
                      kMargin, y, 2500, kCellHeight, kCellColor, Qt::AlignLeft));
        lbl_BousaiUmu_Ten.push_back(
            tableCell(Picture5, QStringLiteral("lbl_BousaiUmu_Ten_%1").arg(i),
                      num(kBousai[i].points), kMargin + 2500, y, 800, kCellHeight, kCellColor));
    }

    // W4.
    Picture4 = tablePanel(this, "Picture4", kHoreiPlace);
    tableCell(Picture4, QStringLiteral("lbl_UmuHead"), u("法令遵守の状況"), kMargin, kMargin, 4240,
              kHeadHeight, kHeadColor);
    tableCell(Picture4, QStringLiteral("lbl_UmuTenHead"), u("点数"), kMargin + 4240, kMargin, 800,
              kHeadHeight, kHeadColor);
    for (std::size_t i = 0; i < kHorei.size(); ++i) {
        const int y = kMargin + kHeadHeight + int(i) * kCellHeight;
        lbl_Umu_Dai.push_back(tableCell(Picture4, QStringLiteral("lbl_Umu_Dai_%1").arg(i),
                                        u(kHorei[i].text), kMargin, y, 4240, kCellHeight,
                                        kCellColor, Qt::AlignLeft));
        lbl_Umu_Ten.push_back(tableCell(Picture4, QStringLiteral("lbl_Umu_Ten_%1").arg(i),
                                        num(kHorei[i].points), kMargin + 4240, y, 800, kCellHeight,
                                        kCellColor));
    }

    // W6: two column pairs of 13 rows; the lower bound stands left of the
    // upper one.
    Picture2 = tablePanel(this, "Picture2", kKenkyuPlace);
    constexpr int kBoundWidth = 1500;
    constexpr int kPointWidth = 500;
    constexpr int kPairWidth = 2 * kBoundWidth + kPointWidth + 120;
    for (int pair = 0; pair < 2; ++pair) {
        const int x = kMargin + pair * (kPairWidth + 60);
        tableCell(Picture2, QStringLiteral("lbl_GakHead_%1").arg(pair), u("平均研究開発費の額"), x,
                  kMargin, 2 * kBoundWidth, kHeadHeight, kHeadColor);
        tableCell(Picture2, QStringLiteral("lbl_HyouTenHead_%1").arg(pair), u("点数"),
                  x + 2 * kBoundWidth, kMargin, kPointWidth, kHeadHeight, kHeadColor);
    }
    // Sized up front because each row writes two fixed slots and the odd one is written first;
    // appending would reverse the order. Row 1 uses slot 3 for its lower bound and slot 2 for its
    // upper one.
    lbl_Gak.resize(2 * kKenkyu.size());
    for (std::size_t i = 0; i < kKenkyu.size(); ++i) {
        const int r = int(i);
        const int pair = r < wtables::kKenkyuLeftRows ? 0 : 1;
        const int row = pair == 0 ? r : r - wtables::kKenkyuLeftRows;
        const int x = kMargin + pair * (kPairWidth + 60);
        const int y = kMargin + kHeadHeight + row * kCellHeight;
        lbl_Gak[2 * i + 1] =
            tableCell(Picture2, QStringLiteral("lbl_Gak_%1").arg(2 * r + 1), u(kKenkyu[i].lower), x,
                      y, kBoundWidth, kCellHeight, kCellColor, Qt::AlignRight);
        lbl_Gak[2 * i] =
            tableCell(Picture2, QStringLiteral("lbl_Gak_%1").arg(2 * r), u(kKenkyu[i].upper),
                      x + kBoundWidth, y, kBoundWidth, kCellHeight, kCellColor, Qt::AlignRight);
        lbl_HyouTen.push_back(tableCell(Picture2, QStringLiteral("lbl_HyouTen_%1").arg(r),
                                        num(kKenkyu[i].points), x + 2 * kBoundWidth, y, kPointWidth,
                                        kCellHeight, kCellColor));
    }

    Label28 = new QLabel(this);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label28->setFrameShape(QFrame::Box);
    paint(Label28, kUsedColor);
    Label28->hide();
    Label30 = new QLabel(u("：使用される値を表します。"), this);
    Label30->setObjectName(QStringLiteral("Label30"));
    Label30->setFont(checkFont(12));
    Label30->hide();
}

// Returns a reference to the member list. The static empty vector gives None something that
// outlives the call.
const std::vector<QLabel*>& Frm_W1_Calc_Check::pointCells(WTable table) const {
    static const std::vector<QLabel*> none;
    switch (table) {
        case WTable::Years:
            return lbl_EiNen_Ten;
        case WTable::Bousai:
            return lbl_BousaiUmu_Ten;
        case WTable::Horei:
            return lbl_Umu_Ten;
        case WTable::Kenkyu:
            return lbl_HyouTen;
        case WTable::None:
            break;
    }
    return none;
}

// Brings the window in line with one item: panel, marked cell and legend. It handles every panel
// on each call, so a table left from an earlier item disappears.
void Frm_W1_Calc_Check::showTable(WTable table, int marked) {
    const std::pair<WTable, QWidget*> panels[] = {{WTable::Years, Picture3},
                                                  {WTable::Bousai, Picture5},
                                                  {WTable::Horei, Picture4},
                                                  {WTable::Kenkyu, Picture2}};
    const TablePlace* place = nullptr;
    for (const auto& [t, panel] : panels) panel->setVisible(t == table);
    switch (table) {
        case WTable::Years:
            place = &kYearsPlace;
            break;
        case WTable::Bousai:
            place = &kBousaiPlace;
            break;
        case WTable::Horei:
            place = &kHoreiPlace;
            break;
        case WTable::Kenkyu:
            place = &kKenkyuPlace;
            break;
        case WTable::None:
            break;
    }
    markCells(pointCells(table), marked, kCellColor);
    Label28->setVisible(place != nullptr);
    Label30->setVisible(place != nullptr);
    if (place) {
        Label28->setGeometry(tw(place->legendLeft), tw(place->legendTop), tw(375), tw(255));
        Label30->setGeometry(tw(place->legendLeft + 435), tw(place->legendTop), tw(3000), tw(255));
    }
}

// Data and item view are kept in data_ and item_ for the accessors. Texts and layout go back in
// the view; hints and tables, which the view does not carry, are set directly on the widgets.
CheckView Frm_W1_Calc_Check::loadView() {
    data_ = GetX2WCheckData();
    const int item = GLB.GLB_W2XCheckItem;
    item_ = wItemView(item, rules2012_, data_);
    CheckView view;
    view.layout = wItemLayout(item, rules2012_);
    view.texts = item_.texts;

    // The hints beside the values of the rows that have one.
    const ItemGeometry g = geometryOf(item, rules2012_);
    for (std::size_t k = 0; k < lbl_tmpYoso.size(); ++k) {
        QLabel* hint = lbl_tmpYoso[k];
        const QString text = item_.hints.value(qsizetype(k));
        // For W3 only k = 0 passes, as it has one hint and one row. The other labels are cleared
        // so that nothing from an earlier W1 load remains.
        if (!g.hints || text.isEmpty() || k >= view.layout.elements.size()) {
            hint->clear();
            hint->hide();
            continue;
        }
        const Place& value = view.layout.elements[k].value;
        hint->setText(text);
        // Lines up with the value box of the same row. For W1 the left edge is 225 + 3900 + 60 +
        // 900 + 60 = 5145.
        hint->setGeometry(tw(hintLeft(g)), tw(value.top), tw(2200), tw(value.height));
        hint->show();
    }
    showTable(item_.table, item_.marked);
    return view;
}

// 0 is no item this window explains, so a load after the reset gives empty texts and no table
// until the selector is set again.
void Frm_W1_Calc_Check::resetSelector() { GLB.GLB_W2XCheckItem = 0; }

}  // namespace checks
