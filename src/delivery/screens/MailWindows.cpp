/*
 * Builds the dialogs that send a mail to the service, take a checked data file out of a received
 * mail, and open the user page. The sending windows share one class driven by a table row: the
 * click handler prepares the data copy if the row asks for it, asks the user, builds the mail,
 * signs on and sends. The receiving window first lists the inbox, keeping the mails and their
 * staged attachments together, and a later click hands the chosen staged file to the take-in.
 * Registration at the end makes each window available by name.
 */
#include "delivery/screens/MailWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "company/Office.h"
#include "database/FileLayer.h"
#include "delivery/takein/ReceivedData.h"
#include "platform/Busy.h"
#include "platform/Controls.h"
#include "platform/FileOps.h"
#include "platform/Help.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/PageOpener.h"
#include "platform/PasswordBox.h"
#include "platform/Screens.h"
#include "platform/Shell.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace delivery {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::tw;

// Both kinds go to the same service address; the choice only changes the name shown beside it.
enum class Recipient { ServiceAddress, Consultant };
// Chooses how the mail's text is put together; Inquiry also gives the window its input box, so the
// constructor and the send handler must agree on it.
enum class Body { Installation, Inquiry, Company };

// One sending window as data: its wording, its help topic and what its mail carries. The strings
// are UTF-8 literals, so they are turned into QString with fromUtf8 where they are shown or sent.
struct MailSendRow {
    // Serves as the window's object name, as the key it is registered under and as what
    // mailSendRow looks for.
    const char* name;
    const char* heading;
    std::vector<const char*> texts;  // top to bottom; "①…" steps included
    // The handler adds 「よろしいですか？」 to this, so the text here ends before that question.
    const char* question;
    const char* questionTitle;
    const char* doneText;
    const char* doneTitle;
    const char* errorTitle;
    int helpTopic;  // of the window and of "？"
    const char* subject;
    Recipient recipient;
    Body body;
    bool sendsDataFile;  // the send copy is made and attached
};

namespace {

const char* const kMailNote =
    "お使いのメールソフトの設定で「メッセージを直ちに送信する」にチェックが付いていない場合は、"
    "一旦送信フォルダに置かれます。メールソフトを起動し「送受信」を実行してください。";

// Pointers to these rows are handed out by mailSendRow and kept by the registered factories, so
// the table has to last as long as the program. A row with Body::Inquiry must be the one whose
// window needs Toi_Box, since the send handler reads that box for no other body.
const MailSendRow kSendWindows[] = {
    {"Frm_MlSend",
     "『入力データチェック依頼』 送信",
     {"入力した財務データチェックの依頼メールを自動送信します。",
      "①ご依頼を確認後、「ご依頼確認後返信メール」を返信致します。",
      "②返信メールをご確認後、［ﾃﾞｰﾀ送受信]　[ﾃﾞｰﾀ送信]より、入力データを送信してください。",
      "③返信メールに記載されている口座にデータチェック代金の振り込みをお願いします。",
      "④入金を確認後、チェック済みデータを返信いたします。[ﾃﾞｰﾀ送受信]　[ﾃﾞｰﾀ受信]より、"
      "チェック済みデータを取り込んでください。",
      kMailNote},
     "入力データチェック依頼のメールを自動送信します。",
     "依頼メール送信確認",
     "メール送信が終了しました。",
     "依頼メール送信完了",
     "メール送信エラー",
     721,
     "データチェック依頼",
     Recipient::ServiceAddress,
     Body::Installation,
     false},
    {"Frm_DtSend",
     "『入力データ（チェック依頼）』 送信",
     {"チェックを依頼する「入力財務データ」を送信します。",
      "「チェック依頼メール」送信後の、「確認後返信メール」は受信していますか。",
      "プログラムが「入力データチェック依頼」の送信を確認し、入力データを自動送信します。",
      kMailNote},
     "入力データチェックのためのデータ送信を開始します。",
     "データ送信開始確認",
     "データ送信が終了しました。",
     "データ送信完了",
     "データ送信エラー",
     722,
     "「ドルヴァン」チェックデータ送信",
     Recipient::Consultant,
     Body::Company,
     true},
    {"Frm_ToiSend",
     "『問い合わせメール』 送信",
     {"操作法等のお問い合わせを、下の問い合わせ欄に入力して［送信］ボタンをクリックしてください。",
      "経営事項審査に関するお問い合わせは、このメール送信ではお受けできません。"
      "「入力数値確認サービス」をご利用ください。",
      "（メインメニュー［データ送受信］より［チェック依頼］を送信します。詳しくは、メニューの"
      "［ドルヴァンHPアクセス］より、ホームページにアクセスしてご確認ください。）"},
     "入力された「お問い合わせ」メールを自動送信します。",
     "お問い合わせメール送信確認",
     "メール送信が終了しました。",
     "お問い合わせメール送信完了",
     "メール送信エラー",
     144,
     "「ドルヴァン」メニューよりの問い合わせ",
     Recipient::ServiceAddress,
     Body::Inquiry,
     false},
};

const QString kProgramTitle = QStringLiteral("ドルヴァン");
const QString kNoClientText =
    QStringLiteral("事業所が指定されていません。事業所を指定してから実行して下さい。");
// The width in twips of the sending windows and of the receiving one; the right-hand buttons are
// placed by subtracting from it. With 8400, 取込実行 or 送信実行 runs from 4440 to 6140 and キャンセル from
// 6300 to 8000.
constexpr int kWidth = 8400;

QString settingsFile() {
    return QDir(GLB.GLB_AppPath).filePath(QString::fromLatin1(app::kSettingsFileName));
}

// All four measures are in twips. A caller whose top is already in pixels passes 0 here and moves
// the label afterwards.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                 int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return l;
}

