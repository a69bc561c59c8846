#pragma once

#include <QStringList>

#include "platform/WorkScreen.h"

class QLabel;
class QPushButton;

namespace app {

// Which release runs and for whom it is installed, and the start of the
// system-information tool.
class Frm_Ver : public platform::WorkScreen {
    Q_OBJECT
  public:
    Frm_Ver();

    // Starts the system-information tool, or says that it cannot.
    static void StartSysInfo();
    // The commands tried in turn: [Programs] SystemInfo of the installation
    // settings, else a default list of desktop tools. None, and `problem`
    // set, when the settings cannot be used.
    static QStringList systemInfoCommands(QString* problem);

    QLabel* lblTitle;
    QLabel* Lbl_User;
    QLabel* Lbl_UserID;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace app
