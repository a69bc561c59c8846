// Every report page at its default margins (also those an older file gets
// when it is opened) with every figure at its widest legal value: no ink
// within 5 mm of the paper's edge, where printers leave it out, and no text
// over another.

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <functional>
#include <memory>

#include "CompanyFixture.h"
#include "TestAppFolder.h"
#include "analysis/AdviceSheet.h"
#include "database/CodeLists.h"
#include "database/DataVersion.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "print/PrintTarget.h"
#include "print/ReportFrame.h"
#include "reports/ComparisonReport.h"
#include "reports/ComparisonSheet.h"
#include "reports/Kekka2012Layout.h"
#include "reports/Rpt_Advice.h"
#include "reports/Rpt_BsekiHK.h"
#include "reports/Rpt_Gekihen.h"
#include "reports/Rpt_Kakudu.h"
#include "reports/Rpt_KankoHK.h"
#include "reports/Rpt_Keiei.h"
#include "reports/Rpt_KeieiHK.h"
#include "reports/Rpt_Kekka.h"
#include "reports/Rpt_Kekka_2011.h"
#include "reports/Rpt_Kekka_2012.h"
#include "reports/Rpt_Ychart.h"
#include "reports/Rpt_YchartHK.h"
#include "state/GlobalState.h"
#include "statements/screens/Rpt_KsZai.h"