QLabel* addHeading(QWidget* parent, const char* text) {
    QLabel* l = addLabel(parent, QStringLiteral("Label_Title"), QString::fromUtf8(text), 240, 150,
                         kWidth - 480, 450);
    QFont f = l->font();
    f.setPointSizeF(14.25);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A text of the window under the one before: as high as its wrapped lines.
// Returns where the next one starts (pixels).
int stackLabel(QWidget* parent, const QString& name, const char* text, int top, int gap) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    const int width = tw(kWidth - 720);
    // Measured in the font the label is shown in (the screen fonts apply
    // as it is polished).
    l->ensurePolished();
    // The rectangle is a million pixels high so that only the width limits the text and the
    // wrapped height comes out whole. The same alignment and text go into the measurement as the
    // label uses, or the lines could break elsewhere than measured.
    const int height = l->fontMetrics()
                           .boundingRect(QRect(0, 0, width, 1 << 20),
                                         int(l->alignment()) | Qt::TextWordWrap, l->text())
                           .height() +
                       2;
    l->setGeometry(tw(360), top, width, height);
    // Already pixels, as `top` and `gap` are: callers convert the gap with tw() themselves and
    // must not convert the result again.
    return top + height + gap;
}

// `top` in pixels, `left` and `width` in twips.
QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                       int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(tw(left), top, tw(width), tw(450));
    // In a dialog Qt would otherwise let Enter press one of these buttons, and a send or a take-in
    // could start from the keyboard by accident.
    b->setAutoDefault(false);
    return b;
}

// The rows of "？": its own topic, opened as F1 would.
QPushButton* addHelpButton(QWidget* parent, int topic, int left, int top) {
    QPushButton* b = addButton(parent, "Cmd_help", QStringLiteral("？"), left, top, 500);
    // The button carries its own topic because it may differ from its window's: the receiving
    // window has 722, its button 713.
    b->setProperty(platform::kHelpTopicProperty, topic);
    QObject::connect(b, &QPushButton::clicked, b, [topic] { platform::showHelp(topic); });
    return b;
}

