#include "checks/screens/Frm_Y1_Calc_Check.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "checks/screens/YCheckTexts.h"
#include "database/ScoreGlobals.h"
#include "state/GlobalState.h"

namespace checks {

namespace {

// Number controls: 0 to 7 for every item but x7, 8 to 39 for x7.
constexpr int kNumberControls = 40;
constexpr int kX7NumberOffset = 8;
// Notes on the rule the run followed: x3 may need two.
constexpr int kNoteControls = 2;

constexpr int kNumberWidth = 1335;
constexpr int kLineHeight = 255;
constexpr int kNoteStep = 300;  // a second note line

// Element grid: pair k (0 to 13) in row k / 2 and column k % 2, pairs 14
// to 20 down a third column.
constexpr int kGridTop = 1410;
constexpr int kGridStep = 270;
constexpr std::array<int, 3> kNameLefts{135, 3960, 7785};
constexpr std::array<int, 3> kValueLefts{2535, 6360, 10185};

std::vector<PairPlace> elementPairs(int count) {
    ElementGrid twoColumns;
    twoColumns.nameLefts = {kNameLefts[0], kNameLefts[1]};
    twoColumns.valueLefts = {kValueLefts[0], kValueLefts[1]};
    twoColumns.firstTop = kGridTop;
    twoColumns.step = kGridStep;
    twoColumns.height = kLineHeight;
    std::vector<PairPlace> pairs = gridPairs(twoColumns, std::min(count, 14));

    ElementGrid third = twoColumns;
    third.nameLefts = {kNameLefts[2]};
    third.valueLefts = {kValueLefts[2]};
    for (const PairPlace& p : gridPairs(third, count - 14)) pairs.push_back(p);
    return pairs;
}

// Where a figure stands: centred under a term of a formula line (the
// `occurrence`-th, 0 = first, in text line `textLine` of formula slot
// `formula`), at `top` in the line's container.
struct Figure {
    int formula;
    int textLine;
    QString term;
    int top;
    int occurrence = 0;
};

// The single-line items: their figures (number slots 0, 1, 2) under the
// terms of formula line 0, those of the formula the run used.
std::vector<Figure> singleLineFigures(const engine::YResult& run, int item) {
    const int top = item == kYItemY ? 885 : 870;
    std::vector<Figure> figures;
    for (const QString& term : yFigureTerms(run, item)) figures.push_back({0, 0, term, top});
    return figures;
}

// A: x1 to x3 under the first text line, x4 to x6 under the second, x7
// and x8 under the third.
const std::vector<Figure> kValueAFigures{
    {0, 0, "純支払利息比率", 760},          {0, 0, "負債回転期間", 760},
    {0, 0, "総資本売上総利益率", 760},      {0, 1, "売上高経常利益率", 1470},
    {0, 1, "自己資本対固定資産比率", 1470}, {0, 1, "自己資本比率", 1470},
    {0, 2, "営業キャッシュフロー", 2220},   {0, 2, "利益剰余金", 2220},
};

// x7: slot 0 under line 4, slot 1 under the 二期平均額 of line 3, slots 2
// and 3 under its two 算出額; then each block's figures under the terms of
// its three text lines: the 算出額 and the first four terms, then four,
// then five.
const std::vector<Figure> kCashFlowFigures{
    {4, 0, "二期平均額", 645},
    {3, 0, "二期平均額", 645},
    {3, 0, "算出額（前期）", 645},
    {3, 0, "算出額（当期）", 645},
    // previous period
    {1, 0, "算出額（前期）", 555},
    {1, 0, "経常利益（前期）", 555},
    {1, 0, "減価償却実施額（前期）", 555},
    {1, 0, "法人税等（前期）", 555},
    {1, 0, "貸倒引当金（前々期）", 555},
    {1, 1, "貸倒引当金（前期）", 1230},
    {1, 1, "売掛債権（前々期）", 1230},
    {1, 1, "売掛債権（前期）", 1230},
    {1, 1, "仕入債務（前々期）", 1230},
    {1, 2, "仕入債務（前期）", 1905},
    {1, 2, "棚卸資産（前々期）", 1905},
    {1, 2, "棚卸資産（前期）", 1905},
    {1, 2, "受入金（前々期）", 1905},
    {1, 2, "受入金（前期）", 1905},
    // current period
    {2, 0, "算出額（当期）", 570},
    {2, 0, "経常利益（当期）", 570},
    {2, 0, "減価償却実施額（当期）", 570},
    {2, 0, "法人税等（当期）", 570},
    {2, 0, "貸倒引当金（前期）", 570},
    {2, 1, "貸倒引当金（当期）", 1245},
    {2, 1, "売掛債権（前期）", 1245},
    {2, 1, "売掛債権（当期）", 1245},
    {2, 1, "仕入債務（前期）", 1245},
    {2, 2, "仕入債務（当期）", 1935},
    {2, 2, "棚卸資産（前期）", 1935},
    {2, 2, "棚卸資産（当期）", 1935},
    {2, 2, "受入金（前期）", 1935},
    {2, 2, "受入金（当期）", 1935},
};

// The text lines of a formula slot (a slot may hold several, apart by
// blank lines).
QStringList textLines(const QString& formula) {
    return formula.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Places the figures under their terms, measured in the formula font, as
// the lines stand in the layout.
void placeFigures(CheckLayout& l, const std::vector<Figure>& figures, const CheckTexts& texts,
                  const QFontMetrics& fm) {
    for (const Figure& f : figures) {
        const Place& line = l.formulaLines[std::size_t(f.formula)];
        const QStringList lines = textLines(texts.formulaLines.value(f.formula));
        l.numbers.push_back(under(fm, line.left, f.top, lines.value(f.textLine), f.term,
                                  f.occurrence, line.in, kNumberWidth, kLineHeight));
    }
}

// What every item shares: the buttons, subtitle, heading and the note.
CheckLayout commonLayout(int width, int height, int headingWidth) {
    CheckLayout l;
    l.width = width;
    l.height = height;
    l.subtitles = {at(2100, 90, width - 2100 - 135, 300)};
    l.heading = at(135, 1110, headingWidth, 270);
    return l;
}

CheckLayout singleLineLayout(const engine::YResult& run, int item, const CheckTexts& texts,
                             const QFontMetrics& fm) {
    CheckLayout l = commonLayout(9285, 4455, 7545);
    l.elements = elementPairs(4);
    l.area = at(135, 2160, 8955, 1800);
    l.frame = at(In::Area, 30, 105, 8850, 1590);
    l.formulaLines = {at(In::Frame, 615, 570, 7600, 300)};
    placeFigures(l, singleLineFigures(run, item), texts, fm);
    // A note on the rule the run followed stands between the result line
    // and the formula; a second one (x3 on its own or floored capital and
    // beyond a bound) below the figures, the window one line taller for it.
    l.precision = at(In::Frame, 3540, 1215, 3600, kLineHeight);
    if (!texts.notes.value(0).isEmpty()) l.notes = {at(In::Frame, 615, 285, 7600, kLineHeight)};
    if (!texts.notes.value(1).isEmpty()) {
        l.height += kNoteStep;
        l.area.height += kNoteStep;
        l.frame.height += kNoteStep;
        l.notes.push_back(at(In::Frame, 615, 1215, 7600, kLineHeight));
        l.precision.top += kNoteStep;
    }
    if (item != kYItemY) l.unit = at(7410, 735, 1500, kLineHeight);
    return l;
}

CheckLayout valueALayout(const CheckTexts& texts, const QFontMetrics& fm) {
    CheckLayout l = commonLayout(12000, 6240, 7545);
    l.elements = elementPairs(8);
    l.area = at(135, 2640, 11655, 3060);
    l.frame = at(In::Area, 30, 105, 11520, 2835);
    l.formulaLines = {at(In::Frame, 130, 480, 11250, 1815)};
    placeFigures(l, kValueAFigures, texts, fm);
    l.precision = at(In::Frame, 7515, 2445, 3600, kLineHeight);
    return l;
}

CheckLayout cashFlowLayout(const CheckTexts& texts, const QFontMetrics& fm) {
    CheckLayout l = commonLayout(12000, 9885, 11300);
    l.elements = elementPairs(kYElementSlots);
    l.area = at(120, 3330, 11670, 6045);
    l.frame = at(In::Area, 30, 105, 11520, 5820);
    l.block1 = at(In::Frame, 75, 930, 11355, 2265);
    l.block2 = at(In::Frame, 75, 3180, 11355, 2265);
    l.formulaLines = {
        Place{},  // line 0 stays empty and hidden
        at(In::Block1, 75, 300, 11190, 1900),
        at(In::Block2, 75, 300, 11190, 1900),
        at(In::Frame, 5070, 345, 5865, kLineHeight),
        at(In::Frame, 840, 345, 3270, kLineHeight),
    };
    placeFigures(l, kCashFlowFigures, texts, fm);
    l.numberOffset = kX7NumberOffset;
    l.precision = at(In::Frame, 7440, 5505, 3600, kLineHeight);
    // A bound the ratio took: left of the precision note.
    if (!texts.notes.value(0).isEmpty()) l.notes = {at(In::Frame, 240, 5505, 7100, kLineHeight)};
    l.unit = at(9945, 735, 1500, kLineHeight);
    return l;
}

// Draws a formula label's text lines from its top at a fixed pitch, as the
// design spaced them: the figures stand in the two blank lines between the
// text lines, and a font with a taller line would run the text into them.
class FixedPitch : public QObject {
  public:
    FixedPitch(QLabel* label, int pitchTwips) : QObject(label), pitch_(platform::tw(pitchTwips)) {
        label->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* label = static_cast<QLabel*>(watched);
        QPainter p(label);
        p.setFont(label->font());
        p.setPen(label->palette().color(QPalette::WindowText));
        int baseline = QFontMetrics(label->font()).ascent();
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            p.drawText(0, baseline, line);
            baseline += pitch_;
        }
        return true;  // the background is filled already
    }

  private:
    int pitch_;
};

// Line pitch of the formula lines: A's three lines (line 0) and the two
// cash-flow blocks of x7 (lines 1 and 2).
constexpr int kValueAPitch = 250;
constexpr int kCashFlowPitch = 225;

}  // namespace

CheckDesign yCheckDesign() {
    CheckDesign d;
    d.name = QLatin1String(kY1CheckName);
    d.subtitleNames = {QStringLiteral("Lbl_SubTitle")};
    d.headingName = QStringLiteral("Label2_0");
    d.elementNameNames = arrayNames(QStringLiteral("Label11"), kYElementSlots);
    d.elementValueNames = arrayNames(QStringLiteral("Yoso"), kYElementSlots);
    d.unitName = QStringLiteral("Label61");
    d.formulaNames = arrayNames(QStringLiteral("lbl_San"), kYFormulaSlots);
    d.numberNames = arrayNames(QStringLiteral("lbl_Num"), kNumberControls);
    d.noteNames = arrayNames(QStringLiteral("lbl_txt"), kNoteControls);
    d.precisionName = QStringLiteral("Label3");
    d.guard = TableGuard::None;
    return d;
}

CheckLayout yCheckLayout(const engine::YResult& run, int item, const CheckTexts& texts,
                         const QFont& formulaFont) {
    const QFontMetrics fm(formulaFont);
    CheckLayout l;
    switch (item) {
        case kYItemX7:
            l = cashFlowLayout(texts, fm);
            break;
        case kYItemA:
            l = valueALayout(texts, fm);
            break;
        default:
            l = singleLineLayout(run, item, texts, fm);
            break;
    }
    l.kaisetuKey = yKaisetuKey(item);
    return l;
}

Frm_Y1_Calc_Check::Frm_Y1_Calc_Check(QWidget* parent) : CheckWindow(yCheckDesign(), parent) {
    // Each figure is centred under its term.
    for (QLabel* l : numbers) l->setAlignment(Qt::AlignCenter);
    new FixedPitch(formulaLines[0], kValueAPitch);
    new FixedPitch(formulaLines[1], kCashFlowPitch);
    new FixedPitch(formulaLines[2], kCashFlowPitch);
}

CheckView Frm_Y1_Calc_Check::loadView() {
    const int item = GLB.GLB_CheckItem;
    if (!isYItem(item)) throw std::out_of_range("経営状況の計算チェックに該当しない項目です。");
    const engine::YResult& run = lastYResult();
    CheckTexts texts = buildYCheckTexts(run, item);
    CheckLayout layout = yCheckLayout(run, item, texts, formulaLines[0]->font());
    return {std::move(layout), std::move(texts)};
}

void Frm_Y1_Calc_Check::resetSelector() { GLB.GLB_CheckItem = 0; }

}  // namespace checks
