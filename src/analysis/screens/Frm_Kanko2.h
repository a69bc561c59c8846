#pragma once

#include <QString>
#include <vector>

#include "analysis/screens/KankoView.h"

class QLineEdit;
class QPushButton;

namespace analysis {

// The current-state screen of the technical staff and the prime-contract
// amounts per type of work: the six staff counts with Zｲ, the prime-contract
// amounts of the three periods with their averages and Zﾛ, and per line Z,
// the X1 the first half saved, and P, with the column totals of the
// prime-contract amounts. The basis of the averages is only shown here; it
// is chosen on Frm_Kanko, to which "X1編集" switches. Its save writes the
// rows only.
class Frm_Kanko2 : public KankoScreen {
    Q_OBJECT
  public:
    static constexpr int kCheckLines = kKankoCheckLines;

    explicit Frm_Kanko2(QWidget* parent = nullptr);

    void Cmd_Z1_Click(int line);
    void Cmd_Z2_Click(int line);
    void Cmd_Z_Click(int line);
    void edit_x1_Click();

    QLineEdit* Kanko_Avg = nullptr;
    std::vector<QLineEdit*> P, X1;
    // Staff counts in screen order: 監理, 他, 管理補佐, 基幹, ２級, その他.
    std::vector<QLineEdit*> Z1, Z2, Z22, Z3, Z4, Z5;
    std::vector<QLineEdit*> ZA, ZB, Z;
    std::vector<QPushButton*> Cmd_Z1, Cmd_Z2, Cmd_Z;
    QPushButton* edit_x1 = nullptr;

  protected:
    void applyCell(QLineEdit* box, std::optional<qint64> value) override;
    void redraw() override;

  private:
    void buildLayout();
};

}  // namespace analysis
