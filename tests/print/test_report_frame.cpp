/*
 * Drives report previews the way a user does, by clicking buttons and filling dialogs, and checks
 * what follows in the shared print state GLB, in the Report_Info rows and in the printed PDF
 * files. TestReport is a small report that counts its loads and notes its drawings, and can be
 * told to fail at loading, drawing or preparing a job. Before each test init() sets up an
 * application folder, an output folder and a PrintJobRecorder, which stands between the reports
 * and the system's printer. Message boxes and modal dialogs block the click that opens them, so
 * their answers (MessageRecorder) and actions (onModal) must be queued before that click.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "PageInk.h"
#include "PrintedPages.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "print/Frm_PrtSET.h"
#include "print/Prt_ModSet.h"
#include "print/ReportFrame.h"
#include "print/SystemPrinter.h"
#include "state/GlobalState.h"

using platform::Answer;
using print::PrinterStep;
using print::PrintJobRecorder;
using print::PrintOp;

namespace {

// A report that draws an anchor text at the layout origin and a rule, and
// notes every drawing.
class TestReport : public print::ReportFrame {
  public:
    // The default is report 3 in portrait; traits that a test does not name keep the defaults of
    // ReportTraits.
    explicit TestReport(const print::ReportTraits& traits = {.reportNo = 3, .orientation = 1})
        : ReportFrame(traits) {}

    // One entry for each call of DrawReport(), including a call that then fails, since the entry
    // is made before anything is drawn.
    struct Drawing {
        double zoom;  // of the preview picture; 1 on the printer
        bool toPrinter;
    };
    int loads = 0;
    bool failDrawing = false;
    bool failLoading = false;
    std::vector<Drawing> drawings;
    // Print jobs of one print; each prints `name` and its number ("甲-2").
    int jobs = 1;
    QString name = QStringLiteral("甲");
    // Jobs are counted from 0, so -1 matches none of them.
    int failJob = -1;  // the job that cannot be made ready

  protected:
    // The load is counted before it may fail, so `loads` tells whether this step was reached, not
    // whether it succeeded.
    void LoadReportData() override {
        ++loads;
        if (failLoading) throw db::Error(26, QStringLiteral("ファイルが壊れています"));
    }
    // The cast succeeds only for a preview target; on any other target the zoom is noted as 1. A
    // test can therefore tell from `drawings` which kind of drawing came last.
    void DrawReport(print::PrintTarget& t) override {
        const auto* preview = dynamic_cast<const print::PreviewTarget*>(&t);
        drawings.push_back({preview ? preview->zoom() : 1.0, t.state().toPrinter});
        // Drawn at 0, 0, so its recorded position is the margins alone, in twips: margins of 10 mm
        // give (567, 567).
        Prt_Text(QStringLiteral("基準"), t, 0, 0, FontPMincho, 9);
        Prt_Line(t, 5, 15, 190, 15, 2, 0);
        // The failure comes between the first and the last text, so a broken drawing has 基準 but
        // not 最後.
        if (failDrawing) throw db::Error(5, QStringLiteral("読めません"));
        Prt_Text(QStringLiteral("%1-%2").arg(name).arg(job_ + 1), t, 0, 100, FontPMincho, 9);
        Prt_Text(QStringLiteral("最後"), t, 0, 250, FontPMincho, 9);
    }
    int printJobCount() const override { return jobs; }
    // The failing job throws before job_ changes. Otherwise job_ selects the number that
    // DrawReport() prints, counted from 1: job 0 prints "甲-1".
    void preparePrintJob(int job) override {
        if (job == failJob) throw db::Error(26, QStringLiteral("ファイルが壊れています"));
        job_ = job;
    }

  private:
    int job_ = 0;
};

// The click runs its handlers before it returns, so a dialog opened by it has already been closed
// by then. A missing button fails the test but leaves only this function; the caller goes on.
void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

// Runs `f` on the modal dialog that the next action opens.
void onModal(std::function<void(QWidget*)> f) {
    // The timer fires when an event loop next runs, which is the dialog's own, so onModal() has to
    // be called before the click that opens the dialog. `f` is copied because this function has
    // returned long before it is used.
    QTimer::singleShot(0, [f] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        f(w);
    });
}

// 頁設定, プリンタ設定 (where the recorder's dialog chooses its file), 設定実行.
void chooseOutputInSetup(QWidget* report) {
    // The dialog's OK is needed as well: without a button that closes it, the click on Pg_Set
    // below would not return.
    onModal([](QWidget* d) {
        click(d, "Cmd_PrtSet");
        click(d, "Cmd_OK");
    });
    click(report, "Pg_Set");
}

// Sets the text directly, without key events, so the filtering of typed keys plays no part;
// marginKeys() tests that with real key presses.
void setBox(QWidget* dialog, const char* name, const QString& text) {
    auto* e = dialog->findChild<QLineEdit*>(QLatin1String(name));
    QVERIFY2(e, name);
    e->setText(text);
}

// Gives the place of the first matching text in the preview's operations, in twips of the unscaled
// page, or (-1, -1) when it was not drawn.
QPointF firstText(const print::ReportFrame& f, const QString& text) {
    for (const PrintOp& op : f.previewOps()) {
        if (op.kind == PrintOp::Kind::Text && op.text == text) return op.p1;
    }
    return QPointF(-1, -1);
}

// Reads the row through a connection of its own, so it shows what was saved and not what GLB
// holds. The order is top, then left; an empty list means there is no such row.
QList<double> rowMargins(int reportNo) {
    db::Connection c = db::OpenMainDatabase();
    db::Statement s =
        c.prepare(QStringLiteral("SELECT 上余白, 左余白 FROM Report_Info WHERE レポートNo=?;"));
    s.bindAll(reportNo);
    if (!s.next()) return {};
    return {s.value(0).toDouble(), s.value(1).toDouble()};
}

bool near(double a, double b) { return qAbs(a - b) < 0.01; }

// Asks the pdfinfo program for the number of pages. The result is -1 when its output has no page
// count, for instance because the program could not be started, so a comparison with a real count
// fails.
int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(600000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int paperSizeOf(int reportNo) {
    return db::OpenMainDatabase()
        .scalar(QStringLiteral("SELECT 用紙サイズ FROM Report_Info WHERE レポートNo=?;"),
                {reportNo})
        .toInt();
}

}  // namespace

class TestReportFrame : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;
    std::unique_ptr<QTemporaryDir> out_;
    std::unique_ptr<PrintJobRecorder> jobs_;

  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }
    // The recorder is made last because it is given the path of the output folder.
    void init() {
        app_ = std::make_unique<TestAppFolder>();
        app_->createCompany(1, 1);
        out_ = std::make_unique<QTemporaryDir>();
        jobs_ = std::make_unique<PrintJobRecorder>(out_->path());
    }
    // Taken down in the opposite order of init(), so the recorder goes while its folder still
    // exists.
    void cleanup() {
        jobs_.reset();
        out_.reset();
        app_.reset();
    }

    void opensWithItsRowAndFreshPrintState() {
        // Left over from a window before.
        GLB.GLB_Copies = 3;
        // Each of these values differs from what a fresh opening must give, so one that
        // openReport() failed to set would show below.
        GLB.GLB_PageRangeOn = app::kTrue;
        GLB.GLB_PrtZoom = 0.5;
        GLB.GLB_PrtToPrinter = app::kTrue;
        TestReport r;
        r.openReport();
        QCOMPARE(GLB.GLB_TopMargin, 10.0);
        QCOMPARE(GLB.GLB_LeftMargin, 10.0);
        QCOMPARE(GLB.GLB_PrtOffsetX, 10.0);
        QCOMPARE(GLB.GLB_PrtOffsetY, 10.0);
        QCOMPARE(int(GLB.GLB_PaperSize), 9);
        QCOMPARE(int(GLB.GLB_PaperOrient), 1);
        QCOMPARE(int(GLB.GLB_Copies), 1);
        QCOMPARE(int(GLB.GLB_PageRangeOn), 0);
        QCOMPARE(GLB.GLB_PrtZoom, 1.0);
        QCOMPARE(int(GLB.GLB_PrtToPrinter), 0);
        QCOMPARE(r.loads, 1);
        QCOMPARE(r.drawings.size(), size_t(1));
        // A4 portrait at zoom 1: 11907 × 16840 twips, 15 twips per pixel.
        QCOMPARE(r.pageImage().size(), QSize(794, 1123));
        // Left and top margins of 10 mm are 10 × 56.7 = 567 twips.
        QCOMPARE(firstText(r, QStringLiteral("基準")), QPointF(567, 567));
    }

    // The zoom moves in steps of 0.25 between 0.25 and 1.5. A click at either end changes nothing
    // and beeps: five clicks out from 1 reach 0.25 at the third, and the other two beep.
    void zoomSteps_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QList<double>>("zooms");
        QTest::addColumn<int>("beeps");
        QTest::newRow("in three times") << "Kakudai" << 3 << QList<double>{1.25, 1.5, 1.5} << 1;
        QTest::newRow("out twice") << "SyukuSyo" << 2 << QList<double>{0.75, 0.5} << 0;
        QTest::newRow("out five times")
            << "SyukuSyo" << 5 << QList<double>{0.75, 0.5, 0.25, 0.25, 0.25} << 2;
    }
    void zoomSteps() {
        QFETCH(QString, button);
        QFETCH(int, clicks);
        QFETCH(QList<double>, zooms);
        QFETCH(int, beeps);
        platform::MessageRecorder rec;
        TestReport r;
        r.openReport();
        // Kept from before the clicks, as the picture of zoom 1 to measure the scaled one against.
        const QImage atOne = r.pageImage();
        for (int i = 0; i < clicks; ++i) {
            click(&r, button.toLatin1().constData());
            QCOMPARE(GLB.GLB_PrtZoom, zooms[i]);
        }
        QCOMPARE(rec.beeps(), beeps);
        // A beep redraws nothing; the page follows the zoom.
        QCOMPARE(int(r.drawings.size()), 1 + clicks - beeps);
        const double z = zooms.last();
        QCOMPARE(r.drawings.back().zoom, z);
        // The picture's size is rounded from the page's twips, not from the rounded size at zoom
        // 1: at 1.5 the width is 1.5 × 11907 / 15 = 1190.7, so 1191 pixels, and not 1.5 × 794 =
        // 1191 by way of 793.8.
        QCOMPARE(r.pageImage().size(), QSize(qRound(z * 11907 / 15), qRound(z * 16840 / 15)));
        // The picture is the page of zoom 1 scaled, its margins too: the
        // ink (the anchor text at the margins' corner, the rule, the last
        // text) ends within a pixel of the zoom times where it ends at 1.
        const pageink::Edges one = pageink::inkEdges(atOne, atOne.rect());
        const pageink::Edges zoomed = pageink::inkEdges(r.pageImage(), r.pageImage().rect());
        QVERIFY(qAbs(zoomed.left - z * one.left) <= 1.0);
        QVERIFY(qAbs(zoomed.top - z * one.top) <= 1.0);
        QVERIFY(qAbs(zoomed.right - z * one.right) <= 1.0);
        QVERIFY(qAbs(zoomed.bottom - z * one.bottom) <= 1.0);
    }

    // Goes through three openings of the same report: one closed with reject(), which must leave
    // the row alone, one closed with the close button, which must save, and one that must start
    // from the saved margins.
    void marginsAreSavedOnlyByTheCloseButton() {
        {
            TestReport r;
            r.openReport();
            onModal([](QWidget* d) {
                setBox(d, "Ue_Mrg", QStringLiteral("12.5"));
                setBox(d, "Hida_Mrg", QStringLiteral("20"));
                setBox(d, "Busu", QStringLiteral("3"));
                click(d, "Cmd_OK");
            });
            click(&r, "Pg_Set");
            QCOMPARE(GLB.GLB_TopMargin, 12.5);
            QCOMPARE(GLB.GLB_LeftMargin, 20.0);
            QCOMPARE(int(GLB.GLB_Copies), 3);
            QCOMPARE(r.drawings.size(), size_t(2));
            // x comes from the left margin, 20 × 56.7 = 1134, and y from the top margin, 12.5 ×
            // 56.7 = 708.75.
            QCOMPARE(firstText(r, QStringLiteral("基準")), QPointF(1134, 708.75));
            r.reject();  // closed other than with 閉じる
        }
        QCOMPARE(rowMargins(3), (QList<double>{10, 10}));
        {
            TestReport r;
            r.openReport();
            // The margins set in the first opening are still in GLB at this point, so 10 shows
            // that the opening read them from the row again.
            QCOMPARE(GLB.GLB_TopMargin, 10.0);
            onModal([](QWidget* d) {
                setBox(d, "Ue_Mrg", QStringLiteral("12.5"));
                setBox(d, "Hida_Mrg", QStringLiteral("20"));
                click(d, "Cmd_OK");
            });
            click(&r, "Pg_Set");
            // Changed after the dialog and just before closing, so a report that did write its
            // paper code would store 8 instead of 9.
            GLB.GLB_PaperSize = 8;  // only reports 10 to 12 keep their paper codes
            click(&r, "Tojiru");
            QCOMPARE(r.result(), int(QDialog::Accepted));
        }
        QCOMPARE(rowMargins(3), (QList<double>{12.5, 20}));
        QCOMPARE(paperSizeOf(3), 9);
        TestReport again;
        again.openReport();
        QCOMPARE(firstText(again, QStringLiteral("基準")), QPointF(1134, 708.75));
        click(&again, "Kakudai");
        // The operations are in twips of the page, so zooming in does not move them.
        QCOMPARE(firstText(again, QStringLiteral("基準")), QPointF(1134, 708.75));
        // The number of copies is not remembered: the 3 set in the first opening is gone.
        QCOMPARE(int(GLB.GLB_Copies), 1);
    }

    void cancelledPageSetupStillRedraws() {
        TestReport r;
        r.openReport();
        // The margin is typed and then cancelled, so the redraw that follows uses the old margins;
        // the second drawing is that redraw.
        onModal([](QWidget* d) {
            setBox(d, "Ue_Mrg", QStringLiteral("30"));
            click(d, "Cmd_Can");
        });
        click(&r, "Pg_Set");
        QCOMPARE(GLB.GLB_TopMargin, 10.0);
        QCOMPARE(r.drawings.size(), size_t(2));
    }

    void pageSetupDialogStartsFromThePrintState() {
        // The dialog takes its values from GLB when it is constructed, so they are set before
        // that; no report needs to be open.
        GLB.GLB_TopMargin = 12.5;
        GLB.GLB_LeftMargin = 3;
        GLB.GLB_Copies = 1;
        GLB.GLB_PageRangeOn = app::kFalse;
        print::Frm_PrtSET d;
        QCOMPARE(d.findChild<QLineEdit*>("Ue_Mrg")->text(), QStringLiteral("12.5"));
        QCOMPARE(d.findChild<QLineEdit*>("Hida_Mrg")->text(), QStringLiteral("3"));
        QCOMPARE(d.findChild<QLineEdit*>("Busu")->text(), QStringLiteral("1"));
        // With the page range off, its first and last page cannot be entered.
        QVERIFY(!d.findChild<QLineEdit*>("St_Page")->isEnabled());
        QVERIFY(!d.findChild<QLineEdit*>("Ed_Page")->isEnabled());
    }

    void marginKeys() {
        platform::MessageRecorder rec;
        print::Frm_PrtSET d;
        auto* e = d.findChild<QLineEdit*>("Ue_Mrg");
        // The box already holds the current margin, so it is emptied before typing.
        e->clear();
        // The letter and the minus sign are refused with a beep each, which leaves 12.5 and two
        // beeps. Return and Backspace are not characters to refuse: they do not beep, and
        // Backspace takes away the 5.
        QTest::keyClicks(e, QStringLiteral("1a2.-5"));
        QCOMPARE(e->text(), QStringLiteral("12.5"));
        QCOMPARE(rec.beeps(), 2);
        QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QStringLiteral("12."));
        QCOMPARE(rec.beeps(), 2);
    }

    // The number is kept between 1 and 255. Nothing typed counts as 1, and 300 is cut to 255, not
    // wrapped round to 300 − 256 = 44.
    void copiesStayPrintable_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("copies");
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("300") << "300" << 255;
    }
    void copiesStayPrintable() {
        QFETCH(QString, typed);
        QFETCH(int, copies);
        print::Frm_PrtSET d;
        setBox(&d, "Busu", typed);
        click(&d, "Cmd_OK");
        QCOMPARE(int(GLB.GLB_Copies), copies);
    }

    void printerSetupThatCannotBeShown() {
        platform::MessageRecorder rec;
        // The answer is queued first because the box appears, and must be answered, while the
        // click below is still running.
        rec.answer(Answer::Retry);
        jobs_->failAt(PrinterStep::SetupDialog, 1);
        print::Frm_PrtSET d;
        click(&d, "Cmd_PrtSet");
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("ﾌﾟﾘﾝﾀｴﾗｰです。"));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("Kelbra"));
        QCOMPARE(rec.boxes()[0].buttons, platform::Buttons::RetryCancel);
        QCOMPARE(jobs_->setupDialogs(), 1);  // shown on the retry
    }

    // The opening and two zoom steps make three drawings, and the print adds one more. Two copies
    // still need just that one drawing, although the file gets two pages.
    void printsAtZoomOneAndKeepsThePreview() {
        TestReport r;
        r.openReport();
        click(&r, "SyukuSyo");
        click(&r, "SyukuSyo");
        // A copy of the operations from before the print, to compare with those after it.
        const auto previewOps = r.previewOps();
        GLB.GLB_Copies = 2;
        click(&r, "Prt_Exe");
        QCOMPARE(jobs_->jobs().size(), size_t(1));
        QCOMPARE(jobs_->jobs()[0].orientation, 1);
        QCOMPARE(pdfPages(jobs_->jobs()[0].file), 2);  // two copies
        QCOMPARE(r.drawings.size(), size_t(4));
        QCOMPARE(r.drawings.back().zoom, 1.0);
        QVERIFY(r.drawings.back().toPrinter);
        // The preview is neither redrawn nor changed.
        QCOMPARE(GLB.GLB_PrtZoom, 0.5);
        QCOMPARE(int(GLB.GLB_PrtToPrinter), 0);
        QCOMPARE(r.previewOps().size(), previewOps.size());
    }

    // `printed` is the number of jobs recorded after the first attempt: a retry ends with one job,
    // a cancel with none. Steps and answers travel as int and are cast back in the test.
    void printerFailure_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("printed");
        // After the failed print, a PDF file is chosen in プリンタ設定 and
        // the page printed again.
        QTest::addColumn<bool>("thenFile");
        QTest::newRow("settings, retry")
            << int(PrinterStep::Settings) << int(Answer::Retry) << 1 << false;
        QTest::newRow("settings, cancel")
            << int(PrinterStep::Settings) << int(Answer::Cancel) << 0 << false;
        QTest::newRow("job, retry") << int(PrinterStep::Job) << int(Answer::Retry) << 1 << false;
        QTest::newRow("job, cancel") << int(PrinterStep::Job) << int(Answer::Cancel) << 0 << false;
        QTest::newRow("no printer, cancel, then a PDF file")
            << int(PrinterStep::Device) << int(Answer::Cancel) << 0 << true;
    }
    void printerFailure() {
        QFETCH(int, step);
        QFETCH(int, answer);
        QFETCH(int, printed);
        QFETCH(bool, thenFile);
        platform::MessageRecorder rec;
        TestReport r;
        r.openReport();
        click(&r, "SyukuSyo");
        // Answers are used in the order they are queued: this one goes to the first box, the
        // Cancel below to a second if there were one.
        rec.answer(Answer(answer));
        // A second printer error is cancelled too, never retried for ever.
        rec.answer(Answer::Cancel);
        jobs_->failAt(PrinterStep(step), 1);
        click(&r, "Prt_Exe");
        QCOMPARE(rec.boxes().size(), size_t(1));
        const platform::MessageRecord& box = rec.boxes()[0];
        QCOMPARE(box.text, QStringLiteral(
                               "ﾌﾟﾘﾝﾀｴﾗｰです。\n接続状態（電源、用紙ｻｲｽﾞ等）を確認してください。"));
        QCOMPARE(box.title, QStringLiteral("Kelbra"));
        QCOMPARE(box.icon, platform::Icon::Information);
        QCOMPARE(box.buttons, platform::Buttons::RetryCancel);
        QCOMPARE(int(jobs_->jobs().size()), printed);
        // Whichever way the print ended, the preview state is as before.
        QCOMPARE(GLB.GLB_PrtZoom, 0.75);
        QCOMPARE(int(GLB.GLB_PrtToPrinter), 0);
        if (!thenFile) return;

        const QString pdf = out_->filePath(QStringLiteral("選んだファイル.pdf"));
        jobs_->chooseFileInSetup(pdf);
        onModal([](QWidget* d) {
            click(d, "Cmd_PrtSet");
            click(d, "Cmd_OK");
        });
        click(&r, "Pg_Set");
        click(&r, "Prt_Exe");
        // Still the one box from the failed print: the print to the chosen file asked and reported
        // nothing.
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(int(jobs_->jobs().size()), printed + 1);
        QCOMPARE(jobs_->jobs().back().file, pdf);
        QCOMPARE(pdfPages(pdf), 1);
        QVERIFY(printed::pdfText(pdf).contains(QStringLiteral("最後")));
    }

    // Output to a PDF file chosen in プリンタ設定, as a user without a
    // printer prints: one print leaves the pages of all its jobs in that
    // file, in order, or nothing at all; a file there (another report's
    // print) is replaced only after はい.
    void printToAChosenFile_data() {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("failJob");        // cannot be made ready; the error cancelled
        QTest::addColumn<QString>("folder");     // of the file, under the test's folder
        QTest::addColumn<bool>("fileThere");     // another report printed to it before
        QTest::addColumn<int>("answer");         // to the one box, when there is one
        QTest::addColumn<QString>("box");        // in the box's text; empty: no box
        QTest::addColumn<QStringList>("pages");  // the file's pages afterwards
        QTest::addColumn<int>("mode");           // given to the file there; -1 as made
        // The chosen name is a link to this file of the test's folder; ""
        // none.
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<bool>("pipe");  // what the link leads to is a pipe (mkfifo)
        const QString here;
        const QString none;
        // The pages are named after 乙, the second report's name, and numbered from 1, so their
        // order in the file shows the order of the jobs.
        QTest::newRow("three jobs, one file")
            << 3 << -1 << here << false << int(Answer::Yes) << QString()
            << QStringList{QStringLiteral("乙-1"), QStringLiteral("乙-2"), QStringLiteral("乙-3")}
            << -1 << none << false;
        // The page of the first report, 甲-1, must still be there when the question is answered
        // with No.
        QTest::newRow("a second report, いいえ")
            << 1 << -1 << here << true << int(Answer::No) << QStringLiteral("上書き")
            << QStringList{QStringLiteral("甲-1")} << -1 << none << false;
        QTest::newRow("a second report, はい")
            << 1 << -1 << here << true << int(Answer::Yes) << QStringLiteral("上書き")
            << QStringList{QStringLiteral("乙-1")} << -1 << none << false;
        // Job 2 is the third one. The two jobs before it could be made ready, yet no page of
        // theirs may remain in a file.
        QTest::newRow("the third job fails, キャンセル")
            << 3 << 2 << here << false << int(Answer::Cancel) << QStringLiteral("接続状態")
            << QStringList{} << -1 << none << false;
        QTest::newRow("a folder that is not there, キャンセル")
            << 1 << -1 << QStringLiteral("無い") << false << int(Answer::Cancel)
            << QStringLiteral("見つからないため") << QStringList{} << -1 << none << false;
        QTest::newRow("a private file, はい")
            << 1 << -1 << here << true << int(Answer::Yes) << QStringLiteral("上書き")
            << QStringList{QStringLiteral("乙-1")} << 0600 << none << false;
        QTest::newRow("a link to a file in another folder, はい")
            << 1 << -1 << here << true << int(Answer::Yes) << QStringLiteral("リンク")
            << QStringList{QStringLiteral("乙-1")} << -1 << QStringLiteral("保管/決算書.pdf")
            << false;
        // The link's target does not exist, so the print is refused and must not create it.
        QTest::newRow("a link to nothing, キャンセル")
            << 1 << -1 << here << false << int(Answer::Cancel) << QStringLiteral("リンク先")
            << QStringList{} << -1 << QStringLiteral("保管/無い.pdf") << false;
        QTest::newRow("a link to a pipe, キャンセル")
            << 1 << -1 << here << false << int(Answer::Cancel) << QStringLiteral("パイプ")
            << QStringList{} << -1 << QStringLiteral("保管/管") << true;
    }
    void printToAChosenFile() {
        QFETCH(int, jobs);
        QFETCH(int, failJob);
        QFETCH(QString, folder);
        QFETCH(bool, fileThere);
        QFETCH(int, answer);
        QFETCH(QString, box);
        QFETCH(QStringList, pages);
        QFETCH(int, mode);
        QFETCH(QString, linkTo);
        QFETCH(bool, pipe);
        platform::MessageRecorder rec;
        const QString pdf =
            QDir(out_->path() + QLatin1Char('/') + folder).filePath(QStringLiteral("決算書.pdf"));
        jobs_->chooseFileInSetup(pdf);
        // The chosen file stays chosen from one report to the next. When the first report has
        // already picked it, the second prints to it without going through the setup again.
        bool chosen = false;
        if (fileThere) {
            // Prints under the default name 甲, so its page can be told from those of the second
            // report, 乙.
            TestReport first({.reportNo = 15, .orientation = 1});
            first.openReport();
            chooseOutputInSetup(&first);
            chosen = true;
            click(&first, "Prt_Exe");
            QCOMPARE(rec.boxes().size(), size_t(0));
        }
        // The file printed to is moved to another folder and the chosen
        // name made a link to it, as a user keeps one file under two names.
        const QString target = linkTo.isEmpty() ? pdf : QDir(out_->path()).filePath(linkTo);
        // This has to wait until the first report has printed, since it needs the finished file to
        // move.
        if (!linkTo.isEmpty()) {
            QVERIFY(QDir(out_->path()).mkpath(QFileInfo(target).path()));
            if (fileThere) QVERIFY(QFile::rename(pdf, target));
            // linkTo is a relative path, and a link resolves it from the folder it stands in, here
            // the output folder; `target` is the same file as a full path.
            QVERIFY(QFile::link(linkTo, pdf));
        }
        // A pipe is never read here: that would wait for a writer.
        if (pipe) QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        if (mode >= 0) QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions(mode)));
        const QFileDevice::Permissions modeBefore = QFileInfo(target).permissions();
        // What the chosen file holds before the second print, for the row that answers No.
        const QByteArray before = pipe ? QByteArray() : testfiles::bytesOf(pdf);

        TestReport r;
        r.name = QStringLiteral("乙");
        r.jobs = jobs;
        r.failJob = failJob;
        r.openReport();
        if (!chosen) chooseOutputInSetup(&r);
        // The row's answer goes to the one box expected; the count of boxes below shows that the
        // spare Cancel was not needed.
        rec.answer(Answer(answer));
        rec.answer(Answer::Cancel);  // never retried for ever
        click(&r, "Prt_Exe");

        QCOMPARE(rec.boxes().size(), size_t(box.isEmpty() ? 0 : 1));
        if (!box.isEmpty()) {
            QVERIFY2(rec.boxes()[0].text.contains(box), qPrintable(rec.boxes()[0].text));
        }
        if (fileThere) {
            // When a file is already there the first box must be the question about replacing it.
            // It names the file, and its default is the second button of Yes and No, so a hasty
            // Return replaces nothing.
            const platform::MessageRecord& question = rec.boxes()[0];
            QCOMPARE(question.title, QStringLiteral("上書き確認"));
            QVERIFY2(question.text.contains(pdf), qPrintable(question.text));
            // The file replaced is named, the link's as well as its own.
            QVERIFY2(question.text.contains(target), qPrintable(question.text));
            QCOMPARE(question.icon, platform::Icon::Exclamation);
            QCOMPARE(question.buttons, platform::Buttons::YesNo);
            QCOMPARE(question.defaultButton, 2);
        }
        if (Answer(answer) == Answer::No) QCOMPARE(testfiles::bytesOf(pdf), before);
        struct stat was {};
        if (pipe) {
            // lstat looks at the path without opening it, so it does not wait for a writer. The
            // target must still be a pipe, not a regular file put in its place.
            QCOMPARE(::lstat(QFile::encodeName(target).constData(), &was), 0);
            QVERIFY(S_ISFIFO(was.st_mode));
        }
        const QStringList texts = pipe ? QStringList() : printed::pageTexts(pdf);
        // The counts must agree before the loop uses the same index for both lists; rows that
        // expect no pages end here with two empty lists.
        QCOMPARE(texts.size(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY2(texts[i].contains(pages[i]), qPrintable(texts[i]));
        }
        // Nothing half-written is left beside it either (a link to a pipe
        // is listed as a file).
        QCOMPARE(QDir(out_->path()).entryList(QDir::Files | QDir::Hidden).size(),
                 pages.isEmpty() && !pipe ? 0 : 1);
        // A print to a link goes into the file it leads to: the name chosen is still a link
        // afterwards, and the target's folder holds that file and no other. A pipe is not listed
        // by QDir::Files, so its row expects 0 as well.
        if (!linkTo.isEmpty()) {
            QVERIFY(QFileInfo(pdf).isSymLink());
            QCOMPARE(QFileInfo(target).dir().entryList(QDir::Files | QDir::Hidden).size(),
                     pages.isEmpty() ? 0 : 1);
        }
        // Who may read it stays as it was.
        if (fileThere) QCOMPARE(QFileInfo(target).permissions(), modeBefore);
        QCOMPARE(GLB.GLB_PrtZoom, 1.0);
        QCOMPARE(int(GLB.GLB_PrtToPrinter), 0);
    }

    // The system's setup dialog checks a file name by opening it, which
    // through a link to nothing makes an empty file there and then removes
    // the link. Such a name is refused before that, with a box, and the
    // dialog stays open. A name without its folder is the one in the home
    // folder, where the dialog puts the print: its check reads the name
    // from the working folder, and a link to nothing there stays as it is.
    void setupDialogRefusesALinkToNothing_data() {
        QTest::addColumn<bool>("refused");  // with a box, the dialog open
        QTest::addColumn<bool>(
            "relative");  // typed as its name alone; the link in the working folder
        QTest::newRow("a link to nothing") << true << false;
        QTest::newRow("a name alone, a link to nothing in the working folder") << false << true;
    }
    void setupDialogRefusesALinkToNothing() {
        QFETCH(bool, refused);
        QFETCH(bool, relative);
        // The recorder is removed so that showSetupDialog() below opens the real dialog.
        jobs_.reset();  // the system's own dialog
        const QString link = QDir(out_->path()).filePath(QStringLiteral("決算書.pdf"));
        const QString missing = QDir(out_->path()).filePath(QStringLiteral("保管/無い.pdf"));
        // The folder exists and just the file in it is missing. Opening the link for writing could
        // thus create the file, which is what the last check would notice.
        QVERIFY(QDir(out_->path()).mkdir(QStringLiteral("保管")));
        QVERIFY(QFile::link(QStringLiteral("保管/無い.pdf"), link));
        QTemporaryDir home;
        const QString working = QDir::currentPath();
        const QByteArray homeWas = qgetenv("HOME");
        // Runs on every way out, including a failed check that returns early, because the working
        // folder and HOME belong to the whole process and would affect later tests. Being declared
        // after `home`, it also runs before that folder is removed.
        const auto back = qScopeGuard([&] {
            QDir::setCurrent(working);
            qputenv("HOME", homeWas);
        });
        if (relative) {
            QVERIFY(QDir::setCurrent(out_->path()));
            qputenv("HOME", QFile::encodeName(home.path()));
        }
        // In the relative case the bare name means one file seen from the working folder, where
        // the link is, and another seen from the home folder, which is empty.
        const QString typed = relative ? QFileInfo(link).fileName() : link;
        platform::MessageRecorder rec;
        bool named = false;
        bool stayed = false;
        // Capturing by reference works because showSetupDialog() returns only after the dialog has
        // closed, while these variables are still alive. The results are noted here and checked
        // afterwards, so that no failed check leaves the dialog open.
        onModal([&](QWidget* d) {
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* buttons = d->findChild<QDialogButtonBox*>();
            named = name && name->isEnabled() && buttons;
            if (named) {
                name->setText(typed);
                buttons->button(QDialogButtonBox::Ok)->click();  // 印刷
                // A name that is accepted closes the dialog during the click, so a dialog still
                // visible at this point has refused it.
                stayed = d->isVisible();
            }
            // A dialog that stayed open must be closed here, or showSetupDialog() would not
            // return. The slot is called by name because `d` is known only as a QWidget.
            if (stayed) QMetaObject::invokeMethod(d, "reject");
        });
        print::SystemPrinter::showSetupDialog(nullptr);
        QVERIFY(named);
        QCOMPARE(stayed, refused);
        QCOMPARE(rec.boxes().size(), size_t(refused ? 1 : 0));
        if (refused)
            QVERIFY2(rec.boxes()[0].text.contains(missing), qPrintable(rec.boxes()[0].text));
        else
            QCOMPARE(print::SystemPrinter::outputFile(),
                     QDir(home.path()).filePath(QFileInfo(link).fileName()));
        // The link is still a link and its target was not created, whether the name was refused or
        // accepted.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(!QFileInfo::exists(missing));
        // Puts a recorder back in place, as init() had left it.
        jobs_ = std::make_unique<PrintJobRecorder>(out_->path());
    }

    void drawingFailureSendsNoPage() {
        platform::MessageRecorder rec;
        TestReport r;
        r.openReport();
        // Set after the opening, so the preview is drawn without fault and the failure belongs to
        // the print alone.
        r.failDrawing = true;
        click(&r, "Prt_Exe");
        QCOMPARE(rec.boxes().size(), size_t(1));
        // The box gives the error's text with its number in brackets. It is not the printer's
        // Retry and Cancel box: an error in the drawing is reported once and the print ends.
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("エラー:読めません(5)"));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("印刷エラー"));
        QCOMPARE(rec.boxes()[0].icon, platform::Icon::Exclamation);
        QCOMPARE(jobs_->jobs().size(), size_t(0));
        QCOMPARE(GLB.GLB_PrtZoom, 1.0);
        QCOMPARE(int(GLB.GLB_PrtToPrinter), 0);
    }

    void previewShowsWhatWasDrawnBeforeAFailure() {
        platform::MessageRecorder rec;
        TestReport r;
        // Set before the opening, so here it is the preview's own drawing that breaks off; the
        // texts recorded up to that point stay in the preview.
        r.failDrawing = true;
        r.openReport();
        QCOMPARE(rec.boxes().size(), size_t(1));
        QVERIFY(firstText(r, QStringLiteral("基準")).x() > 0);
        QCOMPARE(firstText(r, QStringLiteral("最後")), QPointF(-1, -1));
    }

    // The margins differ between reports, so they come from defaults for each report number and
    // not from one common value: 10 and 10 for report 3, 5 and 10 for report 12.
    void missingRowGivesAnA4PageWithTheSeedMargins_data() {
        QTest::addColumn<int>("reportNo");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        QTest::newRow("statements, portrait") << 3 << 1 << 10.0 << 10.0;
        QTest::newRow("Y comparison, landscape") << 12 << 2 << 5.0 << 10.0;
    }
    void missingRowGivesAnA4PageWithTheSeedMargins() {
        QFETCH(int, reportNo);
        QFETCH(int, orientation);
        QFETCH(double, top);
        QFETCH(double, left);
        db::OpenMainDatabase().run(QStringLiteral("DELETE FROM Report_Info WHERE レポートNo=?;"),
                                   {reportNo});
        // Values that neither row expects, so margins left over from an earlier window would be
        // noticed.
        GLB.GLB_TopMargin = 7;
        GLB.GLB_LeftMargin = 8;
        TestReport r({.reportNo = reportNo, .orientation = orientation});
        r.openReport();
        QCOMPARE(GLB.GLB_TopMargin, top);
        QCOMPARE(GLB.GLB_LeftMargin, left);
        const QSize a4 = orientation == 1 ? QSize(794, 1123) : QSize(1123, 794);
        QCOMPARE(r.pageImage().size(), a4);
        QCOMPARE(r.drawings.size(), size_t(1));
        click(&r, "Tojiru");
        // Closing saves into an existing row only: for these reports the missing row is not
        // created.
        QCOMPARE(rowMargins(reportNo), QList<double>{});
    }

    void failedDataStepShowsNoPage() {
        platform::MessageRecorder rec;
        TestReport r;
        r.failLoading = true;
        r.openReport();
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("エラー:ファイルが壊れています(26)"));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("印刷エラー"));
        QVERIFY(r.loadFailed());
        QVERIFY(r.drawings.empty());
        QVERIFY(r.pageImage().isNull());
        QVERIFY(r.previewOps().empty());
        // The page picture paints every pixel it covers, and only the
        // workspace: nothing stays of what the screen held there.
        auto* picture = r.findChild<print::PagePicture*>(QStringLiteral("Yousi"));
        // At least one pixel each way, because an image of size 0 would be null and could not be
        // painted on.
        QImage canvas(picture->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        // Red is not the workspace colour, so a pixel that the picture leaves unpainted fails the
        // comparison below.
        canvas.fill(Qt::red);
        picture->render(&canvas);
        const QRgb workspace = print::vbColor(print::kAppWorkspaceColor).rgb();
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                QVERIFY2(canvas.pixel(x, y) == workspace,
                         qPrintable(QStringLiteral("page area not blank at %1,%2").arg(x).arg(y)));
            }
        }
        // Zooming and printing have nothing to work on after a failed load: they draw nothing,
        // send no job and show no further box.
        click(&r, "Kakudai");
        click(&r, "Prt_Exe");
        QVERIFY(r.drawings.empty());
        QCOMPARE(jobs_->jobs().size(), size_t(0));
        QCOMPARE(rec.boxes().size(), size_t(1));
    }

    void unreadableDataFileShowsOneBoxAndNoPage() {
        {
            // The inner block closes the file, and so writes its contents out, before the report
            // tries to read it.
            QFile f(app_->path() + QStringLiteral("/Dorvane.dat"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("not a data file, not at all; long enough to be read as a header .....");
        }
        platform::MessageRecorder rec;
        TestReport r;
        r.openReport();
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("印刷エラー"));
        // The error comes from reading the report's own settings, before its data step is reached.
        QCOMPARE(r.loads, 0);
        QVERIFY(r.pageImage().isNull());
    }

    void eachPreviewKeepsItsOwnPrintState() {
        TestReport chart({.reportNo = 15, .orientation = 1});
        // The chart is taken to zoom 1.5 first. Opening the sheet then overwrites the shared GLB
        // with the sheet's own state, and the chart has to bring its state back when it is used
        // again.
        chart.openReport();
        click(&chart, "Kakudai");
        click(&chart, "Kakudai");
        QCOMPARE(firstText(chart, QStringLiteral("基準")), QPointF(567, 567));
        {
            // Another preview opens with its own row, is set up and closed.
            TestReport sheet({.reportNo = 11, .orientation = 2});
            sheet.openReport();
            onModal([](QWidget* d) {
                setBox(d, "Ue_Mrg", QStringLiteral("20"));
                setBox(d, "Hida_Mrg", QStringLiteral("30"));
                click(d, "Cmd_OK");
            });
            click(&sheet, "Pg_Set");
            click(&sheet, "Tojiru");
        }
        QCOMPARE(rowMargins(11), (QList<double>{20, 30}));
        click(&chart, "Kakudai");  // 1.5 already: a beep, no drawing
        // With the sheet's zoom of 1 still in GLB, the click would have gone to 1.25.
        QCOMPARE(GLB.GLB_PrtZoom, 1.5);
        // One step out and one in, because at 1.5 another step in draws nothing; these two
        // drawings show that the chart still uses its own margins.
        click(&chart, "SyukuSyo");
        click(&chart, "Kakudai");
        QCOMPARE(chart.drawings.back().zoom, 1.5);
        QCOMPARE(firstText(chart, QStringLiteral("基準")), QPointF(567, 567));
        click(&chart, "Tojiru");
        // The chart saves its own margins on closing, not the 20 and 30 set in the sheet.
        QCOMPARE(rowMargins(15), (QList<double>{10, 10}));
    }

    void resultSheetCreatesItsRow() {
        db::OpenMainDatabase().run(QStringLiteral("DELETE FROM Report_Info WHERE レポートNo=35;"));
        // With missingRow given, opening the report creates the absent row from these values,
        // before anything is saved by closing.
        TestReport r({.reportNo = 35,
                      .orientation = 2,
                      .missingRow = print::NewReportRow{.name = "結果通知書(2011)",
                                                        .objectName = "Rpt_Kekka_2011",
                                                        .topMargin = 2,
                                                        .leftMargin = 3}});
        r.openReport();
        QCOMPARE(rowMargins(35), (QList<double>{2, 3}));
        // In landscape the sides of the A4 page change places: the width is 16840 twips and the
        // height 11907.
        QCOMPARE(r.PageWidth(), 16840.0f);
        QCOMPARE(r.PageHeight(), 11907.0f);
        QCOMPARE(GLB.GLB_PrtOffsetX, 3.0);
        db::Connection c = db::OpenMainDatabase();
        // The four columns are joined into one text, so a single comparison covers the name, the
        // object name, the paper code and the orientation.
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT 書式名称 || '/' || オブジェクト名 || '/' || 用紙サイズ || "
                              "'/' || 用紙向き FROM Report_Info WHERE レポートNo=35;"))
                     .toString(),
                 QStringLiteral("結果通知書(2011)/Rpt_Kekka_2011/9/2"));
    }

    void yComparisonDrawsFiveMillimetresLeftOfItsMargin() {
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE Report_Info SET 左余白=3 WHERE レポートNo=12;"));
        TestReport r(
            {.reportNo = 12, .orientation = 2, .leftShiftMm = 5, .writesPaperCodes = true});
        r.openReport();
        // The offset is the margin less the shift, 3 − 5 = −2 mm, and the text therefore starts at
        // −113.4 twips, left of the page's edge.
        QCOMPARE(GLB.GLB_PrtOffsetX, -2.0);
        QVERIFY(near(firstText(r, QStringLiteral("基準")).x(), -2 * 56.7));
        // Closing keeps the margin, not the offset, and the paper codes.
        GLB.GLB_PaperSize = 8;
        click(&r, "Tojiru");
        // The row keeps the left margin of 3; saving the offset instead would store −2 and move
        // the report again at the next opening.
        QCOMPARE(rowMargins(12), (QList<double>{5, 3}));
        QCOMPARE(paperSizeOf(12), 8);
    }

    // Without a flag of its own, the report clears the shared flag on opening and sets it just for
    // the printer's drawing. With keepsOwnPrintFlag it leaves the flag as the opener set it, so
    // even the printer's drawing can see it off.
    void printFlag_data() {
        QTest::addColumn<bool>("ownFlag");
        QTest::addColumn<bool>("opener");      // GLB_PrtToPrinter as the opener left it
        QTest::addColumn<bool>("previewing");  // GLB_PrtToPrinter after opening and printing
        QTest::addColumn<bool>("printed");     // the flag the printer's drawing sees
        QTest::newRow("shared flag") << false << true << false << true;
        QTest::newRow("own flag, opener previewing") << true << false << false << false;
        QTest::newRow("own flag, opener printing") << true << true << true << true;
    }
    void printFlag() {
        QFETCH(bool, ownFlag);
        QFETCH(bool, opener);
        QFETCH(bool, previewing);
        QFETCH(bool, printed);
        GLB.GLB_PrtToPrinter = opener ? app::kTrue : app::kFalse;
        TestReport r({.reportNo = 1, .orientation = 1, .keepsOwnPrintFlag = ownFlag});
        r.openReport();
        QCOMPARE(GLB.GLB_PrtToPrinter != app::kFalse, previewing);
        click(&r, "Prt_Exe");
        QCOMPARE(jobs_->jobs().size(), size_t(1));
        QCOMPARE(r.drawings.back().toPrinter, printed);
        // The same value as before the print: whatever was changed for the printer has been put
        // back.
        QCOMPARE(GLB.GLB_PrtToPrinter != app::kFalse, previewing);
    }

    void dragging() {
        TestReport r;
        // Large enough for the page of 794 × 1123 pixels and for free space beside it, where the
        // second drop lands.
        r.resize(1200, 1300);
        r.openReport();
        auto* page = r.findChild<QWidget*>("Yousi");
        const QPoint start = page->pos();
        // Dropped on the page: the grabbed point follows the mouse.
        QTest::mousePress(page, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(r.Dragging());
        QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(130, 90));
        QVERIFY(!r.Dragging());
        // The page moves by the way the mouse went: from (100, 100) to (130, 90) is 30 right and
        // 10 up.
        QCOMPARE(page->pos(), start + QPoint(30, -10));
        // Dropped on the window beside the page: its corner goes there.
        page->move(-400, 200);
        QTest::mousePress(page, Qt::LeftButton, {}, QPoint(500, 50));
        QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(1000, 50));
        // The release point is given from the page's corner: (−400 + 1000, 200 + 50) = (600, 250)
        // in the window. As the page is less than 1000 pixels wide, that is beside it, and the
        // corner goes there; moving by the mouse's way would have given (100, 200).
        QCOMPARE(page->pos(), QPoint(600, 250));
    }
};

QTEST_MAIN(TestReportFrame)
#include "test_report_frame.moc"
