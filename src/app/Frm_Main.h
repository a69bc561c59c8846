#pragma once

#include <QMainWindow>
#include <QStringList>

class QAction;
class QMdiArea;
class QMenu;

namespace app {

// The MDI main window. Every modeless screen is a child of its MDI area;
// the command panel stands at its left edge.
class Frm_Main : public QMainWindow {
    Q_OBJECT
  public:
    explicit Frm_Main(QWidget* parent = nullptr);
    ~Frm_Main() override;

    QMdiArea* mdiArea() const { return mdi_; }

    // The load sequence: installation settings, help, updater, the company
    // record (made on the first run), the client company of office mode,
    // data version, schema patches, rule version, and the command panel.
    // False when the data is refused and the program must end.
    bool Form_Load();

    // Menu handlers.
    void Disp_Version_Click();
    void Help_Dsp_Click();
    void Dentaku_Click();
    void Mnu_Toi_Click();
    void Mnu_HPAccess_Click();
    void Mnu_JgSitei_Click();
    void Mnu_Dt2015_Click();

    // The end button could not save the client company and the user chose
    // to end anyway: the close lets go although "kidou.ini" still names the
    // client (its data stay in the working file for the next start).
    static void closeWithoutClientSave();

    // The calculators tried in turn: [Programs] Calculator of the
    // installation settings, else a default list of desktop calculators.
    // None, and `problem` set, when the settings cannot be used.
    static QStringList calculatorCommands(QString* problem);

    QMenu* Disp_Version;
    QAction* Help_Dsp;
    QAction* Dentaku;
    QAction* Mnu_Toi;
    QAction* Mnu_HPAccess;
    QAction* Mnu_JgSitei;
    QAction* Mnu_Dt2015;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Closing is refused while a work screen is edited.
    bool QueryUnload();
    // Office mode: closing is refused while "kidou.ini" names a client
    // company whose file has not been brought up to date.
    bool Form_Unload();

    QMdiArea* mdi_;
};

}  // namespace app
