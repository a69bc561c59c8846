#include "print/SystemPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

namespace print {

namespace {

QPrinter* g_printer = nullptr;
PrintJobRecorder* g_recorder = nullptr;

void dropPrinter() {
    delete g_printer;
    g_printer = nullptr;
}

// A job that failed to start (no printer set up: Qt's PDF output with no
// file) or was abandoned leaves the printer "active", and an active printer
// refuses every later setting, the PDF file chosen in the setup dialog
// among them, for as long as the process runs. The next print gets a fresh
// printer that carries over what was chosen for the old one.
void renewPrinter() {
    if (!g_printer) return;
    const QPrinter& old = *g_printer;
    auto* fresh = new QPrinter(QPrinter::HighResolution);
    if (old.outputFormat() == QPrinter::NativeFormat) {
        if (!old.printerName().isEmpty()) fresh->setPrinterName(old.printerName());
    } else {
        fresh->setOutputFormat(old.outputFormat());
    }
    // An empty name would turn a PDF printer back into the system's one.
    if (!old.outputFileName().isEmpty()) fresh->setOutputFileName(old.outputFileName());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setColorMode(old.colorMode());
    fresh->setDuplex(old.duplex());
    fresh->setPageOrder(old.pageOrder());
    fresh->setFullPage(old.fullPage());
    delete g_printer;
    g_printer = fresh;
}

// The printer, fresh again if a job left it anything but idle.
QPrinter& idlePrinter() {
    QPrinter& p = SystemPrinter::printer();
    if (p.printerState() != QPrinter::Idle) renewPrinter();
    return SystemPrinter::printer();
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
    QPrinter& p = idlePrinter();
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void SystemPrinter::setCopies(int copies) {
    failIfMadeTo(PrinterStep::Settings);
    idlePrinter().setCopyCount(copies);
}

void SystemPrinter::printPage(const std::vector<PrintOp>& page) {
    failIfMadeTo(PrinterStep::Job);
    QPrinter& p = idlePrinter();
    // However the job ends short of its end, the next starts on a fresh
    // printer.
    auto renew = qScopeGuard(renewPrinter);
    // The page is drawn from the paper's corner, where the report's margins
    // are measured from, not from the corner of the printable area (which
    // would move every line by the printer's own edge).
    p.setFullPage(true);
    if (g_recorder && g_recorder->consumeFailure(PrinterStep::Device)) {
        // Nowhere to send the job, as where no printer is set up. The order
        // matters: an empty name alone would pick the system's printer.
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::PdfFormat);
    } else if (g_recorder && !g_recorder->fileChosen_) {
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
    renew.dismiss();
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
    QPrinter& p = idlePrinter();
    if (g_recorder) {
        ++g_recorder->setupDialogs_;
        if (!g_recorder->setupFile_.isEmpty()) {
            // As the dialog does when output to a file is chosen there.
            p.setOutputFileName(g_recorder->setupFile_);
            g_recorder->fileChosen_ = true;
        }
        return;
    }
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

void PrintJobRecorder::chooseFileInSetup(const QString& pdf) { setupFile_ = pdf; }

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
