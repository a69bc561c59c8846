#pragma once

// The point-table window (別表) and the band texts it shows: one row per band
// of the table in GLB_CalcTblType (1 X1, 2 X21, 3 X22, 4 Z2, 5 Z1), its
// lower and upper bound and its formula, with the band of the last lookup
// marked. The X1/Z and X2 check windows take the formula of the band in use
// from the same texts (BuildCalcTblFormulas, then GLB_TblFormulaText(band)).

#include <QString>
#include <QStringList>
#include <vector>

#include "checks/screens/CheckControls.h"
#include "checks/screens/CheckWindow.h"

class QLabel;

namespace checks {

inline constexpr char kCalcTblName[] = "Frm_Calc_Tbl";

// Table types of GLB_CalcTblType.
inline constexpr int kTblX1 = 1;
inline constexpr int kTblX21 = 2;
inline constexpr int kTblX22 = 3;
inline constexpr int kTblZ2 = 4;
inline constexpr int kTblZ1 = 5;

// The bound texts 0 .. n - 1 of a table type (X1 and Z2 share theirs);
// empty for another type.
QStringList tblBandTexts(int type);
// The formula texts 0 .. n of a table type; X1 and Z2 by rule version (1
// the first set, any other the second). Empty for another type.
QStringList tblFormulaTexts(int type, int ruleVersion);

// GLB_TblBandText := the bound texts of GLB_CalcTblType; another type
// leaves the list as it was.
void BuildCalcTblBands();
// GLB_TblBandCount := 0; then, for a known GLB_CalcTblType, the formula
// texts under GLB_RuleVersion into GLB_TblFormulaText and n into
// GLB_TblBandCount.
void BuildCalcTblFormulas();

// The band the last lookup of a table type left (GLB_X1Band, GLB_X21Band,
// GLB_X22Band, GLB_Z2Band, GLB_Z1Band); 0 for another type.
int tblUsedBand(int type);
// For a check window's first line: GLB_CalcTblType := `type`, the formula
// texts built (BuildCalcTblFormulas), and the formula of the band in use.
QString tblUsedFormula(int type);

// Window geometry (twips).
inline constexpr int kTblWidth = 9195;
inline constexpr int kTblFirstRowTop = 1245;
inline constexpr int kTblRowStep = 180;
inline constexpr int kTblMaxRows = 48;
inline constexpr unsigned kTblBackColor = 0x808000;
inline constexpr unsigned kTblCellColor = 0xFFFFC0;
// The band in use and the heads and bounds, as in the other point tables.
inline constexpr unsigned kTblUsedColor = kUsedColor;
inline constexpr unsigned kTblBoundColor = kHeadColor;

// Height of the window for a table type (X1 9360, X21 10410, X22 8565,
// Z2 9315, Z1 7170); another type keeps the X1 height.
int tblHeight(int type);

class Frm_Calc_Tbl : public CheckChild {
    Q_OBJECT
  public:
    explicit Frm_Calc_Tbl(QWidget* parent = nullptr);
    ~Frm_Calc_Tbl() override;

    // The row in use := the band of the last lookup of the table (0 for an
    // unknown type).
    void SelectTblBand();
    // Fills and shows the bound cells 0 .. 2n + 1 and the formula cells
    // 0 .. n, marking the row in use; the other cells are hidden.
    void ShowTblBands();
    // Top 0, Left 3150, the table's height, width 9195, the subtitle and the
    // header of the bound columns in its place.
    void ArrangeCheckForm();

    // Clears GLB_CalcTblOpen and unloads; never refused.
    bool Tojiru_Click() override;

    int usedRow() const { return usedRow_; }

    QLabel* Lbl_SubTitle = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label39 = nullptr;
    QLabel* Label56 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    std::vector<QLabel*> lbl_Gak;      // 0 .. 95: 2r + 1 lower, 2r upper bound of row r
    std::vector<QLabel*> lbl_HyouTen;  // 0 .. 47: formula of row r

  protected:
    void loadContent() override;
    bool saveStep() override;

  private:
    void releaseOpenFlag();
    int usedRow_ = 0;
};

}  // namespace checks
