/*
 * Loads one section of the statement lines from the database and draws it as a one-page table, for
 * the preview and for printing. The report object keeps the page between the two steps:
 * loadSection fills page_, and DrawReport only draws what is there. For a single section the page
 * is loaded once by LoadReportData. For the all-sections choice the preview draws a notice, and
 * preparePrintJob loads a new section before its job is drawn.
 */
#include "statements/screens/Rpt_KsZai.h"

#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/DataVersion.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "print/Prt_ModSet.h"
#include "state/GlobalState.h"

namespace statements {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// An amount that formats to nothing is printed as "0", so the four amount columns have no gaps.
QString amount(const QVariant& v) {
    const QString s = FormatComma(v);
    return s.isEmpty() ? QStringLiteral("0") : s;
}

const QString& bodyFont() { return print::ReportFrame::FontPMincho; }
const QString& titleFont() { return print::ReportFrame::FontPGothic; }

}  // namespace

KsZaiPage LoadKsZaiPage(db::Connection& c, int period, CodeRange range) {
    KsZaiPage page;
    page.header = print::ReportHeader::load();
    page.range = range;

    // The left join keeps a line whose class has no row in KmkBunrui; its class name is then null
    // and prints empty. A null print mark counts as 0, so such a line is printed.
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT KmkBunrui.分類名, Ks_Zaihyo.建設科目名, Ks_Zaihyo.正負識別, Ks_Zaihyo.金額, "
        "Ks_Zaihyo.借方, Ks_Zaihyo.貸方, Ks_Zaihyo.改善後残高 "
        "FROM Ks_Zaihyo LEFT JOIN KmkBunrui ON Ks_Zaihyo.科目分類識別 = KmkBunrui.科目分類識別 "
        "WHERE Ks_Zaihyo.決算期=? AND Ks_Zaihyo.建設科目CD>=? AND Ks_Zaihyo.建設科目CD<=? "
        "AND IFNULL(Ks_Zaihyo.非印刷識別, 0)=0 ORDER BY Ks_Zaihyo.建設科目CD;"));
    s.bindAll(period, range.from, range.to);
    // Stops at 42 lines even if the query has more, because the table drawn below has room for no
    // more.
    while (s.next() && static_cast<int>(page.lines.size()) < kMaxLines) {
        // The values follow the order of the SELECT list, so the two must be changed together.
        page.lines.push_back({text(s.value(0)), text(s.value(1)), text(s.value(2)),
                              amount(s.value(3)), amount(s.value(4)), amount(s.value(5)),
                              amount(s.value(6))});
    }
    return page;
}

