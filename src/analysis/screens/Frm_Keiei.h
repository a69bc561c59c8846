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

// 経営状況（Ｙ） of the current state: the fourteen amounts of the period's
// statements, the eight ratios with their bounds, rates and bars, A and Y,
// all from one Y run made when the screen opens. Read-only; nothing is
// saved. A load failure is shown and the screen unloads itself.
class Frm_Keiei : public platform::WorkScreen {
    Q_OBJECT
  public:
    explicit Frm_Keiei(QWidget* parent = nullptr);
    ~Frm_Keiei() override;

    const YRun& run() const { return run_; }
    bool loaded() const { return loaded_; }

    void ShowYResults();
    // Check button i: 0..7 the ratios x1..x8, 8 A, 9 Y.
    void Cmd_X_Click(int i);
    void Prt_Click();
    void Tojiru_Click();
    bool saveStep() override;

    QPushButton* Tojiru = nullptr;
    QPushButton* Prt = nullptr;
    QPushButton* Cmd_help = nullptr;
    QPushButton* Cmd_QandA = nullptr;
    QLabel* Lbl_SubTitle = nullptr;
    std::array<QLineEdit*, 14> Yoso{};
    std::array<QLineEdit*, 8> kekka{};  // kekka1..kekka8
    std::array<QLineEdit*, 8> TRitu{};  // TRitu1..TRitu8
    std::array<QFrame*, 8> Bou{};       // Bou1..Bou8
    std::array<QPushButton*, 10> Cmd_X{};
    QLineEdit* YTen = nullptr;
    QLineEdit* Y = nullptr;

  private:
    void buildLayout();
    void load();

    YRun run_;
    bool loaded_ = false;
};

}  // namespace analysis
