/*
 * Builds and draws a table that sets two scoring cases side by side. The mode is turned into two
 * settings, each setting is loaded into one column block, and the shared form is then printed once
 * with the same block drawing run twice over it, the second time shifted to the right. Loading
 * fills sheet_ and drawing only reads it, so the load has to come first. The period, and the mode
 * unless one was set, come from GLB at load time.
 */
#include "reports/Rpt_KankoHK.h"

#include "database/CodeLists.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "print/Prt_ModSet.h"
#include "state/GlobalState.h"

namespace reports {

// The array order is the print order: the first setting becomes the left block.
std::array<KankoHKSetting, 2> kankoHKSettings(int genjoKaizen) {
    if (genjoKaizen == 4) {
        // Both periods as they stand: the current period's X2 is its own
        // current state too, like its Y, not the improvement case.
        return {{
            {true, "", "現状", 1, 1, "前 期 シ ミ ュ レ ー シ ョ ン"},
            {false, "", "現状", 1, 1, "当 期 シ ミ ュ レ ー シ ョ ン"},
        }};
    }
    // Both blocks read the same period here. They differ in the stored columns and in the X2 and Y
    // cases, 1 before and 2 after, which have to change together or a block would mix two cases.
    return {{
        {false, "", "現状", 1, 1, "改 善 シ ミ ュ レ － シ ョ ン 前"},
        {false, "改0", "改善後0", 2, 2, "改 善 シ ミ ュ レ － シ ョ ン 後"},
    }};
}

// The work-type lines and W are taken as stored, while X2 and Y come from x2Of and yOf during the
// load.
KankoHKColumn LoadKankoHKColumn(db::Connection& c, const KankoHKSetting& s) {
    KankoHKColumn col;
    col.heading = QString::fromUtf8(s.heading);
    // With GLB_Kessanki at 12, the previous block reads period 11.
    const int period = GLB.GLB_Kessanki - (s.previousPeriod ? 1 : 0);
    const QString column = QString::fromUtf8(s.column);
    const ResultSheetData stored = LoadStoredSheetValues(c, period, QString::fromUtf8(s.prefix),
                                                         column, {kKankoHKRows, {codes::kWTotal}});
    // The copy takes as many lines as the loader returns, and rows has room for kKankoHKRows, so
    // the loader must be given that same constant as its row count.
    std::copy(stored.workTypes.begin(), stored.workTypes.end(), col.rows.begin());
    col.w = stored.item(codes::kWTotal);
    col.bases = scores::ReadEffectiveBases(c, period, column);
    col.x2 = x2Of(c, period, s.x2Case).x2;
    // yOf wants a named period and not the number, so previousPeriod is translated a second time
    // and must agree with period above.
    col.y =
        yOf(c, s.previousPeriod ? analysis::YPeriod::Previous : analysis::YPeriod::Current, s.yCase)
            .y;
    return col;
}

KankoHKSheet LoadKankoHKSheet(db::Connection& c, int genjoKaizen) {
    KankoHKSheet sheet;
    sheet.header = ReportHeader::load();
    const auto settings = kankoHKSettings(genjoKaizen);
    for (size_t i = 0; i < settings.size(); ++i) {
        sheet.columns[i] = LoadKankoHKColumn(c, settings[i]);
    }
    return sheet;
}

namespace {

using A = Align;
using F = Font;

// The second block repeats the first this far right.
constexpr float kBlockShift = 116;
constexpr float kBottom = 190.56f;

// The last two boxes hold the scores under each block and are written out in full: 80 + 116 = 196
// and 158 + 116 = 274. A new kBlockShift needs new numbers here.
constexpr Rule kBoxes[] = {
    {7.2f, 13.5f, 282, 30},
    {7.2f, 13.5f, 282, kBottom, 6},
    {80, kBottom, 158, 195.66f, 6},
    {196, kBottom, 274, 195.66f, 6},
};

constexpr Rule kPageRules[] = {
    {50, 17.5f, 282, 17.5f},
    {7.2f, 30, 282, 30, 5},
};

// One block's rules; the second block draws them shifted.
constexpr Rule kBlockRules[] = {
    {49.5f, 13.5f, 49.5f, kBottom}, {50, 13.5f, 50, kBottom},     {62, 17.5f, 62, kBottom},
    {80, 21.5f, 80, kBottom},       {90, 17.5f, 90, kBottom},     {108, 21.5f, 108, kBottom},
    {116, 21.5f, 116, kBottom},     {124, 21.5f, 124, kBottom},   {132, 21.5f, 132, kBottom},
    {140, 21.5f, 140, kBottom},     {148, 21.5f, 148, kBottom},   {156, 21.5f, 156, kBottom},
    {107, kBottom, 107, 195.66f},   {134, kBottom, 134, 195.66f}, {62, 21.5f, 166, 21.5f},
};

constexpr TextItem kPageTexts[] = {
    {"経営事項審査  シミュレーション総合比較表(総合評点)", A::L, 84, 0, 2, F::PG, 13},
    {"建 設 工 事 の 種 類", A::L, 14, 0, 20.5f, F::PM, 9},
};

constexpr TextItem kBlockTexts[] = {
    {"総合", A::L, 53, 0, 18.5f, F::PM, 9},
    {"評点", A::L, 53, 0, 22, F::PM, 9},
    {"(Ｐ)", A::L, 53.5f, 0, 25.5f, F::PM, 9},
    {"完成工事高", A::L, 67.5f, 0, 18, F::PM, 9},
    {"元請完成工事高・技術職員数", A::L, 101, 0, 18, F::PM, 9},
    {"評点", A::L, 82, 0, 22.5f, F::PM, 9},
    {"(Ｘ1)", A::L, 82, 0, 26, F::PM, 9},
    {"監理", A::L, 109, 0, 24, F::PM, 9},
    {"１級", A::L, 117, 0, 24, F::PM, 9},
    {"補佐", A::L, 125, 0, 24, F::PM, 9},
    {"基幹", A::L, 133, 0, 24, F::PM, 9},
    {"２級", A::L, 141, 0, 24, F::PM, 9},
    {"他", A::L, 150, 0, 24, F::PM, 9},
    {"評点", A::L, 158, 0, 22.5f, F::PM, 9},
    {"(Ｚ)", A::L, 158, 0, 26, F::PM, 9},
    {"評点(Ｗ)", A::L, 108, 0, 191.86f, F::M, 9},
    {"評点(Ｙ)", A::L, 135, 0, 191.86f, F::M, 9},
};

// The pitch 4.84 also stands in kCaptions and drawBlock; all three must change together, or values
// leave their rows.
constexpr RowGrid kGrid{30, 4.84f, kKankoHKRows, 7.2f, 282, 12};
constexpr CaptionLayout kCaptions{8, 14, 14, 20, 45, 31, 4.84f, F::M, F::M, 9};

// Right edges of a row: P, average completed amount, X1, average
// prime-contract amount, 監理, １級, 補佐, 基幹, ２級, 他, Z. The １級 and 補佐
// values end on their cell borders.
constexpr std::array<float, 11> kValueX{61, 79, 89, 107, 115, 124, 132, 139, 147, 155, 165};
constexpr std::array<float, 3> kScoreX{106, 133, 157};  // X2, W, Y

// The order has to match kValueX. The 補佐 count is staff[5] but prints third among the staff,
// between staff[1] and staff[2].
std::array<QString, 11> rowTexts(const WorkTypeLine& w) {
    return {commaText(w.p),        commaText(w.completed[2]),
            commaText(w.x1),       commaText(w.prime[2]),
            commaText(w.staff[0]), commaText(w.staff[1]),
            commaText(w.staff[5]), commaText(w.staff[2]),
            commaText(w.staff[3]), commaText(w.staff[4]),
            commaText(w.z)};
}

void drawBlock(const KankoHKColumn& col, float dx, print::PrintTarget& t) {
    drawRules(kBlockRules, t, dx);
    drawTexts(kBlockTexts, t, dx);
    drawText(col.heading, A::L, 84.5f + dx, 0, 14.2f, F::PM, 9, t);
    const QString years =
        col.bases.years == 2 ? QStringLiteral("2年平均") : QStringLiteral("3年平均");
    drawText(years, A::L, 65.5f + dx, 0, 24, F::PM, 9, t);
    drawText(years, A::L, 93 + dx, 0, 24, F::PM, 9, t);
    drawText(col.bases.equity == 1 ? QStringLiteral("Ｘ2(基準)") : QStringLiteral("Ｘ2(2年)"), A::L,
             81 + dx, 0, 191.86f, F::M, 9, t);

    for (int p = 0; p < kKankoHKRows; ++p) {
        const WorkTypeLine& w = col.rows[size_t(p)];
        // A work type without a P stays blank as a whole, its amounts and staff included; only its
        // caption and rules show.
        if (w.p == 0) continue;
        const auto texts = rowTexts(w);
        drawValueRow(kValueX, texts, 31.5f + 4.84f * static_cast<float>(p), F::M, 8, t, dx);
    }
    const std::array<QString, 3> scores{commaText(col.x2), commaText(col.w), commaText(col.y)};
    drawValueRow(kScoreX, scores, 192.22f, F::M, 8, t, dx);
}

}  // namespace

void DrawKankoHKSheet(const KankoHKSheet& sheet, print::PrintTarget& t) {
    drawForm({kBoxes, kPageRules, kGrid, {271.5f, 0.8f, 9, 8, 8.8f, 11, 236, 4.5f, 10}, kPageTexts},
             sheet.header, t);
    // The captions stand once at the left and serve both blocks, so both must keep the same row
    // order.
    drawCaptions(kCaptions, captionRowsInOrder().first(kKankoHKRows), t);
    for (size_t i = 0; i < sheet.columns.size(); ++i) {
        // The left block gets a shift of 0 and the right one 116, which moves the right edge of P
        // from 61 to 177.
        drawBlock(sheet.columns[i], kBlockShift * static_cast<float>(i), t);
    }
}

Rpt_KankoHK::Rpt_KankoHK(QWidget* parent) : ReportFrame(kTraits, parent) {
    setObjectName(QStringLiteral("Rpt_KankoHK"));
}

// GLB_GenjoKaizen is read at each call, so without setMode the value at load time counts.
int Rpt_KankoHK::mode() const { return mode_.value_or(GLB.GLB_GenjoKaizen); }

void Rpt_KankoHK::LoadReportData() {
    db::Connection c = db::OpenMainDatabase();
    sheet_ = LoadKankoHKSheet(c, mode());
}

void Rpt_KankoHK::DrawReport(print::PrintTarget& target) { DrawKankoHKSheet(sheet_, target); }

// mode_ is kept, so a later load compares under the same mode.
void Rpt_KankoHK::releaseReportData() { sheet_ = KankoHKSheet{}; }

}  // namespace reports
