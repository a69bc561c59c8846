/*
 * Builds and drives the updater's one window, in which the user chooses where the new program
 * comes from and starts the replacement. ProvexDEF checks the settings, tidies the program folder
 * and shows the window. From then on showMode keeps the panels, strip and button colours in step
 * with UpdateMode, and Cmd_Renew_Click branches on that value. The web and folder ways run through
 * the shared flow in delivery, which calls back through the functions that updateFlow supplies.
 * The mail way is handled here in two steps, a listing and then an install, joined by mails_,
 * inbox_ and attachment_. A finished update and キャンセル both go through close(), and closeEvent
 * passes that on as ended().
 */
#include "updater/screens/Frm_Provex.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <algorithm>

#include "platform/Busy.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/PasswordBox.h"
#include "platform/UpdateLines.h"
#include "platform/WorkScreen.h"
#include "state/Settings.h"
#include "state/SettingsFile.h"

namespace updater {

using platform::Answer;
using platform::Buttons;
using platform::colorText;
using platform::Icon;
using platform::twRect;
using platform::updateText;

namespace {

// The colours here are written blue, green, red from the high byte down: 0xFFFF00 is cyan and
// 0xC00000 a dark blue. Read as red, green, blue they would come out yellow and dark red.
constexpr unsigned kBack = 0xC0C0C0;
constexpr unsigned kWebPanel = 0x80FFFF;
constexpr unsigned kFolderPanel = 0xC0FFFF;
constexpr unsigned kModeCyan = 0xFFFF00;
constexpr unsigned kTitleBlue = 0xC00000;

// The window is 8745 twips wide inside; its outer height of 6240 twips is
// the button strip's bottom (5205 + 630) and the caption and border of a
// fixed single window.
constexpr int kClientWidth = 8745;
// In the web and folder modes the inside height is 5205 + 630 = 5835 twips, which showMode works
// out again at each change of mode.
constexpr int kStripTop = 5205;
constexpr int kStripHeight = 630;
// The mail mode's strip stands lower, under the inbox list (outer height
// 7515).
constexpr int kMailStripTop = 6495;

// Plain char arrays holding UTF-8, so they must go through QString::fromUtf8. fromLatin1, which
// serves for the object names, would garble them.
const char kErrorTitle[] = "プログラム更新処理エラー";
const char kMailErrorTitle[] = "更新処理エラー";

QLabel* makeHeading(QWidget* parent, const char* name, const QString& text) {
    QLabel* l = updateText(parent, name, text, 120, 60, 8265, 300);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// `r` is used as it stands, in pixels relative to `parent`, so callers convert their twips with
// twRect first.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& r) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

// The same as makeButton but with platform's own button class, because showMode has to repaint the
// mode buttons with setFaceColor, which QPushButton does not have.
platform::CommandButton* makeModeButton(QWidget* parent, const char* name, const QString& caption,
                                        const QRect& r) {
    auto* b = new platform::CommandButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

// Built once, at the first call, and shared from then on. The designated initialisers must stay in
// the order in which UpdateTexts declares its fields, or this no longer compiles.
const delivery::UpdateTexts& updateTexts() {
    static const delivery::UpdateTexts texts{
        .errorTitle = QString::fromUtf8(kErrorTitle),
        .notNewer = QStringLiteral("プログラムは新しくなっていません。\r"
                                   "ダウンロードの必要はありませんので終了します。"),
        .downloadQuestion =
            QStringLiteral("修正ファイルダウンロードを実行します。\r"
                           "よろしいですか？\r\r"
                           "【注意】：ダウンロードにはＩＳＤＮ回線で数分かかります。"),
        .downloading = QStringLiteral("更新プログラムファイルをダウンロードしています･････"),
        // The updater ends when the program is current.
        .disconnecting = QStringLiteral("インターネット切断処理をしています･････"),
        .noFolder = QStringLiteral("「『ドルヴァン』アップデートＦＤまたはＣＤ－ＲＯＭ」の"
                                   "ドライブが指定されていません。"),
        .noFolderTitle = QStringLiteral("ドライブ未指定エラー"),
        .confirm = QStringLiteral("「ドルヴァン」プログラムを最新版に更新します。よろしいですか？"),
        .confirmTitle = QStringLiteral("プログラム更新実確認"),
        .noPackage = QStringLiteral("「ドルヴァン」のプログラムファイルがありません。\r\r"
                                    "ドライブを確認して下さい。"),
        .noPackageTitle = QStringLiteral("「ドルヴァンアップデートファイル」確認"),
        .finished = QStringLiteral("「ドルヴァン」プログラムの更新処理が終了しました。"),
        .finishedTitle = QStringLiteral("プログラム更新処理終了"),
    };
    return texts;
}

// For an outcome that is not ok. The code goes in brackets after the text, so a failure numbered
// 3122 ends in "(3122)".
void showError(const delivery::Outcome& outcome, const char* title = kErrorTitle) {
    platform::msgBox(QStringLiteral("エラー:%1(%2)").arg(outcome.text).arg(outcome.code),
                     Buttons::Ok, Icon::Exclamation, QString::fromUtf8(title));
}

// A beep, then a warning that asks, No the default.
bool ask(const QString& text, const QString& title) {
    platform::beep();
    // Anything but an explicit Yes counts as No, so callers can simply return when this is false.
    return platform::msgBox(text, Buttons::YesNo, Icon::Exclamation, title, 2) == Answer::Yes;
}

// Only tells the user; the caller still has to return by itself.
void refuse(const QString& text, const QString& title) {
    platform::beep();
    platform::msgBox(text, Buttons::Ok, Icon::Exclamation, title);
}

}  // namespace

// Qt::Window keeps this a top-level window even when a parent is given. The constructor does not
// show it; ProvexDEF places it first and then calls show().
Frm_Provex::Frm_Provex(const QString& folder, const UpdateInfo& info, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), info_(info) {
    setObjectName(QStringLiteral("Frm_Provex"));
    setWindowTitle(QStringLiteral("プログラムファイル更新"));
    // A fixed single border without control box, minimise or maximise
    // button: the window closes through its own buttons only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The order matters: showMode uses the panels, the strip and the buttons without a null check,
    // and also buttonFace_, all of which buildLayout sets.
    buildLayout();
    showMode(1);
}

// Runs once, from the constructor. Each widget gets a parent and is deleted with it, so the member
// pointers do not own anything. Positions are in twips relative to the parent: a label at 120, 420
// in a panel moves with that panel.
void Frm_Provex::buildLayout() {
    setFixedSize(platform::tw(kClientWidth), platform::tw(kStripTop + kStripHeight));
    platform::paintBack(this, kBack);

    auto* logo = updateText(this, "Logo", QStringLiteral("ドルヴァン"), 135, 75, 1365, 540);
    QFont logoFont = logo->font();
    logoFont.setBold(true);
    logoFont.setItalic(true);
    logoFont.setPointSize(12);
    logo->setFont(logoFont);
    logo->setAlignment(Qt::AlignCenter);
    // A style sheet colour is in the usual red, green, blue order, so this is navy, unlike the
    // constants at the top.
    logo->setStyleSheet(QStringLiteral("color: #000080;"));

    auto* title =
        updateText(this, "Label1", QStringLiteral("最新プログラム更新処理"), 1800, 120, 6000, 540);
    QFont titleFont(QString::fromUtf8(platform::kPMincho));
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title->setFont(titleFont);
    colorText(title, kTitleBlue);

    // The web panel.
    HP_Massage = new QWidget(this);
    // The labels are children of the panel and not of the window, so showMode shows or hides them
    // all by switching the panel alone.
    HP_Massage->setObjectName(QStringLiteral("HP_Massage"));
    HP_Massage->setGeometry(twRect(120, 810, 8505, 4215));
    platform::paintBack(HP_Massage, kWebPanel);
    makeHeading(HP_Massage, "Label13",
                QStringLiteral("ホームページより最新プログラムを取得し更新します。"));
    updateText(
        HP_Massage, "Mes1",
        QStringLiteral("ご利用中の「ドルヴァン」プログラムをホームページより最新版に更新します。"),
        120, 420, 8265, 540);
    platform::addWebSteps(HP_Massage);
    updateText(HP_Massage, "Label9",
               QStringLiteral("（自動的にインターネットへの接続し、プログラム更新ファイルを"
                              "ダウンロードします。）"),
               480, 2550, 7905, 300);

    // The FD/CD panel.
    CD_Message = new QWidget(this);
    CD_Message->setObjectName(QStringLiteral("CD_Message"));
    CD_Message->setGeometry(twRect(120, 795, 8505, 4155));
    platform::paintBack(CD_Message, kFolderPanel);
    makeHeading(CD_Message, "Label14",
                QStringLiteral("ＦＤまたはCD-ROMより最新プログラムを取得し更新します。"));
    updateText(CD_Message, "Label12",
               QStringLiteral("ご利用中の「ドルヴァン」プログラムをＦＤまたはCD-ROMより最新版に"
                              "更新します。"),
               120, 420, 8265, 540);
    updateText(CD_Message, "Label4", QStringLiteral("手順は次の通りです。"), 120, 1020, 8265, 300);
    updateText(CD_Message, "Label7",
               QStringLiteral("①事務局より送付された「ドルヴァンアップデート」ＦＤまたはCD-ROMを"
                              "CD-ROMドライブ　　に挿入します。"),
               240, 1350, 8145, 540);
    updateText(CD_Message, "Label10",
               QStringLiteral("②［参照］ボタンをクリックして、ＦＤまたはCD-ROMをセットしたドライブ"
                              "を指定します。"),
               240, 1920, 8145, 300);
    updateText(CD_Message, "Label11", QStringLiteral("③「更新実行」ボタンをクリックします。"), 240,
               2250, 8145, 300);
    updateText(CD_Message, "Label2", QStringLiteral("フォルダ指定："), 240, 3000, 1380, 300);
    // This label is also the store of the chosen folder: Cmd_Sans_Click hands it to the folder
    // picker and Cmd_Renew_Click reads its text back. It starts empty, and that empty text is what
    // the flow receives if nothing was picked.
    PathMei = new QLabel(CD_Message);
    PathMei->setObjectName(QStringLiteral("PathMei"));
    PathMei->setFrameShape(QFrame::Box);
    PathMei->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PathMei->setGeometry(twRect(1620, 2940, 5400, 420));
    Cmd_Sans =
        makeButton(CD_Message, "Cmd_Sans", QStringLiteral("参照"), twRect(7140, 2940, 1140, 420));

    // The mail panel and the inbox list.
    Mail_Message = new QWidget(this);
    Mail_Message->setObjectName(QStringLiteral("Mail_Message"));
    Mail_Message->setGeometry(twRect(120, 810, 8505, 3495));
    platform::paintBack(Mail_Message, kFolderPanel);
    makeHeading(Mail_Message, "Label_Mail",
                QStringLiteral("メールより最新プログラムを取得し更新します。"));
    updateText(Mail_Message, "Label_Mail1",
               QStringLiteral("ご利用中の「ドルヴァン」プログラムを、事務局よりメールで送付された"
                              "プログラムファイルにより最新版に更新します。"),
               120, 420, 8265, 540);
    updateText(Mail_Message, "Label_Mail2", QStringLiteral("手順は次の通りです。"), 120, 1020, 8265,
               300);
    updateText(Mail_Message, "Label_Mail3",
               QStringLiteral("①［添付ファイル確認］ボタンをクリックして、受信メールを一覧に表示"
                              "します。"),
               240, 1350, 8145, 300);
    updateText(Mail_Message, "Label_Mail4",
               QStringLiteral("②一覧から「ドルヴァン」プログラムファイルが添付されたメールを選択"
                              "します。"),
               240, 1680, 8145, 300);
    updateText(Mail_Message, "Label_Mail5", QStringLiteral("③［更新実行］ボタンをクリックします。"),
               240, 2010, 8145, 300);
    // A child of the window, not of Mail_Message, so showMode must switch it separately. It starts
    // at 4320, just under the panel's end at 810 + 3495 = 4305.
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(twRect(105, 4320, 8535, 2025));
    ListView1->setHeaderLabels({QStringLiteral("添付"), QStringLiteral("件名"),
                                QStringLiteral("送信者"), QStringLiteral("日付")});
    ListView1->setRootIsDecorated(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // One width for each header label; the loop bound of 4 must change with both. Together they
    // take 600 + 4200 + 1700 + 1600 = 8100 of the list's 8535 twips.
    const int widths[] = {600, 4200, 1700, 1600};
    for (int c = 0; c < 4; ++c) ListView1->setColumnWidth(c, platform::tw(widths[c]));
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ListView1_Click(item); });

    // The button strip.
    Pic_Mnu = new QWidget(this);
    // The buttons lie in this strip with positions relative to it, so showMode moves the whole row
    // by moving the strip.
    Pic_Mnu->setObjectName(QStringLiteral("Pic_Mnu"));
    Pic_Mnu->setGeometry(twRect(120, kStripTop, 8520, kStripHeight));
    Cmd_HP = makeModeButton(Pic_Mnu, "Cmd_HP", QStringLiteral("ホームページより更新"),
                            twRect(0, 90, 2040, 450));
    Cmd_CD = makeModeButton(Pic_Mnu, "Cmd_CD", QStringLiteral("ＦＤ、CDより更新"),
                            twRect(2100, 90, 1800, 450));
    // Taken before showMode first paints a mode button cyan. Read any later, it could pick up the
    // highlight, and showMode would then have no plain colour to go back to.
    buttonFace_ = Cmd_CD->faceColor();
    // The mail mode's buttons: in the design, never shown.
    Cmd_Mail = makeModeButton(Pic_Mnu, "Cmd_Mail", QStringLiteral("メールより更新"),
                              twRect(3960, 90, 900, 450));
    Cmd_File = makeButton(Pic_Mnu, "Cmd_File", QStringLiteral("添付ファイル確認"),
                          twRect(4890, 90, 900, 450));
    // An explicit hide() is needed: a child that was never hidden appears together with its
    // window. The buttons stay connected, and calling Cmd_Mail_Click from code still switches to
    // the mail mode.
    Cmd_Mail->hide();
    Cmd_File->hide();
    Cmd_Renew =
        makeButton(Pic_Mnu, "Cmd_Renew", QStringLiteral("更新実行"), twRect(5820, 90, 1320, 450));
    Cmd_Cancel = makeButton(Pic_Mnu, "Cmd_Cancel", QStringLiteral("キャンセル"),
                            twRect(7200, 90, 1320, 450));

    // Comes after the buttons because it takes their pointers, which are null until they are made.
    // A new button that can start an update or end the updater belongs in this list too.
    lines_ =
        platform::UpdateLines(this, HP_Massage, {Cmd_Renew, Cmd_Cancel, Cmd_HP, Cmd_CD, Cmd_Sans});
    // キャンセル during a download stops it, as the window's close does.
    Cmd_Cancel->setProperty(platform::kStopButton, true);

    connect(Cmd_HP, &QPushButton::clicked, this, &Frm_Provex::Cmd_HP_Click);
    connect(Cmd_CD, &QPushButton::clicked, this, &Frm_Provex::Cmd_CD_Click);
    connect(Cmd_Sans, &QPushButton::clicked, this, &Frm_Provex::Cmd_Sans_Click);
    connect(Cmd_Renew, &QPushButton::clicked, this, &Frm_Provex::Cmd_Renew_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Frm_Provex::Cmd_Cancel_Click);
    connect(Cmd_Mail, &QPushButton::clicked, this, &Frm_Provex::Cmd_Mail_Click);
    connect(Cmd_File, &QPushButton::clicked, this, &Frm_Provex::Cmd_File_Click);
}

// The members go before the QWidget base deletes the child widgets, and lines_, declared last,
// goes first. The widgets it points to therefore still exist while it is destroyed.
Frm_Provex::~Frm_Provex() = default;

// The one place that changes UpdateMode after construction. In mode 3 the inside height becomes
// 6495 + 630 = 7125 twips, otherwise 5835. Only 1, 2 and 3 are meant: another value would show no
// panel, yet Cmd_Renew_Click would treat it as the folder mode. The picked folder and the mail
// listing are left alone, so they survive a change of mode.
void Frm_Provex::showMode(int mode) {
    UpdateMode = mode;
    const int stripTop = mode == 3 ? kMailStripTop : kStripTop;
    Pic_Mnu->move(Pic_Mnu->x(), platform::tw(stripTop));
    setFixedSize(platform::tw(kClientWidth), platform::tw(stripTop + kStripHeight));
    HP_Massage->setVisible(mode == 1);
    CD_Message->setVisible(mode == 2);
    Mail_Message->setVisible(mode == 3);
    ListView1->setVisible(mode == 3);
    Cmd_File->setEnabled(mode == 3);
    // Each mode button is set every time, so the one lit before goes back to its plain colour
    // without having to be remembered.
    Cmd_HP->setFaceColor(mode == 1 ? kModeCyan : buttonFace_);
    Cmd_CD->setFaceColor(mode == 2 ? kModeCyan : buttonFace_);
    Cmd_Mail->setFaceColor(mode == 3 ? kModeCyan : buttonFace_);
}

void Frm_Provex::Cmd_HP_Click() { showMode(1); }

void Frm_Provex::Cmd_CD_Click() { showMode(2); }

void Frm_Provex::Cmd_Mail_Click() { showMode(3); }

void Frm_Provex::Cmd_Sans_Click() { platform::pickFolderInto(this, PathMei); }

// Uses the mode at the moment of the click. The web and folder ways return here after the shared
// flow has done its own asking and reporting; the mail way reports for itself.
void Frm_Provex::Cmd_Renew_Click() {
    // A folder the user may not write is refused before anything is
    // fetched or copied.
    if (const delivery::Outcome folder = checkProgramFolder(folder_); !folder.ok()) {
        showError(folder, UpdateMode == 3 ? kMailErrorTitle : kErrorTitle);
        return;
    }
    if (UpdateMode == 3) {
        UpdateFromMail();
    } else if (UpdateMode == 1) {
        // Asked before the flow is entered, so a No leaves the server uncontacted. The flow has a
        // separate question for the download itself, in updateTexts.
        if (platform::msgBox(QStringLiteral("「ドルヴァン」プログラムをホームページより"
                                            "ダウンロードする準備をします。よろしいですか？"),
                             Buttons::YesNo, Icon::Exclamation,
                             QStringLiteral("プログラムダウンロード準備"), 2) != Answer::Yes) {
            return;
        }
        delivery::updateFromWeb(updateFlow());
    } else {
        delivery::updateFromFolder(updateFlow(), PathMei->text());
    }
}

void Frm_Provex::Cmd_Cancel_Click() { close(); }

// キャンセル, the flow's end step and a finished mail update all arrive here through close(). The base
// class handles the event first, then ended() tells the owner. The window object is not deleted
// here; it belongs to whoever holds the pointer from ProvexDEF.
void Frm_Provex::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit ended();
}

// Made afresh for each run. The functions capture `this` and the flow points at lines_, so it must
// not outlive the window. The calls inside the lambdas go to the free functions of this namespace,
// not to the flow's fields of the same names.
delivery::UpdateFlow Frm_Provex::updateFlow() {
    delivery::UpdateFlow flow;
    flow.texts = updateTexts();
    flow.lines = &lines_;
    flow.checkServerStamp = [this] { return checkServerStamp(folder_, info_); };
    flow.installFromServer = [this] { return installFromServer(folder_, info_); };
    flow.findPackage = [this](const QString& source) { return findPackage(source, info_); };
    // `package` is a path as findPackage gives it, not the folder the user picked; the program
    // folder and the names are added here.
    flow.installFromFolder = [this](const QString& package) {
        return installFromFolder(folder_, info_, package);
    };
    flow.end = [this] { close(); };
    return flow;
}

// Fills mails_ and inbox_ and shows one row for each mail. Answering No leaves the former listing
// and choice untouched.
void Frm_Provex::Cmd_File_Click() {
    if (!ask(QStringLiteral("メールにて送付されたプログラムファイルを確認します。送付されたファイル"
                            "を一覧より選択し、[更新実行]ボタンをクリックしてください。"),
             QStringLiteral("プログラムファイル確認")))
        return;
    // A new listing starts from nothing: an update can only use a mail that
    // is shown, with the attachment staged for it.
    ListView1->clear();
    // The attachments refer to files staged in inbox_, so the entries are dropped before the
    // folder that holds them.
    mails_.clear();
    attachment_.reset();
    inbox_.reset();

    delivery::Outcome outcome;
    {
        // Signing on comes before the lock and the wait cursor, so a password box opened during it
        // has the normal cursor. The block ends the cursor and the session before an error box can
        // appear.
        const delivery::SignOn session = delivery::signOn(
            folder_ + QLatin1Char('/') + QLatin1String(kSettingsFile), delivery::MailUse::Receive,
            [this] { return platform::askMailPassword(this); });
        // Unlocked by hand below; a return placed in between would leave the window's buttons
        // locked.
        lines_.lockButtons(true);
        platform::WaitCursor wait;
        outcome = delivery::fetchInboxStaged(session, folder_, &inbox_, &mails_);
        lines_.lockButtons(false);
    }
    // A listing the user stopped keeps nothing it fetched: the window goes.
    if (outcome.code == delivery::kErrMailStopped) {
        mails_.clear();
        inbox_.reset();
    }
    // The mails read before a failure stay listed.
    for (const delivery::ReceivedMail& m : mails_)
        new QTreeWidgetItem(ListView1, delivery::inboxRow(m));
    // Comes after the rows are added, so the user sees what was read behind the message.
    if (!outcome.ok()) showError(outcome, kMailErrorTitle);
}

// Finds the mail by its row number: rows are appended in the order of mails_ and the list is not
// sorted. Turning sorting on would pair a row with the wrong mail.
void Frm_Provex::ListView1_Click(QTreeWidgetItem* item) {
    const int index = ListView1->indexOfTopLevelItem(item);
    // The index is -1 for an item that is not a top-level row; the earlier choice then stays.
    if (index < 0 || index >= static_cast<int>(mails_.size())) return;
    // Cleared first, so that clicking a mail without a named attachment does not leave the
    // previous mail's file chosen.
    attachment_.reset();
    for (const delivery::ReceivedAttachment& a : mails_[static_cast<size_t>(index)].attachments) {
        // The first attachment with a name wins, whatever it is: with "", "a.txt" and "b.exe" the
        // choice is "a.txt". Whether it is the program package is decided in UpdateFromMail.
        if (!a.name.isEmpty()) {
            attachment_ = a;
            break;
        }
    }
}

// Checks in turn that there is a listing, that the user agrees, that an attachment is chosen and
// that its name fits. Each refusal returns before anything is installed and leaves the window open
// for another try.
void Frm_Provex::UpdateFromMail() {
    if (mails_.empty()) {
        refuse(QStringLiteral("［添付ファイル確認］ボタンをクリックして、添付ファイルを指定して"
                              "ください。"),
               QStringLiteral("添付ファイル未指定エラー"));
        return;
    }
    if (!ask(QStringLiteral("メールにて送付されたプログラムファイルにより更新処理を行います。"
                            "よろしいですか？"),
             QStringLiteral("プログラムファイル更新実行確認")))
        return;
    if (!attachment_) {
        refuse(QStringLiteral("リストに表示された受信メールリストから『「ドルヴァン」プログラム"
                              "ファイル』と表示されたメールを指定してください。"),
               QStringLiteral("「プログラムファイル」メール未指定エラー"));
        return;
    }
    // Here only the name is compared; the file itself goes to installFromAttachment.
    if (!isProgramAttachment(attachment_->name, info_)) {
        refuse(QStringLiteral("「ドルヴァン」のプログラムファイルではありません。"),
               QStringLiteral("プログラムファイル確認エラー"));
        return;
    }
    // The lock spans the whole install, so no second one can be started from these buttons while
    // the package runs.
    lines_.lockButtons(true);
    InstallResult result;
    {
        platform::WaitCursor wait;
        // Lives only as long as the install. It is gone before the boxes below and before the
        // final close(), which must not be answered with a request to wait.
        platform::SayWhyCloseWaits why([this] { lines_.closeWaits(); });
        result = installFromAttachment(folder_, attachment_->file);
    }
    lines_.lockButtons(false);
    // The stage decides whether the update succeeded; the outcome only supplies the text and
    // number to show. The buttons are free again by now, so the user can retry.
    if (result.stage != InstallStage::Done) {
        showError(result.outcome, kMailErrorTitle);
        return;
    }
    platform::beep();
    platform::msgBox(QStringLiteral("更新処理が終了しました。"), Buttons::Ok, Icon::Exclamation,
                     QStringLiteral("更新処理完了"));
    close();
}

// The steps run in a fixed order: names, settings, leftovers, window. Both refusals come before
// removeLeftovers, so a start that ends in nullptr has changed nothing in the folder through it.
// The caller owns the window and must keep the pointer, since dropping it destroys the window.
std::unique_ptr<Frm_Provex> ProvexDEF(const QString& folder) {
    const std::optional<UpdateInfo> info = readUpdateInfo(folder);
    if (!info) {
        platform::msgBox(QStringLiteral("更新設定ファイル「%1」を読み込めません。")
                             .arg(QLatin1String(kInfoFile)),
                         Buttons::Ok, Icon::Exclamation,
                         QStringLiteral("プログラム更新処理エラー"));
        return nullptr;
    }
    // Before anything is written or sent: a line of the settings that
    // cannot be read may have been meant to hold any of them, and one that
    // nothing reads (a key misspelt) leaves its setting to a default.
    const QString settings = folder + QLatin1Char('/') + QLatin1String(kSettingsFile);
    // An empty problem text means the settings were read without complaint; otherwise the text
    // itself is shown as the message.
    if (const QString problem = app::readSettings(settings, app::SettingsCheck::AtStart).problem;
        !problem.isEmpty()) {
        platform::beep();
        platform::msgBox(problem, Buttons::Ok, Icon::Exclamation, QStringLiteral("設定エラー"));
        return nullptr;
    }
    // Needs the names from `info`, and runs before the window exists, so no new update can start
    // while an earlier one is being put back.
    delivery::announceRestored(removeLeftovers(folder, *info));
    auto window = std::make_unique<Frm_Provex>(folder, *info);
    // With no screen reported, the window is still shown, at the position the system gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize frame = window->frameGeometry().size();
        // The area's own origin is added because a screen need not start at 0, 0. On a 1920 by
        // 1080 area at the origin, a 600 by 400 frame goes to 660, 340.
        window->move(area.x() + (area.width() - frame.width()) / 2,
                     area.y() + (area.height() - frame.height()) / 2);
    }
    window->show();
    return window;
}

}  // namespace updater
