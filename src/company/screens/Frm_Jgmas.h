#pragma once

#include <QDialog>
#include <QString>

#include "database/Database.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {
class EntryFields;
}

// 自社情報: the company record of single-company mode. Shown modally (exec()).
//
// What it leaves for the caller: the record and the periods in the working
// file, GLB_Kessanki, GLB_HoKoKbn and GLB_JigyoMei. The signals give the
// command panel its labels as they change; afterwards the caller runs
// app::RefreshCompanyState() when changed() is true. exec() returns
// Accepted after a save with 保存終了. A renumbering done on leaving the
// period field stands even when the window is then cancelled.
class Frm_Jgmas : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_Jgmas(QWidget* parent = nullptr);

    // Something was written: the periods renumbered, the record saved or the
    // legal form converted.
    bool changed() const { return renumbered_ || saved_; }
    bool renumbered() const { return renumbered_; }
    bool saved() const { return saved_; }
    bool legalFormConverted() const { return converted_; }

    // Writes the boxes into the company row (no message); false without a row.
    bool SaveJigyoMas(db::Connection& c);

  signals:
    // The current period got another number ("第" n "期" on the panel).
    void periodChanged(int period);
    // The company name was written (the panel's company label).
    void companyNameChanged(const QString& name);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

  private:
    void buildLayout();
    void load();
    void periodEntered();
    // The period field was left: renumbers when the number changed. False
    // when the field kept the focus after a refusal, so that the step that
    // left it stops.
    bool periodLeft();
    // Before a button's step: the field still holding the focus is left now.
    bool leavePeriodField();
    void unitTicked(QCheckBox* box);
    void save();
    void cancel();
    bool refuse(const QString& text, const QString& title);
    QLineEdit* box(const char* name) const;

    platform::EntryFields* fields_ = nullptr;
    QCheckBox* en_ = nullptr;
    QCheckBox* sen_ = nullptr;
    QCheckBox* hyaku_ = nullptr;
    QPushButton* excute_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;

    int loadedLegalForm_ = 0;
    QString loadedLegalFormText_;
    int periodOnEntry_ = 0;
    bool inPeriodCheck_ = false;
    bool closing_ = false;
    bool renumbered_ = false;
    bool saved_ = false;
    bool converted_ = false;
};
