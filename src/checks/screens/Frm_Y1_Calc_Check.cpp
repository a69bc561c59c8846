#include "checks/screens/Frm_Y1_Calc_Check.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "checks/screens/YCheckTexts.h"
#include "database/ScoreGlobals.h"
#include "state/GlobalState.h"

namespace checks {

namespace {

// Number controls: 0 to 7 for every item but x7, 8 to 39 for x7.
constexpr int kNumberControls = 40;
constexpr int kX7NumberOffset = 8;

constexpr int kNumberWidth = 1335;
constexpr int kLineHeight = 255;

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

constexpr Place number(In in, int left, int top) {
    return at(in, left, top, kNumberWidth, kLineHeight);
}

// The single-line items: the left edges of their figures (number slots 0,
// 1, 2) under formula line 0.
std::vector<int> singleLineNumberLefts(int item) {
    switch (item) {
        case 0:
            return {615, 2580, 4425};
        case 1:
            return {615, 2190, 3810};
        case 2:
            return {615, 2580, 4755};
        case 3:
            return {1005, 2970};
        case 4:
            return {500, 2055};
        case 5:
            return {500, 2295};
        case kYItemX8:
            return {615};
        default:  // Y
            return {1770};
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

CheckLayout singleLineLayout(int item) {
    CheckLayout l = commonLayout(9285, 4455, 7545);
    l.elements = elementPairs(4);
    l.area = at(135, 2160, 8955, 1800);
    l.frame = at(In::Area, 30, 105, 8850, 1590);
    l.formulaLines = {at(In::Frame, 615, 570, 7600, 300)};
    const int top = item == kYItemY ? 885 : 870;
    for (int left : singleLineNumberLefts(item)) l.numbers.push_back(number(In::Frame, left, top));
    l.precision = at(In::Frame, 3540, 1215, 3600, kLineHeight);
    if (item != kYItemY) l.unit = at(7410, 735, 1500, kLineHeight);
    return l;
}

CheckLayout valueALayout() {
    CheckLayout l = commonLayout(12000, 6240, 7545);
    l.elements = elementPairs(8);
    l.area = at(135, 2640, 11655, 3060);
    l.frame = at(In::Area, 30, 105, 11520, 2835);
    l.formulaLines = {at(In::Frame, 130, 480, 11250, 1815)};
    // x1 to x3 under the first text line, x4 to x6 under the second, x7
    // and x8 under the third.
    for (int left : {1605, 4755, 8130}) l.numbers.push_back(number(In::Frame, left, 760));
    for (int left : {2175, 6090, 9735}) l.numbers.push_back(number(In::Frame, left, 1470));
    for (int left : {2235, 5565}) l.numbers.push_back(number(In::Frame, left, 2220));
    l.precision = at(In::Frame, 7515, 2445, 3600, kLineHeight);
    return l;
}

// x7: the two cash-flow blocks. Each block's figures stand under the terms
// of its three text lines: the 算出額 and the first four terms, then four,
// then five. The lefts follow the terms of the lines (full-width characters
// 180 twips, half-width 90) from the line's own left of 75.
constexpr std::array<int, 3> kPreviousRowTops{555, 1230, 1905};
constexpr std::array<int, 3> kCurrentRowTops{570, 1245, 1935};
const std::array<std::vector<int>, 3> kPreviousRowLefts{{
    {75, 1515, 3225, 5475, 7275},
    {705, 2865, 4755, 6735},
    {705, 2685, 4575, 6555, 8265},
}};
const std::array<std::vector<int>, 3> kCurrentRowLefts{{
    {75, 1515, 3225, 5475, 7275},
    {705, 2865, 4575, 6555},
    {705, 2685, 4395, 6375, 7905},
}};

void addBlockNumbers(CheckLayout& l, In block, const std::array<int, 3>& tops,
                     const std::array<std::vector<int>, 3>& lefts) {
    for (std::size_t row = 0; row < tops.size(); ++row)
        for (int left : lefts[row]) l.numbers.push_back(number(block, left, tops[row]));
}

CheckLayout cashFlowLayout() {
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
    // Slot 0 under line 4, slot 1 under the 二期平均額 of line 3, slots 2
    // and 3 under its two 算出額.
    for (int left : {735, 4965, 6735, 8520}) l.numbers.push_back(number(In::Frame, left, 645));
    addBlockNumbers(l, In::Block1, kPreviousRowTops, kPreviousRowLefts);
    addBlockNumbers(l, In::Block2, kCurrentRowTops, kCurrentRowLefts);
    l.numberOffset = kX7NumberOffset;
    l.precision = at(In::Frame, 7440, 5505, 3600, kLineHeight);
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
    d.precisionName = QStringLiteral("Label3");
    d.guard = TableGuard::None;
    return d;
}

CheckLayout yCheckLayout(int item) {
    CheckLayout l;
    switch (item) {
        case kYItemX7:
            l = cashFlowLayout();
            break;
        case kYItemA:
            l = valueALayout();
            break;
        default:
            l = singleLineLayout(item);
            break;
    }
    l.kaisetuKey = yKaisetuKey(item);
    return l;
}

Frm_Y1_Calc_Check::Frm_Y1_Calc_Check(QWidget* parent) : CheckWindow(yCheckDesign(), parent) {
    new FixedPitch(formulaLines[0], kValueAPitch);
    new FixedPitch(formulaLines[1], kCashFlowPitch);
    new FixedPitch(formulaLines[2], kCashFlowPitch);
}

CheckView Frm_Y1_Calc_Check::loadView() {
    const int item = GLB.GLB_CheckItem;
    if (!isYItem(item)) throw std::out_of_range("経営状況の計算チェックに該当しない項目です。");
    return {yCheckLayout(item), buildYCheckTexts(lastYResult(), item)};
}

void Frm_Y1_Calc_Check::resetSelector() { GLB.GLB_CheckItem = 0; }

}  // namespace checks