void DrawKsZaiPage(const KsZaiPage& page, print::PrintTarget& t) {
    const QString& body = bodyFont();
    Prt_Line(t, 5, 15, 190, 15, 2, 0);
    Prt_Line(t, 5, 21, 190, 21, 2, 0);
    Prt_TextCenter(QStringLiteral("建　設　財　務　諸　表"), t, 95, 5, titleFont(), 16);
    // After the title, so that a long office name keeps clear of it.
    if (page.header.officeMode) Prt_FigureRight(page.header.jimusyoMei, t, 190, 6, body, 9);
    // The company line ends before the print date beside it.
    Prt_TextFitted(page.header.companyLine(), t, print::TextAlign::Left, 8, 10.5f, body, 9,
                   162.5f - 8 - 2);
    Prt_Text(page.header.dateLine(), t, 162.5f, 10.5f, body, 9);

    const float head = 16.5f;
    Prt_Text(QStringLiteral("分類"), t, 8, head, body, 9);
    Prt_Text(QStringLiteral("勘定科目名"), t, 32, head, body, 9);
    Prt_Text(QStringLiteral("±"), t, 75, head, body, 9);
    Prt_Text(QStringLiteral("金額"), t, 96, head, body, 9);
    Prt_Text(QStringLiteral("借方"), t, 123, head, body, 9);
    Prt_Text(QStringLiteral("貸方"), t, 150, head, body, 9);
    Prt_Text(QStringLiteral("改善後残高"), t, 167, head, body, 9);

    int n = 0;
    for (const KsZaiLine& line : page.lines) {
        ++n;
        // Rows are 6 units apart below the heading row at 16.5: the first line is drawn at 22.5
        // and its rule at 27, the 42nd at 268.5 and its rule at 273.
        const float y = static_cast<float>(6 * n + 16.5);
        // A long name keeps to its column.
        Prt_TextFitted(line.bunruiMei, t, print::TextAlign::Left, 8, y, body, 9, 32 - 8 - 1);
        // The width runs to the start of the next column less a gap of 1: 75 - 32 - 1 = 42.
        Prt_TextFitted(line.kamokuMei, t, print::TextAlign::Left, 32, y, body, 9, 75 - 32 - 1);
        Prt_Text(line.seifu, t, 75, y, body, 9);
        Prt_FigureRight(line.kingaku, t, 106, y, body, 9);
        Prt_FigureRight(line.karikata, t, 133, y, body, 9);
        Prt_FigureRight(line.kashikata, t, 160, y, body, 9);
        Prt_FigureRight(line.kaizengo, t, 187, y, body, 9);
        const float rule = static_cast<float>(6 * n + 21);
        Prt_Line(t, 5, rule, 190, rule, 1, 0);
    }
    // The 42nd line's rule falls on the closing rule.
    Prt_Line(t, 5, 273, 190, 273, 2, 0);
}

void DrawKsZaiAllNotice(print::PrintTarget& t) {
    Prt_TextCenter(QStringLiteral("建設業財務諸表の全印刷を行います。"), t, 75, 50, titleFont(),
                   16);
    Prt_TextCenter(QStringLiteral("プリンタの準備をして、印刷ボタンを押して下さい。"), t, 75, 60,
                   titleFont(), 16);
}

// -------------------------------------------------------------- Rpt_KsZai

Rpt_KsZai::Rpt_KsZai(QWidget* parent)
    : ReportFrame(kTraits, parent), selection_(GLB.GLB_KsZaiPrtSel) {
    setObjectName(QStringLiteral("Rpt_KsZai"));
}

// The page is emptied before the database is opened, so a failure leaves an empty page and not the
// section loaded before.
void Rpt_KsZai::loadSection(int section) {
    page_ = KsZaiPage{};
    db::Connection c = db::OpenMainDatabase();
    // By the layout the period is read by, as its sheets and scores are: a
    // national period of the layout before 2008 (53 in a region "01"
    // installation) prints the 729 they show and count.
    const int period = GLB.GLB_Kessanki;
    page_ = LoadKsZaiPage(c, period, KsZaiSection(section, layoutDataVersion(c, period)));
}

void Rpt_KsZai::LoadReportData() {
    // The all-sections preview shows a notice; the sections are loaded one
    // by one as they are printed.
    if (allSections()) return;
    // selection_ was copied when the report was created, so a later change of the global does not
    // alter an open preview.
    loadSection(selection_);
}

void Rpt_KsZai::DrawReport(print::PrintTarget& target) { DrawKsZaiPage(page_, target); }

void Rpt_KsZai::DrawPreviewPage(print::PrintTarget& target) {
    if (allSections()) {
        DrawKsZaiAllNotice(target);
    } else {
        DrawKsZaiPage(page_, target);
    }
}

QColor Rpt_KsZai::previewBackground() const {
    return allSections() ? print::vbColor(print::kCaptionTextColor) : print::vbColor(print::kWhite);
}

// The job number doubles as the section number in preparePrintJob, so the count of 12 gives
// sections 0 to 11.
int Rpt_KsZai::printJobCount() const { return allSections() ? kSectionCount : 1; }

// With a single section there is nothing to do: page_ already holds it from LoadReportData.
void Rpt_KsZai::preparePrintJob(int job) {
    if (allSections()) loadSection(job);
}

void Rpt_KsZai::releaseReportData() { page_ = KsZaiPage{}; }

}  // namespace statements
