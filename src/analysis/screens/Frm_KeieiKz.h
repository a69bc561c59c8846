#pragma once

#include <QString>
#include <array>

#include "analysis/YRun.h"
#include "platform/WorkScreen.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace analysis {

// Two Y runs side by side by analysis mode: 2 the current period before and
// after improvement, 4 the previous and the current period. The runs are
// copied when the screen opens, so later engine runs (the chart, the sheet)
// leave what it shows alone. Docked beside the panel, or a pop-up when the
// improvement sheets open it (GLB_KeieiKzFrom 2). Read-only.
class Frm_KeieiKz : public platform::WorkScreen {
    Q_OBJECT
  public:
    explicit Frm_KeieiKz(QWidget* parent = nullptr);
    ~Frm_KeieiKz() override;

    const YComparison& comparison() const { return comparison_; }
    bool loaded() const { return loaded_; }
    bool popUp() const { return popUp_; }

    void ShowYComparison();
    void Ychart_Dsp_Click();
    void Prt_Click();
    void Cmd_Mnu_Click();
    void Tojiru_Click();
    bool saveStep() override;

    QPushButton* Cmd_Mnu = nullptr;
    QPushButton* Tojiru = nullptr;
    QPushButton* Prt = nullptr;
    QPushButton* Cmd_help = nullptr;
    QPushButton* Ychart_Dsp = nullptr;
    QPushButton* Cmd_QandA = nullptr;
    QLabel* Syamei_Lbl = nullptr;
    QLineEdit* Syamei = nullptr;
    QLabel* Lbl_SubTitle = nullptr;
    QLabel* sh_title1zen = nullptr;
    QLabel* sh_title1go = nullptr;
    QLabel* sh_title2zen = nullptr;
    QLabel* sh_title2go = nullptr;
    QLabel* Ex_Mes = nullptr;
    QLabel* GEx_Mes = nullptr;
    std::array<QLineEdit*, 14> Yoso{};    // side 1
    std::array<QLineEdit*, 14> YosoGo{};  // side 2
    std::array<QLineEdit*, 8> Gekekka{};  // side 1, k = 1..8 at k - 1
    std::array<QLineEdit*, 8> GeTRitu{};
    std::array<QFrame*, 8> Bou{};
    std::array<QLineEdit*, 8> Kzkekka{};  // side 2
    std::array<QLineEdit*, 8> TRitu{};
    std::array<QFrame*, 8> BouKz{};
    QLineEdit* GeYTen = nullptr;
    QLineEdit* YTen = nullptr;
    QLineEdit* GeY = nullptr;
    QLineEdit* Y = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void applyLook();
    void load();

    YComparison comparison_;
    bool loaded_ = false;
    bool popUp_ = false;
};

}  // namespace analysis
