/*
 * Shows the window that updates the grading database, either from the web or from a folder the
 * user picks. showMode() switches between two panels and keeps the choice in UpdateMode; 更新実行
 * reads it and starts the matching run in `delivery`. What is particular to the grading database
 * goes in through updateFlow(): the message texts, the progress lines and the functions that
 * check, find and install the package. The window itself touches no file, and the flow closes it
 * through the `end` callback.
 */
#include "grading/screens/Frm_KakuInfoUP.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "company/screens/WindowHelpers.h"
#include "grading/GradingUpdate.h"
#include "platform/Busy.h"
#include "platform/Controls.h"
#include "platform/UpdateLines.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace grading {

using company::twRect;

namespace {

constexpr unsigned kBack = 0xC0C0C0;
// Cyan only when blue is read from the high byte, as in Visual Basic colours: FF blue, FF green,
// 00 red. Read as RGB the same number would be yellow.
constexpr unsigned kModeCyan = 0xFFFF00;
constexpr int kHelpTopic = 630;

const delivery::UpdateTexts& updateTexts() {
    // Built at the first call and kept, so later calls return the same object. Designated
    // initializers have to follow the order in which UpdateTexts declares its members; a text
    // moved out of order does not compile.
    static const delivery::UpdateTexts texts{
        .errorTitle = QStringLiteral("格付情報更新処理エラー"),
        .notNewer = QStringLiteral("格付け情報は新しくなっていません。\r"
                                   "ダウンロードの必要はありませんので終了します。"),
        .downloadQuestion =
            QStringLiteral("格付情報ファイルダウンロードを実行します。\r"
                           "よろしいですか？\r\r"
                           "【注意】：ダウンロードにはＩＳＤＮ回線で数分かかります。"),
        .downloading = QStringLiteral("格付情報ファイルをダウンロードしています･････"),
        .disconnecting = {},
        .noFolder = QStringLiteral("「『ドルヴァン』格付情報」のドライブが指定されていません。"),
        .noFolderTitle = QStringLiteral("ドライブ未指定エラー"),
        .confirm = QStringLiteral("「ドルヴァン」格付情報の更新処理を行います。よろしいですか？"),
        .confirmTitle = QStringLiteral("格付情報更新確認"),
        .noPackage = QStringLiteral("「ドルヴァン」の格付情報ファイルがありません。\r\r"
                                    "ドライブを確認して下さい。"),
        .noPackageTitle = QStringLiteral("「ドルヴァン格付情報ファイル」確認"),
        .finished = QStringLiteral("「ドルヴァン」格付情報の更新処理が終了しました。"),
        .finishedTitle = QStringLiteral("格付情報更新処理終了"),
    };
    return texts;
}

using platform::colorText;
using platform::updateText;

}  // namespace

Frm_KakuInfoUP::Frm_KakuInfoUP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_KakuInfoUP"));
    setWindowTitle(QStringLiteral(" "));
    // A fixed single border without control box: the window closes through
    // its own buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setProperty(platform::kHelpTopicProperty, kHelpTopic);
    buildLayout();
    // Has to come after buildLayout(), because it uses both panels, both mode buttons and
    // buttonFace_. The window opens in web mode.
    showMode(1);
}

