#pragma once

#include <QString>
#include <array>
#include <vector>

#include "analysis/screens/KankoView.h"

class QLineEdit;
class QPushButton;

namespace analysis {

// The current-state screen of the completed amounts per type of work: the
// amounts of the three periods, the basis of the average, and per line the
// averages, X1, Z and P, with the column totals. Its save also writes the
// basis, the totals of the averages, W5 and W to W_Yoso for the X2/W screens
// and the result sheets. "Z編集" switches to Frm_Kanko2.
class Frm_Kanko : public KankoScreen {
    Q_OBJECT
  public:
    static constexpr int kCheckLines = kKankoCheckLines;

    explicit Frm_Kanko(QWidget* parent = nullptr);

    void Cmd_X_Click(int line);
    void Cmd_P_Click(int line);
    void edit_z_Click();
    void Prt_Click();

    QLineEdit* Kanko_Avg = nullptr;
    std::vector<QLineEdit*> P, X1, Z;
    std::vector<QPushButton*> Cmd_X, Cmd_P;
    QPushButton* edit_z = nullptr;
    QPushButton* Prt = nullptr;

  protected:
    void applyCell(QLineEdit* box, std::optional<qint64> value) override;
    void redraw() override;
    void leaveCell(QLineEdit* box) override;
    void commitOther(QLineEdit* box) override;

  private:
    void buildLayout();
};

}  // namespace analysis
