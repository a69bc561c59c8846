#pragma once

// The three improvement views of the work-type rows, one class over one
// model of the working improvement case (calculation case 2): the completed
// amounts with X1 (Frm_KankoKaiz), the technical staff (Frm_KankoKaiz2) and
// the prime-contract amounts (Frm_KankoKaiz3). Each shows the stored current
// state on the left and the working case on the right; the view decides the
// columns, the keys and what its save writes besides the rows. Only the
// entry, Frm_KankoKaiz, seeds the working case while it is empty; its
// siblings are opened from it. The same class shows the three
// previous-period comparisons, over the current state and writing nothing.

#include <QString>
#include <map>
#include <vector>

#include "analysis/screens/KankoView.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace simulation {

// The three improvement views, then the same three comparing the period
// before with the current state (Frm_KankoKaizzen, Frm_KankoKaiz2zen,
// Frm_KankoKaiz3zen): stored values on the left, the current period's
// stored inputs and the scores computed from them on the right, nothing
// editable and nothing saved.
enum class KaizView { Completed, Staff, Prime, CompletedPrev, StaffPrev, PrimePrev };

class KankoKaizScreen : public analysis::KankoScreen {
    Q_OBJECT
  public:
    explicit KankoKaizScreen(KaizView view, QWidget* parent = nullptr);

    // The registered name of each view.
    static QString nameOf(KaizView view);

    KaizView view() const { return view_; }
    // Whether this is one of the previous-period comparisons.
    bool comparison() const;

    // The completed and prime comparisons read everything again whenever
    // they come to the front (after the report preview, for one).
    void Form_Activate();

    // A control array of the grid by its name ("Mae_P", "Z22"); empty for a
    // name the view does not have.
    const std::vector<QLineEdit*>& cells(const QString& name) const;

    void Cmd_Hikaku_Click();
    void Cmd_Kekka_Click();

    QLineEdit* Kanko_Avg = nullptr;      // the completed and prime views
    QLineEdit* Mae_Kanko_Avg = nullptr;  // the current state's basis
    QLineEdit* Mae_Zheikin_waku = nullptr;
    QLineEdit* Mae_Nheikin_waku = nullptr;
    QLabel* Label62 = nullptr;  // the view's own name where its switch would be
    QLabel* Lbl_Mae = nullptr;
    QLabel* Lbl_Go = nullptr;
    QPushButton* edit_x1 = nullptr;
    QPushButton* edit_z1 = nullptr;
    QPushButton* edit_z2 = nullptr;
    QPushButton* Cmd_Hikaku = nullptr;
    QPushButton* Cmd_Kekka = nullptr;

  protected:
    void beforeLoad(db::Connection& c) override;
    analysis::KankoModel readModel(db::Connection& c) override;
    void writeModel() override;
    void applyCell(QLineEdit* box, std::optional<qint64> value) override;
    void redraw() override;
    void leaveCell(QLineEdit* box) override;
    void commitOther(QLineEdit* box) override;

  private:
    void buildLayout();
    void buildButtons(int width);
    std::vector<QLineEdit*>& column(const char* name);
    void showBefore(int line);

    KaizView view_;
    KaizView kind_;  // the improvement view whose columns this one has
    std::map<QString, std::vector<QLineEdit*>> cells_;
};

}  // namespace simulation
