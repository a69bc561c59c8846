#pragma once

#include <QWidget>
#include <array>

class QRadioButton;
class QPushButton;

namespace statements {

// Selection of the statements print: one section or all of them. "印刷実行"
// sets GLB_KsZaiPrtSel, shows the window "Rpt_KsZai" of platform::screens
// modally and then closes this window. The window deletes itself when it closes.
class Frm_PrKSZaiSti : public QWidget {
    Q_OBJECT
  public:
    explicit Frm_PrKSZaiSti(QWidget* parent = nullptr);

    // Opt(0) to Opt(10) and Opt(12); Opt(11) does not exist.
    QRadioButton* Opt(int index) const { return opt_[index]; }

  private slots:
    void Cmd_Excute_Click();
    void Cmd_Cancel_Click();

  private:
    void unload();

    std::array<QRadioButton*, 13> opt_{};
    QPushButton* Cmd_Excute;
    QPushButton* Cmd_Cancel;
};

}  // namespace statements
