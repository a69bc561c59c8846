#pragma once

// The small check windows of single W items from the 2011 rules on, opened
// from the X2/W screens of rule versions 2 to 4:
//
//   Frm_W2_Calc_Check_2011   W2 years in business with the deduction for
//                            civil rehabilitation or reorganisation
//   Frm_W7_Calc_Check_2011   W7 construction machines
//   Frm_W8_Calc_Check_2011   W8 ISO registration
//   Frm_W_Calc_Check_2011    the W total with its item list
//   Frm_W9_Calc_Check_2015   W9 young technical staff
//   Frm_W10_Calc_Check_2021  W10 knowledge and skill improvement
//
// One class under six names: their texts are fixed by the window, loading
// only fills in the values of the check data (GetX2WCheckData). The W2 and
// W7 windows print their point table and mark the row in use. None offers
// a separate point table.
//
// These windows write "W" in half width in their titles and captions, and
// "Ｗ" in full width in their formulas.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "checks/WCheckTables.h"
#include "checks/X2WCheckData.h"
#include "checks/screens/CheckWindow.h"

class QGroupBox;
class QLabel;

namespace checks {

enum class WSingle { W2, W7, W8, Total, W9, W10 };

inline constexpr std::array<WSingle, 6> kWSingleWindows{WSingle::W2,    WSingle::W7, WSingle::W8,
                                                        WSingle::Total, WSingle::W9, WSingle::W10};

// The screen name of a window ("Frm_W2_Calc_Check_2011" ...).
QString wSingleName(WSingle kind);

// The W7 table, from no machine up to the top band, with the points of
// CalcW7Score (test_w_check_tables holds every row against it). Shown in two
// column pairs, the first kW7LeftRows rows on the left.
inline constexpr std::array<wtables::PointRow, 12> kW7Bands{{
    {"0台", 0},
    {"1台", 5},
    {"2台", 6},
    {"3台", 7},
    {"4台", 8},
    {"5台", 9},
    {"6台", 10},
    {"7台", 11},
    {"8～9台", 12},
    {"10～11台", 13},
    {"12～13台", 14},
    {"14台以上", 15},
}};
inline constexpr int kW7LeftRows = 6;

// What a window shows for the check data: the texts of the common controls
// and the points row its table marks (-1: none, or no table).
struct WSingleView {
    CheckTexts texts;
    int marked = -1;
};

WSingleView wSingleView(WSingle kind, const X2WCheckData& d);
CheckDesign wSingleDesign(WSingle kind);
// Placement and sizes; numbers stand centred under their terms as drawn in
// `formulaFont`.
CheckLayout wSingleLayout(WSingle kind, const QFont& formulaFont);

class WSingleCheck2011 : public CheckWindow {
    Q_OBJECT
  public:
    explicit WSingleCheck2011(WSingle kind, QWidget* parent = nullptr);

    WSingle kind() const { return kind_; }
    const X2WCheckData& data() const { return data_; }
    // The points cells of the table (W2 and W7; empty for the others) and
    // the one marked.
    const std::vector<QLabel*>& pointCells() const { return pointCells_; }
    int markedRow() const { return marked_; }

    QWidget* Picture3 = nullptr;  // the point table
    QLabel* Label28 = nullptr;    // swatch of the colour of the row in use
    QLabel* Label30 = nullptr;

  protected:
    CheckView loadView() override;
    // 閉じる puts GLB_W2XCheckItem back to 0.
    void resetSelector() override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildFixedTexts();
    void buildTable();
    QLabel* fixedLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                       int width, int height);

    WSingle kind_;
    X2WCheckData data_;
    std::vector<QLabel*> pointCells_;
    int marked_ = -1;
};

}  // namespace checks
