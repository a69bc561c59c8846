/*
 * Follows the printed financial statements from stored lines to finished PDF pages: which codes a
 * section covers, what is loaded for them, where it is drawn, which jobs go out and how the user
 * picks a section. Drawing is checked on recorded operations in twips, printing on the text and
 * positions read back from the job files. The chosen section passes from the selection window to
 * the report in GLB_KsZaiPrtSel, so it must be set before the report opens. Modal windows are
 * handled by zero timers queued before the click that opens them.
 */
#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "PrintedPages.h"
#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "print/SystemPrinter.h"
#include "state/GlobalState.h"
#include "statements/screens/Frm_PrKSZaiSti.h"
#include "statements/screens/Rpt_KsZai.h"

using print::PrintOp;
using statements::CodeRange;
using statements::KsZaiPage;

namespace {

// Finds push, tool and radio buttons alike by their object name. QVERIFY2 leaves this helper
// alone: the test is marked as failed but its next line still runs.
void click(QWidget* w, const QString& name) {
    auto* b = w->findChild<QAbstractButton*>(name);
    QVERIFY2(b, qPrintable(name));
    b->click();
}

void exec(db::Connection& c, const QString& sql) { c.exec(sql); }

// PDF positions are in points, the layout in millimetres: 18 mm are about 51.02 points. Recorded
// operations use twips instead, 56.7 to the millimetre.
constexpr double kPtPerMm = 72 / 25.4;

// Gives the first text operation that matches the whole string, or null. The pointer leads into
// the vector passed in and must not outlive it.
const PrintOp* findText(const std::vector<PrintOp>& ops, const QString& s) {
    for (const PrintOp& op : ops) {
        if (op.kind == PrintOp::Kind::Text && op.text == s) return &op;
    }
    return nullptr;
}

}  // namespace

class TestStatementsPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;
    // Declared after the folder, so it is destroyed before it, in the same order as in cleanup().
    std::unique_ptr<printed::PrintJobs> jobs_;

    // Builds a company with period 1 and one line, 103, whose four amounts differ, so that a
    // column printed in the wrong place shows. Its credit is left NULL to cover an empty amount:
    // 1,234,567 + 1,000 - 0 = 1,235,567.
    void company(int legalForm) {
        app_ = std::make_unique<TestAppFolder>();
        app_->createCompany(legalForm, 1);
        GLB.GLB_DataVer = 5;
        GLB.GLB_JigyoMei = QStringLiteral("株式会社ドルヴァン建設");
        db::Connection c = db::OpenMainDatabase();
        // 完成工事未収入金, the third printable line of 流動資産.
        exec(c, QStringLiteral("UPDATE Ks_Zaihyo SET 金額=1234567, 借方=1000, 貸方=NULL, "
                               "改善後残高=1235567 WHERE 決算期=1 AND 建設科目CD=103;"));
    }

  private slots:
    void initTestCase() {
        platform::installFontSubstitutions();
        // The selection opens the report by its name, as the program registers it.
        platform::screens::registerFactory(QStringLiteral("Rpt_KsZai"),
                                           [] { return new statements::Rpt_KsZai; });
    }
    // Runs before every test and every data row, so the job counts below start from zero.
    void init() { jobs_ = std::make_unique<printed::PrintJobs>(); }
    void cleanup() {
        jobs_.reset();
        app_.reset();
    }

    void sections_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("dataVer");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Section 10 is the one here whose end depends on the data version: 728 for version 6, 729
        // for versions 1 and 53. Section 4 gives the same range for versions 5 and 2.
        QTest::newRow("0") << 0 << 5 << 100 << 129;
        QTest::newRow("4, version 5") << 4 << 5 << 250 << 399;
        QTest::newRow("4, version 2") << 4 << 2 << 250 << 399;
        QTest::newRow("9") << 9 << 5 << 530 << 579;
        QTest::newRow("10, version 6") << 10 << 6 << 700 << 728;
        QTest::newRow("10, version 1") << 10 << 1 << 700 << 729;
        // National data before 2008 that a region "01" installation reads as
        // 53, by the layout of 1: its 729 is on the sheet and in Y.
        QTest::newRow("10, version 53") << 10 << 53 << 700 << 729;
        QTest::newRow("11") << 11 << 5 << 600 << 639;
    }
    void sections() {
        QFETCH(int, section);
        QFETCH(int, dataVer);
        QFETCH(int, from);
        QFETCH(int, to);
        const CodeRange r = statements::KsZaiSection(section, dataVer);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    void loadsThePrintableLines() {
        company(1);
        db::Connection c = db::OpenMainDatabase();
        // Takes 104 off the page, so the line after 103 moves up to index 3.
        exec(c, QStringLiteral("UPDATE Ks_Zaihyo SET 非印刷識別=1 WHERE 建設科目CD=104;"));
        // A class code without a class row must not drop the line: 100 stays as the first line,
        // with an empty class name.
        exec(c, QStringLiteral("UPDATE Ks_Zaihyo SET 科目分類識別='Zzz' WHERE 建設科目CD=100;"));
        const KsZaiPage page = statements::LoadKsZaiPage(c, 1, {100, 129});
        QCOMPARE(page.lines.size(), size_t(13));       // 14 lines, 有価証券 not for print
        QCOMPARE(page.lines[0].bunruiMei, QString());  // no class row
        QCOMPARE(page.lines[0].kamokuMei, QStringLiteral("現金預金"));
        const statements::KsZaiLine& l = page.lines[2];
        QCOMPARE(l.bunruiMei, QStringLiteral("流動資産"));
        QCOMPARE(l.kamokuMei, QStringLiteral("完成工事未収入金"));
        QCOMPARE(l.kingaku, QStringLiteral("1,234,567"));
        QCOMPARE(l.karikata, QStringLiteral("1,000"));
        QCOMPARE(l.kashikata, QStringLiteral("0"));  // empty amount
        QCOMPARE(l.kaizengo, QStringLiteral("1,235,567"));
        QCOMPARE(page.lines[3].kamokuMei, QStringLiteral("未成工事支出金"));
        QCOMPARE(page.lines.back().seifu, QString());
        // The sign mark belongs to single lines: index 11 carries it, the last line has none.
        QCOMPARE(page.lines[11].seifu, QStringLiteral("△"));  // 貸倒引当金
        QCOMPARE(page.header.jigyoMei, QStringLiteral("株式会社ドルヴァン建設"));
        QCOMPARE(page.header.kessanki, 1);
    }

    void fortyTwoLinesAtMost() {
        company(1);
        db::Connection c = db::OpenMainDatabase();
        // A plain INSERT, which would fail on a code already present; the loop for 700 to 728
        // ignores such codes, because the new company may already hold some of them.
        for (int code = 600; code <= 639; ++code) {
            c.run(QStringLiteral("INSERT INTO Ks_Zaihyo (決算期, 建設科目CD, 建設科目名) "
                                 "VALUES (1, ?, 'x');"),
                  {code});
        }
        for (int code = 700; code <= 728; ++code) {
            c.run(QStringLiteral("INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD, 建設科目名) "
                                 "VALUES (1, ?, 'y');"),
                  {code});
        }
        // Forty lines fit and come back in full. The wider range has more than 42, and the load
        // itself cuts it there, before anything is drawn.
        QCOMPARE(statements::LoadKsZaiPage(c, 1, {600, 639}).lines.size(), size_t(40));
        const KsZaiPage page = statements::LoadKsZaiPage(c, 1, {600, 728});
        QCOMPARE(page.lines.size(), size_t(42));
        print::RecordingTarget t(print::PrintState{});
        statements::DrawKsZaiPage(page, t);
        // The rule under line 42 lies on the closing rule at 273 mm.
        int rulesAt273 = 0;
        for (const PrintOp& op : t.ops()) {
            // 273 mm are 15,479.1 twips. Two horizontal rules must meet there, the one under the
            // last line and the closing one; a 43rd line would run past the end of the table.
            if (op.kind == PrintOp::Kind::Line && qAbs(op.p1.y() - 273 * 56.7) < 0.01) ++rulesAt273;
        }
        QCOMPARE(rulesAt273, 2);
    }

    void pageLayout_data() {
        QTest::addColumn<int>("kanrisya");
        QTest::addColumn<bool>("officeName");
        QTest::newRow("single company") << 0 << false;
        QTest::newRow("office mode") << 11 << true;
    }
    void pageLayout() {
        QFETCH(int, kanrisya);
        QFETCH(bool, officeName);
        company(1);
        GLB.GLB_Kanrisya = uint8_t(kanrisya);
        // Set in both cases, so it is the value of GLB_Kanrisya that decides whether the name is
        // printed.
        GLB.GLB_JimusyoMei = QStringLiteral("山田会計");
        db::Connection c = db::OpenMainDatabase();
        const KsZaiPage page = statements::LoadKsZaiPage(c, 1, {100, 129});
        // With zoom 1 and no margins a recorded position is simply millimetres times 56.7, without
        // offset or scale.
        print::RecordingTarget t(print::PrintState{});  // zoom 1, no margins
        statements::DrawKsZaiPage(page, t);
        const PrintOp* office = findText(t.ops(), QStringLiteral("山田会計"));
        QCOMPARE(office != nullptr, officeName);
        if (office) {
            // Right-aligned on 190 mm (four 9-point characters, 720 twips).
            QVERIFY(qAbs(office->p1.x() - (190 * 56.7 - 720)) < 0.05);
            QVERIFY(qAbs(office->p1.y() - 6 * 56.7) < 0.01);
        }
        const PrintOp* title = findText(t.ops(), QStringLiteral("建　設　財　務　諸　表"));
        QVERIFY(title);
        QCOMPARE(title->fontName, QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(title->fontSize, 16.0f);
        QVERIFY(
            findText(t.ops(), QStringLiteral("事業所名：株式会社ドルヴァン建設 （第1期決算）")));
        // Line 3 sits at 6 × 3 + 16.5 = 34.5 mm; its amount ends on 106 mm.
        const PrintOp* name = findText(t.ops(), QStringLiteral("完成工事未収入金"));
        const PrintOp* amount = findText(t.ops(), QStringLiteral("1,234,567"));
        QVERIFY(name && amount);
        QVERIFY(qAbs(name->p1.y() - 34.5 * 56.7) < 0.01);
        QVERIFY(qAbs(name->p1.x() - 32 * 56.7) < 0.01);
        QCOMPARE(amount->p1.y(), name->p1.y());
        // The recorded point is the left end of the text. Nine characters of 90 twips make 810, so
        // the amount starts at 5,200.2 and ends at 6,010.2 twips, which is 106 mm.
        QVERIFY(qAbs(amount->p1.x() + 9 * 90 - 106 * 56.7) < 0.05);
    }

    void printsOneSectionToPdf() {
        company(1);
        // The report takes its section from here when it opens.
        GLB.GLB_KsZaiPrtSel = 0;
        statements::Rpt_KsZai r;
        r.openReport();
        click(&r, QStringLiteral("Prt_Exe"));
        QCOMPARE(jobs_->jobs().size(), size_t(1));
        const QString pdf = jobs_->jobs()[0].file;
        QCOMPARE(jobs_->jobs()[0].orientation, 1);

        QString fonts;
        // Both fonts must be inside the PDF, so that the page looks the same on a machine that has
        // neither; the names found are printed if the check fails.
        QVERIFY2(printed::fontsEmbedded(pdf, {"IPAPMincho", "IPAPGothic"}, &fonts),
                 qPrintable(fonts));
        const QString layout = printed::pdfText(pdf, QStringLiteral("-layout"));
        // The title is set with wide gaps, and the text extraction may give any number of spaces
        // between its characters.
        QVERIFY2(
            layout.contains(QRegularExpression(QStringLiteral("建\\s*設\\s*財\\s*務\\s*諸\\s*表"))),
            qPrintable(layout));
        // This output gives each word with its box in points, which allows distances to be
        // compared without knowing the margins of the page.
        const QString bbox = printed::pdfText(pdf, QStringLiteral("-bbox"));
        const printed::WordBox heading = printed::wordBox(bbox, QStringLiteral("分類"));
        const printed::WordBox name = printed::wordBox(bbox, QStringLiteral("完成工事未収入金"));
        const printed::WordBox amount = printed::wordBox(bbox, QStringLiteral("1,234,567"));
        QVERIFY2(heading.top > 0 && name.top > 0 && amount.top > 0, qPrintable(bbox));
        // The third line: 18 mm below the headings, the amount on its line.
        QVERIFY(qAbs(name.top - heading.top - 18 * kPtPerMm) < 0.2);
        QVERIFY(qAbs(amount.top - name.top) < 0.2);
        // The headings start at 8 mm, the amount ends on 106 mm.
        QVERIFY(qAbs(amount.right - heading.left - 98 * kPtPerMm) < 1.0);
    }

    void allSections_data() {
        // On a printer every section is a job of its own; output to a PDF
        // file chosen in プリンタ設定 holds them all, one page each.
        QTest::addColumn<bool>("toFile");
        QTest::newRow("printer: a job per section") << false;
        QTest::newRow("a chosen PDF file: a page per section") << true;
    }
    void allSections() {
        QFETCH(bool, toFile);
        company(2);  // sections 8 and 11 are printed for individuals too
        platform::MessageRecorder rec;
        GLB.GLB_KsZaiPrtSel = statements::kAllSections;
        statements::Rpt_KsZai r;
        r.openReport();
        // The all-sections choice previews a notice in place of a page: both sentences must be
        // there and the table heading 分類 must not. It is asked again after zooming and after the
        // page setup, since either could bring back an ordinary page.
        auto showsNotice = [&r] {
            return findText(r.previewOps(), QStringLiteral("建設業財務諸表の全印刷を行います。")) &&
                   findText(r.previewOps(),
                            QStringLiteral("プリンタの準備をして、印刷ボタンを押して下さい。")) &&
                   !findText(r.previewOps(), QStringLiteral("分類"));
        };
        QVERIFY(showsNotice());
        QCOMPARE(r.pageImage().pixelColor(5, 5), print::vbColor(print::kCaptionTextColor));
        click(&r, QStringLiteral("Kakudai"));
        QVERIFY(showsNotice());
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("財務諸表.pdf"));
        if (toFile) jobs_->chooseFileInSetup(pdf);
        // The click on Pg_Set blocks until its dialog is closed. The timer fires inside the
        // dialog's own event loop and closes it from there; queued after the click, it would come
        // too late.
        QTimer::singleShot(0, [toFile] {
            QWidget* d = QApplication::activeModalWidget();
            QVERIFY(d);
            if (toFile) click(d, QStringLiteral("Cmd_PrtSet"));
            click(d, QStringLiteral("Cmd_OK"));
        });
        click(&r, QStringLiteral("Pg_Set"));
        QVERIFY(showsNotice());

        click(&r, QStringLiteral("Prt_Exe"));
        QStringList pages;
        if (toFile) {
            QCOMPARE(jobs_->jobs().size(), size_t(1));
            pages = printed::pageTexts(pdf);
        } else {
            // Each printer job must be a file of a single page. Joined in order they make the same
            // list of 12 pages that the chosen PDF holds by itself, so the checks below serve both
            // cases.
            for (const print::PrintJobRecorder::Job& job : jobs_->jobs()) {
                QCOMPARE(printed::pageTexts(job.file).size(), 1);
                pages << printed::pdfText(job.file);
            }
        }
        QCOMPARE(pages.size(), 12);
        // The zoom is still the one set by the Kakudai click; printing has not put it back.
        QCOMPARE(GLB.GLB_PrtZoom, 1.25);
        // The first four pages are recognised by a class name of their section, which shows that
        // the pages come out in section order.
        const QStringList firstClass = {QStringLiteral("流動資産"), QStringLiteral("有形固定資産"),
                                        QStringLiteral("無形固定資産"), QStringLiteral("流動負債")};
        for (int i = 0; i < firstClass.size(); ++i) {
            QVERIFY2(pages[i].contains(firstClass[i]), qPrintable(pages[i]));
        }
        // Section 11 has no lines: its page holds the heading block only.
        QVERIFY(pages[11].contains(QStringLiteral("改善後残高")));
        QVERIFY(!pages[11].contains(QStringLiteral("計")));
        QCOMPARE(rec.boxes().size(), size_t(0));
    }

    void cancelledAllSectionsPrintStops() {
        company(1);
        platform::MessageRecorder rec;
        // Queued in advance for the box that the failed job raises during the click below.
        rec.answer(platform::Answer::Cancel);
        GLB.GLB_KsZaiPrtSel = statements::kAllSections;
        statements::Rpt_KsZai r;
        r.openReport();
        // Jobs 1 to 4 go out, the fifth fails and is cancelled: the
        // sections after it are not printed.
        jobs_->failAt(print::PrinterStep::Job, 1, 4);
        click(&r, QStringLiteral("Prt_Exe"));
        // Cancelling ends the run: there is one box, not one for each section still to come, and
        // the four jobs already sent remain.
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(jobs_->jobs().size(), size_t(4));
        // The print flag is cleared on this way out too.
        QCOMPARE(int(GLB.GLB_PrtToPrinter), 0);
    }

    void selectionWindow() {
        company(1);
        GLB.GLB_KsZaiPrtSel = 0;
        // Turns null once the window is deleted, which the last check of this test relies on.
        QPointer<statements::Frm_PrKSZaiSti> sel = new statements::Frm_PrKSZaiSti;
        sel->show();
        // There is no Opt_11: the numbers go from 0 to 10 and then to 12. None is checked at the
        // start, although the stored selection is 0.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
            QVERIFY(sel->findChild<QRadioButton*>(QStringLiteral("Opt_%1").arg(i)));
            QVERIFY(!sel->Opt(i)->isChecked());
        }
        sel->Opt(3)->setChecked(true);
        QString shown;
        QTimer::singleShot(0, [&shown] {
            QWidget* w = QApplication::activeModalWidget();
            QVERIFY(w);
            shown = w->objectName();
            // The choice is already stored when the report is up, and the report has loaded
            // section 3, which begins at code 200.
            QCOMPARE(int(GLB.GLB_KsZaiPrtSel), 3);
            auto* rpt = qobject_cast<statements::Rpt_KsZai*>(w);
            QVERIFY(rpt);
            QCOMPARE(rpt->page().range.from, 200);
            // Closing the report lets the click on Cmd_Excute return; without it the test would
            // hang in the modal loop.
            click(w, QStringLiteral("Tojiru"));
        });
        click(sel, QStringLiteral("Cmd_Excute"));
        QCOMPARE(shown, QStringLiteral("Rpt_KsZai"));
        // deleteLater() waits for an event loop, and none runs at this level of the test, so the
        // pending deletion is carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(sel.isNull());  // the selection closed itself
    }

    void selectionWithoutChoiceKeepsTheLastOne() {
        company(1);
        // No option is checked below, yet the report opens all the same and the 7 is left as it
        // was.
        GLB.GLB_KsZaiPrtSel = 7;
        auto* sel = new statements::Frm_PrKSZaiSti;
        QTimer::singleShot(0, [] {
            QWidget* w = QApplication::activeModalWidget();
            QVERIFY(w);
            click(w, QStringLiteral("Tojiru"));
        });
        click(sel, QStringLiteral("Cmd_Excute"));
        QCOMPARE(int(GLB.GLB_KsZaiPrtSel), 7);
        // Put back to 0, so that the 12 found at the end can come from the checked option alone.
        GLB.GLB_KsZaiPrtSel = 0;
        sel = new statements::Frm_PrKSZaiSti;
        sel->Opt(12)->setChecked(true);
        QTimer::singleShot(0, [] { click(QApplication::activeModalWidget(), "Tojiru"); });
        click(sel, QStringLiteral("Cmd_Excute"));
        QCOMPARE(int(GLB.GLB_KsZaiPrtSel), 12);
    }

    void selectionForIndividuals() {
        company(2);
        auto* sel = new statements::Frm_PrKSZaiSti;
        // Individuals cannot pick section 8 by itself, though the print of all sections includes
        // it for them too.
        QVERIFY(!sel->Opt(8)->isEnabled());
        QCOMPARE(sel->Opt(4)->text(), QStringLiteral("期首資本金、事業主勘定"));
        click(sel, QStringLiteral("Cmd_Cancel"));
    }
};

QTEST_MAIN(TestStatementsPrint)
#include "test_statements_print.moc"
