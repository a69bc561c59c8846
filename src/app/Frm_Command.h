#pragma once

#include <QString>
#include <vector>

#include "database/CodeLists.h"
#include "platform/WorkScreen.h"

class QFrame;
class QLabel;

namespace platform {
class CommandButton;
}

namespace app {

// The command panel at the left of the main window: the company and the
// period being processed, the main buttons, the six sub-panels and the end
// button. Each button sets the hand-over state of the shared state, unloads
// the windows that must not stay open beside its target, and shows the
// target to the right of the panel. A window that stays because its save
// failed stops the button there: its target does not open.
//
// Control arrays are vectors indexed as designed; element i of `Cmd_KsT`
// has the objectName "Cmd_KsT_i" (likewise `MLine2`, `MLine3`, `MLine5`).
// Other windows write the labels and enable the buttons directly, so the
// controls are public.
class Frm_Command : public platform::WorkScreen {
    Q_OBJECT
  public:
    static constexpr unsigned kFace = 0xE0E0E0;   // a button at rest
    static constexpr unsigned kInUse = 0xFFC0C0;  // the button whose window is open
    static constexpr unsigned kBack = 0xF3DFBC;   // the panel
    static constexpr unsigned kConnector = 0xFF0000;

    Frm_Command();

    // The panel, loaded when it is not.
    static Frm_Command* instance();

    // Load: the start state (also the office-mode state with no client
    // company selected).
    void Form_Load();
    // The panel became the active window again.
    void Form_Activate();

    void EnableMainButtons();
    void DisableMainButtons();
    // Office mode, no client company: an empty period label, the notice in
    // the company label and the company buttons off.
    void ShowNoCompany();
    // After the company information was saved: the period and the name of
    // the client company, its buttons on (前期比較 keeps its state unless
    // `previousComparison`, as the company refresh sets it) and the legal
    // form's buttons.
    void ShowSavedCompany(bool previousComparison = false);
    // True when a window besides the main window and the panel is loaded.
    static bool IsScreenOpen();

    // The legal-form states and captions of Cmd_KsZ3, Cmd_KsS(3),
    // Cmd_KsT(2) and Cmd_KsT(4).
    void ApplyLegalForm();

    // After the company buttons were enabled for a new company: an open
    // sub-panel keeps the other openers disabled, as its opening left them.
    void KeepOpenSubPanel();

    // Sub-panel buttons by array and element, as the clicks receive them.
    void Cmd_KsT_Click(int index);
    void Cmd_KsS_Click(int index);
    void Cmd_GB_Click(int index);
    void Cmd_UpS_Click(int index);
    void Cmd_ZkH_Click(int index);
    void Cmd_Sojyu_Click(int index);
    void Cmd_KsZ1_Click();
    void Cmd_KsZ2_Click();
    void Cmd_KsZ3_Click();
    void Cmd_KsZ4_Click();
    void Cmd_Sim1_Click();
    void Cmd_Sim2_Click();
    void Cmd_Sim3_Click();
    void Cmd_Sim4_Click();
    void Cmd_Hojyo1_Click();
    void Cmd_Hojyo2_Click();
    void Cmd_Hojyo3_Click();
    void Cmd_Hojyo4_Click();
    void Cmd_End_Click();

    // Pre-checks: "OK" or the refusal code.
    QString CheckZaihyoData();
    QString CheckPrevPeriod();
    QString CheckYScore();
    QString CheckKandaka();
    QString CheckX2WGenjo();
    QString CheckX2WKaizen();
    // Visible statement lines of the current period in a code range.
    int CountSheetRows(int from, int to);

    // Labels.
    QLabel* KsKi_Dsp;
    QLabel* Syamei;
    QLabel* TiikiMei;
    QLabel* JimusyoMei;
    // Main buttons.
    platform::CommandButton* Cmd_KsZ1;
    platform::CommandButton* Cmd_KsZ2;
    platform::CommandButton* Cmd_KsZ3;
    platform::CommandButton* Cmd_KsZ4;
    platform::CommandButton* Cmd_Sim1;
    platform::CommandButton* Cmd_Sim2;
    platform::CommandButton* Cmd_Sim3;
    platform::CommandButton* Cmd_Sim4;
    platform::CommandButton* Cmd_Hojyo1;
    platform::CommandButton* Cmd_Hojyo2;
    platform::CommandButton* Cmd_Hojyo3;
    platform::CommandButton* Cmd_Hojyo4;
    platform::CommandButton* Cmd_End;
    // Sub-panels with their button arrays and connector lines.
    QFrame* Mnu_KsZTais;
    QFrame* Mnu_KsZSon;
    QFrame* Mnu_GBun;
    QFrame* Mnu_UpSim;
    QFrame* Mnu_Zenki;
    QFrame* Mnu_Sojyu;
    std::vector<platform::CommandButton*> Cmd_KsT;
    std::vector<platform::CommandButton*> Cmd_KsS;
    std::vector<platform::CommandButton*> Cmd_GB;
    std::vector<platform::CommandButton*> Cmd_UpS;
    std::vector<platform::CommandButton*> Cmd_ZkH;
    std::vector<platform::CommandButton*> Cmd_Sojyu;
    std::vector<QFrame*> MLine2;  // elements 0, 1
    std::vector<QFrame*> MLine3;  // elements 0 to 2
    std::vector<QFrame*> MLine5;  // element 1

    // Form-level state: the sub-panel button whose window is open, and the
    // twins chosen for the click in progress.
    platform::CommandButton* HighlightedButton = nullptr;
    QString SheetForm;
    QString WForm;
    QString WKaizenForm;
    QString WZenkiForm;

  private:
    void buildLayout();
    QFrame* addSubPanel(const char* name, int top, int width, int height);
    std::vector<platform::CommandButton*> addSubButtons(
        QFrame* panel, const char* arrayName, std::initializer_list<const char*> captions,
        std::initializer_list<std::pair<int, int>> topHeight, int left = 210);
    void OpenSubPanel(platform::CommandButton* opener, QFrame* subPanel, QFrame* line,
                      platform::CommandButton* firstItem, platform::CommandButton* cancel);
    void CloseSubPanel(platform::CommandButton* opener, QFrame* subPanel, QFrame* line);
    // A statement sub-panel: `sheets` sheet buttons from `first`, then 印刷,
    // then 閉じる.
    void StatementPanelClick(const std::vector<platform::CommandButton*>& buttons, int index,
                             codes::Sheet first, int sheets, bool balanceSheet,
                             platform::CommandButton* opener, QFrame* subPanel, QFrame* line);
    void ShowWorkScreen(platform::CommandButton* button, const QString& window, int top, int left);
    void ShowPanelDialog(platform::CommandButton* button, const QString& window, int top, int left);
    void showModalDirect(const QString& window, int top, int left, int width = -1, int height = -1);
    void ChooseRuleVersionTwins();
    void restoreHighlight();
    void makeHighlighted(platform::CommandButton* button);
    // Unloads the windows in order; false at the first that stays.
    bool unload(const QStringList& windows);
    void setSheetRange(int from, int to);
    // Shows the entry sheet of the legal form for one statement sheet.
    void openStatementSheet(platform::CommandButton* button, codes::Sheet sheet);
    void refuse(const QString& text, const QString& title);

    int dispatching_ = 0;  // while a click runs, activations of the panel are its own doing
};

}  // namespace app
