#pragma once

#include <QString>
#include <array>
#include <vector>

#include "platform/WorkScreen.h"
#include "statements/screens/EntryCells.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace platform {
class AmountCell;
}

namespace statements {

struct ZenkiTwin;

// The amounts of the two periods before the current one, which Y and X2
// read from the current period's own lines: 820-838 for the previous
// period, 800-808 for the period before it. One grid each (name, amount),
// typed in yen or copied from the earlier periods' statements.
//
// The screen exists for corporations (`Frm_KsZenki`) and for individuals
// (`Frm_KsZenkiKJ`); the two differ only in data: the rows of the first
// grid, the hidden lines left out, the texts and the places.
//
// Every grid row keeps the account code it was loaded from and is written
// back to that code alone, so a line the period lacks moves nothing; a row
// without a line takes no entry and is never written. 閉じる (and the close
// box) writes both grids in one transaction, an emptied cell clearing its
// line; a failure is reported and the window stays open with what was
// typed. A copy writes the file at once and reloads only the grid it
// wrote.
class Frm_KsZenki : public platform::WorkScreen {
    Q_OBJECT
  public:
    enum class LegalForm { Corporation, Individual };

    static constexpr int kHelpTopic = 240;
    static constexpr uint8_t kQNo = 40;
    static constexpr unsigned kNameColour = 0xFFFFF0;
    static constexpr unsigned kFocusColour = kEntryFocusColour;
    static constexpr unsigned kTextColour = 0x800000;

    explicit Frm_KsZenki(LegalForm form, QWidget* parent = nullptr);
    ~Frm_KsZenki() override;

    // The account code a row was loaded from; 0 for a row without a line.
    int prevCode(int row) const;
    int twoBackCode(int row) const;

    void Tojiru_Click();
    void Canseru_Click();
    void Zen_Copy_Click();
    void ZZen_copy_Click();
    void Cmd_help_Click();
    void Cmd_QandA_Click();

    // Control arrays, indexed by grid row: the previous period (19 rows for
    // corporations, 17 for individuals) and the period two back (9 rows).
    std::vector<QLineEdit*> Kamk;
    std::vector<platform::AmountCell*> Gaku;
    std::vector<QLineEdit*> ZKamk;
    std::vector<platform::AmountCell*> ZGaku;

    QLabel* Lbl_SubTitle = nullptr;
    QPushButton* Tojiru = nullptr;
    QPushButton* Canseru = nullptr;
    QPushButton* Zen_Copy = nullptr;
    QPushButton* ZZen_copy = nullptr;
    QPushButton* Cmd_help = nullptr;
    QPushButton* Cmd_QandA = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box closes as 閉じる does.
    void closeEvent(QCloseEvent* event) override;

  private:
    enum Grid { Prev = 0, TwoBack = 1 };
    enum class Column { Name = 1, Amount = 2 };
    struct CellRef {
        Grid grid;
        Column column;
        int row;
    };

    void buildLayout();
    void buildGrid(Grid grid, int rows, int nameLeft, int amountLeft, int top);
    QLineEdit* nameCell(Grid grid, int row) const;
    platform::AmountCell* amountCell(Grid grid, int row) const;
    int rowCount(Grid grid) const;
    bool cellOf(QObject* o, CellRef& ref) const;
    bool navigate(const CellRef& from, const QKeyEvent* event);
    void enterAmount(platform::AmountCell* cell);
    void leaveAmount(platform::AmountCell* cell);

    // Fills one grid from the file; on a failure the grid is left empty
    // (nothing of it is written back) and the failure is reported.
    void loadGrids(std::initializer_list<Grid> grids);
    void loadGrid(db::Connection& c, Grid grid);
    void clearGrid(Grid grid);
    // SaveZenkiData: false after a failure (rolled back, reported).
    bool save();
    // The copy of one grid from the period `back` periods earlier.
    void copyFrom(int back);
    void closeWindow();

    const ZenkiTwin& twin_;
    std::array<std::vector<int>, 2> codes_;
    platform::AmountCell* editing_ = nullptr;  // the cell showing its bare number
    bool closing_ = false;
};

}  // namespace statements
