#pragma once

#include <QString>
#include <vector>

#include "database/CodeLists.h"
#include "print/ReportFrame.h"
#include "print/ReportHeader.h"

namespace db {
class Connection;
}

namespace statements {

// Account codes (建設科目CD, inclusive) of a section of the statements
// print: 0 to 10 as the selection offers them, 11 the lines 600 to 639 that
// only the all-sections print reaches (codes::printSectionRange). The
// layouts before 2008 (data versions 1, 2 and 53) have a longer
// side-business section.
using CodeRange = codes::CodeRange;
inline CodeRange KsZaiSection(int section, int dataVer) {
    return codes::printSectionRange(section, dataVer);
}

// GLB_KsZaiPrtSel for all sections.
inline constexpr int kAllSections = 12;
inline constexpr int kSectionCount = 12;
// Line slots of the page; a section never holds more.
inline constexpr int kMaxLines = 42;

// One statement line as printed.
struct KsZaiLine {
    QString bunruiMei;  // class name, empty without a class row
    QString kamokuMei;  // account name
    QString seifu;      // sign mark (△)
    QString kingaku;    // the four amounts as printed ("0" when empty)
    QString karikata;
    QString kashikata;
    QString kaizengo;
};

// Everything one statements page shows.
struct KsZaiPage {
    print::ReportHeader header;
    CodeRange range{0, 0};
    std::vector<KsZaiLine> lines;
};

// The printable lines of `period` in `range`, in code order, with their
// class names; lines marked not for print are left out, and at most
// kMaxLines are kept. The heading comes from the shared state.
KsZaiPage LoadKsZaiPage(db::Connection& c, int period, CodeRange range);

// Draws a statements page through the print primitives.
void DrawKsZaiPage(const KsZaiPage& page, print::PrintTarget& target);
// The preview of the all-sections print: a notice instead of a statement.
void DrawKsZaiAllNotice(print::PrintTarget& target);

// The statements print preview (report 3, A4 portrait): the section that
// GLB_KsZaiPrtSel names, or with 12 a notice on the preview and every
// section, 0 to 11, printed as a job of its own.
class Rpt_KsZai : public print::ReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{.reportNo = 3, .orientation = 1};
    explicit Rpt_KsZai(QWidget* parent = nullptr);

    const KsZaiPage& page() const { return page_; }

  protected:
    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override;
    void DrawPreviewPage(print::PrintTarget& target) override;
    QColor previewBackground() const override;
    int printJobCount() const override;
    void preparePrintJob(int job) override;
    void releaseReportData() override;

  private:
    bool allSections() const { return selection_ == kAllSections; }
    void loadSection(int section);

    const int selection_;
    KsZaiPage page_;
};

}  // namespace statements