// The boxes of a failed step: its text and number under the window's
// error title, without a beep.
void errorBox(const QString& text, int number, const QString& title) {
    // Joined piece by piece and not with arg(), so a percent sign in an error text that came from
    // elsewhere stays as it is. Text "x" with number 5 reads "エラー:x(5)".
    platform::msgBox(QStringLiteral("エラー:") + text + QStringLiteral("(") +
                         QString::number(number) + QStringLiteral(")"),
                     Buttons::Ok, Icon::Exclamation, title);
}

// The second button, No, is the default, so a careless Enter starts nothing. An answer other than
// Yes counts as No.
bool ask(const QString& text, const QString& title) {
    platform::beep();
    return platform::msgBox(text, Buttons::YesNo, Icon::Exclamation, title, 2) == Answer::Yes;
}

// While a mail step runs the window's buttons are off, so nothing is
// started twice.
class Busy {
  public:
    // Holds a reference to the caller's list, which must outlive this object; both windows pass
    // their own buttons_ member. The destructor enables every button whatever its state was
    // before, so a button that should stay disabled must not be in the list.
    explicit Busy(const std::vector<QPushButton*>& buttons) : buttons_(buttons) {
        for (QPushButton* b : buttons_) b->setEnabled(false);
    }
    ~Busy() {
        for (QPushButton* b : buttons_) b->setEnabled(true);
    }

  private:
    const std::vector<QPushButton*>& buttons_;
    platform::WaitCursor cursor_;
};

// Office mode without a client company: the working file holds nobody's
// data, so nothing may be sent from it or received into it.
bool noClientCompany() { return app::isOfficeMode() && GLB.GLB_KanriNo == 0; }

}  // namespace

// The name is compared exactly, case included; nullptr means no sending window has it. The row
// returned belongs to the table and is not to be deleted.
const MailSendRow* mailSendRow(const QString& name) {
    for (const MailSendRow& s : kSendWindows)
        if (name == QLatin1String(s.name)) return &s;
    return nullptr;
}

// --- sending -------------------------------------------------------------

