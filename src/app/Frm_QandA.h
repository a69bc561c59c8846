#pragma once

#include <QString>
#include <QVariant>

#include "platform/WorkScreen.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace app {

// The question of the user to the consulting service and the service's
// answer, for the screen that opened the dialog (GLB_QandAOwner) in the
// current period: the row (GLB_Kessanki, GLB_QNo) of QandA.
class Frm_QandA : public platform::WorkScreen {
    Q_OBJECT
  public:
    Frm_QandA();

    // A box's text as stored: Null when it is blank, that is when, with
    // the half-width blanks at both ends removed, it is empty or one to
    // five line breaks (CR LF) and nothing else; otherwise the text as it
    // stands. Line breaks are CR LF in the data file.
    static QVariant StoredText(const QString& crlfText);

    // 閉じる: save the row, set the opener's picture, unload.
    void Tojiru_Click();
    // ｷｬﾝｾﾙ: unload without saving, after asking when something changed.
    void Canseru_Click();

    QLabel* Title;
    QPlainTextEdit* Situmon;
    QPlainTextEdit* Hensin;
    QPushButton* Tojiru;
    QPushButton* Canseru;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Form_Load();
    QString loadedQuestion_;
    QString loadedAdvice_;
};

}  // namespace app
