#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "database/Database.h"
#include "platform/WorkScreen.h"

class QLineEdit;
class QPushButton;

namespace platform {
class EntryFields;
}

// 事業所情報: registers a client company of office mode (GLB_JgNewMode set)
// or edits the one being processed (GLB_KanriNo). Modeless, in the main
// window's MDI area.
//
// A save writes the working file in one transaction (a new data set and its
// company record; or the renumbering, the conversion and the record), then
// brings the client file, the list row and "kidou.ini" in line with it.
// After a completed save the company globals name the saved company,
// companySaved() tells the panel, the client-company list is unloaded and
// the window closes.
//
// Editing a client, the window is a screen of its company and period like
// the work screens: whatever unloads it before the period or the working
// file changes (決算期処理, a take-in, the program's end) first has what was
// typed saved under the company and period it was opened for (saveStep).
class Frm_JgNew : public platform::WorkScreen {
    Q_OBJECT
  public:
    explicit Frm_JgNew(QWidget* parent = nullptr);

    bool newMode() const { return newMode_; }

    // The click of 保存終了: true when the company was saved.
    bool SaveCompanyInfo();

    // Unloaded while editing with something typed: saved as 保存終了 saves
    // it, under the company and period the window was opened for. A changed
    // company code, period number or legal form needs 保存終了's questions
    // and is refused here, as is a box 保存終了 would refuse: false, and the
    // window stays with what was typed (the unload stops).
    bool saveStep() override;

  signals:
    // The company was saved and is the one being processed.
    void companySaved();
    // A registration found a client company selected (chosen in the list
    // while this window was open) and put it away into its own file before
    // building the new data set: no client company is selected now.
    void companyDeselected();

  protected:
    // The close box asks as キャンセル does.
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildLayout();
    void LoadCompanyInfo();
    bool CheckRequiredField(QLineEdit* box, const QString& label);
    // The kana conversion, the required boxes and the dates, as 保存終了
    // checks them.
    bool checkBoxes();
    bool checkDates();
    bool checkCodeRange(int code);
    // Neither in the list nor the name of a file in "data": a file of the
    // code left there without its list row is some client's data.
    bool checkCodeFree(int code);
    bool registerCompany(int code, int period, int form);
    bool editCompany(int code, int period, int form);
    void kanaLeft();
    void writeRecord(db::Connection& c);
    bool confirmCancel();
    void cancel();
    void finish();
    QLineEdit* box(const char* name) const;

    platform::EntryFields* fields_ = nullptr;
    QPushButton* excute_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;

    bool newMode_ = false;
    // What the company record held when the window opened (editing).
    int loadedCode_ = 0;
    int loadedPeriod_ = 0;
    QString loadedForm_;
    // What the boxes held when the record was loaded: nothing typed since.
    std::vector<std::pair<QString, db::Value>> loadedValues_;
    bool closing_ = false;
};
