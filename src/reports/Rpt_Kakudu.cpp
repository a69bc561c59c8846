/*
 * Draws a one-page grading simulation result as sections stacked from top to bottom at fixed
 * coordinates. drawPage looks up the method number in kMethods, and that row decides which boxes
 * accompany the objective and subjective comments and which result panel closes the page. The
 * figures arrive as finished text in GradingReportData, so the code here chooses positions, fonts
 * and visibility but calculates no scores. Small helpers fit text into boxes, split comments into
 * lines and supply the column positions of the two panels.
 */
#include "reports/Rpt_Kakudu.h"

#include <QLabel>

#include "print/PrintDate.h"
#include "print/Prt_ModSet.h"
#include "reports/ReportKit.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace reports {

using grading::GradePanelText;
using grading::GradeRowText;
using grading::GradingReportData;
using grading::SplitComment;

namespace {

// Functions instead of copies, so the font family is read from ReportFrame at the moment of
// drawing.
const QString& M() { return print::ReportFrame::FontPMincho; }
const QString& G() { return print::ReportFrame::FontPGothic; }

// What the two element boxes and the result panel hold, by method.
enum class Objective { Comment, Amounts, MaxScore };
// Comment adds no box, Granted adds one for the granted points, and Area adds one for inside or
// outside the city. The comment lines print in all three cases.
enum class Subjective { Comment, Granted, Area };
// B has an extra amount column that A lacks; None ends the page after the comments.
enum class Panel { None, A, B };

// A new method needs a row in kMethods, otherwise it gets the fallback of layoutOf.
struct MethodLayout {
    int method;
    Objective objective;
    Subjective subjective;
    Panel panel;
};

// clang-format off
constexpr MethodLayout kMethods[] = {
    {1,   Objective::Comment,  Subjective::Comment, Panel::A},
    {2,   Objective::Comment,  Subjective::Granted, Panel::A},
    {3,   Objective::Comment,  Subjective::Granted, Panel::B},
    {101, Objective::Amounts,  Subjective::Area,    Panel::B},
    {102, Objective::MaxScore, Subjective::Granted, Panel::A},
    {103, Objective::Comment,  Subjective::Granted, Panel::A},
    {401, Objective::Comment,  Subjective::Comment, Panel::A},
    {402, Objective::Comment,  Subjective::Comment, Panel::A},
    {403, Objective::Comment,  Subjective::Comment, Panel::A},
    {411, Objective::Comment,  Subjective::Comment, Panel::B},
    {501, Objective::Comment,  Subjective::Comment, Panel::A},
    {502, Objective::Comment,  Subjective::Granted, Panel::A},
};
// clang-format on

MethodLayout layoutOf(int method) {
    for (const MethodLayout& m : kMethods) {
        if (m.method == method) return m;
    }
    // An unlisted method still prints its header and comments, but no extra boxes and no result
    // panel. Method 4, for example, ends up here.
    return {method, Objective::Comment, Subjective::Comment, Panel::None};
}

// A figure right-aligned at x in the room its row leaves it.
void figure(const QString& text, float x, float y, print::PrintTarget& t) {
    drawFigure(text, Align::R, x, y, Font::PG, 11, t);
}
// Prt_Text takes a family name and drawFigure a Font value; this converts the first to the second.
// Any name other than the Mincho one becomes Gothic.
Font fontOf(const QString& name) { return name == M() ? Font::PM : Font::PG; }

// A typed text in its box, left-aligned at x, fitted before the box's
// right side at boxRight.
void inBox(const QString& text, print::PrintTarget& t, float x, float y, uint8_t size,
           float boxRight) {
    // The 0.5 keeps the text off the box's right line: a text at x 32 in a box ending at 58 has
    // 25.5 to fit into.
    Prt_TextFitted(text, t, print::TextAlign::Left, x, y, G(), size, boxRight - 0.5f - x);
}

// The comment's lines from y0 + 4k on, k from 1.
void drawComment(const QString& text, print::PrintTarget& t, float y0) {
    // The loop sets no limit on the lines. From y0 47 the seventh line stands at 75, the last to
    // start inside the objective box that ends at 79.
    const QStringList lines = SplitComment(text);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        Prt_Text(lines[k], t, 14, y0 + 4 * float(k + 1), M(), 9);
    }
}

