#pragma once

#include <QString>
#include <array>
#include <map>
#include <span>

#include "platform/AmountCell.h"
#include "platform/WorkScreen.h"
#include "statements/EntryCells.h"
#include "statements/SheetModel.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace statements {

// One item of the summary panel, in twips within its frame: a display with
// its label in front of it, or a heading alone (no control). A display
// without a caption of its own takes the caption of its summary value or
// combined display; captionWidth 0 shows no label.
struct PanelItem {
    const char* control;
    const char* caption;
    bool inCheckPanel;
    int left;
    int top;
    int captionWidth;
    int valueWidth;
};

// What tells the statement sheet screens of the legal forms apart.
struct SheetScreenTraits {
    const SheetDesign* design;
    std::span<const PanelItem> panel;
    bool negativeAllowed;     // "-" may be typed into an amount cell
    bool totalsBeforeLoad;    // the stored totals are recomputed when the screen opens
    bool totalsAfterLoad;     // the totals step runs right after loading
    unsigned leftCellColour;  // an unlocked cell out of focus (&HBBGGRR)
    bool closesTrialWindow;   // the Y trial window goes with the sheet
    // What a user may leave in an amount cell: characters, or digits where
    // "-" is not taken (AmountCell).
    int amountLength = platform::AmountCell::kMaxLength;
    // "？" opens this page of the application folder; nullptr: the help of
    // the screen's topic (F1).
    const char* helpPage = nullptr;
    unsigned checkBackColour = 0x800000;  // the check label's ground (navy)
};

// The work screen on which one statement sheet of the current period is
// entered: a grid of 31 rows (name `Kamk`, sign mark `sanka`, amount `Gaku`)
// over the lines of the sheet's code range, the summary of the whole period
// beside it with the retained-earnings check, and the buttons. The grid and
// the summary live in a SheetModel; the sheet's subtotals, the totals step
// and the check are the model's, chosen by the hand-over state the command
// panel leaves (GLB_KamokuFrom, GLB_KamokuTo, GLB_KamokuLastRow, ...).
//
// Saving (the Y trial, closing) writes the rows back by their own account
// code and recomputes the stored totals in one transaction; closing also
// brings the improvement balances up to date in that transaction. A failure
// rolls everything back and is reported; closing with 閉じる or ｷｬﾝｾﾙ then
// leaves the screen open.
class SheetScreen : public platform::WorkScreen {
    Q_OBJECT
  public:
    static constexpr unsigned kLockedColour = 0xF8EFC9;
    static constexpr unsigned kFocusColour = kEntryFocusColour;

    SheetScreen(const QString& name, const SheetScreenTraits& traits, QWidget* parent = nullptr);
    ~SheetScreen() override;

    const SheetModel& model() const { return model_; }
    // The last grid row in use, as taken from GLB_KamokuLastRow at opening.
    int lastRow() const { return lastRow_; }

    // Opening: loads the sheet (Form_Load).
    void Form_Load();
    // The unload step: the sheet saved when it is to be, then the
    // improvement balances, in one transaction; then Frm_YSisan unloaded
    // where the trial window goes with the sheet.
    void saveStep() override;

    void Tojiru_Click();
    void Canseru_Click();
    void Cmd_Mnu_Click();
    void Cmd_QandA_Click();
    // "？": the help of the screen's topic (F1), or its help page.
    virtual void Cmd_help_Click();

    // Control arrays, indexed by grid row.
    std::array<QLineEdit*, kSheetRows> Kamk{};
    std::array<QLineEdit*, kSheetRows> sanka{};
    std::array<platform::AmountCell*, kSheetRows> Gaku{};

    QLabel* Lbl_SubTitle = nullptr;
    QLabel* Tani = nullptr;
    QFrame* Tais_Dsp = nullptr;
    QFrame* Check_Gaku = nullptr;
    QLabel* Check = nullptr;
    QPushButton* Y_Disp = nullptr;
    QPushButton* Tojiru = nullptr;
    QPushButton* Canseru = nullptr;
    QPushButton* Cmd_help = nullptr;
    QPushButton* Cmd_Mnu = nullptr;
    QPushButton* Cmd_QandA = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The Y trial of the legal form.
    virtual void Y_Disp_Click() = 0;

    // Applies the edit of the focused amount cell as leaving it would, so
    // that nothing derived from it is stale; the cell stays in editing.
    void commitPendingEdit();
    // SaveZaihyoSheet: the rows and the stored totals in one transaction;
    // false after a failure (reported, rolled back).
    bool saveWithTotals();
    // The Y trial's first steps (Y_Disp): the pending edit applied; total
    // capital, fixed assets and sales with the side business's (values of
    // the legal form's summary) not 0; the user's yes to saving; the save
    // with the totals. False where one of them stops the trial.
    bool saveForTrial(int totalCapital, int fixedAssets, int sales, int sideSales);

    SheetModel model_;

  private:
    enum class Cell { Name, Amount };
    struct CellRef {
        Cell cell;
        int row;
    };

    void buildLayout();
    void buildSummaryPanel();
    QLineEdit* cellWidget(Cell cell, int row) const;
    bool cellOf(QObject* o, CellRef& ref) const;
    bool navigate(const CellRef& from, const QKeyEvent* event);
    void enterCell(const CellRef& ref);
    void leaveCell(const CellRef& ref);
    void leaveAmount(int row);

    // LoadZaihyoSheet on the connection; the grid shows the result.
    void loadSheet(db::Connection& c);
    void runUnloadStep(db::Connection& c);
    // Closes from the screen's own buttons: the unload step first, the
    // screen stays open when it fails.
    void closeScreen();

    void showGrid();
    void showLocks();
    void ShowSheetTotals();

    SheetScreenTraits traits_;
    int lastRow_ = -1;
    bool regional_ = false;
    int editingRow_ = -1;  // the amount cell showing its bare number
    bool saveOnClose_ = true;
    bool loaded_ = false;  // the rows came from the data file
    bool unloadDone_ = false;
    bool unloading_ = false;
    std::map<QString, QLabel*> displays_;
};

}  // namespace statements
