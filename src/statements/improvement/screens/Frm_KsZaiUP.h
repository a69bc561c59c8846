#pragma once

#include <QString>
#include <array>

#include "statements/SheetLayouts.h"
#include "statements/improvement/ImprovementSheet.h"
#include "statements/screens/SheetScreen.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class AmountCell;
class CommandButton;
}  // namespace platform
namespace db {
class Connection;
}

namespace statements::improvement {

// What tells the corporation's window (Frm_KsZaiUP) and the individual's
// (Frm_KsZaiUPKJ) apart; everything else is the same.
struct ImprovementVariant {
    const char* name;             // objectName
    int legalForm;                // the rows' layouts: 1 corporation, 2 individual
    bool recomputeAtLoad;         // CalcKaizenZaihyo before the first sheet is shown
    bool captionsByLegalForm;     // buttons 2 and 4 and the enabling of 8 and 11 at load
    bool scoreAfterSave;          // CalcYScore(2) after the save, where it is not the save's own
    bool checkWindowByLegalForm;  // the individual check window for an individual
    bool yRefusal;                // the Y window refused while 281 and 489 differ
    unsigned restColour;          // input cells at rest; kSystemWindow: the system colour
    unsigned inputTextColour;     // text of 借方 and 貸方
    unsigned displayTextColour;   // text of the display columns
    int subtitleLeft, subtitleTop;
    int mnuLeft, mnuTop;
    int qandaLeft, qandaTop;
    int helpTopic;          // F1
    ClosingTraits closing;  // the cancel question, the help page
};

// The system's window colour (&H80000009).
inline constexpr unsigned kSystemWindow = 0x80000009;

const ImprovementVariant& corporationVariant();
const ImprovementVariant& individualVariant();

// The financial improvement screen (財務改善): one statement sheet of the
// current period at a time, its lines with their amount, the user's debit
// and credit adjustments and the balance after improvement, the sheet's
// subtotals, and the buttons of the sheets. The rows live in an
// ImprovementSheet; the sheet shown is saved whenever it is left (another
// sheet, print, the checks, closing), in one transaction with the
// recomputation of the stored improvement totals. A failed save is reported
// and the screen stays on its sheet with what was typed.
class Frm_KsZaiUP : public StatementWorkScreen {
    Q_OBJECT
  public:
    static constexpr unsigned kDisplayColour = 0xF8EEC9;
    static constexpr unsigned kFocusColour = kEntryFocusColour;
    static constexpr unsigned kCurrentButton = 0xFFC0C0;
    static constexpr unsigned kOtherButton = 0xE0E0E0;
    static constexpr int kButtons = 14;

    explicit Frm_KsZaiUP(const ImprovementVariant& variant, QWidget* parent = nullptr);
    ~Frm_KsZaiUP() override;

    const ImprovementSheet& sheet() const { return sheet_; }
    int lastRow() const { return lastRow_; }
    int currentSheetButton() const { return current_; }
    const ImprovementVariant& variant() const { return variant_; }

    void Form_Load();

    void Cmd_Upz_Click(int index);
    void BLCheck_Click();
    void Y_Disp_Click();
    void DtClear_Click();

    // Control arrays, indexed by grid row or button.
    std::array<QLineEdit*, kSheetRows> Kamk{};
    std::array<QLineEdit*, kSheetRows> sanka{};
    std::array<QLineEdit*, kSheetRows> Gaku{};
    std::array<platform::AmountCell*, kSheetRows> Kari{};
    std::array<platform::AmountCell*, kSheetRows> Kasi{};
    std::array<QLineEdit*, kSheetRows> Zan{};
    std::array<platform::CommandButton*, kButtons> Cmd_Upz{};

    QFrame* Mnu_UpZim = nullptr;
    QPushButton* BLCheck = nullptr;
    QPushButton* DtClear = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    platform::AmountCell* inputCell(int column, int row) const;
    bool inputOf(QObject* o, int& column, int& row) const;
    bool navigate(int column, int row, const QKeyEvent* event);
    void enterCell(int column, int row);
    void leaveCell(int column, int row);
    // Applies the edit of the focused cell as leaving it would (a button
    // need not take the focus).
    void commitPendingEdit() override;
    void buttonPressed() override { commitPendingEdit(); }
    // The sheet saved unless cancelled, then the recomputations.
    void runUnloadStep(db::Connection& c) override;
    QWidget* firstCell() const override;

    void paintButtons(int current);
    // The sheet of button `index` made current: the button colours, the
    // globals of its code range, question and title, an empty grid.
    void pointAtSheet(int index);
    void selectSheet(int index);
    void clearSheetGrid();
    void showRowCells(int row, bool shown);
    // ShowZaihyoSheet on the connection: the row count (GLB_KamokuLastRow),
    // rows, subtotals, locks.
    void showZaihyoSheet(db::Connection& c);
    // After a failed read: nothing shown, nothing written back.
    void dropSheet();
    void showRows();
    void showLocks();
    void paintInput(QLineEdit* cell, bool locked, bool focused);

    // SaveZaihyoSheet with the recomputations, one transaction; false after
    // a failure (reported, rolled back).
    bool saveSheet();
    // The sheet written with the Y scores of the improved figures, inside
    // the caller's transaction (the individual's save scores them itself).
    void writeSheet(db::Connection& c);

    const ImprovementVariant& variant_;
    ImprovementSheet sheet_;
    int current_ = 0;
    int lastRow_ = -1;
    bool loaded_ = false;
    int editingColumn_ = -1;
    int editingRow_ = -1;
};

// Factories for platform::screens.
QWidget* makeFrm_KsZaiUP();
QWidget* makeFrm_KsZaiUPKJ();

}  // namespace statements::improvement
