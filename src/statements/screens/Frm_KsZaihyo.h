#pragma once

#include "statements/screens/SheetScreen.h"

namespace statements {

// The statement sheet screen of a corporation: one sheet of the current
// period with its subtotals, the summary of the period with the check of
// 繰越利益剰余金 against the previous period and the net profit, and the Y
// trial. The command panel opens it by name beside itself.
class Frm_KsZaihyo : public SheetScreen {
    Q_OBJECT
  public:
    static const SheetScreenTraits& traits();

    explicit Frm_KsZaihyo(QWidget* parent = nullptr);

  protected:
    void Y_Disp_Click() override;
};

}  // namespace statements