void Frm_KakuInfoUP::buildLayout() {
    setFixedSize(company::tw(8790), company::tw(6870));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::vbColor(kBack));
    setPalette(pal);

    auto* title =
        updateText(this, "Label_title", QStringLiteral("格付情報　更新処理"), 2160, 180, 4500, 420);
    QFont big = title->font();
    // Relative to the font the label already has, so the title grows with it. This needs a font
    // sized in points: for one sized in pixels pointSize() returns -1.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    updateText(this, "Label12",
               QStringLiteral(
                   "格付情報は、「新規発注機関情報の追加」や、「変更情報」を随時更新しています。"),
               240, 840, 8310, 300);
    updateText(this, "Label1", QStringLiteral("時々、本処理により情報の更新を行って下さい。"), 240,
               1200, 8310, 300);
    auto* logo = updateText(this, "Logo", QStringLiteral("ドルヴァン"), 240, 150, 1800, 480);
    QFont logoFont = logo->font();
    logoFont.setBold(true);
    logoFont.setItalic(true);
    logoFont.setPointSize(12);
    logo->setFont(logoFont);
    logo->setStyleSheet(QStringLiteral("color: #000080;"));

    // The web panel.
    HP_Message = new QWidget(this);
    HP_Message->setObjectName(QStringLiteral("HP_Message"));
    HP_Message->setGeometry(twRect(150, 1815, 8505, 4230));
    auto* heading =
        updateText(HP_Message, "Label13",
                   QStringLiteral("ホームページより「最新格付情報」を取得し、更新します。"), 120,
                   60, 8265, 300);
    // Taken from the finished web heading and used again for the heading of the folder panel, so
    // both look the same.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    updateText(
        HP_Message, "Mes1",
        QStringLiteral("「ドルヴァン」のホームページには、常に最新の格付け情報が掲載されています。"
                       "本処理では、自動的にホームページに接続し、最新情報を取得します。"),
        120, 420, 8265, 540);
    platform::addWebSteps(HP_Message);
    updateText(
        HP_Message, "Label2",
        QStringLiteral(
            "（自動的にインターネットへ接続し、最新の格付情報ファイルをダウンロードします。）"),
        480, 2550, 7905, 300);

    // The folder panel.
    CD_Message = new QWidget(this);
    CD_Message->setObjectName(QStringLiteral("CD_Message"));
    // Covers almost the same area as the web panel. Both are children of the window, and
    // showMode() keeps one of them hidden, so a control placed here never shows together with
    // those of HP_Message.
    CD_Message->setGeometry(twRect(135, 1800, 8520, 4275));
    auto* cdHeading = updateText(CD_Message, "Label14",
                                 QStringLiteral("フロッピィーディスクより格付情報を更新します。"),
                                 120, 60, 8280, 300);
    cdHeading->setFont(bold);
    updateText(CD_Message, "Label17",
               QStringLiteral(
                   "格付情報が更新された場合は、事務局より更新情報をFAX等でお知らせしていますので、"
                   "ご希望の場合はご連絡を下さい。更新用FDをお送りします。（有料）"),
               120, 420, 8280, 540);
    updateText(CD_Message, "Label16", QStringLiteral("手順は次の通りです。"), 120, 1020, 8280, 300);
    updateText(
        CD_Message, "Label9",
        QStringLiteral(
            "①事務局より送付された「格付情報更新ファイル」フロッピィーディスクをＦＤドライブに"
            "　　挿入します。"),
        240, 1350, 8160, 540);
    updateText(
        CD_Message, "Label10",
        QStringLiteral("②［参照］ボタンをクリックして、ＦＤをセットしたドライブを指定します。"),
        240, 1920, 8160, 300);
    updateText(CD_Message, "Label11", QStringLiteral("③「更新実行」ボタンをクリックします。"), 240,
               2250, 8160, 300);
    updateText(
        CD_Message, "Label4",
        QStringLiteral(
            "（インターネットに接続できる場合は、［ホームページより更新］を行ってください。）"),
        480, 2580, 7920, 300);
    updateText(CD_Message, "Label15", QStringLiteral("ドライブ指定："), 240, 3300, 1380, 300);
    // A label and not an input field, so the user cannot type a path; it is filled through 参照. It
    // is also the only place where the window keeps the folder: Cmd_Exe_Click reads the text back
    // from it. It starts empty, the state before a folder is picked.
    PathMei = new QLabel(CD_Message);
    PathMei->setObjectName(QStringLiteral("PathMei"));
    PathMei->setFrameShape(QFrame::Box);
    PathMei->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PathMei->setGeometry(twRect(1620, 3240, 5400, 420));
    Cmd_Sans = company::makeButton(CD_Message, "Cmd_Sans", QStringLiteral("参照"),
                                   twRect(7140, 3240, 1140, 420));

    // The two mode buttons are CommandButtons because showMode() recolours their faces.
    Cmd_HP = new platform::CommandButton(QStringLiteral("ホームページより更新"), this);
    Cmd_HP->setObjectName(QStringLiteral("Cmd_HP"));
    Cmd_HP->setGeometry(twRect(2835, 6315, 1800, 375));
    Cmd_HP->setAutoDefault(false);
    Cmd_CD = new platform::CommandButton(QStringLiteral("FDより更新"), this);
    Cmd_CD->setObjectName(QStringLiteral("Cmd_CD"));
    Cmd_CD->setGeometry(twRect(4680, 6315, 1320, 375));
    Cmd_CD->setAutoDefault(false);
    // Read before showMode() first colours a button. Taken later it could pick up the cyan, and
    // the button of the inactive mode would then never go back to its normal face.
    buttonFace_ = Cmd_CD->faceColor();
    Cmd_Exe = company::makeButton(this, "Cmd_Exe", QStringLiteral("更新実行"),
                                  twRect(6195, 6315, 1185, 375));
    Cmd_Cancel = company::makeButton(this, "Cmd_Cancel", QStringLiteral("キャンセル"),
                                     twRect(7425, 6315, 1170, 375));

    // Receives the pointers of five buttons by value, so all of them must exist by now. A button
    // created further down would be passed before it is set.
    lines_ =
        platform::UpdateLines(this, HP_Message, {Cmd_Exe, Cmd_Cancel, Cmd_HP, Cmd_CD, Cmd_Sans});
    // キャンセル during a download stops it, as the window's close does.
    Cmd_Cancel->setProperty(platform::kStopButton, true);

    connect(Cmd_HP, &QPushButton::clicked, this, &Frm_KakuInfoUP::Cmd_HP_Click);
    connect(Cmd_CD, &QPushButton::clicked, this, &Frm_KakuInfoUP::Cmd_CD_Click);
    connect(Cmd_Sans, &QPushButton::clicked, this, &Frm_KakuInfoUP::Cmd_Sans_Click);
    connect(Cmd_Exe, &QPushButton::clicked, this, &Frm_KakuInfoUP::Cmd_Exe_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Frm_KakuInfoUP::Cmd_Cancel_Click);
}