// The columns of the two result panels.
struct PanelLayout {
    // The dividers cover just the lower half of the heading, because the upper half is one title
    // across all result columns.
    std::vector<float> dividers;                          // lower heading dividers, y 197 to 204
    std::vector<float> columns;                           // column lines, y 207 to 247
    // The heading texts are UTF-8 literals and must go through QString::fromUtf8 when drawn.
    std::vector<std::pair<const char*, float>> headings;  // at y 198.5
    // Right edges of P, amount (B only), X1, Z, score.
    float p, amount, x1, z, score;
};

// Both layouts are built on the first call and kept, so the returned reference stays valid. Any
// value but B gives A; drawPage returns before None could reach this point.
const PanelLayout& panelLayout(Panel p) {
    static const PanelLayout a{
        {104, 133, 161},
        {11, 32, 76, 104, 133, 161, 189},
        {{"経審(P)", 83}, {"完工高(X1)", 109.5f}, {"技術者(Z)", 138.5f}, {"格付点数", 167}},
        94,
        0,
        122,
        152,
        180};
    // Panel B narrows the other result columns to make room for the amount. In panel A the amount
    // edge is a placeholder 0 that is never read.
    static const PanelLayout b{{97, 123, 146, 166},
                               {11, 32, 76, 97, 123, 146, 166, 189},
                               {{"経審(P)", 81},
                                {"完工高(千円)", 99},
                                {"完工高(X1)", 125},
                                {"技術者(Z)", 148},
                                {"格付点数", 169}},
                               91,
                               118,
                               139,
                               161,
                               182};
    return p == Panel::B ? b : a;
}

// `which` selects the column positions and must match the panel whose texts are passed in `panel`.
void drawResultPanel(const GradePanelText& panel, Panel which, print::PrintTarget& t) {
    const PanelLayout& L = panelLayout(which);
    Prt_Box(t, 10, 182, 190, 265, 2, 0);
    Prt_Text(QStringLiteral("格付シミュレーション結果"), t, 13, 184, G(), 12);
    Prt_Box(t, 11, 190, 189, 204, 1, 0);
    Prt_Line(t, 32, 190, 32, 204, 1, 0);
    Prt_Line(t, 76, 190, 76, 204, 1, 0);
    Prt_Line(t, 76, 197, 189, 197, 1, 0);
    for (float x : L.dividers) Prt_Line(t, x, 197, x, 204, 1, 0);
    Prt_Text(QStringLiteral("格付等級"), t, 13.5f, 195, G(), 11);
    Prt_Text(QStringLiteral("格付基準"), t, 46, 195, G(), 11);
    Prt_Text(QStringLiteral("貴社格付シミュレーション結果"), t, 108, 192, G(), 11);
    for (const auto& [text, x] : L.headings)
        Prt_Text(QString::fromUtf8(text), t, x, 198.5f, G(), 11);
    // Six lines enclose five rows of 8, from 207 to 247; the column lines and the X2, W and Y
    // boxes below rely on that bottom edge.
    for (int i = 0; i < 6; ++i) {
        const float y = 207 + 8 * float(i);
        Prt_Line(t, 11, y, 189, y, 1, 0);
    }
    for (float x : L.columns) Prt_Line(t, x, 207, x, 247, 1, 0);

    for (int i = 0; i < 5; ++i) {
        const GradeRowText& r = panel.rows[i];
        const float dy = 8 * float(i);
        // A row without a P has its name and limits set in Mincho, any other row in Gothic, so the
        // font sets apart the rows that carry a result.
        const QString& font = r.p.isEmpty() ? M() : G();
        Prt_TextCenter(r.name, t, 21, 209.5f + dy, font, 12);
        // The limits end at 44 and 64 so that their words, starting at 45 and 65, follow directly.
        // The limits print even on a row that is not visible; the words do not.
        reports::drawFigure(r.lower, Align::R, 44, 209.6f + dy, fontOf(font), 11, t);
        reports::drawFigure(r.upper, Align::R, 64, 209.6f + dy, fontOf(font), 11, t);
        if (r.visible) {
            if (r.lowerWordVisible) Prt_Text(r.lowerWord, t, 45, 210 + dy, font, 10);
            if (r.upperWordVisible) Prt_Text(r.upperWord, t, 65, 210 + dy, font, 10);
        }
        // Panel A prints its scores only on shown rows, panel B on every row.
        if (which == Panel::A && !r.visible) continue;
        figure(r.p, L.p, 210 + dy, t);
        if (which == Panel::B) figure(r.amount, L.amount, 210 + dy, t);
        figure(r.x1, L.x1, 210 + dy, t);
        figure(r.z, L.z, 210 + dy, t);
        figure(r.score, L.score, 210 + dy, t);
    }

    // These boxes and their figures keep the same place in both panels. Their right edges 122, 152
    // and 180 equal panel A's X1, Z and score columns, so they line up with the columns of A but
    // not of B.
    Prt_Box(t, 104, 247, 133, 255, 1, 0);
    Prt_Box(t, 133, 247, 161, 255, 1, 0);
    Prt_Box(t, 161, 247, 189, 255, 1, 0);
    Prt_Text(QStringLiteral("X2:"), t, 106, 249, G(), 11);
    Prt_Text(QStringLiteral("W:"), t, 135, 249, G(), 11);
    Prt_Text(QStringLiteral("Y:"), t, 163, 249, G(), 11);
    figure(panel.x2, 122, 249, t);
    figure(panel.w, 152, 249, t);
    figure(panel.y, 180, 249, t);
}

}  // namespace

