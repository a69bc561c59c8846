#include "print/SystemPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

namespace {

QPrinter* g_printer = nullptr;
PrintJobRecorder* g_recorder = nullptr;

void dropPrinter() {
    delete g_printer;
    g_printer = nullptr;
}

}  // namespace

void SystemPrinter::failIfMadeTo(PrinterStep step) {
    if (g_recorder && g_recorder->consumeFailure(step)) {
        throw PrinterError(QStringLiteral("プリンタが応答しません。"));
    }
}

QPrinter& SystemPrinter::printer() {
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(dropPrinter);
    }
    return *g_printer;
}

void SystemPrinter::setPaper(int orientation) {
    failIfMadeTo(PrinterStep::Settings);
    QPrinter& p = printer();
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void SystemPrinter::setCopies(int copies) {
    failIfMadeTo(PrinterStep::Settings);
    printer().setCopyCount(copies);
}

void SystemPrinter::printPage(const std::vector<PrintOp>& page) {
    failIfMadeTo(PrinterStep::Job);
    QPrinter& p = printer();
    // The page is drawn from the paper's corner, where the report's margins
    // are measured from, not from the corner of the printable area (which
    // would move every line by the printer's own edge).
    p.setFullPage(true);
    if (g_recorder) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(
            QDir(g_recorder->folder_)
                .filePath(QStringLiteral("job%1.pdf")
                              .arg(g_recorder->jobs_.size() + 1, 2, 10, QLatin1Char('0'))));
    }
    // A device that cannot make copies itself (a PDF file) gets the page
    // as often as copies were asked for.
    const int copies = p.supportsMultipleCopies() ? 1 : std::max(1, p.copyCount());
    QPainter painter;
    if (!painter.begin(&p)) throw PrinterError(QStringLiteral("印刷を開始できません。"));
    const double dpi = p.resolution();
    const double penUnit = kPenUnitMm / 25.4 * dpi;
    for (int i = 0; i < copies; ++i) {
        if (i > 0 && !p.newPage()) {
            p.abort();
            painter.end();
            throw PrinterError(QStringLiteral("印刷を続けられません。"));
        }
        paintOps(painter, page, dpi, penUnit);
    }
    if (!painter.end()) throw PrinterError(QStringLiteral("印刷を終了できません。"));
    if (g_recorder) {
        PrintJobRecorder::Job job;
        job.file = p.outputFileName();
        job.copies = p.copyCount();
        job.orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        job.pages = copies;
        g_recorder->jobs_.push_back(job);
    }
}

void SystemPrinter::showSetupDialog(QWidget* parent) {
    failIfMadeTo(PrinterStep::SetupDialog);
    if (g_recorder) {
        ++g_recorder->setupDialogs_;
        return;
    }
    QPrinter& p = printer();
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) p.setPrinterName(name);
    QPrintDialog dialog(&p, parent);
    dialog.exec();
}

QMarginsF SystemPrinter::unprintableEdge() {
    QPageLayout layout = printer().pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

// ------------------------------------------------------- PrintJobRecorder

PrintJobRecorder::PrintJobRecorder(const QString& folder) : folder_(folder) { g_recorder = this; }

PrintJobRecorder::~PrintJobRecorder() {
    g_recorder = nullptr;
    dropPrinter();  // the next user gets the system's printer afresh
}

void PrintJobRecorder::failAt(PrinterStep step, int times, int after) {
    failures_.push_back({step, times, after});
}

bool PrintJobRecorder::consumeFailure(PrinterStep step) {
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->step != step) continue;
        if (it->after > 0) {
            --it->after;
            return false;
        }
        if (--it->times <= 0) failures_.erase(it);
        return true;
    }
    return false;
}

}  // namespace print
