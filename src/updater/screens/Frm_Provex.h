#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "updater/ProgramUpdate.h"

class QLabel;
class QPushButton;

namespace platform {
class CommandButton;
}

namespace updater {

// プログラムファイル更新: replaces the main program in `folder` (the
// updater's own folder) from the service's FTP folder ("ホームページより
// 更新") or from a folder the user picks ("ＦＤ、CDより更新"). A window of
// its own; the updater ends with it: after a completed update, on equal
// stamps and on キャンセル. It stays open after anything else.
class Frm_Provex : public QWidget {
    Q_OBJECT
  public:
    Frm_Provex(const QString& folder, const UpdateInfo& info, QWidget* parent = nullptr);

    // 1 web mode, 2 FD/CD mode.
    int updateMode() const { return UpdateMode; }

    void Cmd_HP_Click();
    void Cmd_CD_Click();
    void Cmd_Sans_Click();
    void Cmd_Renew_Click();
    void Cmd_Cancel_Click();

  signals:
    // The window has closed: the updater ends.
    void ended();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildLayout();
    void showMode(int mode);
    void UpdateFromWeb();
    void UpdateFromFolder();
    // The buttons that could start a second update or end the updater while
    // the package runs.
    void lockButtons(bool locked);
    void connectionFailed();
    // The end of a completed update: beep, U8, the updater ends.
    void updateFinished();

    QString folder_;
    UpdateInfo info_;
    int UpdateMode = 1;
    QWidget* HP_Massage = nullptr;
    QWidget* CD_Message = nullptr;
    QWidget* Pic_Mnu = nullptr;
    platform::CommandButton* Cmd_HP = nullptr;
    platform::CommandButton* Cmd_CD = nullptr;
    QPushButton* Cmd_Renew = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    QPushButton* Cmd_Sans = nullptr;
    QLabel* PathMei = nullptr;
    // ST1_Label(1) and ST1_Label(2); index 0 unused.
    std::array<QLabel*, 3> ST1_Label{};
    unsigned buttonFace_ = 0;
};

// The start of the updater: reads "prgup_info.ini" in `folder`, removes
// what a killed updater left there, and shows the window centred on the
// screen, modeless. When the settings cannot be read it says so and
// returns nullptr: the updater then ends with exit code 1.
std::unique_ptr<Frm_Provex> ProvexDEF(const QString& folder);

}  // namespace updater
