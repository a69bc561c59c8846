#pragma once

// The check window of the W items that fit on one page with a small point
// table: W1 social insurance, W2 years in business, W3 disaster agreement,
// W4 law compliance, W6 research and development and the W total of the
// 2008 rules (GLB_W2XCheckItem 3, 4, 5, 6, 8, 9).
//
// One class under two names: "Frm_W1_Calc_Check" for the 2008 and 2011
// rules and "Frm_W1_Calc_Check2012" for the 2012 rules and later. They
// differ only in W1: five flags and 30 points per insurance not joined, or
// six flags and 40.
//
// Loading reads the check data (GetX2WCheckData), picks the layout of the
// item, builds its texts and marks the points cell of the item's table that
// equals the item's points.

#include <QString>
#include <QStringList>
#include <vector>

#include "checks/X2WCheckData.h"
#include "checks/screens/CheckWindow.h"

class QLabel;

namespace checks {

inline constexpr char kW1CheckName[] = "Frm_W1_Calc_Check";
inline constexpr char kW1CheckName2012[] = "Frm_W1_Calc_Check2012";

// Items of GLB_W2XCheckItem this window explains.
inline constexpr int kWItemW1 = 3;
inline constexpr int kWItemW2 = 4;
inline constexpr int kWItemW3 = 5;
inline constexpr int kWItemW4 = 6;
inline constexpr int kWItemW6 = 8;
inline constexpr int kWItemTotal = 9;

// The point table an item shows.
enum class WTable { None, Years, Bousai, Horei, Kenkyu };

struct WItemView {
    CheckTexts texts;
    QStringList hints;  // lbl_tmpYoso by element row
    WTable table = WTable::None;
    int marked = -1;  // points cell of the table in use, -1 for none
};

// The texts of an item, the table it shows and the cell it marks. An item
// the window does not explain gives empty texts and no table.
WItemView wItemView(int item, bool rules2012, const X2WCheckData& d);
// Placement and size of an item; its 解説 key.
CheckLayout wItemLayout(int item, bool rules2012);
// The point texts of a table, in the order its points labels stand.
QStringList wTablePoints(WTable table);

CheckDesign wItemDesign(bool rules2012);

class Frm_W1_Calc_Check : public CheckWindow {
    Q_OBJECT
  public:
    explicit Frm_W1_Calc_Check(bool rules2012, QWidget* parent = nullptr);

    bool rules2012() const { return rules2012_; }
    const X2WCheckData& data() const { return data_; }
    const WItemView& itemView() const { return item_; }

    std::vector<QLabel*> lbl_tmpYoso;
    QWidget* Picture2 = nullptr;  // W6
    QWidget* Picture3 = nullptr;  // W2 years
    QWidget* Picture4 = nullptr;  // W4
    QWidget* Picture5 = nullptr;  // W3
    std::vector<QLabel*> lbl_Einen;
    std::vector<QLabel*> lbl_EiNen_Ten;
    std::vector<QLabel*> lbl_BousaiUmu_Dai;
    std::vector<QLabel*> lbl_BousaiUmu_Ten;
    std::vector<QLabel*> lbl_Umu_Dai;
    std::vector<QLabel*> lbl_Umu_Ten;
    std::vector<QLabel*> lbl_Gak;  // 2r upper, 2r + 1 lower bound of row r
    std::vector<QLabel*> lbl_HyouTen;
    QLabel* Label28 = nullptr;  // swatch of the highlight colour
    QLabel* Label30 = nullptr;

    // The points labels of a table.
    const std::vector<QLabel*>& pointCells(WTable table) const;

  protected:
    CheckView loadView() override;
    void resetSelector() override;

  private:
    void buildTables();
    void showTable(WTable table, int marked);

    bool rules2012_;
    X2WCheckData data_;
    WItemView item_;
};

}  // namespace checks
