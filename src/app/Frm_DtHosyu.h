#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace app {

// データ保守: backup of the program's data into a folder the user picks, and
// its restore, which ends the program so that the next start works on the
// restored files. Shown modally by the command panel.
//
// Opening it in office mode puts the client company being processed away
// first (saved into its own file, the normal-end mark in "kidou.ini", the
// panel without a company); when that fails the window does not open.
class Frm_DtHosyu : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_DtHosyu(QWidget* parent = nullptr);

    // The chosen folder's "Dorvane.dat", or its file `fileName`, is a data
    // file of ours of the 2008 layout or later.
    bool Dt2008_check() const;
    bool Dt2008Plus_check(const QString& fileName) const;

    // The end of the program after a restore. Replaceable for tests; the
    // default leaves the event loop without closing the windows one by
    // one, so that no window saves into the restored files.
    static void setEndProgramHook(std::function<void()> hook);

    void Opt_Click(int index);
    void Cmd_Sans_Click();
    void Cmd_BkUP_Click();
    void Cmd_Rika_Click();
    void Cmd_Cancel_Click();

    // The opening could not put the client company away: the window stays
    // closed.
    bool refused() const { return refused_; }

    void setVisible(bool visible) override;

  private:
    void buildLayout();
    void Form_Load();
    // The folder of PathMei; "" when none is chosen.
    QString folder() const;
    void restoreOffice();
    void restoreSingle();
    void endProgram();
    void unloadSelf();

    std::array<QRadioButton*, 2> Opt{};
    QLabel* Mes1 = nullptr;
    QLabel* Mes2 = nullptr;
    QLabel* Tyu1 = nullptr;
    QLabel* Tyu2 = nullptr;
    QLabel* PathMei = nullptr;
    QPushButton* Cmd_Sans = nullptr;
    QPushButton* Cmd_BkUP = nullptr;
    QPushButton* Cmd_Rika = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    bool refused_ = false;
};

}  // namespace app
