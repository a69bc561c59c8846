#pragma once

// The W5 point table, opened by 別表 of the W5 check window: 【別表１】 the
// audit points and 【別表２】 the accountant points by the average completed
// amount and the accountant value, on teal panels. The audit row and the
// whole column of the accountant points that the W5 window shows are
// marked. GLB_W5TableOpen is set while the table is open; the W5 window
// cannot close until it is closed.

#include <QString>
#include <vector>

#include "checks/screens/CheckWindow.h"
#include "engine/WScore.h"

class QLabel;

namespace checks {

inline constexpr char kW5TableName[] = "Frm_W2_Calc_Table";

// What the table marks: the 【別表１】 row and the 【別表２】 column, -1 for
// none.
struct W5TableMarks {
    int auditRow = -1;
    int column = -1;
};
W5TableMarks w5TableMarks(const engine::W5Result& w5);

class Frm_W2_Calc_Table : public CheckChild {
    Q_OBJECT
  public:
    explicit Frm_W2_Calc_Table(QWidget* parent = nullptr);
    ~Frm_W2_Calc_Table() override;

    // Clears GLB_W5TableOpen and unloads; never refused.
    bool Tojiru_Click() override;

    const W5TableMarks& marks() const { return marks_; }

    QWidget* Picture1 = nullptr;  // 【別表１】 panel
    QWidget* Picture2 = nullptr;  // 【別表２】 panel
    std::vector<QLabel*> lbl_Umu_Dai;
    std::vector<QLabel*> lbl_Umu_Ten;
    std::vector<QLabel*> lbl_Ten;      // column heads, the height of the column
    std::vector<QLabel*> lbl_TenSu;    // their points
    std::vector<QLabel*> lbl_HyouTen;  // 0 .. 35, row by row
    std::vector<QLabel*> lbl_Kandaka;  // the amount bands, top row first

  protected:
    // Marks what the open W5 window shows; fails when it is not open.
    void loadContent() override;
    bool saveStep() override;

  private:
    void mark(const W5TableMarks& m);
    void releaseOpenFlag();

    W5TableMarks marks_;
};

}  // namespace checks
