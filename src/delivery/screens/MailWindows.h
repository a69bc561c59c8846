#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "delivery/Mail.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace delivery {

// The three windows that mail something to the service differ only in
// their texts, the mail they compose and whether the company data file
// goes with it: one row each.
struct MailSendRow;
const MailSendRow* mailSendRow(const QString& name);  // Frm_MlSend, Frm_DtSend, Frm_ToiSend

// A sending window: the texts of its row, "送信実行" (Cmd_Sousin),
// "キャンセル" (Cmd_Cancel) and "？" (Cmd_help); the inquiry window has the
// text box Toi_Box. A click asks, signs on, sends and, only when the mail
// went out, says so and closes; a failure says why and leaves the window
// open. A close asked while the server's answer to a mail it has taken
// whole is awaited waits for that answer, and Label_CloseWaits says so.
class MailSendWindow : public QDialog {
    Q_OBJECT
  public:
    explicit MailSendWindow(const MailSendRow& entry, QWidget* parent = nullptr);

    void Cmd_Sousin_Click();

  private:
    void showError(const QString& text, int number);
    const MailSendRow& row_;
    QPlainTextEdit* Toi_Box = nullptr;
    QLabel* closeWaits_ = nullptr;
    std::vector<QPushButton*> buttons_;
};

// The data receive: lists the inbox, shows the attachments of the chosen
// mail and takes the chosen file in as the company data file. The chosen
// mail is the list's current row, however it became current (a click, the
// keys); a new listing chooses none.
class Frm_DtRec : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_DtRec(QWidget* parent = nullptr);

    void Cmd_File_Click();
    void ListView1_Click(QTreeWidgetItem* item);
    void Cmd_Jyusin_Click();

  signals:
    // The company data file was replaced by a received one.
    void dataReceived();

  private:
    void clearAttachments();
    void listingError(const Outcome& outcome);

    QTreeWidget* ListView1;
    QLabel* Label1;
    QListWidget* File_Path;
    std::vector<QPushButton*> buttons_;
    std::vector<ReceivedMail> mails_;
    std::unique_ptr<StagingFolder> staging_;
};

// Frm_HpOpen, the window that opens the service's user page.
QDialog* makeFrm_HpOpen();

// Registers the five windows under their names; `afterReceive` runs when
// Frm_DtRec has put a received file in place of the company data file.
void registerMailWindows(const std::function<void()>& afterReceive);

}  // namespace delivery