// Expects 1 for web or 2 for folder. With 2 the folder panel appears, Cmd_CD turns cyan and Cmd_HP
// returns to buttonFace_. Another number would hide both panels, while Cmd_Exe_Click would still
// take the folder branch. A folder already picked stays in PathMei when the mode changes.
void Frm_KakuInfoUP::showMode(int mode) {
    UpdateMode = mode;
    HP_Message->setVisible(mode == 1);
    CD_Message->setVisible(mode == 2);
    Cmd_HP->setFaceColor(mode == 1 ? kModeCyan : buttonFace_);
    Cmd_CD->setFaceColor(mode == 2 ? kModeCyan : buttonFace_);
}

void Frm_KakuInfoUP::Cmd_HP_Click() { showMode(1); }

void Frm_KakuInfoUP::Cmd_CD_Click() { showMode(2); }

// Hands over the label itself as the place for the result; no other member has to be kept in step
// with it.
void Frm_KakuInfoUP::Cmd_Sans_Click() { platform::pickFolderInto(this, PathMei); }

// Builds a new flow at each click, so each run starts with the application path as GLB holds it at
// that moment. The folder text matters only in folder mode.
void Frm_KakuInfoUP::Cmd_Exe_Click() {
    if (UpdateMode == 1) {
        delivery::updateFromWeb(updateFlow());
    } else {
        delivery::updateFromFolder(updateFlow(), PathMei->text());
    }
}

void Frm_KakuInfoUP::Cmd_Cancel_Click() {
    // Hidden, the modal show returns and unloads the window.
    hide();
}

// Binds the general update run to the grading database. The flow borrows: `lines` points into this
// window and `end` captures `this`, so the window must outlive the run. The application path, in
// contrast, is copied into the callbacks, so the check and the install of one run work in the same
// folder even if GLB changes in between.
delivery::UpdateFlow Frm_KakuInfoUP::updateFlow() {
    delivery::UpdateFlow flow;
    flow.texts = updateTexts();
    flow.lines = &lines_;
    const QString appPath = GLB.GLB_AppPath;
    // Must run before installFromServer: it fetches the server's stamp into "rev_kaku.hp", and the
    // install copies that file over "rev_kaku.ini" once the new database is in place.
    flow.checkServerStamp = [appPath] { return checkServerStamp(appPath); };
    flow.installFromServer = [appPath] { return installFromServer(appPath); };
    flow.findPackage = [](const QString& folder) { return findPackage(folder); };
    // Works without a stamp check, and "rev_kaku.ini" stays as it was, so a later web check
    // compares against the same stamp as before the folder update.
    flow.installFromFolder = [appPath](const QString& package) {
        return installFromFolder(appPath, package);
    };
    // Hiding a modal dialog ends its exec(), so the end of the flow closes the window the same way
    // キャンセル does.
    flow.end = [this] { hide(); };
    return flow;
}

}  // namespace grading
