#pragma once

#include "analysis/screens/WItemScreen.h"

namespace analysis {

// The current-state X2 and W items of a period under the 2011 rules: X21,
// X22 and X2 from the statements, the eight W items with their points and
// the W total weighed by the period end.
class Frm_Syokuta_2011 : public WItemScreen {
    Q_OBJECT
  public:
    explicit Frm_Syokuta_2011(QWidget* parent = nullptr);
    static const WItemLayout& screenLayout();
};

}  // namespace analysis
