#pragma once

#include <QString>
#include <map>

#include "platform/WorkScreen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace statements::improvement {

// The balance check of the improved statements (財務改善バランスチェック), a
// modal window over BalanceCheck: the corporation's (Frm_UPCheck) or the
// individual's (Frm_UPCheckKJ). It reads the data file once, when it opens;
// nothing in it can be edited.
class Frm_UPCheck : public platform::WorkScreen {
    Q_OBJECT
  public:
    explicit Frm_UPCheck(bool corporation, QWidget* parent = nullptr);

    // A value box by its name ("BsKs_Hjk"), nullptr when the window has none.
    QLineEdit* box(const QString& name) const;

    QLabel* Check = nullptr;
    QPushButton* Tojiru = nullptr;

  private:
    void build();
    void Form_Load();

    bool corporation_;
    std::map<QString, QLineEdit*> boxes_;
};

QWidget* makeFrm_UPCheck();
QWidget* makeFrm_UPCheckKJ();

}  // namespace statements::improvement
