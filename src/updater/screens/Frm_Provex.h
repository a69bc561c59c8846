#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "delivery/Mail.h"
#include "delivery/UpdateFlow.h"
#include "platform/UpdateLines.h"
#include "updater/ProgramUpdate.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class CommandButton;
}

namespace updater {

// プログラムファイル更新: replaces the main program in `folder` (the
// updater's own folder) from the service's FTP folder ("ホームページより
// 更新") or from a folder the user picks ("ＦＤ、CDより更新"). A third way,
// from a mail of the inbox, is built in but not offered: its buttons
// Cmd_Mail and Cmd_File stay hidden. A window of its own; the updater ends
// with it: after a completed update, on equal stamps and on キャンセル. It
// stays open after anything else.
class Frm_Provex : public QWidget {
    Q_OBJECT
  public:
    Frm_Provex(const QString& folder, const UpdateInfo& info, QWidget* parent = nullptr);
    ~Frm_Provex() override;

    // 1 web mode, 2 FD/CD mode, 3 mail mode.
    int updateMode() const { return UpdateMode; }

    void Cmd_HP_Click();
    void Cmd_CD_Click();
    void Cmd_Sans_Click();
    void Cmd_Renew_Click();
    void Cmd_Cancel_Click();
    void Cmd_Mail_Click();
    void Cmd_File_Click();
    void ListView1_Click(QTreeWidgetItem* item);

  signals:
    // The window has closed: the updater ends.
    void ended();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildLayout();
    void showMode(int mode);
    // The program's steps and texts for the shared update flow.
    delivery::UpdateFlow updateFlow();
    void UpdateFromMail();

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
    platform::CommandButton* Cmd_Mail = nullptr;
    QPushButton* Cmd_File = nullptr;
    QWidget* Mail_Message = nullptr;
    QTreeWidget* ListView1 = nullptr;
    // The inbox as last listed, its attachments staged in `inbox_`, and the
    // attachment of the mail clicked last (none for a mail without one).
    std::vector<delivery::ReceivedMail> mails_;
    std::unique_ptr<delivery::StagingFolder> inbox_;
    std::optional<delivery::ReceivedAttachment> attachment_;
    QLabel* PathMei = nullptr;
    unsigned buttonFace_ = 0;
    // The status lines and the buttons that could start a second update or
    // end the updater while the package runs.
    platform::UpdateLines lines_;
};

// The start of the updater: reads "prgup_info.ini" in `folder`, removes
// what a killed updater left there, and shows the window centred on the
// screen, modeless. When the settings cannot be read it says so and
// returns nullptr: the updater then ends with exit code 1.
std::unique_ptr<Frm_Provex> ProvexDEF(const QString& folder);

}  // namespace updater