MailSendWindow::MailSendWindow(const MailSendRow& entry, QWidget* parent)
    : QDialog(parent), row_(entry) {
    setObjectName(QString::fromLatin1(entry.name));
    setWindowTitle(QStringLiteral(" "));
    setProperty(platform::kHelpTopicProperty, entry.helpTopic);
    addHeading(this, entry.heading);
    // From here `top` runs in pixels, because the height of a wrapped text is only known in
    // pixels; each fixed distance is converted as it is added.
    int top = tw(800);
    int n = 1;
    for (const char* text : entry.texts)
        top = stackLabel(this, QStringLiteral("Label%1").arg(n++), text, top, tw(120));
    if (entry.body == Body::Inquiry) {
        top = stackLabel(this, QStringLiteral("Label_Toi"), "問い合わせ", top, tw(40));
        Toi_Box = new QPlainTextEdit(this);
        Toi_Box->setObjectName(QStringLiteral("Toi_Box"));
        Toi_Box->setGeometry(tw(360), top, tw(kWidth - 720), tw(1800));
        top += tw(1800);
    }
    // Shown when the window is asked to close while the server's answer to
    // a mail it has taken whole is awaited: that mail cannot be called back.
    closeWaits_ = addLabel(this, QStringLiteral("Label_CloseWaits"),
                           QStringLiteral("メールはメールサーバーに送り終えています。"
                                          "サーバーからの受付の返事を待っているため、"
                                          "まだ画面を閉じることができません。"
                                          "返事が届きしだい閉じます。"),
                           360, 0, kWidth - 720, 480);
    // The label was created at 0 since addLabel takes twips, while `top` is in pixels.
    closeWaits_->move(tw(360), top + tw(120));
    QFont bold = closeWaits_->font();
    bold.setBold(true);
    closeWaits_->setFont(bold);
    closeWaits_->hide();
    // The space for the waiting notice is kept even while it is hidden, as the window has a fixed
    // size: it starts 120 twips below the texts and is 480 high, which leaves another 120 before
    // the buttons at 720.
    const int buttonsTop = top + tw(720);
    setFixedSize(tw(kWidth), buttonsTop + tw(450 + 240));
    QPushButton* help = addHelpButton(this, entry.helpTopic, 360, buttonsTop);
    QPushButton* send =
        addButton(this, "Cmd_Sousin", QStringLiteral("送信実行"), kWidth - 3960, buttonsTop, 1700);
    QPushButton* cancel = addButton(this, "Cmd_Cancel", QStringLiteral("キャンセル"), kWidth - 2100,
                                    buttonsTop, 1700);
    // The list Busy turns off and on; a button added to the window has to be added here too, or it
    // stays active during a send.
    buttons_ = {help, send, cancel};
    // キャンセル during the send stops it, as the window's close does.
    cancel->setProperty(platform::kStopButton, true);
    connect(send, &QPushButton::clicked, this, &MailSendWindow::Cmd_Sousin_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MailSendWindow::showError(const QString& text, int number) {
    errorBox(text, number, QString::fromUtf8(row_.errorTitle));
}

// Runs the whole send in a fixed order: copy, size check, question, mail, sign-on, transfer. Each
// failure or refusal returns with the window still open so the user can try again; only a
// completed send closes it.
void MailSendWindow::Cmd_Sousin_Click() {
    const QString errorTitle = QString::fromUtf8(row_.errorTitle);
    const QString appPath = GLB.GLB_AppPath;
    const QString number = QString::number(GLB.GLB_KanriNo);
    // Stays empty for a window that sends no data file, and so the mail gets an empty attachment
    // path.
    QString copy;
    if (row_.sendsDataFile) {
        if (noClientCompany()) {
            platform::beep();
            platform::msgBox(kNoClientText, Buttons::Ok, Icon::Exclamation, errorTitle);
            return;
        }
        // What goes out is what the user sees: open work screens save first.
        if (!company::unloadWorkScreens({objectName()})) return;
        // Named after the company number, so number 12 gives "12.dat". The receiving window later
        // looks for that number in the name of the attachment it is to take in.
        copy = QDir(appPath).filePath(number + QStringLiteral(".dat"));
        db::FileError error;
        // The copy is the client's: never open to more than the client's own
        // file is now, however the working file was given when it was chosen.
        const QString client = app::isOfficeMode()
                                   ? db::clientFilePath(appPath, GLB.GLB_KanriNo)
                                   : QDir(appPath).filePath(QStringLiteral("Dorvane.dat"));
        // What goes out is the working file the run holds, whatever a member
        // put under its name (db::layer::hold).
        const QString working = QDir(appPath).filePath(QStringLiteral("Dorvane.dat"));
        const db::OpenLeftover held(db::layer::heldFile(working));
        if (!db::copyWithAccessOf(working, copy, client, &error, held.fd)) {
            showError(error.text, error.number);
            return;
        }
        // The service sends the file back checked, in a mail that a data
        // receive must be able to take: a larger file would go out and
        // never come back.
        if (const qint64 size = QFileInfo(copy).size(); size > kLargestDataFile) {
            platform::beep();
            platform::msgBox(
                QStringLiteral("データファイル（%1バイト）が大きすぎるため送信できません。"
                               "チェック済みデータとして返信されるメールが、データ受信で"
                               "受け取れる大きさ（%2MB）を超えます。送信できるデータファイルは"
                               "%3バイトまでです。")
                    .arg(QLocale(QLocale::English).toString(size))
                    .arg(kMailSizeLimit / (1024 * 1024))
                    .arg(QLocale(QLocale::English).toString(kLargestDataFile)),
                Buttons::Ok, Icon::Exclamation, errorTitle);
            return;
        }
    }
    if (!ask(QString::fromUtf8(row_.question) + QStringLiteral("よろしいですか？"),
             QString::fromUtf8(row_.questionTitle)))
        return;

    QString problem;
    // Read afresh at each click, so a setting changed while the window was open counts. `problem`
    // is judged before the empty address below, so a faulty line is named instead of being
    // reported as missing settings.
    const QString service = readServiceMailAddress(settingsFile(), &problem);
    OutgoingMail mail;
    mail.recipientAddress = service;
    // Without a name of its own the recipient is shown by the bare address.
    mail.recipientName =
        row_.recipient == Recipient::Consultant ? QStringLiteral("Dorvane Consultant") : service;
    mail.subject = QString::fromUtf8(row_.subject);
    switch (row_.body) {
        case Body::Installation:
            mail.body = QStringLiteral("依頼者：（") + GLB.GLB_UserID + QStringLiteral("）") +
                        GLB.GLB_JimusyoMei;
            break;
        case Body::Inquiry: {
            QString typed = Toi_Box->toPlainText();
            // First every line end is brought to LF, then each LF becomes CR LF. Without the first
            // step a CR LF already in the text would turn into CR CR LF: "a\r\nb\nc" goes through
            // "a\nb\nc" to "a\r\nb\r\nc".
            typed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            typed.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            mail.body = QStringLiteral("依頼者：（") + GLB.GLB_UserID + QStringLiteral("）") +
                        GLB.GLB_JimusyoMei + QStringLiteral("\r\n") + typed;
            break;
        }
        case Body::Company:
            mail.body = QStringLiteral("「ドルヴァン」入力データチェック依頼者：（") + number +
                        QStringLiteral("）") + GLB.GLB_JigyoMei;
            break;
    }
    mail.attachmentPath = copy;

    Outcome outcome;
    if (!problem.isEmpty()) {
        // A line of the settings changed since the start: named, and
        // nothing goes out.
        outcome = Outcome{kErrMailSettings, problem};
    } else if (service.isEmpty()) {
        // Without the service's address there is nobody to send to: as a
        // sign-on without settings.
        outcome = Outcome{kErrMailSettings, QStringLiteral("メールの設定がありません。")};
    } else {
        // The password box, when it comes, comes before the wait.
        SignOn session = signOn(settingsFile(), MailUse::Send,
                                [this] { return platform::askMailPassword(this); });
        // Made after the sign-on, so the buttons are off only for the transfer, and gone at the
        // end of this block, so they work again by the time a result box is shown.
        Busy busy(buttons_);
        platform::SayWhyCloseWaits why([this] {
            closeWaits_->show();
            // Paints at once, without waiting for the next round of events, so the notice is
            // visible as soon as it is needed.
            repaint();
        });
        // When the sign-on gave no mail system, its own outcome takes the place of the send's and
        // is reported by the same box below.
        outcome = session.system ? session.system->send(mail) : session.outcome;
        // Needed on failure as well: the window then stays open and must not go on saying that an
        // answer is awaited.
        closeWaits_->hide();
    }
    if (!outcome.ok()) {
        showError(outcome.text, outcome.code);
        return;
    }
    platform::beep();
    platform::msgBox(QString::fromUtf8(row_.doneText), Buttons::Ok, Icon::Exclamation,
                     QString::fromUtf8(row_.doneTitle));
    accept();
}

// --- receiving -----------------------------------------------------------

Frm_DtRec::Frm_DtRec(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_DtRec"));
    setWindowTitle(QStringLiteral(" "));
    setProperty(platform::kHelpTopicProperty, 722);
    addHeading(this, "チェック済みデータ受信");
    const char* const texts[] = {
        "チェック済みの財務データを取り込みます。",
        "チェックされた財務データは、メールに添付して送られます。",
        "手順は次の通りです。",
        "①［添付ファイル確認］ボタンで、受信メールをリストに表示します。",
        "（メール受信処理を行い、最新受信メールをリストに表示します。）",
        "②リストから、チェック済みデータが添付された受信メールを選択します。",
        "（「添付ファイル」欄にファイル名が表示されます。件名：「ドルヴァン」チェック済みデータ）",
        "③「取込実行」ボタンをクリックします。",
        "【ご注意】",
        "過去にデータファイルを受信して削除されていない場合は、過去の受信メールもリストに表示されま"
        "す。"
        "誤って取込を行いますとその時点のデータに戻されます。受信メールの指定にご注意下さい。",
        "チェックデータ送信後にデータを変更した場合は、送信時点に戻されます。変更を必要とする場合は"
        "[ﾕｰﾃｨﾘﾃｨ]　[ﾃﾞｰﾀ保守]でデータをバックアップしてください。",
    };
    int top = tw(700);
    int n = 1;
    for (const char* text : texts)
        top = stackLabel(this, QStringLiteral("Label_Text%1").arg(n++), text, top, tw(30));
    top += tw(120);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(tw(360), top, tw(kWidth - 720), tw(2000));
    ListView1->setHeaderLabels({QStringLiteral("添付"), QStringLiteral("件名"),
                                QStringLiteral("送信者"), QStringLiteral("日付")});
    ListView1->setRootIsDecorated(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[] = {600, 3400, 1700, 1600};
    for (int c = 0; c < 4; ++c) ListView1->setColumnWidth(c, tw(widths[c]));
    top += tw(2000 + 120);
    // Created hidden with the list beside it: both appear only for a mail that has attachments,
    // and the take-in treats a hidden list as nothing chosen.
    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("添付ファイル："), 360, 0,
                      1500, 300);
    Label1->move(tw(360), top);
    File_Path = new QListWidget(this);
    File_Path->setObjectName(QStringLiteral("File_Path"));
    File_Path->setGeometry(tw(1900), top, tw(kWidth - 2260), tw(600));
    Label1->hide();
    File_Path->hide();

    // Measured from the top of the attachment list: its height of 600 twips plus a gap of 240. The
    // place stays reserved while the list is hidden.
    const int buttonsTop = top + tw(600 + 240);
    setFixedSize(tw(kWidth), buttonsTop + tw(450 + 240));
    QPushButton* help = addHelpButton(this, 713, 360, buttonsTop);
    QPushButton* list =
        addButton(this, "Cmd_File", QStringLiteral("添付ファイル確認"), 1100, buttonsTop, 2000);
    QPushButton* take =
        addButton(this, "Cmd_Jyusin", QStringLiteral("取込実行"), kWidth - 3960, buttonsTop, 1700);
    QPushButton* cancel = addButton(this, "Cmd_Cancel", QStringLiteral("キャンセル"), kWidth - 2100,
                                    buttonsTop, 1700);
    buttons_ = {help, list, take, cancel};
    // キャンセル during the listing stops it, as the window's close does.
    cancel->setProperty(platform::kStopButton, true);
    connect(list, &QPushButton::clicked, this, &Frm_DtRec::Cmd_File_Click);
    connect(take, &QPushButton::clicked, this, &Frm_DtRec::Cmd_Jyusin_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A click on another row arrives here and through currentItemChanged as well. That does no
    // harm, since the handler rebuilds the attachment list from scratch each time; a click on the
    // row that is already current arrives only here.
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ListView1_Click(item); });
    // The attachments shown are always those of the row shown as chosen:
    // the keys move the current row as a click does, and the row they reach
    // is selected with it.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // There is no current row once the list has been emptied, and the attachments of the last
        // one must go with it.
        if (!item) {
            clearAttachments();
            return;
        }
        if (!item->isSelected()) item->setSelected(true);
        ListView1_Click(item);
    });
}

