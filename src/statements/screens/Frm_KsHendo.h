#pragma once

#include "database/Database.h"
#include "platform/WorkScreen.h"
#include "statements/screens/EntryCells.h"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class AmountCell;
}

namespace statements {

// The change-statement total of a corporation's period (当期変動額合計 of its
// statement of changes in equity), kept in Ks_Zaihyo line 901. The score
// does not use it; the statement sheet's retained-earnings check does.

// 金額 of the period's line 901, Null when empty. A period that lacks the
// line (data of an older layout) gets it here, named and empty.
db::Value LoadHendoAmount(db::Connection& c, int period);
// Adds the period's line 901: no class, hidden and never printed, as the
// statement templates have it.
void CreateHendoRow(db::Connection& c, int period);
// Writes `amount` into 金額 of the period's line 901; false, and nothing
// written, when the period has no such line.
bool SaveHendoAmount(db::Connection& c, int period, double amount);

// 変動計算書: the window in which the total is entered, opened modally from
// the command panel for corporations. 閉じる (or the close box) stores the
// amount, an empty cell as 0, in one transaction and then runs Y on 金額
// and on 改善後残高, so the score results stand as after any statement
// close; a failure is reported and the window stays open. ｷｬﾝｾﾙ discards
// the edit after asking. Escape does nothing.
class Frm_KsHendo : public platform::WorkScreen {
    Q_OBJECT
  public:
    static constexpr int kHelpTopic = 210;
    static constexpr unsigned kFocusColour = kEntryFocusColour;
    static constexpr unsigned kCellColour = 0xFFFFFF;

    explicit Frm_KsHendo(QWidget* parent = nullptr);

    void Tojiru_Click();
    void Canseru_Click();
    void Cmd_help_Click();

    // Unloaded by anything but its own buttons: the edit is stored as 閉じる
    // stores it, except after ｷｬﾝｾﾙ.
    bool saveStep() override;

    QLabel* Label1 = nullptr;              // the instruction
    QLineEdit* Kamk = nullptr;             // "Kamk_0", fixed text
    platform::AmountCell* Gaku = nullptr;  // "Gaku_0"
    QPushButton* Tojiru = nullptr;
    QPushButton* Canseru = nullptr;
    QPushButton* Cmd_help = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void load();
    void enterAmount();
    void leaveAmount();
    // Stores the cell and runs the two Y runs; false after a reported failure.
    bool saveAndScore();

    bool loaded_ = false;  // line 901 was read (or created)
    bool done_ = false;    // saved or cancelled: the unload writes nothing more
};

}  // namespace statements
