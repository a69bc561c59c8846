#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/WorkScreen.h"

class QTreeWidget;
class QTreeWidgetItem;

// 事業所登録・事業所指定 (office mode): the client-company list, narrowed by
// the first kana of the kana name, with selection, deletion and the start of
// a new registration. Modeless inside the main window; it saves nothing of
// its own, every change goes through the office layer (company/Office.h).
//
// What it leaves for the caller:
// - companySelected(): a client company was switched in (GLB_KanriNo,
//   GLB_JigyoMei set, "kidou.ini" names it); the caller refreshes the
//   company state and the rule version. The window then closes.
// - companyDeselected(): 新規登録 put the company being processed away; the
//   panel goes into its no-company state. Frm_JgNew opens next, this window
//   stays beneath it.
class Frm_JGSitei : public platform::WorkScreen {
    Q_OBJECT
  public:
    Frm_JGSitei();

    // Refills the list with every client company, or with those whose kana
    // name starts with one of `prefixes` (half-width kana), in code order.
    // The first row becomes the chosen one; an empty list chooses none.
    void LoadCompanyList(const QStringList& prefixes = {});

    // 1-based row of the list that selection and deletion act on; 0 = none.
    int chosenRow() const { return chosen_; }

  signals:
    void companySelected();
    void companyDeselected();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildLayout();
    void buildKanaPad();
    void focusList();
    void currentRowChanged(QTreeWidgetItem* current);
    void select();
    void deleteCompany();
    void registerNew();
    // Beep and the refusal while Frm_JgNew is open; true when refused.
    bool refuseWhileEditing();
    // Beep and "処理する事業所を指定してください。" when no row is chosen.
    bool refuseNoneChosen();
    void closeWindow();

    std::vector<int> codes_;
    std::vector<QString> names_;
    int chosen_ = 0;

    QTreeWidget* list_ = nullptr;
};
