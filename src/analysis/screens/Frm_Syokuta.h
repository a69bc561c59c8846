#pragma once

#include "analysis/screens/WItemScreen.h"

namespace analysis {

// The current-state X2 and W items of a period under the 2008 rules: X21,
// X22 and X2 from the statements, W1 to W6 with their points and the W
// total of ten times their sum, at least 0.
class Frm_Syokuta : public WItemScreen {
    Q_OBJECT
  public:
    explicit Frm_Syokuta(QWidget* parent = nullptr);
    static const WItemLayout& screenLayout();
};

}  // namespace analysis
