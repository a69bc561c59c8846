#pragma once

#include <QString>
#include <array>

#include "analysis/AdviceSheet.h"
#include "platform/WorkScreen.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace analysis {

// 経営状況（Ｙ）アドバイス: how the twelve former indicators of the period
// stand against their standards, one sentence each, and on a second page the
// fixed advice per group. The sentences are composed once when the screen
// opens; its sheet prints a copy of them. Reads only.
class Frm_Advice : public platform::WorkScreen {
    Q_OBJECT
  public:
    explicit Frm_Advice(QWidget* parent = nullptr);
    ~Frm_Advice() override;

    const AdviceSheet& sheet() const { return sheet_; }
    bool loaded() const { return loaded_; }

    void Cmd_12com_Click();
    void Cmd_Advice_Click();
    void Prt_Click();
    void Tojiru_Click();
    bool saveStep() override;

    QPushButton* Tojiru = nullptr;
    QPushButton* Cmd_12com = nullptr;
    QPushButton* Cmd_Advice = nullptr;
    QPushButton* Prt = nullptr;
    QWidget* Coment_12 = nullptr;
    QWidget* Advice = nullptr;
    std::array<QLabel*, 12> Names{};  // Label6..Label17
    std::array<QLabel*, 12> Com{};    // Com(1)..Com(12) at 0..11
    std::array<QLabel*, 11> Label2{};

  private:
    void buildLayout();
    void load();

    AdviceSheet sheet_;
    bool loaded_ = false;
};

}  // namespace analysis