namespace {

using print::PrintOp;
using Draw = std::function<void(print::PrintTarget&)>;

// The widest values the entry screens and the engine let through.
constexpr int64_t kAmount = 1999999999;   // thousand yen
constexpr int64_t kSigned = -1999999999;  // an amount that may fall below zero
constexpr int kScore = 1888;              // any score: four digits
// Four digits, the widest staff count used here; sheets that print several counts side by side get
// it in all of them.
constexpr int kStaff = 9999;
constexpr float kRatio = -76.543f;
const QString kYen = QStringLiteral("-99,999,999,999");  // eleven typed digits
// Taken off both sides of the paper when the test builds its inner rectangle: an A4 portrait page
// of 210 x 297 mm leaves 200 x 287 mm for ink.
constexpr double kEdgeMm = 5;

// The same heading goes on every page of the test. Its print date is a fixed text, so the measured
// width does not change with the day of the run.
print::ReportHeader widestHeader() {
    print::ReportHeader h;
    h.jigyoMei = QString(25, QChar(0x5EFA));  // 25 full-width characters
    h.kessanki = 999;
    h.officeMode = true;
    h.jimusyoMei = QString(12, QChar(0x4E8B));
    h.printDate = QStringLiteral("2025/12/31");
    return h;
}

// Shared by the result sheets, the comparison columns and the Rpt_KankoHK columns, so a change of
// width here reaches all of them.
reports::WorkTypeLine widestLine() {
    reports::WorkTypeLine w;
    w.p = w.x1 = w.z = w.z1 = w.z2 = kScore;
    w.completed = {kAmount, kAmount, kAmount};
    w.prime = {kAmount, kAmount, kAmount};
    w.staff = {kStaff, kStaff, kStaff, kStaff, kStaff, kStaff};
    w.x1Stored = w.zStored = true;
    return w;
}

// The W items written as words (membership, law compliance, audit, ISO and
// the like): `word` is their code; every other item its widest number.
bool isWordItem(int code) {
    // Both ends of the ranges count: 101 and 106 are words, as are 235 and 239. A code added here
    // stops getting a number from widestItem, because that function asks this one first.
    return (code >= 101 && code <= 106) || code == 121 || code == 131 || code == 141 ||
           code == 211 || code == 214 || code == 215 || (code >= 235 && code <= 239);
}
// Words are settled first, then the single codes of the switch, then the default. With word = 2,
// code 235 gives 2, code 223 gives 100 from its own case, code 225 falls to the default and gives
// 9999, and code 110, outside 221 to 232, gives -188.
int64_t widestItem(int code, int64_t word) {
    if (isWordItem(code)) return word;
    switch (code) {
        case 151:
        case 152:
            return kAmount;  // research costs, thousand yen
        case 200:
            return kScore;  // W
        case 111:
            return 99;  // years in business
        case codes::kAverageBasis:
            return 3;  // the years of the averages
        case 224:
        case 227:
        case 233:
            return 10;  // the points of the young and the skilled staff
        case 212:
            return 999;  // machines
        case 223:
        case 226:
            return 100;  // a ratio in per cent
        default:
            // Staff counts of the later rules; the points of an item.
            return code >= 221 && code <= 232 && code != 224 && code != 227 ? kStaff : -188;
    }
}

// W items: every code at its widest (words by `item`).
reports::ResultSheetData widestData(const std::vector<int>& codes, int64_t item) {
    // Only the codes passed in receive an item, so the caller must hand over the code list of the
    // very layout it will draw; `item` reaches the word codes alone, the numbers do not vary with
    // it.
    reports::ResultSheetData d;
    // The result is dereferenced at once, so this relies on sheet case 1 existing.
    d.sheetCase = *reports::resultSheetCase(1);
    d.workTypes.assign(codes::kWorkTypeCount, widestLine());
    d.completedTotals = {kAmount, kAmount, kAmount};
    d.primeTotals = {kAmount, kAmount, kAmount};
    for (int code : codes) {
        // Value and stored mark are set together, so that no code of the list has one without the
        // other.
        d.items[code] = widestItem(code, item);
        d.storedItems.insert(code);
    }
    // The raw bases take the negative amount: its minus sign makes it one character longer than
    // kAmount.
    d.x21BaseRaw = d.x22BaseRaw = kSigned;
    d.x21Score = d.x22Score = d.x2Score = d.yScore = kScore;
    d.yRatios.fill(kRatio);
    d.yAmounts.fill(kSigned);
    return d;
}

// Serves both the comparison columns and the Y reports. The score and the constant `a` are set on
// their own, not worked out from the ratios, so the figures need not agree with one another; only
// their width counts.
analysis::YRun widestRun() {
    analysis::YRun r;
    r.inputs.fill(kSigned);
    r.ratios.fill(kRatio);
    r.rates.fill(100.0f);
    r.a = -12.34f;
    r.y = kScore;
    return r;
}

// The item codes come from the layout and the rule version from the caller, so one layout can be
// tried under several rules with the same rows filled.
reports::ComparisonColumn widestColumn(int ruleVersion, int64_t item,
                                       const reports::ComparisonLayout& layout) {
    reports::ComparisonColumn col;
    col.ruleVersion = ruleVersion;
    col.holdsRow211 = true;
    col.stored = widestData(reports::layoutCodes(layout), item);
    col.x2.x2 = kScore;
    col.x2.x21Base = kAmount;
    col.x2.x22Base = kAmount;
    col.y = widestRun();
    col.bases = {2, 3};
    col.p.fill(kScore);
    return col;
}

// The data of one side of the Rpt_BsekiHK sheet; the caller assigns the same column to left and
// right, so both halves are full at once.
reports::FormerColumn widestFormer() {
    reports::FormerColumn c;
    reports::FormerWorkType w;
    w.average = kAmount;
    w.x1 = w.z = w.p = kScore;
    w.staffBase = {kStaff, kStaff, kStaff};
    w.staffPrevious = {kStaff, kStaff, kStaff};
    c.workTypes.fill(w);
    c.indicators.fill(kRatio);
    c.groupPoints.fill(-188.88f);
    c.y = c.equityPoints = c.staffPoints = c.x2 = c.w = kScore;
    c.equity = kSigned;
    c.staffCount = kStaff;
    c.deaths = c.injuries = 999.99f;
    c.safetyPoints = -188.8f;
    c.codeTexts.fill(QStringLiteral("適用外"));
    c.unpaidWages = kStaff;
    c.welfarePoints = -188;
    c.years = 99;
    c.yearsPoints = kScore;
    c.accountants = {kStaff, kStaff, kStaff};
    c.accountantPoints = -188.8f;
    c.equityBasis = c.staffBasis = c.averaging = c.x1Method = 2;
    return c;
}

// A report's page as drawn, and where its margins put it.
struct Page {
    // Starts each fault message, so it has to tell apart the variants of one report.
    QString name;
    // The key by which the test looks up the margins; variants of one report share it.
    int reportNo = 0;
    // 2 means landscape, 297 mm wide; any other value is measured as portrait.
    int orientation = 1;
    // Subtracted from the left margin before drawing: a margin of 10 mm with a shift of 4 mm
    // starts the page at 6 mm.
    float leftShiftMm = 0;
    // Runs long after everyPage has returned, so it must own its data or point at something that
    // outlives the call.
    Draw draw;
};

// Copies the number, orientation and shift out of the report's own traits, so the test measures
// with the values the report declares and keeps no second list of them.
void add(std::vector<Page>& pages, const QString& name, const print::ReportTraits& traits,
         Draw draw) {
    pages.push_back({name, traits.reportNo, traits.orientation, traits.leftShiftMm, draw});
}

// Every report, each rule version, legal form and item wording it has, at
// its widest.
std::vector<Page> everyPage(const std::map<int, std::vector<statements::KsZaiPage>>& statements) {
    // The data of each page sits in a shared_ptr captured by its lambda. That keeps it alive after
    // this function ends and lets the std::function, which must be copyable, be copied along with
    // the Page.
    std::vector<Page> pages;
    const auto header = widestHeader();
    // The W items' words at each of their codes (1: 有, 書類提出; 2:
    // 適用なし, 会計参与; 3: 監査人).
    for (int64_t item : {int64_t(0), int64_t(1), int64_t(2), int64_t(3)}) {
        // Joined to the page name, as in "Rpt_Kekka items 2". Without it the four wordings would
        // give equal messages, and the removal of duplicates at the end would merge them.
        const QString with = QStringLiteral(" items %1").arg(item);
        // The two sheets differ only in layout, code list and traits, so one body serves both.
        // Layout and codes travel as pointers, and the layout's is used again at drawing time, so
        // the functions must return references to lasting objects.
        for (const auto& [name, layout, codes, traits] :
             {std::tuple{"Rpt_Kekka", &reports::kekkaLayout2008(), &reports::kekkaCodes2008(),
                         reports::Rpt_Kekka::kTraits},
              std::tuple{"Rpt_Kekka_2011", &reports::kekkaLayout2011(), &reports::kekkaCodes2011(),
                         reports::Rpt_Kekka_2011::kTraits}}) {
            auto sheet = std::make_shared<reports::KekkaSheet>();
            sheet->header = header;
            sheet->kaizenLabel = QStringLiteral("改善後");
            sheet->rows.fill(widestLine());
            sheet->totals.fill(kAmount);
            sheet->bases = {2, 3};
            sheet->data = widestData(*codes, item);
            add(pages, QString::fromLatin1(name) + with, traits,
                [sheet, layout](auto& t) { reports::DrawKekkaSheet(*sheet, *layout, t); });
        }
        // The code list depends on the rule, so the data is built afresh for each: two rules by
        // four wordings make eight pages.
        for (int rule : {codes::kRule2012, codes::kRule2015}) {
            auto sheet = std::make_shared<reports::Kekka2012Sheet>();
            sheet->header = header;
            sheet->data = widestData(reports::kekka2012Codes(rule), item);
            add(pages, QStringLiteral("Rpt_Kekka_2012 rule %1").arg(rule) + with,
                reports::Rpt_Kekka_2012::kTraits,
                [sheet](auto& t) { reports::DrawKekka2012Sheet(*sheet, t); });
        }
        struct Sheet {
            const char* name;
            const reports::ComparisonLayout& layout;
            std::vector<int> rules;
        };
        // The rules listed are those each layout is tried with. They come to ten, so with four
        // wordings this loop adds 40 pages.
        for (const Sheet& s : {
                 Sheet{"Rpt_KaizenHK", reports::kaizen2008Layout(), {1}},
                 Sheet{"Rpt_KaizenHK_2011", reports::kaizen2011Layout(), {2}},
                 Sheet{"Rpt_KaizenHK_2012", reports::kaizen2012Layout(), {3, 4}},
                 Sheet{"Rpt_KaizenHKzen", reports::previousPeriod2008Layout(), {1}},
                 Sheet{"Rpt_KaizenzenHK_2011", reports::previousPeriod2011Layout(), {1, 2}},
                 Sheet{"Rpt_KaizenzenHK_2012", reports::previousPeriod2012Layout(), {2, 3, 4}},
             }) {
            for (int rule : s.rules) {
                auto data = std::make_shared<reports::ComparisonReportData>();
                data->header = header;
                // The 11 listed here is the same 11 passed to DrawComparisonSheet below; change
                // the two together. The name is a long one in mixed half-width and full-width
                // characters.
                data->listed = {{11, QStringLiteral("ﾀｲﾙ・れんが・ﾌﾞﾛｯｸ")}};
                // Has to match the number of columns pushed by the next loop.
                data->columnCount = 5;
                for (int k = 0; k < 5; ++k) data->columns.push_back(widestColumn(rule, item, s.layout));
                // Takes the address of the layout itself, not of `s`: the Sheet entries are gone
                // when the loop ends, while the lambda draws later.
                const reports::ComparisonLayout* layout = &s.layout;
                add(pages, QStringLiteral("%1 rule %2").arg(QLatin1String(s.name)).arg(rule) + with,
                    reports::ComparisonReport::kTraits,
                    [data, layout](auto& t) { reports::DrawComparisonSheet(*layout, *data, 11, t); });
            }
        }
    }

    for (int mode : {2, 4}) {
        auto sheet = std::make_shared<reports::KankoHKSheet>();
        sheet->header = header;
        // All columns are filled alike, so neighbouring figures are at full width at the same
        // time, the case in which they would first run into each other.
        for (auto& col : sheet->columns) {
            col.heading = QStringLiteral("改善後");
            col.rows.fill(widestLine());
            col.x2 = col.y = kScore;
            col.w = kScore;
            col.bases = {2, 3};
        }
        add(pages, QStringLiteral("Rpt_KankoHK mode %1").arg(mode), reports::Rpt_KankoHK::kTraits,
            [sheet](auto& t) { reports::DrawKankoHKSheet(*sheet, t); });
    }
    {
        auto sheet = std::make_shared<reports::GekihenSheet>();
        sheet->header = header;
        for (auto& r : sheet->rows) {
            r.completed2 = r.completed3 = r.prime2 = r.prime3 = kAmount;
            r.p = {kScore, kScore, kScore, kScore};
            // All four flags are set together, so whatever the sheet adds for a best value is
            // measured in every column of every row.
            r.best = {true, true, true, true};
        }
        sheet->y = kScore;
        sheet->w = kScore;
        sheet->total2Years = sheet->total3Years = kScore;
        // These three may fall below zero, so they take the signed amount, unlike the completed
        // and prime amounts above.
        sheet->equityPrevious = sheet->equityCurrent = sheet->equityAverage = kSigned;
        add(pages, QStringLiteral("Rpt_Gekihen"), reports::Rpt_Gekihen::kTraits,
            [sheet](auto& t) { reports::DrawGekihenSheet(*sheet, t); });
    }
    // Each pass feeds one data page to two reports: false gives Rpt_Keiei and Rpt_Ychart, true
    // gives Rpt_KeieiHK and Rpt_YchartHK. Both lambdas share the page, so the drawing functions
    // must leave it as it is.
    for (bool comparison : {false, true}) {
        auto page = std::make_shared<reports::YReportPage>();
        page->header = header;
        page->comparison = comparison;
        page->first.run = page->second.run = widestRun();
        page->caption1 = QStringLiteral("改善前");
        page->caption2 = QStringLiteral("改善後");
        page->heading = QStringLiteral("改善後比較");
        add(pages, comparison ? QStringLiteral("Rpt_KeieiHK") : QStringLiteral("Rpt_Keiei"),
            comparison ? reports::Rpt_KeieiHK::kTraits : reports::Rpt_Keiei::kTraits,
            [page](auto& t) { reports::DrawKeieiSheet(*page, t); });
        add(pages, comparison ? QStringLiteral("Rpt_YchartHK") : QStringLiteral("Rpt_Ychart"),
            comparison ? reports::Rpt_YchartHK::kTraits : reports::Rpt_Ychart::kTraits,
            [page](auto& t) { reports::DrawYchartPage(*page, t); });
    }
    {
        auto page = std::make_shared<reports::AdvicePage>();
        page->header = header;
        std::array<std::optional<float>, analysis::kAdviceIndicatorCount> values;
        // Puts a number in every optional, so no indicator reaches the advice sheet as missing.
        values.fill(kRatio);
        // The 999 is the same period number that widestHeader puts in the heading.
        page->sheet = analysis::AdviceSheet::compose(999, values);
        add(pages, QStringLiteral("Rpt_Advice"), reports::Rpt_Advice::kTraits,
            [page](auto& t) { reports::drawAdvicePage(*page, t); });
    }
    for (int mode : {2, 4}) {
        auto sheet = std::make_shared<reports::FormerSheet>();
        sheet->header = header;
        sheet->mode = mode;
        sheet->left = sheet->right = widestFormer();
        sheet->shortNames.fill(QStringLiteral("ﾀｲﾙ・れんが・ﾌﾞﾛｯｸ"));
        // As on the comparison sheets, the listed 11 and the 11 passed to the drawing call belong
        // together.
        sheet->listed = {11};
        add(pages, QStringLiteral("Rpt_BsekiHK mode %1").arg(mode), reports::Rpt_BsekiHK::kTraits,
            [sheet](auto& t) { reports::drawFormerSheet(*sheet, 11, t); });
    }
    // One page for each grading method, with the same texts throughout; what differs between the
    // pages comes from `method` alone.
    for (int method : {1, 2, 3, 101, 102, 103, 401, 402, 403, 411, 501, 502}) {
        auto d = std::make_shared<grading::GradingReportData>();
        d->method = method;
        // Set together, even where a real grading would choose between them, so that the parts
        // depending on any of them are all measured.
        d->before = d->after = d->inside = d->outside = true;
        d->bodyName = QString(12, QChar(0x56FD));
        d->className = QString(10, QChar(0x571F));
        const QString amount = QStringLiteral("1,999,999,999");
        d->sewer = d->civilRest = d->tobiCivil = d->tobiBuilding = amount;
        d->maxScore = d->granted = QStringLiteral("1,888");
        d->objective = d->subjective = d->other = QString(56, QChar(0x5BA2));
        // Goes through pointers so that the two panels of `d` themselves are filled, not copies of
        // them.
        for (grading::GradePanelText* panel : {&d->panelA, &d->panelB}) {
            for (auto& row : panel->rows) {
                // The visibility flags are needed as much as the texts: a row left hidden could
                // hide an overlap from the test.
                row.visible = row.lowerWordVisible = row.upperWordVisible = true;
                row.name = QStringLiteral("ＡＡ");
                row.lower = row.upper = QStringLiteral("1,888");
                row.p = QStringLiteral("1,888");
                row.amount = amount;
            }
            panel->x2 = panel->w = panel->y = QStringLiteral("1,888");
        }
        add(pages, QStringLiteral("Rpt_Kakudu method %1").arg(method),
            reports::Rpt_Kakudu::kTraits,
            [d](auto& t) { reports::Rpt_Kakudu::drawPage(*d, t); });
    }
    for (const auto& [legalForm, sections] : statements) {
        // The index doubles as the section number in the name, which holds because statementPages
        // adds its sections in order from 0.
        for (size_t s = 0; s < sections.size(); ++s) {
            // A copy of the section, so the page does not depend on the caller's map once this
            // function has returned.
            auto page = std::make_shared<statements::KsZaiPage>(sections[s]);
            add(pages, QStringLiteral("Rpt_KsZai legal form %1 section %2").arg(legalForm).arg(s),
                statements::Rpt_KsZai::kTraits,
                [page](auto& t) { statements::DrawKsZaiPage(*page, t); });
        }
    }
    return pages;
}

// The statement pages of a company of the legal form, every section, the
// amounts at their widest.
std::vector<statements::KsZaiPage> statementPages(int legalForm) {
    // Declared before the connection and therefore destroyed after it: the database is closed
    // before its folder goes.
    TestAppFolder app;
    fixture::buildPeriods(app, 1, 1, legalForm);
    GLB.GLB_JigyoMei = widestHeader().jigyoMei;
    std::vector<statements::KsZaiPage> pages;
    db::Connection c = db::OpenMainDatabase();
    // Both ends count, so twelve sections are loaded for each legal form.
    for (int section = 0; section <= 11; ++section) {
        statements::KsZaiPage page =
            statements::LoadKsZaiPage(c, 1, statements::KsZaiSection(section, GLB.GLB_DataVer));
        // Replaces the loaded heading, so that the statements carry the same widest one as the
        // other reports.
        page.header = widestHeader();
        // The captions and the number of lines stay as loaded. Every line gets a sign mark and all
        // four amounts, even where the company has no figure, so a caption is measured against a
        // full row.
        for (statements::KsZaiLine& line : page.lines) {
            line.seifu = QStringLiteral("△");
            line.kingaku = line.karikata = line.kashikata = line.kaizengo = kYen;
        }
        pages.push_back(page);
    }
    return pages;
}

// In millimetres. The order, top before left, is relied on where defaultMargins fills it from a
// pair of braces in the order of its SELECT.
struct Margins {
    double top = 0, left = 0;
};

// Each report's margins in a company file as it is made; with `earlier`,
// in a file whose rows 34 and 35 hold an earlier template's margins, once
// opened as every company file is.
std::map<int, Margins> defaultMargins(bool earlier) {
    // Works in a company folder of its own, so the changed rows do not reach the companies built
    // by statementPages.
    TestAppFolder app;
    app.createCompany();
    std::map<int, Margins> m;
    db::Connection c = db::OpenMainDatabase();
    if (earlier) {
        // Gives report 34 margins of 10 and 10 mm and report 35 a top of 2 and a left of 3 mm. The
        // table is read only after UpgradeTables has run, so the pages are tested with whatever
        // the upgrade leaves there.
        c.exec(
            QStringLiteral("DELETE FROM sys_info WHERE Info_No=22;"
                           "UPDATE Report_Info SET 上余白=10, 左余白=10 WHERE レポートNo=34;"
                           "UPDATE Report_Info SET 上余白=2, 左余白=3 WHERE レポートNo=35;"));
        // The period and its data version are put into the global state before UpgradeTables is
        // called.
        GLB.GLB_Kessanki = 1;
        GLB.GLB_DataVer = GetDataVersion(c, 1);
        UpgradeTables(c);
    }
    db::Statement s =
        c.prepare(QStringLiteral("SELECT レポートNo, 上余白, 左余白 FROM Report_Info;"));
    while (s.next()) {
        // Keyed by report number, the same number that a Page takes from its traits.
        m[int(db::toNumber(s.value(0)))] = {db::toNumber(s.value(1)), db::toNumber(s.value(2))};
    }
    return m;
}

// Gives positions on the paper, margins included, as left to right and then top to bottom. For a
// text the box is that of the whole operation from print::inkBox, while the test judges the glyph
// boxes of inkedWords, so the printed figures can differ a little from those that caused the
// fault.
QString describe(const PrintOp& op) {
    const QRectF r = print::inkBox(op);
    const double k = print::kTwipsPerMm;
    const QString what = op.kind == PrintOp::Kind::Text ? QStringLiteral("\"%1\"").arg(op.text)
                                                        : QStringLiteral("a rule");
    return QStringLiteral("%1 (%2..%3, %4..%5 mm)")
        .arg(what)
        .arg(r.left() / k, 0, 'f', 1)
        .arg(r.right() / k, 0, 'f', 1)
        .arg(r.top() / k, 0, 'f', 1)
        .arg(r.bottom() / k, 0, 'f', 1);
}

// The inked parts of a text: its runs of characters between blanks (a form
// leaves blanks in a caption for a figure to stand in), each as its glyphs
// ink it.
struct Inked {
    // Points into the operations of the recording target, so it is valid only while that target
    // lives and records nothing more. The test also compares it to tell whether two words come
    // from one text.
    const PrintOp* op;
    QRectF box;
};
// Appends to `out` and adds nothing for a text of blanks. "AB CD" gives two boxes, one for
// characters 0 to 1 and one for 3 to 4; a figure drawn over the gap between them then counts as no
// overlap.
void inkedWords(const PrintOp& op, QPaintDevice& device, std::vector<Inked>& out) {
    const QFontMetricsF m(print::PrintTarget::makeFont(op.fontName, op.fontSize, op.stretch),
                          &device);
    // Turns the device's dots into twips, of which an inch has 1440: at 600 dpi a dot is 2.4
    // twips.
    const double twips = print::kTwipsPerInch / device.logicalDpiX();
    // The operation's point is the top of the text, while glyph boxes are measured from the
    // baseline, hence the ascent is added.
    const double baseline = op.p1.y() + m.ascent() * twips;
    double x = op.p1.x();
    qsizetype first = -1;
    double start = 0;
    // Runs one step past the last character. That step counts as a blank and closes a word that
    // ends the text; the size is tested first, so no character is read there.
    for (qsizetype i = 0; i <= op.text.size(); ++i) {
        const bool blank = i == op.text.size() || op.text[i].isSpace();
        if (!blank && first < 0) {
            first = i;
            start = x;
        }
        if (blank && first >= 0) {
            // Character by character, as the page places them.
            QRectF ink;
            // A second pen, starting where the word began: by now `x` already stands behind its
            // last character.
            double cx = start;
            for (qsizetype j = first; j < i; ++j) {
                const QRectF g = m.tightBoundingRect(QString(op.text[j]));
                const QRectF r(cx + g.left() * twips, baseline + g.top() * twips,
                               g.width() * twips, g.height() * twips);
                ink = ink.isNull() ? r : ink.united(r);
                cx += m.horizontalAdvance(op.text[j]) * twips;
            }
            out.push_back({&op, ink});
            first = -1;
        }
        // Blanks move the pen too, so the next word starts where the page puts it.
        if (i < op.text.size()) x += m.horizontalAdvance(op.text[i]) * twips;
    }
}

}  // namespace

