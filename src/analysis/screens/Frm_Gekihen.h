#pragma once

#include <QString>
#include <array>
#include <vector>

#include "analysis/GekihenTable.h"
#include "platform/WorkScreen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace analysis {

// 激変緩和措置比較: P of every work type 010..290 under the four combinations
// of the 2- or 3-year averages and the equity basis of X2, the best ones of
// each row highlighted. The table is computed once when the screen opens;
// the screen is read-only and its sheet prints a copy of the same table.
class Frm_Gekihen : public platform::WorkScreen {
    Q_OBJECT
  public:
    static constexpr unsigned kBestColour = 12632319;  // &HC0C0FF
    static constexpr unsigned kCellColour = 0xFFFFF0;

    explicit Frm_Gekihen(QWidget* parent = nullptr);
    ~Frm_Gekihen() override;

    const GekihenTable& table() const { return table_; }
    bool loaded() const { return loaded_; }

    void Prt_Click();
    void Cmd_Mnu_Click();
    void Tojiru_Click();
    bool saveStep() override;

    QPushButton* Cmd_Mnu = nullptr;
    QPushButton* Tojiru = nullptr;
    QPushButton* Prt = nullptr;
    QPushButton* Cmd_help = nullptr;
    QPushButton* Cmd_QandA = nullptr;
    QLabel* Title = nullptr;
    // The cell arrays a, b, c, d (columns of GekihenColumn), rows 0..31.
    std::array<std::vector<QLineEdit*>, 4> cells;

  private:
    void buildLayout();
    void load();
    void showTable();

    GekihenTable table_;
    bool loaded_ = false;
};

}  // namespace analysis
