#include "print/SystemPrinter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <span>

#include "platform/FileOps.h"
#include "print/PrintErrors.h"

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

// Paints every page `copies` times on the device, each on a page of its
// own; false when the device refuses a new page.
bool paintCopies(QPainter& painter, QPagedPaintDevice& device,
                 std::span<const std::vector<PrintOp>> pages, int copies, double dpi) {
    const double penUnit = kPenUnitMm / 25.4 * dpi;
    bool first = true;
    for (const std::vector<PrintOp>& page : pages) {
        for (int i = 0; i < copies; ++i) {
            if (!first && !device.newPage()) return false;
            first = false;
            paintOps(painter, page, dpi, penUnit);
        }
    }
    return true;
}

// The system's printer-setup dialog, which refuses an output file that can
// hold no print (fileBehind()) before the dialog's own check of the name:
// that check opens the name for writing, which through a link to nothing
// makes an empty file where the link points and then, since nothing was
// there before, removes the name, the link itself; on a pipe it waits for
// a reader that never comes. A name without its folder is the one in the
// home folder, where the dialog puts the print, while its check reads it
// from the working folder: the name is given its folder first, so that the
// check, its question and the print are about the same file.
class SetupDialog : public QPrintDialog {
  public:
    SetupDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
        // The print button goes to the dialog's check first, and that to
        // accept(): ours comes before both.
        auto* buttons = findChild<QDialogButtonBox*>();
        if (!buttons) return;
        disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (refusesFile()) return;
            if (!QMetaObject::invokeMethod(this, "_q_checkFields")) accept();
        });
    }

  private:
    bool refusesFile() {
        // The dialog's file name box, on while output goes to a file.
        auto* name = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!name || !name->isEnabled() || name->text().isEmpty()) return false;
        if (QDir::isRelativePath(name->text()))
            name->setText(QDir::homePath() + QLatin1Char('/') + name->text());
        db::FileError error;
        if (!db::linkedFile(name->text(), &error).isEmpty()) return false;
        showOutputFileRefused(error.text, this);
        return true;
    }
};

}  // namespace

void SystemPrinter::recordJob(const QPrinter& p, const QString& file, int pages) {
    if (!g_recorder) return;
    PrintJobRecorder::Job job;
    job.file = file;
    job.copies = p.copyCount();
    job.orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    job.pages = pages;
    g_recorder->jobs_.push_back(job);
}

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
    if (!paintCopies(painter, p, std::span(&page, 1), copies, p.resolution())) {
        p.abort();
        painter.end();
        throw PrinterError(QStringLiteral("印刷を続けられません。"));
    }
    if (!painter.end()) throw PrinterError(QStringLiteral("印刷を終了できません。"));
    renew.dismiss();
    recordJob(p, p.outputFileName(), copies);
}

QString SystemPrinter::outputFile() {
    // The recorder stands for a printer until its setup dialog chooses a
    // file: the files it gives each job are its own.
    if (g_recorder && !g_recorder->fileChosen_) return QString();
    return printer().outputFileName();
}

QString SystemPrinter::fileBehind(const QString& file) {
    db::FileError error;
    const QString target = db::linkedFile(file, &error);
    if (target.isEmpty()) throw PrinterError(error.text);
    return target;
}

void SystemPrinter::printToFile(const std::vector<std::vector<PrintOp>>& jobs,
                                const QString& file) {
    failIfMadeTo(PrinterStep::Job);
    if (jobs.empty()) return;
    QPrinter& p = idlePrinter();
    if (file.isEmpty()) throw PrinterError(QStringLiteral("出力ファイル名が指定されていません。"));
    // Every job's pages go into one document: a job of its own on the
    // printer's file would replace the one before it. The document is made
    // in memory and put in place whole, so a failure part-way leaves the
    // file as it was.
    const int copies = std::max(1, p.copyCount());
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(p.resolution());
        // Drawn from the paper's corner, as on the printer (printPage).
        QPageLayout layout = p.pageLayout();
        layout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer)) throw PrinterError(QStringLiteral("印刷を開始できません。"));
        if (!paintCopies(painter, writer, jobs, copies, writer.resolution())) {
            painter.end();
            throw PrinterError(QStringLiteral("印刷を続けられません。"));
        }
        if (!painter.end()) throw PrinterError(QStringLiteral("印刷を終了できません。"));
    }
    db::FileError error;
    if (!db::writeFileAtomically(file, pdf, &error)) throw PrinterError(error.text);
    recordJob(p, file, int(jobs.size()) * copies);
}

void SystemPrinter::showSetupDialog(QWidget* parent) {
    failIfMadeTo(PrinterStep::SetupDialog);
    QPrinter& p = idlePrinter();
    if (g_recorder) {
        ++g_recorder->setupDialogs_;
        if (!g_recorder->setupFile_.isEmpty()) {
            // As the dialog does when output to a file is chosen there.
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(g_recorder->setupFile_);
            g_recorder->fileChosen_ = true;
        }
        return;
    }
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) p.setPrinterName(name);
    SetupDialog dialog(&p, parent);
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
