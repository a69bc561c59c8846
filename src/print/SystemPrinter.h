#pragma once

#include <QMarginsF>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

#include "print/PrintTarget.h"

class QPrinter;
class QWidget;

namespace print {

// The printer refused a setting, a document or the setup dialog.
struct PrinterError : std::runtime_error {
    explicit PrinterError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The steps at which the printer can fail, for tests that make it fail.
// Device: the job reaches the printer, which has nowhere to send it (as
// where no printer is set up), and Qt's own start of the job fails.
enum class PrinterStep { Settings, Job, SetupDialog, Device };

// The one printer of the process, as the report windows know it: the
// system's printer with its paper, orientation and copies, which the page
// setup changes and every report window prints on.
class SystemPrinter {
  public:
    static QPrinter& printer();
    // A4 in the report's orientation (1 portrait, 2 landscape).
    static void setPaper(int orientation);
    static void setCopies(int copies);
    // One print job of one page, times the copies. Drawing positions are
    // twips from the corner of the paper, as on the preview: a margin means
    // the same on every printer, and what a printer cannot reach at its
    // edge is left out there, never shifted. When the printer fails the job
    // is abandoned and PrinterError thrown; the next job, and the setup
    // dialog, get a fresh printer with the choices made for this one.
    static void printPage(const std::vector<PrintOp>& page);
    // The file the output goes to where the setup dialog chose output to a
    // file (a PDF); empty where it goes to a printer.
    static QString outputFile();
    // The file that a print to `file` writes: `file` itself, or the file
    // its symbolic link leads to (the link stays a link). PrinterError says
    // why there is none (a link to a file that is not there; a name that
    // is, or leads to, a folder, a device, a pipe or a socket).
    static QString fileBehind(const QString& file);
    // One print to `file` (fileBehind() of outputFile(), the file the user
    // was asked about): the pages of every job in their order, each as
    // often as copies were asked for, in one PDF. The file is written whole
    // or not at all (a temporary file beside it, renamed into place),
    // replacing what is there and keeping who may read it; PrinterError
    // says why it could not be.
    static void printToFile(const std::vector<std::vector<PrintOp>>& jobs, const QString& file);
    // Lets the printer follow the system's default printer and shows the
    // printer-setup dialog; what is chosen there goes to the printer. A
    // cancel in the dialog is no error.
    static void showSetupDialog(QWidget* parent);
    // The edge of the paper the printer cannot print on, in millimetres
    // (left, top, right, bottom); none for a printer that names none.
    static QMarginsF unprintableEdge();

  private:
    static void failIfMadeTo(PrinterStep step);
    // Keeps the job for the recorder of a test, if there is one.
    static void recordJob(const QPrinter& p, const QString& file, int pages);
};

// For tests: while alive, the printer stands for a real one whose every
// print job goes to a PDF file of its own in `folder` (job01.pdf, job02.pdf,
// ...), the setup dialog is counted instead of shown, and failures of the
// printer can be made to happen. Once the setup dialog has chosen a file
// (chooseFileInSetup), the output goes to that file as a user's does, and
// one print there is one job.
class PrintJobRecorder {
  public:
    struct Job {
        QString file;
        int copies = 0;       // as the printer was set
        int orientation = 0;  // 1 portrait, 2 landscape
        int pages = 0;        // pages in the document (copies included)
    };

    explicit PrintJobRecorder(const QString& folder);
    ~PrintJobRecorder();
    PrintJobRecorder(const PrintJobRecorder&) = delete;
    PrintJobRecorder& operator=(const PrintJobRecorder&) = delete;

    // After `after` attempts of `step` that succeed, the next `times` fail.
    void failAt(PrinterStep step, int times = 1, int after = 0);
    // From the next setup dialog on, the dialog chooses output to `pdf`, as
    // a user does there.
    void chooseFileInSetup(const QString& pdf);
    const std::vector<Job>& jobs() const { return jobs_; }
    int setupDialogs() const { return setupDialogs_; }

  private:
    friend class SystemPrinter;
    bool consumeFailure(PrinterStep step);
    QString folder_;
    std::vector<Job> jobs_;
    struct Failure {
        PrinterStep step;
        int times;
        int after;
    };
    std::vector<Failure> failures_;
    int setupDialogs_ = 0;
    QString setupFile_;
    bool fileChosen_ = false;
};

}  // namespace print