// Unlike the other error boxes, this puts the number on a line of its own before the text and uses
// the program's name as title.
void Frm_DtRec::listingError(const Outcome& outcome) {
    platform::msgBox(QString::number(outcome.code) + QStringLiteral("\r") + outcome.text,
                     Buttons::Ok, Icon::Exclamation, kProgramTitle);
}

// Hiding matters as much as emptying: Cmd_Jyusin_Click checks for a hidden list before it takes
// anything in.
void Frm_DtRec::clearAttachments() {
    File_Path->clear();
    Label1->hide();
    File_Path->hide();
}

// Asks, drops the last listing, signs on and fetches the inbox into mails_ and staging_, then
// shows one row for each mail. The two members belong together: the entries in mails_ name files
// that the take-in later reads, so they are filled and dropped as a pair.
void Frm_DtRec::Cmd_File_Click() {
    if (!ask(QStringLiteral("メールにて送付された財務データファイルを確認します。送付されたファイル"
                            "を一覧より選択し、[取込実行]ボタンをクリックしてください。"),
             QStringLiteral("添付ファイル確認")))
        return;
    // A new listing starts from nothing: the list, the chosen mail's
    // attachments and their staged files of the last listing all go, so a
    // take-in can only use a mail that is shown.
    ListView1->clear();
    clearAttachments();
    mails_.clear();
    staging_.reset();

    Outcome outcome;
    {
        SignOn session = signOn(settingsFile(), MailUse::Receive,
                                [this] { return platform::askMailPassword(this); });
        Busy busy(buttons_);
        outcome = fetchInboxStaged(session, GLB.GLB_AppPath, &staging_, &mails_);
    }
    // A listing the user stopped keeps nothing it fetched: the window goes.
    if (outcome.code == kErrMailStopped) {
        mails_.clear();
        staging_.reset();
    }
    // mails_ is complete before the first row is added, so a selection signal fired by a new row
    // finds its mail. Row i must stay mails_[i], since ListView1_Click goes from row to mail by
    // position alone; sorting the view would break that.
    for (const ReceivedMail& m : mails_) new QTreeWidgetItem(ListView1, inboxRow(m));
    // Comes after the rows, so mails that did arrive before a failure are listed behind the box
    // and can still be used.
    if (!outcome.ok()) listingError(outcome);
}

