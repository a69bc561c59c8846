#pragma once

// The simulation result sheets of the 2008 and the 2011 rules: one page of
// P per work type with its amounts, staff and Z, the X2, Y and statement
// blocks and the other review items. The two pages differ only by their
// positions and their W block, so both draw one value through one routine
// from a layout table of their own.

#include <QString>
#include <array>
#include <span>

#include "database/WorkTypeInputs.h"
#include "print/ReportFrame.h"
#include "reports/ReportKit.h"
#include "reports/ResultSheetData.h"

namespace db {
class Connection;
}

namespace reports {

// Table rows of the sheets: 0 to 30 the work types 010 to 280, 31 "その他",
// fed by work-type position 32 (the completed-amount screens keep その他
// there). Position 31 (解体) has no row under these rules.
inline constexpr int kKekkaRows = 32;
inline constexpr int kKekkaOtherRow = 31;
int kekkaPosition(int row);

// Everything one result sheet prints, copied when it opens.
struct KekkaSheet {
    ReportHeader header;
    QString kaizenLabel;                        // 改善前 / 改善後
    std::array<WorkTypeLine, kKekkaRows> rows;  // by table row
    // 完工高前平均, 完工高基準, 完工高平均, then the three prime-contract
    // amounts: every table row but the sub-types, whatever its P.
    std::array<int64_t, 6> totals{};
    scores::EffectiveBases bases;  // the equity basis and years X2 and X1 went by
    ResultSheetData data;          // items of the case column, X2 and Y of the case
};

// Loads the sheet of GLB_Kessanki for the analysis mode: 2 the working
// improvement case (改0 columns, 改善後0, 改善後残高), any other mode the
// current state. `codes` are the W_Yoso items the sheet prints. Failures
// are thrown.
KekkaSheet LoadKekkaSheet(db::Connection& c, int genjoKaizen, const std::vector<int>& codes);

// One printed W value: an item code and how it shows.
struct WCell {
    enum class Kind : uint8_t {
        Number,       // R at x
        CodeA,        // 無 / 有 at x, else 適用なし at x2
        CodeB,        // 無 / 有 at x, else nothing
        Suspension,   // 131 on its first row, L at x
        Instruction,  // 131 on its second row, L at x
        Audit,        // 141: 無 at x, the words at their own x
        Research,     // Int of the half sum of 151 and 152, R at x
        Iso,          // 有 / 無 at x
    };
    Kind kind = Kind::Number;
    int code = 0;
    float x = 0;
    float y = 0;
    float x2 = 0;
};

// The positions of one sheet.
struct KekkaLayout {
    PageForm form;
    float titleX = 0, titleY = 0;
    uint8_t titleSize = 15;
    CaptionLayout captions;
    std::span<const CaptionOverride> captionOverrides;
    float rowTop = 0;  // y of the values of table row 0
    float rowPitch = 3.5f;
    float totalY = 0;
    float yearsX = 0, yearsY = 0;
    float equityY = 0, profitY = 0, x2Y = 0;
    TextItem basisMark;  // placement of the basis mark (its text is ignored)
    float ratioTop = 0;  // y of x1; the others follow at the row pitch
    float yScoreY = 0;
    float amountTop = 0;  // y of the first statement amount
    std::span<const WCell> wCells;
};

void DrawKekkaSheet(const KekkaSheet& sheet, const KekkaLayout& layout, print::PrintTarget& t);

// The two sheets' layouts and item codes. Both place the names of the
// sub-types 051 and 111 further right than 011.
std::span<const CaptionOverride> kekkaCaptionOverrides();
const KekkaLayout& kekkaLayout2008();
const KekkaLayout& kekkaLayout2011();
const std::vector<int>& kekkaCodes2008();
const std::vector<int>& kekkaCodes2011();

// The result sheet of the 2008 rules (report 17, A4 landscape, modal).
class Rpt_Kekka : public print::ReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{.reportNo = 17, .orientation = 2};
    explicit Rpt_Kekka(QWidget* parent = nullptr);
    const KekkaSheet& sheet() const { return sheet_; }

  protected:
    Rpt_Kekka(const print::ReportTraits& traits, const KekkaLayout& layout,
              const std::vector<int>& codes, const char* objectName, QWidget* parent);
    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override;
    void releaseReportData() override;

  private:
    const KekkaLayout& layout_;
    const std::vector<int>& codes_;
    KekkaSheet sheet_;
};

}  // namespace reports