// One test, run once for each row of its data function. It draws every page into a recorder,
// measures the recorded ink and gathers the faults of all pages before it fails, so one run shows
// the whole list.
class TestPrintedPages : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs this with the test by the suffix _data and calls it first; the column name
    // must match the one in QFETCH.
    void everyReportAtItsWidestStaysOnThePaperAndReadable_data() {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("a new file") << false;
        QTest::newRow("a file of an earlier template, opened") << true;
    }
    void everyReportAtItsWidestStaysOnThePaperAndReadable() {
        QFETCH(bool, earlier);
        const std::map<int, Margins> margins = defaultMargins(earlier);
        // The keys 1 and 2 are the legal forms and must equal the arguments beside them. The
        // temporary folders are gone once the pages are loaded, so drawing works from the copied
        // data alone.
        const std::vector<Page> pages = everyPage({{1, statementPages(1)}, {2, statementPages(2)}});
        // Measured as a printer measures: the installed fonts at 600 dpi.
        QImage printer(1, 1, QImage::Format_RGB32);
        // QImage takes dots per metre: 600 per 0.0254 m gives 23622. Left out, the fonts would be
        // measured at the image's default resolution, with other rounding of the character widths.
        printer.setDotsPerMeterX(int(600 / 0.0254));
        printer.setDotsPerMeterY(int(600 / 0.0254));
        const double k = print::kTwipsPerMm;
        QStringList faults;
        for (const Page& page : pages) {
            // Ends the test at once, unlike the layout faults, since without margins the page has
            // no place on the paper; it also keeps the at() below from throwing.
            QVERIFY2(margins.count(page.reportNo), qPrintable(page.name));
            const Margins m = margins.at(page.reportNo);
            print::PrintState state;
            state.toPrinter = true;
            // Both offsets are in millimetres, as the margins table holds them.
            state.offsetX = float(m.left) - page.leftShiftMm;
            state.offsetY = float(m.top);
            // A new recorder for each page, so the operations of one page are never compared with
            // those of another. It measures with the same 600 dpi device as inkedWords does.
            print::RecordingTarget t(state, &printer);
            page.draw(t);
            const double width = page.orientation == 2 ? 297 : 210;
            const double height = page.orientation == 2 ? 210 : 297;
            // In twips, like the recorded operations, and turned with the paper: a landscape page
            // leaves 287 x 200 mm.
            const QRectF inside(kEdgeMm * k, kEdgeMm * k, (width - 2 * kEdgeMm) * k,
                                (height - 2 * kEdgeMm) * k);
            // Setting this variable adds one line of bounds for each page to the same list as the
            // faults, so the run ends as failed even if every page keeps its limits.
            if (qEnvironmentVariableIsSet("PRINTED_PAGES_FAULTS")) {
                const QRectF b = print::inkBounds(t.ops());
                faults << QStringLiteral("BOUNDS %1: %2 %3 %4 %5 (margins %6 %7)")
                              .arg(page.name)
                              .arg(b.left() / k - state.offsetX, 0, 'f', 1)
                              .arg(b.top() / k - state.offsetY, 0, 'f', 1)
                              .arg(b.right() / k - state.offsetX, 0, 'f', 1)
                              .arg(b.bottom() / k - state.offsetY, 0, 'f', 1)
                              .arg(m.left)
                              .arg(m.top);
            }
            std::vector<Inked> words;
            for (const PrintOp& op : t.ops()) {
                const bool text = op.kind == PrintOp::Kind::Text;
                // Blanks leave no ink, so they can neither reach the edge nor cover another text.
                if (text && op.text.trimmed().isEmpty()) continue;
                QRectF r = print::inkBox(op);
                if (text) {
                    std::vector<Inked> own;
                    inkedWords(op, printer, own);
                    // For a text, the box of the operation gives way to the union of its words'
                    // glyphs, so blanks at its ends do not count as ink near the edge. Rules and
                    // other shapes keep their inkBox.
                    r = QRectF();
                    for (const Inked& w : own) r = r.isNull() ? w.box : r.united(w.box);
                    words.insert(words.end(), own.begin(), own.end());
                }
                // One twip, about 0.02 mm, is allowed on each side, so that rounding on the limit
                // itself is no fault.
                if (r.left() < inside.left() - 1 || r.top() < inside.top() - 1 ||
                    r.right() > inside.right() + 1 || r.bottom() > inside.bottom() + 1) {
                    faults << QStringLiteral("%1: %2 within 5 mm of the edge")
                                  .arg(page.name, describe(op));
                }
            }
            // Text may touch; two tenths of a millimetre over is ink on ink.
            for (size_t i = 0; i < words.size(); ++i) {
                // Starts behind `i`, so each pair is compared once and no word with itself.
                for (size_t j = i + 1; j < words.size(); ++j) {
                    const QRectF over = words[i].box.intersected(words[j].box);
                    // Words of one text are passed over. The overlap must exceed 0.2 mm both ways:
                    // 3 mm wide but 0.1 mm high is let through. Boxes that do not meet give an
                    // empty intersection and fail the test on width.
                    if (words[i].op != words[j].op && over.width() > 0.2 * k &&
                        over.height() > 0.2 * k) {
                        faults << QStringLiteral("%1: %2 over %3")
                                      .arg(page.name, describe(*words[i].op),
                                           describe(*words[j].op));
                    }
                }
            }
        }
        // Two texts that meet in several words give the same message for each pair of words; one
        // is enough.
        faults.removeDuplicates();
        if (qEnvironmentVariableIsSet("PRINTED_PAGES_FAULTS")) {
            // Written before the final check, which leaves the function when it fails. If the file
            // cannot be opened, nothing is written and the check still decides the result.
            QFile out(qEnvironmentVariable("PRINTED_PAGES_FAULTS"));
            if (out.open(QIODevice::WriteOnly)) out.write(faults.join(QLatin1Char('\n')).toUtf8());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// Supplies main() with the application object that font measuring needs. The .moc file is included
// after it because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestPrintedPages)
#include "test_printed_pages.moc"