Rpt_Kakudu::Rpt_Kakudu(QWidget* parent) : print::ReportFrame(kTraits, parent) {
    setObjectName(QStringLiteral("Rpt_Kakudu"));
    setWindowTitle(QStringLiteral(" 印刷プレビュー"));
    setNote(
        QStringLiteral("［頁設定］の用紙ｻｲｽﾞ・印刷の向きは、指定に関わらず「A4、縦」となります。"));
    // The label is fetched after setNote and skipped if it is absent. Once renamed, it can no
    // longer be found as Lbl_Note.
    if (auto* note = findChild<QLabel*>(QStringLiteral("Lbl_Note"))) {
        note->setObjectName(QStringLiteral("Label1"));
    }
}

void Rpt_Kakudu::drawPage(const GradingReportData& d, print::PrintTarget& t) {
    const MethodLayout layout = layoutOf(d.method);

    // Header.
    if (app::isOfficeMode()) Prt_FigureRight(GLB.GLB_JimusyoMei, t, 189.5f, 16, M(), 9);
    Prt_Text(print::printDateLine(print::todayShortDate()), t, 158.5f, 20.5f, M(), 10);
    QString title = QStringLiteral("格付シミュレーション");
    // `before` is tested first and wins if both flags are set; with neither, the title has no
    // prefix.
    if (d.before) {
        title = QStringLiteral("改善前　") + title;
    } else if (d.after) {
        title = QStringLiteral("改善後　") + title;
    }
    Prt_TextSpread(title, t, 60, 124, 15, G(), 18);

    // The body and the class.
    Prt_Box(t, 10, 27, 190, 34, 2, 0);
    Prt_Text(QStringLiteral("発注機関"), t, 14, 29, G(), 10);
    Prt_Box(t, 30, 28, 58, 33, 1, 0);
    // The last argument repeats the right side of the box drawn just before, here 58, and has to
    // move with it.
    inBox(d.bodyName, t, 32, 29, 10, 58);
    Prt_Text(QStringLiteral("工事種類指定"), t, 61, 29, G(), 10);
    Prt_Box(t, 85, 28, 113, 33, 1, 0);
    inBox(d.className, t, 87, 29, 10, 113);

    // Objective points.
    Prt_Box(t, 10, 42, 190, 79, 2, 0);
    Prt_Text(QStringLiteral("客観的要素"), t, 13, 43.5f, G(), 12);
    // Amounts puts four boxes on the heading line and MaxScore one; Comment leaves the line with
    // its heading alone.
    if (layout.objective == Objective::Amounts) {
        Prt_Text(QStringLiteral("完工高"), t, 38, 43.9f, G(), 10);
        Prt_Text(QStringLiteral("下水道"), t, 50, 43.9f, G(), 10);
        Prt_Box(t, 62, 43.5f, 82, 47.5f, 1, 0);
        inBox(d.sewer, t, 68, 43.9f, 10, 82);
        Prt_Text(QStringLiteral("土木"), t, 83, 43.9f, G(), 10);
        Prt_Box(t, 91, 43.5f, 111, 47.5f, 1, 0);
        inBox(d.civilRest, t, 97, 43.9f, 10, 111);
        Prt_Text(QStringLiteral("とび・土工"), t, 113, 42.5f, G(), 8);
        Prt_Text(QStringLiteral("（土木）"), t, 114.2f, 45.5f, G(), 8);
        Prt_Box(t, 129, 43.5f, 149, 47.5f, 1, 0);
        inBox(d.tobiCivil, t, 137, 43.9f, 10, 149);
        Prt_Text(QStringLiteral("とび・土工"), t, 152.5f, 42.5f, G(), 8);
        Prt_Text(QStringLiteral("（建築）"), t, 153.5f, 45.5f, G(), 8);
        Prt_Box(t, 169, 43.5f, 189, 47.5f, 1, 0);
        inBox(d.tobiBuilding, t, 173, 43.9f, 10, 189);
    } else if (layout.objective == Objective::MaxScore) {
        Prt_Text(QStringLiteral("最高点数"), t, 41, 43.9f, G(), 10);
        Prt_Box(t, 56, 43.5f, 76, 47.5f, 1, 0);
        inBox(d.maxScore, t, 63, 43.9f, 10, 76);
    }
    // Runs for each kind of objective section. The first line falls at 51, clear of the boxes that
    // end at 47.5.
    drawComment(d.objective, t, 47);

    // Subjective points.
    Prt_Box(t, 10, 87, 190, 126, 2, 0);
    Prt_Text(QStringLiteral("主観的要素"), t, 13, 88.5f, G(), 12);
    if (layout.subjective == Subjective::Granted) {
        Prt_Text(QStringLiteral("付与点数"), t, 41, 88.9f, G(), 10);
        Prt_Box(t, 56, 88.5f, 76, 92.5f, 1, 0);
        Prt_Text(d.granted, t, 63, 88.9f, G(), 10);
    } else if (layout.subjective == Subjective::Area) {
        Prt_Text(QStringLiteral("市内・市外指定"), t, 41, 88.9f, G(), 10);
        Prt_Box(t, 39, 88.5f, 81, 92.5f, 1, 0);
        // `inside` takes precedence over `outside`; with neither set, the box shows its label and
        // no choice.
        if (d.inside) {
            Prt_Text(QStringLiteral("【市内】"), t, 70, 88.9f, G(), 10);
        } else if (d.outside) {
            Prt_Text(QStringLiteral("【市外】"), t, 70, 88.9f, G(), 10);
        }
    }
    drawComment(d.subjective, t, 92);

    // Other comments.
    Prt_Box(t, 10, 129, 190, 176, 2, 0);
    Prt_Text(QStringLiteral("その他コメント"), t, 13, 130.5f, G(), 12);
    drawComment(d.other, t, 134);

    // The panel is the last section, so leaving here omits nothing else.
    if (layout.panel == Panel::None) return;
    // The same panel value chooses both the texts and the layout, which keeps panelA's texts out
    // of B's columns and the reverse.
    drawResultPanel(layout.panel == Panel::B ? d.panelB : d.panelA, layout.panel, t);
}

}  // namespace reports
