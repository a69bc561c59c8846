#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace print {

// Page setup of the report windows: top and left margin in millimetres and
// the number of copies, returned in the shared print state (GLB_TopMargin,
// GLB_LeftMargin, GLB_Copies; GLB_StartPage and GLB_EndPage while page-range
// entry is on), and the system's printer setup.
class Frm_PrtSET : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_PrtSET(QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private slots:
    void Cmd_OK_Click();
    void Cmd_PrtSet_Click();

  private:
    QLineEdit* Ue_Mrg;
    QLineEdit* Hida_Mrg;
    QLineEdit* Busu;
    QLineEdit* St_Page;
    QLineEdit* Ed_Page;
    QPushButton* Cmd_PrtSet;
    QPushButton* Cmd_OK;
    QPushButton* Cmd_Can;
};

// The number at the start of a text, as typed numbers are read: leading
// blanks, a sign, digits and one decimal point; anything after them is
// ignored and a text without a number reads as 0 ("12.5mm" -> 12.5,
// "1.2.3" -> 1.2, "" -> 0).
double leadingNumber(const QString& text);

}  // namespace print
