#include "checks/screens/YCheckTexts.h"

#include <array>
#include <vector>

#include "checks/CheckDataCommon.h"
#include "database/NumberText.h"

namespace checks {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The work-area cells of a Y run (engine::YResult::calcWork), and the
// total capital x3 was measured on where that was the floor.
enum Cell {
    kFixedAssets = 0,
    kCurrentLiabilities = 1,
    kFixedLiabilities = 2,
    kRetainedEarnings = 3,
    kEquity = 4,
    kTotalCapital = 5,
    kTotalCapitalPrevious = 6,
    kSales = 7,
    kGrossProfit = 8,
    kInterestReceived = 9,
    kInterestPaid = 10,
    kOrdinaryProfit = 11,
    kCashFlow = 12,
    kCashFlowPrevious = 13,
    kCapitalFloor = -1,
};

// The figure of a cell as the run used it.
engine::Amount figureOf(const engine::YResult& run, Cell cell) {
    if (cell == kCapitalFloor) {
        return static_cast<engine::Amount>(run.ratios[std::size_t(kYItemX3)].denominator);
    }
    return run.calcWork[static_cast<std::size_t>(cell)];
}

struct ItemWording {
    const char* subtitle;
    const char* resultPrefix;
    const char* precisionNote;
};

const std::array<ItemWording, kYItemCount> kItems{{
    {"（Ｘ１）純支払利息比率　計算詳細チェック", "純支払利息比率（Ｘ１）：",
     "（小数点以下5位未満の端数は四捨五入）"},
    {"（Ｘ２）負債回転期間　計算詳細チェック", "負債回転期間（Ｘ２）：",
     "（小数点以下3位未満の端数は四捨五入）"},
    {"（Ｘ３）総資本売上総利益率　計算詳細チェック", "総資本売上総利益率（Ｘ３）：",
     "（小数点以下5位未満の端数は四捨五入）"},
    {"（Ｘ４）売上高経常利益率　計算詳細チェック", "売上高経常利益率（Ｘ４）：",
     "（小数点以下5位未満の端数は四捨五入）"},
    {"（Ｘ５）自己資本対固定資産比率　計算詳細チェック", "自己資本対固定資産比率（Ｘ５）：",
     "（小数点以下5位未満の端数は四捨五入）"},
    {"（Ｘ６）自己資本比率　計算詳細チェック", "自己資本比率（Ｘ６）：",
     "（小数点以下5位未満の端数は四捨五入）"},
    {"（Ｘ７）営業キャッシュフロー　計算詳細チェック", "営業キャッシュフロー（Ｘ７）：",
     "（小数点以下3位未満の端数は四捨五入）"},
    {"（Ｘ８）利益剰余金　計算詳細チェック", "利益剰余金（Ｘ８）：",
     "（小数点以下3位未満の端数は四捨五入）"},
    {"（Ａ）経営状況点数　計算詳細チェック", "経営状況点数（Ａ）：",
     "（小数点以下2位未満の端数は四捨五入）"},
    {"（Ｙ）経営状況評点　計算詳細チェック", "経営状況評点（Ｙ）：",
     "（小数点未満の端数は四捨五入）"},
}};

// The ratios one formula line explains: the element pairs (name and work
// cell) and the cells whose figures stand under the terms, left to right.
struct Element {
    const char* name;
    Cell cell;
};
struct RatioFormula {
    std::vector<Element> elements;
    const char* formula;
    std::vector<Cell> numbers;
    // The term whose 0 gives the fixed value in place of the formula.
    const char* zeroTerm = nullptr;
};

const RatioFormula& ratioFormula(int item) {
    static const std::array<RatioFormula, 8> formulas{{
        {{{"売上高", kSales}, {"支払利息", kInterestPaid}, {"受取利息配当金", kInterestReceived}},
         "（支払利息　－　受取利息配当金）／　売上高　×　100",
         {kInterestPaid, kInterestReceived, kSales},
         "売上高"},
        {{{"売上高", kSales}, {"流動負債", kCurrentLiabilities}, {"固定負債", kFixedLiabilities}},
         "（流動負債　＋　固定負債） ／ （売上高　／　12）",
         {kCurrentLiabilities, kFixedLiabilities, kSales},
         "売上高"},
        {{{"総資本（前期）", kTotalCapitalPrevious},
          {"総資本（当期）", kTotalCapital},
          {"売上総利益", kGrossProfit}},
         "売上総利益　／（（総資本（前期）　＋　総資本（当期））／2）×　100",
         {kGrossProfit, kTotalCapitalPrevious, kTotalCapital}},
        {{{"経常（事業主）利益", kOrdinaryProfit}, {"売上高", kSales}},
         "経常（事業主）利益　／　売上高　×　100",
         {kOrdinaryProfit, kSales},
         "売上高"},
        {{{"自己資本", kEquity}, {"固定資産", kFixedAssets}},
         "自己資本　／　固定資産　×　100",
         {kEquity, kFixedAssets},
         "固定資産"},
        {{{"自己資本", kEquity}, {"総資本（当期）", kTotalCapital}},
         "自己資本　／　総資本（当期）×　100",
         {kEquity, kTotalCapital},
         "総資本（当期）"},
        {},  // x7 has its own two-period layout
        {{{"利益剰余金", kRetainedEarnings}}, "利益剰余金　／　100,000", {kRetainedEarnings}},
    }};
    return formulas[static_cast<std::size_t>(item)];
}

// x3 of a period without a total capital of the period before: the run
// took the period's own total capital, not half of it, and the window says
// so, or a figure checked by hand by the two-period formula would differ.
const RatioFormula kX3OfPeriodAlone{{{"総資本（前期）", kTotalCapitalPrevious},
                                     {"総資本（当期）", kTotalCapital},
                                     {"売上総利益", kGrossProfit}},
                                    "売上総利益　／　総資本（当期）×　100",
                                    {kGrossProfit, kTotalCapital}};
// x3 where that capital came to the floor or less: the run divided by the
// floor, and the figures under the formula are the ones it divided.
const RatioFormula kX3OnTheFloor{{{"総資本（前期）", kTotalCapitalPrevious},
                                  {"総資本（当期）", kTotalCapital},
                                  {"売上総利益", kGrossProfit},
                                  {"総資本（下限額）", kCapitalFloor}},
                                 "売上総利益　／　総資本（下限額）×　100",
                                 {kGrossProfit, kCapitalFloor}};

// The formula a run used for a single-line item.
const RatioFormula& usedFormula(const engine::YResult& run, int item) {
    if (item == kYItemX3 && run.capitalFloored()) return kX3OnTheFloor;
    if (item == kYItemX3 && run.capitalOfPeriodAlone) return kX3OfPeriodAlone;
    return ratioFormula(item);
}

// Why x3 was not measured on the two-period average; empty where it was.
QString capitalNote(const engine::YResult& run) {
    const QString floor = amountText(figureOf(run, kCapitalFloor));
    if (run.capitalFloored() && run.capitalOfPeriodAlone) {
        return QStringLiteral("※総資本（前期）が 0 で、総資本（当期）が %1 以下のため、%1 で計算")
            .arg(floor);
    }
    if (run.capitalFloored()) {
        return QStringLiteral("※総資本の2期平均が %1 以下のため、%1 で計算").arg(floor);
    }
    if (run.capitalOfPeriodAlone) {
        return QStringLiteral("※総資本（前期）が 0 のため、2期平均をとらず総資本（当期）で計算");
    }
    return {};
}

// Where a ratio is not what its figures give: the fixed value of a zero
// denominator, or the bound its value passed. Empty where the figures give
// the ratio.
QString limitNote(const engine::YRatio& r, const char* zeroTerm) {
    const QString kept = db::singleText(r.bounded);
    if (r.zeroDenominator) {
        if (zeroTerm == nullptr) return {};
        return QStringLiteral("※%1が 0 のため、計算式によらず %2 とする").arg(text(zeroTerm), kept);
    }
    switch (r.limit) {
        case engine::YLimit::Upper:
            return QStringLiteral("※計算値 %1 が上限 %2 を超えるため %2 とする")
                .arg(db::singleText(r.value), kept);
        case engine::YLimit::Lower:
            return QStringLiteral("※計算値 %1 が下限 %2 を下回るため %2 とする")
                .arg(db::singleText(r.value), kept);
        case engine::YLimit::None:
            break;
    }
    return {};
}

// The notes of an item, in slot order.
QStringList notesOf(const engine::YResult& run, int item) {
    QStringList notes;
    if (item == kYItemY) {
        if (run.score.beforeFloor < 0) {
            notes << QStringLiteral("※計算値 %1 が 0 を下回るため 0 とする")
                         .arg(run.score.beforeFloor);
        }
        return notes;
    }
    if (item == kYItemA) return notes;
    if (item == kYItemX3) notes << capitalNote(run);
    notes << limitNote(run.ratios[std::size_t(item)], ratioFormula(item).zeroTerm);
    notes.removeAll(QString());
    return notes;
}

// The name a work cell goes by in the formula's element pairs.
QString termOf(const RatioFormula& f, Cell cell) {
    for (const Element& e : f.elements) {
        if (e.cell == cell) return text(e.name);
    }
    return {};
}

// x7: the twenty amounts behind the two cash flows (YResult::cashFlowItems)
// and the ordinary profit of the period, in the order of the element grid.
// -1 stands for the work cell of the ordinary profit.
constexpr int kOrdinaryProfitOfPeriod = -1;
const std::array<std::pair<const char*, int>, kYElementSlots> kCashFlowElements{{
    {"経常利益（前期）", 0},       {"経常利益（当期）", kOrdinaryProfitOfPeriod},
    {"減価償却実施額（前期）", 1}, {"減価償却実施額（当期）", 2},
    {"法人税等（前期）", 3},       {"法人税等（当期）", 4},
    {"貸倒引当金（前々期）", 5},   {"貸倒引当金（前期）", 6},
    {"貸倒引当金（当期）", 7},     {"売掛債権（前々期）", 8},
    {"売掛債権（前期）", 9},       {"売掛債権（当期）", 10},
    {"仕入債務（前々期）", 11},    {"仕入債務（前期）", 12},
    {"仕入債務（当期）", 13},      {"棚卸資産（前々期）", 14},
    {"棚卸資産（前期）", 15},      {"棚卸資産（当期）", 16},
    {"受入金（前々期）", 17},      {"受入金（前期）", 18},
    {"受入金（当期）", 19},
}};

// The terms of each cash-flow block after its 算出額, left to right over
// the three text lines: 経常利益, 減価償却実施額, 法人税等, then each
// balance one period earlier and of the period.
constexpr std::array<int, 13> kPreviousBlockTerms{0, 1, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
constexpr std::array<int, 13> kCurrentBlockTerms{
    kOrdinaryProfitOfPeriod, 2, 4, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19};

// Three text lines of one formula, three line breaks apart: the figures
// stand in the blank lines between them.
QString threeLines(const char* first, const char* second, const char* third) {
    const QString gap = QStringLiteral("\n\n\n");
    return text(first) + gap + text(second) + gap + text(third);
}

void fillSingleLine(CheckTexts& t, const engine::YResult& run, int item) {
    const RatioFormula& f = usedFormula(run, item);
    for (std::size_t k = 0; k < f.elements.size(); ++k) {
        t.elementNames[qsizetype(k)] = text(f.elements[k].name);
        t.elementValues[qsizetype(k)] = amountText(figureOf(run, f.elements[k].cell));
    }
    t.formulaLines[0] = text(f.formula);
    for (std::size_t k = 0; k < f.numbers.size(); ++k)
        t.numbers[qsizetype(k)] = amountText(figureOf(run, f.numbers[k]));
}

void fillCashFlow(CheckTexts& t, const engine::YResult& run) {
    auto figure = [&run](int term) {
        return amountText(term == kOrdinaryProfitOfPeriod
                              ? run.calcWork[kOrdinaryProfit]
                              : run.cashFlowItems[static_cast<std::size_t>(term)]);
    };
    for (int k = 0; k < kYElementSlots; ++k) {
        t.elementNames[k] = text(kCashFlowElements[std::size_t(k)].first);
        t.elementValues[k] = figure(kCashFlowElements[std::size_t(k)].second);
    }
    t.formulaLines[1] = threeLines(
        "算出額（前期）= 経常利益（前期）＋ 減価償却実施額（前期）－ "
        "法人税等（前期）－（貸倒引当金（前々期）",
        "　　－ 貸倒引当金（前期））＋（売掛債権（前々期）－ "
        "売掛債権（前期））－（仕入債務（前々期）",
        "　　－ 仕入債務（前期））＋（棚卸資産（前々期）－ "
        "棚卸資産（前期））－（受入金（前々期）－ "
        "受入金（前期））");
    t.formulaLines[2] = threeLines(
        "算出額（当期）= 経常利益（当期）＋ 減価償却実施額（当期）－ "
        "法人税等（当期）－（貸倒引当金（前期）",
        "　　－ 貸倒引当金（当期））＋（売掛債権（前期）－ 売掛債権（当期））－（仕入債務（前期）",
        "　　－ 仕入債務（当期））＋（棚卸資産（前期）－ 棚卸資産（当期））－（受入金（前期）－ "
        "受入金（当期））");
    t.formulaLines[3] = text("二期平均額 = （算出額（前期） + 算出額（当期））／ 2");
    t.formulaLines[4] = text("二期平均額　／　100,000");

    // The average is written from the two cash flows themselves, not from
    // the single value the ratio rounds, so that a half stays a half.
    const QString average = halfSumText(run.calcWork[kCashFlowPrevious], run.calcWork[kCashFlow]);
    t.numbers[0] = average;
    t.numbers[1] = average;
    t.numbers[2] = amountText(run.calcWork[kCashFlowPrevious]);
    t.numbers[3] = amountText(run.calcWork[kCashFlow]);
    t.numbers[4] = amountText(run.calcWork[kCashFlowPrevious]);
    for (std::size_t k = 0; k < kPreviousBlockTerms.size(); ++k)
        t.numbers[qsizetype(5 + k)] = figure(kPreviousBlockTerms[k]);
    t.numbers[18] = amountText(run.calcWork[kCashFlow]);
    for (std::size_t k = 0; k < kCurrentBlockTerms.size(); ++k)
        t.numbers[qsizetype(19 + k)] = figure(kCurrentBlockTerms[k]);
}

void fillValueA(CheckTexts& t, const engine::YResult& run) {
    static const std::array<const char*, 8> names{
        "純支払利息比率",         "負債回転期間", "総資本売上総利益率",   "売上高経常利益率",
        "自己資本対固定資産比率", "自己資本比率", "営業キャッシュフロー", "利益剰余金"};
    for (std::size_t k = 0; k < names.size(); ++k) {
        const QString ratio = db::singleText(run.ratios[k].bounded);
        t.elementNames[qsizetype(k)] = text(names[k]);
        t.elementValues[qsizetype(k)] = ratio;
        t.numbers[qsizetype(k)] = ratio;
    }
    t.formulaLines[0] = threeLines(
        "-0.4650 × 純支払利息比率 - 0.0508 × 負債回転期間 + 0.0264 × 総資本売上総利益率",
        "　　+ 0.0277 × 売上高経常利益率 + 0.0011 × 自己資本対固定資産比率 + 0.0089 × 自己資本比率",
        "　　+ 0.0818 × 営業キャッシュフロー + 0.0172 × 利益剰余金 + 0.1906");
}

// Y's one term, under which A stands.
constexpr char kScoreTerm[] = "経営状況点数";

void fillScore(CheckTexts& t, const engine::YResult& run) {
    const QString a = db::singleText(run.valueA.a);
    t.elementNames[0] = text(kScoreTerm);
    t.elementValues[0] = a;
    t.formulaLines[0] = text("167.3　×　経営状況点数　+　583");
    t.numbers[0] = a;
}

QStringList blanks(int count) { return QStringList(count, QString()); }

}  // namespace

QStringList yFigureTerms(const engine::YResult& run, int item) {
    if (item == kYItemY) return {text(kScoreTerm)};
    if (!isYItem(item) || item == kYItemX7 || item == kYItemA) return {};
    const RatioFormula& f = usedFormula(run, item);
    QStringList terms;
    for (Cell cell : f.numbers) terms << termOf(f, cell);
    return terms;
}

QString yKaisetuKey(int item) {
    switch (item) {
        case kYItemA:
            return QStringLiteral("Y-A");
        case kYItemY:
            return QStringLiteral("Y");
        default:
            return isYItem(item) ? QStringLiteral("Y-X%1").arg(item + 1) : QString();
    }
}

QString halfSumText(engine::Amount a, engine::Amount b) {
    const engine::Amount sum = a + b;
    const engine::Amount magnitude = sum < 0 ? -sum : sum;
    QString t = amountText(magnitude / 2);
    if (magnitude % 2 != 0) t += QStringLiteral(".5");
    return sum < 0 ? QStringLiteral("-") + t : t;
}

CheckTexts buildYCheckTexts(const engine::YResult& run, int item) {
    CheckTexts t;
    t.subtitles = blanks(1);
    t.elementNames = blanks(kYElementSlots);
    t.elementValues = blanks(kYElementSlots);
    t.formulaLines = blanks(kYFormulaSlots);
    t.numbers = blanks(kYNumberSlots);
    if (!isYItem(item)) return t;

    const ItemWording& w = kItems[static_cast<std::size_t>(item)];
    t.subtitles[0] = text(w.subtitle);
    t.precisionNote = text(w.precisionNote);
    QString value;
    switch (item) {
        case kYItemX7:
            fillCashFlow(t, run);
            value = db::singleText(run.ratios[std::size_t(item)].bounded);
            break;
        case kYItemA:
            fillValueA(t, run);
            value = db::singleText(run.valueA.a);
            break;
        case kYItemY:
            fillScore(t, run);
            value = QString::number(run.score.y);
            break;
        default:
            fillSingleLine(t, run, item);
            value = db::singleText(run.ratios[std::size_t(item)].bounded);
            break;
    }
    t.resultLine = text(w.resultPrefix) + value;
    t.notes = notesOf(run, item);
    return t;
}

}  // namespace checks
