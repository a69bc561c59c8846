#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "print/PrintTarget.h"

class QLabel;
class QToolButton;

namespace print {

// The page picture of a report window: shows the page image and can be
// dragged about the window.
class PagePicture : public QWidget {
    Q_OBJECT
  public:
    explicit PagePicture(QWidget* parent);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QImage image_;
};

// The Report_Info row a report creates when a data file lacks it: A4 in the
// report's orientation, with these names and margins.
struct NewReportRow {
    const char* name = "";        // 書式名称
    const char* objectName = "";  // オブジェクト名
    double topMargin = 0;
    double leftMargin = 0;
};

// What sets one report's page apart. Each report window declares its own
// and the frame goes by that alone, so a report's oddities stay with it.
struct ReportTraits {
    int reportNo = 0;     // its row of Report_Info
    int orientation = 1;  // 1 portrait, 2 landscape; what the printer receives
    // Drawn this far left of the left margin; the row keeps the margin.
    float leftShiftMm = 0;
    // Closing keeps the paper size and orientation in the row as well as the
    // margins.
    bool writesPaperCodes = false;
    // Keeps its print state in a flag of its own and leaves GLB_PrtToPrinter
    // to its opener.
    bool keepsOwnPrintFlag = false;
    // Created when a data file lacks the row; without one the window goes by
    // the seed margins and closing keeps nothing.
    std::optional<NewReportRow> missingRow = std::nullopt;
};

// The A4 print preview every report window is built on: the report's page
// settings row of Report_Info, the buttons page setup, print, zoom in, zoom
// out and close, the draggable page, the page-setup dialog, printing on A4
// with the chosen copies, and the printer error message.
//
// A report window is a small subclass: it declares its traits (report
// number, orientation and what sets its page apart), loads everything it
// shows into members in LoadReportData (once at open), and draws the whole
// page from those members in DrawReport, on whichever target it is given.
// The frame sizes and clears the preview page, handles a failure of the
// drawing ("エラー:", title "印刷エラー"), and keeps the shared print state
// (GLB_PrtZoom, the margins and offsets, GLB_PrtToPrinter, GLB_Copies) as
// the report windows share it.
//
// A data step that fails (it throws) is reported in the same box; the
// window then shows no page and prints nothing, so zeros never pass for the
// company's figures. Several previews may be open at once (the modeless
// ones): each keeps its own zoom, margins, offsets, paper codes and copies
// and puts them into the shared state before each of its own steps, so
// another preview's page setup never reaches this one's page or row.
class ReportFrame : public QDialog {
    Q_OBJECT
  public:
    explicit ReportFrame(const ReportTraits& traits, QWidget* parent = nullptr);
    ~ReportFrame() override;

    // The opening steps: page settings, print state, data step, first
    // drawing. Runs by itself the first time the window is shown; calling
    // it again does nothing.
    void openReport();

    int ReportNo() const { return traits_.reportNo; }
    int orientation() const { return traits_.orientation; }
    float PageHeight() const { return pageHeight_; }
    float PageWidth() const { return pageWidth_; }
    bool Dragging() const { return dragging_; }
    // The calls of the last drawing on the preview page, for tests: the page
    // as printed, which the picture shows scaled by the zoom.
    const std::vector<PrintOp>& previewOps() const { return previewOps_; }
    const QImage& pageImage() const;
    // The data step failed: no page is shown or printed.
    bool loadFailed() const { return loadFailed_; }

    // A line of text beside the buttons (a note on the page setup); empty
    // hides it. Below it the window warns when the margins put ink where
    // the printer cannot print (off the paper or into its unprintable edge).
    void setNote(const QString& text);
    // The warning shown now; empty when the page lies within the printable
    // area.
    const QString& edgeWarning() const { return edgeWarning_; }

    // Font names a drawing routine draws with.
    static const QString FontPMincho;
    static const QString FontMincho;
    static const QString FontPGothic;
    static const QString FontGothic;

  protected:
    // The data step: loads everything the page shows into the window.
    virtual void LoadReportData() = 0;
    // Draws the whole page through the print primitives on the target.
    virtual void DrawReport(PrintTarget& target) = 0;

    // What the preview shows; the report unless a window shows something
    // else there (a notice page).
    virtual void DrawPreviewPage(PrintTarget& target) { DrawReport(target); }
    virtual QColor previewBackground() const { return vbColor(kWhite); }
    // Print jobs of one print command: one, unless a window prints its data
    // in several jobs; before job `job` the window gets ready for it (loads
    // that part of its data). A failure there counts as a printer failure.
    virtual int printJobCount() const { return 1; }
    virtual void preparePrintJob(int /*job*/) {}
    // Lets go of the loaded data when the window closes.
    virtual void releaseReportData() {}

    // DrawPreviewPage on a fresh page picture at the current zoom.
    void redraw();

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private slots:
    void Pg_Set_Click();
    void Prt_Exe_Click();
    void Kakudai_Click();
    void SyukuSyo_Click();
    void Tojiru_Click();

  private:
    void readSettings();
    void writeSettings();
    void applyOffsets();
    void setPrinting(bool on);
    // Runs a drawing; a failure is reported and ends that drawing only.
    bool runDrawing(const std::function<void()>& draw);
    void dropAt(QPoint windowPos, bool onPage, QPoint pagePos);
    void showNote();
    void warnOfInkOffPrintableArea();

    // The print state this window works with, and the lending of it: before
    // a step, the shared state becomes this window's again when another
    // window has used it since; after the step this window keeps what the
    // step left.
    struct PrintSettings {
        double zoom = 1;
        double topMargin = 0;
        double leftMargin = 0;
        double offsetX = 0;
        double offsetY = 0;
        int16_t paperSize = 0;
        int16_t paperOrient = 0;
        int16_t copies = 1;
        bool pageRangeOn = false;
    };
    void lendPrintState();
    void keepPrintState();

    // Without a Report_Info row: A4 in the window's orientation with the
    // margins the data set is made with.
    void useSeedSettings();

    const ReportTraits traits_;
    float pageHeight_ = 0;
    float pageWidth_ = 0;
    bool opened_ = false;
    bool dragging_ = false;
    bool loadFailed_ = false;
    bool hasRow_ = false;
    const quint64 lenderId_;
    PrintSettings own_;
    QPoint dragStart_;
    bool ownPrinting_ = false;
    std::vector<PrintOp> previewOps_;
    // After a failed data step: no page and no calls, the page area blank.
    void showNoPage();

    QToolButton* Pg_Set;
    QToolButton* Prt_Exe;
    QToolButton* Kakudai;
    QToolButton* SyukuSyo;
    QToolButton* Tojiru;
    PagePicture* Yousi;
    QLabel* Lbl_Note = nullptr;
    QString note_;
    QString edgeWarning_;
};

}  // namespace print
