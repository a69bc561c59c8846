#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "delivery/UpdateFlow.h"
#include "platform/UpdateLines.h"

class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class CommandButton;
}

namespace grading {

// 格付情報　更新処理: replaces the grading database with a newer edition,
// from the service's FTP folder ("ホームページより更新") or from a folder
// the user picks ("FDより更新"). Shown modally by the grading screen; it
// closes after a completed update or on キャンセル and stays open after
// anything else.
class Frm_KakuInfoUP : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_KakuInfoUP(QWidget* parent = nullptr);

    // 1 web mode, 2 folder mode.
    int updateMode() const { return UpdateMode; }

    void Cmd_HP_Click();
    void Cmd_CD_Click();
    void Cmd_Sans_Click();
    void Cmd_Exe_Click();
    void Cmd_Cancel_Click();

  private:
    void buildLayout();
    void showMode(int mode);
    // The grading database's steps and texts for the shared update flow.
    delivery::UpdateFlow updateFlow();

    int UpdateMode = 1;
    QWidget* HP_Message = nullptr;
    QWidget* CD_Message = nullptr;
    platform::CommandButton* Cmd_HP = nullptr;
    platform::CommandButton* Cmd_CD = nullptr;
    QPushButton* Cmd_Exe = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    QPushButton* Cmd_Sans = nullptr;
    QLabel* PathMei = nullptr;
    unsigned buttonFace_ = 0;
    // The status lines and the five buttons locked while an update runs.
    platform::UpdateLines lines_;
};

}  // namespace grading
