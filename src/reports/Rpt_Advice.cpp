#include "reports/Rpt_Advice.h"

#include <algorithm>

#include "database/Openers.h"
#include "print/Prt_ModSet.h"
#include "state/GlobalState.h"

namespace reports {

namespace {

// The sheet body spans x 18 to 188, y 35 to 276.5; each group is three 12 mm
// indicator rows and a 24 mm advice area.
constexpr std::array<Rule, 1> kOuterBox{{{18, 35, 188, 276.5f, 4}}};

constexpr std::array<Rule, 28> kHorizontalRules{{
    // Double rules between the groups.
    {18, 95, 188, 95, 1},
    {18, 95.5f, 188, 95.5f, 1},
    {18, 155.5f, 188, 155.5f, 1},
    {18, 156, 188, 156, 1},
    {18, 216, 188, 216, 1},
    {18, 216.5f, 188, 216.5f, 1},
    // Between the indicator rows.
    {25.5f, 47, 188, 47, 1},
    {25.5f, 59, 188, 59, 1},
    {25.5f, 107.5f, 188, 107.5f, 1},
    {25.5f, 119.5f, 188, 119.5f, 1},
    {25.5f, 168, 188, 168, 1},
    {25.5f, 180, 188, 180, 1},
    {25.5f, 228.5f, 188, 228.5f, 1},
    {25.5f, 240.5f, 188, 240.5f, 1},
    // Closing each group's indicator rows.
    {25.5f, 71, 188, 71, 3},
    {25.5f, 131.5f, 188, 131.5f, 3},
    {25.5f, 192, 188, 192, 3},
    {25.5f, 252.5f, 188, 252.5f, 3},
    // The column rules of the indicator rows, per group.
    {35, 35, 35, 71, 1},
    {80, 35, 80, 71, 1},
    {35, 95.5f, 35, 131.5f, 1},
    {80, 95.5f, 80, 131.5f, 1},
    {35, 156, 35, 192, 1},
    {80, 156, 80, 192, 1},
    {35, 216.5f, 35, 252.5f, 1},
    {80, 216.5f, 80, 252.5f, 1},
    // The rule right of the group column.
    {25.5f, 35, 25.5f, 276.5f, 1},
    // Under the company line.
    {18, 34, 120, 34, 1},
}};

constexpr std::array<TextItem, 13> kFixedTexts{{
    {"経営状況（Ｙ）アドバイス", Align::L, 74, 0, 17, Font::PG, 16},
    {"収", Align::L, 19.7f, 0, 49, Font::PM, 11},
    {"益", Align::L, 19.7f, 0, 62.5f, Font::PM, 11},
    {"性", Align::L, 19.7f, 0, 76, Font::PM, 11},
    {"流", Align::L, 19.7f, 0, 110, Font::PM, 11},
    {"動", Align::L, 19.7f, 0, 123, Font::PM, 11},
    {"性", Align::L, 19.7f, 0, 137, Font::PM, 11},
    {"安", Align::L, 19.7f, 0, 171, Font::PM, 11},
    {"定", Align::L, 19.7f, 0, 184, Font::PM, 11},
    {"性", Align::L, 19.7f, 0, 197, Font::PM, 11},
    {"健", Align::L, 19.7f, 0, 231.5f, Font::PM, 11},
    {"全", Align::L, 19.7f, 0, 244.5f, Font::PM, 11},
    {"性", Align::L, 19.7f, 0, 257.5f, Font::PM, 11},
}};

// The symbol and the name of each indicator row, at the row's name height.
// X3's name is set in two spread parts.
constexpr std::array<TextItem, 25> kIndicatorTexts{{
    {"Ｘ1", Align::L, 28.3f, 0, 39.5f, Font::PM, 10},
    {"売上高営業利益率", Align::S, 36.5f, 74.4f, 39.5f, Font::PM, 10},
    {"Ｘ2", Align::L, 28.3f, 0, 51.5f, Font::PM, 10},
    {"総資本経常利益率", Align::S, 36.5f, 74.4f, 51.5f, Font::PM, 10},
    {"Ｘ3", Align::L, 28.3f, 0, 63.5f, Font::PM, 10},
    {"ｷｬｯｼｭ･ﾌﾛｰ", Align::S, 36.5f, 53.3f, 63.5f, Font::M, 10},
    {"対売上高比率", Align::S, 55.7f, 74.4f, 63.5f, Font::M, 10},
    {"Ｘ4", Align::L, 28.3f, 0, 100, Font::PM, 10},
    {"必要運転資金月商倍率", Align::S, 36.5f, 74.4f, 100, Font::PM, 10},
    {"Ｘ5", Align::L, 28.3f, 0, 112, Font::PM, 10},
    {"立替工事高比率", Align::S, 36.5f, 74.4f, 112, Font::PM, 10},
    {"Ｘ6", Align::L, 28.3f, 0, 124, Font::PM, 10},
    {"受取勘定月商倍率", Align::S, 36.5f, 74.4f, 124, Font::PM, 10},
    {"Ｘ7", Align::L, 28.3f, 0, 160.5f, Font::PM, 10},
    {"自己資本比率", Align::S, 36.5f, 74.4f, 160.5f, Font::PM, 10},
    {"Ｘ8", Align::L, 28.3f, 0, 172.5f, Font::PM, 10},
    {"有利子負債月商倍率", Align::S, 36.5f, 74.4f, 172.5f, Font::PM, 10},
    {"Ｘ9", Align::L, 28.3f, 0, 184.5f, Font::PM, 10},
    {"純支払利息比率", Align::S, 36.5f, 74.4f, 184.5f, Font::PM, 10},
    {"Ｘ10", Align::L, 27.8f, 0, 221, Font::PM, 10},
    {"自己資本対固定資産比率", Align::S, 36.5f, 74.4f, 221, Font::PM, 10},
    {"Ｘ11", Align::L, 27.8f, 0, 233, Font::PM, 10},
    {"長期固定適合比率", Align::S, 36.5f, 74.4f, 233, Font::PM, 10},
    {"Ｘ12", Align::L, 27.8f, 0, 245, Font::PM, 10},
    {"付加価値対固定資産比率", Align::S, 36.5f, 74.4f, 245, Font::PM, 10},
}};

// The X12 sentence is longer than two lines of 32 characters: its rest goes
// on a third line, as rows X1, X2 and X9 have it. The row ends at the thick
// rule at 252.5, where three lines 4 mm apart do not fit: the second and
// third line stand 3.3 mm apart, each clear of the other and the last clear
// of the rule.
constexpr std::array<SentenceCut, 12> kSentenceCuts{{
    {{{{35.5f, 1, 32}, {39.5f, 33, 64}, {43.5f, 65, 0}}}, 3},
    {{{{47.5f, 1, 32}, {51.5f, 33, 64}, {55.5f, 65, 0}}}, 3},
    {{{{61, 1, 32}, {65, 33, 64}, {}}}, 2},
    {{{{97.5f, 1, 32}, {101.5f, 33, 64}, {}}}, 2},
    {{{{109.5f, 1, 32}, {113.5f, 33, 64}, {}}}, 2},
    {{{{121.5f, 1, 32}, {125.5f, 33, 65}, {}}}, 2},
    {{{{158, 1, 31}, {162, 32, 63}, {}}}, 2},
    {{{{170, 1, 33}, {174, 34, 65}, {}}}, 2},
    {{{{180.5f, 1, 32}, {184.5f, 33, 64}, {188.5f, 65, 0}}}, 3},
    {{{{218.5f, 1, 32}, {222.5f, 33, 64}, {}}}, 2},
    {{{{230.5f, 1, 32}, {234.5f, 33, 64}, {}}}, 2},
    {{{{242.5f, 1, 32}, {245.8f, 33, 64}, {249.1f, 65, 0}}}, 3},
}};

constexpr float kSentenceX = 83;

// The advice texts in sheet order (analysis::kAdviceTexts): the first line
// at y, characters 1 to 49 at x 29; the rest up to 98 at x 32.3, y2.
struct AdviceLines {
    float y;
    float y2;
};
constexpr std::array<AdviceLines, 11> kAdviceLines{{
    {73.5f, 0},
    {78.5f, 83.5f},
    {88.5f, 0},
    {134, 0},
    {139, 0},
    {144, 149},
    {193.5f, 0},
    {198, 202.5f},
    {207, 211.5f},
    {255, 260.5f},
    {265.5f, 0},
}};
constexpr int kAdviceLineLength = 49;

// Characters first..last (1-based, last 0: to the end) of a text; empty when
// the text is shorter.
QString characters(const QString& text, int first, int last) {
    if (first > text.size()) return QString();
    const qsizetype from = first - 1;
    return last == 0 ? text.mid(from) : text.mid(from, last - first + 1);
}

}  // namespace

const SentenceCut& adviceSentenceCut(int i) {
    return kSentenceCuts[static_cast<std::size_t>(std::clamp(i, 0, 11))];
}

void drawAdvicePage(const AdvicePage& page, print::PrintTarget& t) {
    const ReportHeader& h = page.header;
    if (h.officeMode) Prt_FigureRight(h.jimusyoMei, t, 187, 25.5f, fontName(Font::PM), 9);
    drawTexts(std::span(kFixedTexts).first(1), t);
    // The company line ends before the print date beside it.
    Prt_TextFitted(h.companyLine(), t, print::TextAlign::Left, 19, 30, fontName(Font::PM), 11,
                   152 - 19 - 2);
    drawRules(std::span(kHorizontalRules).last(1), t);
    Prt_Text(h.dateLine(), t, 152, 30, fontName(Font::PM), 11);
    drawBoxes(kOuterBox, t);
    drawRules(std::span(kHorizontalRules).first(kHorizontalRules.size() - 1), t);
    drawTexts(std::span(kFixedTexts).subspan(1), t);
    drawTexts(kIndicatorTexts, t);
    for (int i = 0; i < analysis::kAdviceIndicatorCount; ++i) {
        const QString& sentence = page.sheet.sentences[static_cast<std::size_t>(i)];
        const SentenceCut& cut = kSentenceCuts[static_cast<std::size_t>(i)];
        for (int k = 0; k < cut.count; ++k) {
            const SentenceLine& line = cut.lines[static_cast<std::size_t>(k)];
            const QString part = characters(sentence, line.first, line.last);
            if (!part.isEmpty()) Prt_Text(part, t, kSentenceX, line.y, fontName(Font::M), 9);
        }
    }
    for (std::size_t k = 0; k < analysis::kAdviceTexts.size(); ++k) {
        const QString text = analysis::kAdviceTexts[k].plain();
        Prt_Text(text.left(kAdviceLineLength), t, 29, kAdviceLines[k].y, fontName(Font::M), 9);
        const QString rest = text.mid(kAdviceLineLength, kAdviceLineLength);
        if (!rest.isEmpty()) Prt_Text(rest, t, 32.3f, kAdviceLines[k].y2, fontName(Font::M), 9);
    }
}

Rpt_Advice::Rpt_Advice(QWidget* parent) : print::ReportFrame(kTraits, parent) {
    setObjectName(QStringLiteral("Rpt_Advice"));
}

void Rpt_Advice::LoadReportData() {
    page_ = AdvicePage();
    page_.header = ReportHeader::load();
    if (const analysis::AdviceSheet* open = analysis::openAdviceSheet()) {
        // The sentences exactly as the advice screen shows them.
        page_.sheet = *open;
        return;
    }
    // Without the screen (opened by name): the sentences of the period as it
    // stands. A failure reaches the frame, which shows it and no page.
    db::Connection c = db::OpenMainDatabase();
    page_.sheet = analysis::loadAdviceSheet(c, GLB.GLB_Kessanki);
}

void Rpt_Advice::DrawReport(print::PrintTarget& target) { drawAdvicePage(page_, target); }

}  // namespace reports
