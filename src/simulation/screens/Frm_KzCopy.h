#pragma once

// The copy window of the improvement simulation: the current state into the
// working case and back, the working case into the three saved copies and
// back, and the improvement comparison of all analysis values. Every
// operation asks first, runs at once on the rows of GLB_Kessanki and says
// when it is done; the window itself keeps no data.

#include <array>

#include "platform/WorkScreen.h"

class QFrame;
class QLabel;

namespace platform {
class CommandButton;
}

namespace simulation {

class Frm_KzCopy : public platform::WorkScreen {
    Q_OBJECT
  public:
    explicit Frm_KzCopy(QWidget* parent = nullptr);

    void Cmd_Save_Click(int slot);
    void Cmd_Load_Click(int slot);
    void Cmd_MaeGCopy_Click();
    void Cmd_GoMCopy_Click();
    void Cmd_Prt_Click();
    void Cmd_Close_Click();

    QLabel* Label1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    std::array<platform::CommandButton*, 4> Cmd_Save{};  // index 1 to 3
    std::array<platform::CommandButton*, 4> Cmd_Load{};  // index 1 to 3
    platform::CommandButton* Cmd_MaeGCopy = nullptr;
    platform::CommandButton* Cmd_GoMCopy = nullptr;
    platform::CommandButton* Cmd_Prt = nullptr;
    platform::CommandButton* Cmd_Close = nullptr;
};

}  // namespace simulation