void Frm_DtRec::ListView1_Click(QTreeWidgetItem* item) {
    const int index = ListView1->indexOfTopLevelItem(item);
    // The index is -1 for an item that is not a top-level row. Returning here leaves the
    // attachment list as it was.
    if (index < 0 || index >= static_cast<int>(mails_.size())) return;
    File_Path->clear();
    const ReceivedMail& mail = mails_[static_cast<size_t>(index)];
    if (mail.attachments.empty()) {
        Label1->hide();
        File_Path->hide();
        return;
    }
    Label1->show();
    File_Path->show();
    for (const ReceivedAttachment& a : mail.attachments) {
        auto* entry = new QListWidgetItem(a.name, File_Path);
        // The user sees the attachment's name, while the file it was staged under travels along as
        // data; the take-in opens the latter and uses the name only for its check.
        entry->setData(Qt::UserRole, a.file);
    }
    // Chooses the first attachment in advance, so a mail with a single one needs no further click
    // before 取込実行.
    File_Path->setCurrentRow(0);
}

// Checks the choice, the client and the file name before any work screen is closed, so a refusal
// up to there changes nothing. After that the received file replaces the data, and only a
// completed take-in closes the window.
void Frm_DtRec::Cmd_Jyusin_Click() {
    QListWidgetItem* chosen = File_Path->currentItem();
    // Three ways of having nothing chosen: no current entry, a current one that is no longer
    // selected, and a list hidden because no mail with attachments is shown. A beep is the whole
    // answer.
    if (!chosen || !chosen->isSelected() || File_Path->isHidden()) {
        platform::beep();
        return;
    }
    const QString errorTitle = QStringLiteral("データ受信エラー");
    if (noClientCompany()) {
        platform::beep();
        platform::msgBox(kNoClientText, Buttons::Ok, Icon::Exclamation, errorTitle);
        return;
    }
    if (!ask(QStringLiteral("メールにて送付された財務データを取り込みます。よろしいですか？"),
             QStringLiteral("データ取込開始確認")))
        return;
    const QString name = chosen->text();
    // Taken once, so the name check and the take-in work with the same company even though work
    // screens are closed in between.
    const qint64 companyNo = GLB.GLB_KanriNo;
    // The number may stand anywhere in the name: for company 12, "12.dat" goes on and "7.dat" is
    // turned away with a box.
    if (!name.contains(QString::number(companyNo))) {
        platform::beep();
        platform::msgBox(QStringLiteral("「ドルヴァン」のデータファイルではありません。"),
                         Buttons::Ok, Icon::Exclamation,
                         QStringLiteral("データファイル確認エラー"));
        return;
    }
    // Every open work screen saves now, into the file being replaced, and
    // not later over the received one.
    if (!company::unloadWorkScreens({objectName()})) return;
    TakeInOutcome outcome;
    {
        Busy busy(buttons_);
        outcome =
            takeInReceivedFile(GLB.GLB_AppPath, chosen->data(Qt::UserRole).toString(), companyNo);
    }
    // A refusal is told in its own words with a beep; a failure gets the error box with its number
    // and no beep. Both leave the window and the listing in place for another choice.
    switch (outcome.kind) {
        case TakeInOutcome::Kind::Refused:
            platform::beep();
            platform::msgBox(outcome.text, Buttons::Ok, Icon::Exclamation, outcome.title);
            return;
        case TakeInOutcome::Kind::Failed:
            errorBox(outcome.text, outcome.number, outcome.title);
            return;
        case TakeInOutcome::Kind::Done:
            break;
    }
    // Sent before the closing box, so whoever listens has dealt with the new data by the time the
    // user reads that the take-in is done.
    emit dataReceived();
    platform::beep();
    platform::msgBox(QStringLiteral("データ取込が終了しました。"), Buttons::Ok, Icon::Exclamation,
                     QStringLiteral("データ取込完了"));
    accept();
}

