#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <span>

#include "platform/AmountCell.h"
#include "platform/WorkScreen.h"
#include "statements/SheetModel.h"
#include "statements/screens/EntryCells.h"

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
    // "？" opens this page of the manual (platform::showHelpPage); nullptr:
    // the help of the screen's topic (F1).
    const char* helpPage = nullptr;
    unsigned checkBackColour = 0x800000;  // the check label's ground (navy)
};

// What the statement work screens beside the command panel share: the top
// buttons 閉じる, ｷｬﾝｾﾙ, ？, the panel toggle and the question button, the
// unit label, and closing through the unload step, which runs in one
// transaction. A failed unload step is reported and leaves the screen open,
// whoever asked for the close.
struct ClosingTraits {
    const char* cancelFirstLine;  // the first sentence of the cancel question
    const char* helpPage;         // "？" opens this page of the manual; nullptr: F1
    bool cancelClosesOnFailure;   // a confirmed cancel closes even when its unload step failed
};

class StatementWorkScreen : public platform::WorkScreen {
    Q_OBJECT
  public:
    ~StatementWorkScreen() override;

    // The unload step, then afterUnloadStep. A failure is reported and the
    // screen stays (after a confirmed cancel it goes where the traits say so).
    bool saveStep() override;

    void Tojiru_Click();
    void Canseru_Click();
    void Cmd_Mnu_Click();
    void Cmd_QandA_Click();
    // "？": the help of the screen's topic (F1), or its help page.
    virtual void Cmd_help_Click();

    QLabel* Lbl_SubTitle = nullptr;
    QLabel* Tani = nullptr;
    QPushButton* Y_Disp = nullptr;
    QPushButton* Tojiru = nullptr;
    QPushButton* Canseru = nullptr;
    QPushButton* Cmd_help = nullptr;
    QPushButton* Cmd_Mnu = nullptr;
    QPushButton* Cmd_QandA = nullptr;

  protected:
    StatementWorkScreen(const QString& name, const ClosingTraits& closing, QWidget* parent);

    // Tojiru, Canseru, Cmd_help, Cmd_Mnu and Cmd_QandA to their handlers.
    void connectTopButtons();
    // Tani: the amount unit GLB_KingakuTani.
    void showAmountUnit();
    // The opening read on one connection: `load`, then whether the screen
    // GLB_QNo has questions. A failure runs `failed` (nothing half-read is
    // shown) and is reported. Then the question button's picture, and the
    // focus to the first cell.
    void readAtOpening(const std::function<void(db::Connection&)>& load,
                       const std::function<void()>& failed);

    // Applies the edit of the focused cell as leaving it would.
    virtual void commitPendingEdit() = 0;
    // What the panel, question and help buttons do first.
    virtual void buttonPressed() {}
    // The unload step on the connection, in one transaction.
    virtual void runUnloadStep(db::Connection& c) = 0;
    // After the unload step of a closing screen.
    virtual void afterUnloadStep() {}
    // The cell that takes the focus after the panel toggle; nullptr: none.
    virtual QWidget* firstCell() const = 0;

    bool saveOnClose_ = true;
    bool unloading_ = false;  // widgets losing the focus while they go recompute nothing
    bool unloadDone_ = false;

  private:
    ClosingTraits closing_;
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
// rolls everything back and is reported; the screen then stays open,
// however it was being closed.
class SheetScreen : public StatementWorkScreen {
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
    // Control arrays, indexed by grid row.
    std::array<QLineEdit*, kSheetRows> Kamk{};
    std::array<QLineEdit*, kSheetRows> sanka{};
    std::array<platform::AmountCell*, kSheetRows> Gaku{};

    QFrame* Tais_Dsp = nullptr;
    QFrame* Check_Gaku = nullptr;
    QLabel* Check = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The Y trial of the legal form.
    virtual void Y_Disp_Click() = 0;

    // Applies the edit of the focused amount cell as leaving it would, so
    // that nothing derived from it is stale; the cell stays in editing.
    void commitPendingEdit() override;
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
    // The sheet saved when it is to be, then the improvement balances.
    void runUnloadStep(db::Connection& c) override;
    // Frm_YSisan unloaded where the trial window goes with the sheet.
    void afterUnloadStep() override;
    QWidget* firstCell() const override;

    void showGrid();
    void showLocks();
    void ShowSheetTotals();

    SheetScreenTraits traits_;
    int lastRow_ = -1;
    bool regional_ = false;
    int editingRow_ = -1;  // the amount cell showing its bare number
    bool loaded_ = false;  // the rows came from the data file
    std::map<QString, QLabel*> displays_;
};

}  // namespace statements
