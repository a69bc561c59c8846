#pragma once

#include "statements/screens/SheetScreen.h"

namespace statements {

// The statement sheet screen of an individual business: one of its ten
// sheets for the current period with its subtotals, the summary of the
// period with the check of 事業主利益 of the balance sheet against that of
// the profit and loss statement, and the Y trial, which leaves its window
// open beside the sheet. The command panel opens it by name beside itself.
class Frm_KsZaihyoKJ : public SheetScreen {
    Q_OBJECT
  public:
    static const SheetScreenTraits& traits();

    explicit Frm_KsZaihyoKJ(QWidget* parent = nullptr);

  protected:
    void Y_Disp_Click() override;
};

}  // namespace statements