// --- the user page -------------------------------------------------------

QDialog* makeFrm_HpOpen() {
    platform::PageOpenerRow entry{
        "Frm_HpOpen",
        "『ドルヴァン』 ホームページアクセス",
        "『ドルヴァンコンサルティングネットワーク』の「ユーザーのページ」にアクセスします。",
        "インターネットにアクセスできるよう準備をして［アクセス実行］をクリックしてください。",
        145,
        [](QString* problem) {
            const QString host = app::readServiceWebHost(GLB.GLB_AppPath, problem);
            // An empty host is passed on as it is; with the path added it would no longer be empty
            // and would look like an address to open. `problem` is filled by the reading of the
            // settings.
            return host.isEmpty() ? host : host + QStringLiteral("/UserPage/user_page.php");
        },
        "ページを開く際、「ユーザー名」と「パスワード」入力を要求されます。",
        "ユーザー名は、メニューの［ﾊﾞｰｼﾞｮﾝ情報］に記されています。",
        "パスワードは、ご利用申し込みの確認メールに記載されています。",
        "chap1_10.htm",
    };
    return new platform::PageOpener(std::move(entry));
}

// Registers a factory for each window, so nothing is built until one is asked for. `afterReceive`
// may be empty; otherwise each receiving window made later calls its own copy of it after a
// successful take-in.
void registerMailWindows(const std::function<void()>& afterReceive) {
    namespace screens = platform::screens;
    for (const MailSendRow& entry : kSendWindows) {
        // The factory keeps this pointer to the table's row, which outlasts the loop and the
        // registration.
        const MailSendRow* row = &entry;
        screens::registerFactory(QString::fromLatin1(entry.name),
                                 [row] { return new MailSendWindow(*row); });
    }
    screens::registerFactory(QStringLiteral("Frm_DtRec"), [afterReceive] {
        auto* w = new Frm_DtRec;
        if (afterReceive) QObject::connect(w, &Frm_DtRec::dataReceived, w, afterReceive);
        return w;
    });
    screens::registerFactory(QStringLiteral("Frm_HpOpen"), &makeFrm_HpOpen);
}

}  // namespace delivery
