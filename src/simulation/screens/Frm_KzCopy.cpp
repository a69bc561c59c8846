/*
 * Builds a small window of buttons that copy whole calculation cases for the period in
 * GLB_Kessanki: the working case into one of three saved slots and back, and the current state
 * into the working case and back. A copy click goes through confirmed(), then runOnFile(), then
 * notify(), and stops at the first No or the first failure. Loading a slot and printing first ask
 * the data file whether there is anything to work with. No case data is kept between clicks; the
 * shared state is the period and the rule version in GLB.
 */
#include "simulation/screens/Frm_KzCopy.h"

#include <QFrame>
#include <QLabel>
#include <functional>

#include "company/Failures.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "reports/ResultSheets.h"
#include "simulation/CaseCopies.h"
#include "state/GlobalState.h"

namespace simulation {

namespace {

constexpr int kButtonWidth = 1770;
constexpr int kButtonHeight = 540;
constexpr unsigned kButtonFace = 0xE0E0E0;
constexpr unsigned kCopyBackFace = 0x8080FF;  // 改善後 ⇒ 改善前 overwrites the current state

// Geometry in twips: the three columns of the frame, their buttons' tops.
constexpr int kColumnLefts[] = {120, 2040, 3960};
// Rows step by 630: a 540 high button and a gap of 90. The last row ends at 1710 + 540 = 2250,
// which leaves 120 under it in the 2370 high frame, the same margin as beside the third column
// (3960 + 1770 = 5730 of 5850).
constexpr int kButtonTops[] = {450, 1080, 1710};
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 600;
constexpr int kFrameWidth = 5850;
constexpr int kFrameHeight = 2370;
constexpr int kBottomTop = 3120;

// The four values are converted one by one, so callers stay in twips. Positions count from the
// parent: a column left of 120 inside Picture1 lies about 240 from the window's edge, because the
// frame itself starts at 120.
QRect twips(int left, int top, int width, int height) {
    return QRect(platform::tw(left), platform::tw(top), platform::tw(width), platform::tw(height));
}

// n as the one full-width digit the captions show.
QString wideDigit(int n) { return QString(QChar(0xFF10 + n)); }

platform::CommandButton* button(QWidget* parent, const QString& name, const QString& caption,
                                int left, int top) {
    auto* b = new platform::CommandButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twips(left, top, kButtonWidth, kButtonHeight));
    b->setFaceColor(kButtonFace);
    return b;
}

// Takes a rectangle already converted by twips(), unlike button(), which takes plain twips and
// adds the common button size itself.
QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& r) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    platform::fitCaption(l);
    return l;
}

// Beep, then the question with Yes and No, No the default.
bool confirmed(const QString& text, const QString& title) {
    platform::beep();
    // The final 2 makes the second button, No, the default, so a stray Enter does not start an
    // overwrite. The comparison with Yes turns any other answer into a refusal.
    return platform::msgBox(text, platform::Buttons::YesNo, platform::Icon::Exclamation, title,
                            2) == platform::Answer::Yes;
}

void notify(const QString& text, const QString& title) {
    platform::beep();
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, title);
}

// Runs one operation on the data file; a failure (rolled back by the
// operation) is shown, and false tells the caller not to report success.
bool runOnFile(const std::function<void(db::Connection&)>& operation) {
    try {
        // The file is opened inside the try, so a failure to open is shown in the same way as a
        // failure of the operation. The connection is a local: it is gone before the caller puts
        // up its closing message, and no connection stays with the window while it waits for
        // clicks.
        db::Connection c = db::OpenMainDatabase();
        operation(c);
        return true;
    } catch (const std::exception& e) {
        company::showFailure(e);
        return false;
    }
}

}  // namespace

Frm_KzCopy::Frm_KzCopy(QWidget* parent)
    : platform::WorkScreen(QStringLiteral("Frm_KzCopy"), parent) {
    setWindowTitle(QStringLiteral("　"));
    setProperty(platform::screens::kMdiFixedBorder, true);
    setClientSizeTwips(6090, 3810);

    Label1 = label(this, QStringLiteral("Label1"),
                   QStringLiteral("改善後データ　　複写・保存・呼出処理"),
                   twips(kFrameLeft, 120, kFrameWidth, 375));
    QFont titleFont(QString::fromUtf8(platform::kPGothic));
    titleFont.setPointSizeF(12);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    Label1->setAlignment(Qt::AlignCenter);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setGeometry(twips(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight));

    Label2 = label(Picture1, QStringLiteral("Label2"), QStringLiteral("改善後データ保存"),
                   twips(kColumnLefts[0], 120, kButtonWidth, 255));
    Label7 = label(Picture1, QStringLiteral("Label7"), QStringLiteral("改善後データ呼出"),
                   twips(kColumnLefts[1], 120, kButtonWidth, 255));
    Label8 = label(Picture1, QStringLiteral("Label8"), QStringLiteral("　 　データ複写"),
                   twips(kColumnLefts[2], 120, kButtonWidth, 255));
    // Slots count from 1 and so do the button arrays, whose element 0 stays null. kButtonTops
    // counts from 0, hence n - 1: slot 3 takes the top 1710, and wideDigit(3) puts the character
    // U+FF13 in its caption.
    for (int n = 1; n <= 3; ++n) {
        Cmd_Save[n] = button(Picture1, QStringLiteral("Cmd_Save_%1").arg(n),
                             QStringLiteral(" 改善後データ保存　（保存値%1）").arg(wideDigit(n)),
                             kColumnLefts[0], kButtonTops[n - 1]);
        Cmd_Load[n] = button(Picture1, QStringLiteral("Cmd_Load_%1").arg(n),
                             QStringLiteral(" 改善後データ呼出　（保存値%1）").arg(wideDigit(n)),
                             kColumnLefts[1], kButtonTops[n - 1]);
        // n is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(Cmd_Save[n], &QPushButton::clicked, this, [this, n] { Cmd_Save_Click(n); });
        connect(Cmd_Load[n], &QPushButton::clicked, this, [this, n] { Cmd_Load_Click(n); });
    }
    Cmd_MaeGCopy = button(Picture1, QStringLiteral("Cmd_MaeGCopy"),
                          QStringLiteral("改善前 ⇒ 改善後"), kColumnLefts[2], kButtonTops[0]);
    Cmd_GoMCopy = button(Picture1, QStringLiteral("Cmd_GoMCopy"), QStringLiteral("改善後 ⇒ 改善前"),
                         kColumnLefts[2], kButtonTops[1]);
    // button() has already given it the common grey; this replaces the colour for the one button
    // that overwrites the current state.
    Cmd_GoMCopy->setFaceColor(kCopyBackFace);
    Cmd_Prt = button(this, QStringLiteral("Cmd_Prt"), QStringLiteral("改善後一覧印刷"), kFrameLeft,
                     kBottomTop);
    // Right-aligned with the frame: 120 + 5850 - 1770 = 4200, so the button ends at 5970, where
    // the frame ends.
    Cmd_Close = button(this, QStringLiteral("Cmd_Close"), QStringLiteral("閉じる"),
                       kFrameLeft + kFrameWidth - kButtonWidth, kBottomTop);

    connect(Cmd_MaeGCopy, &QPushButton::clicked, this, &Frm_KzCopy::Cmd_MaeGCopy_Click);
    connect(Cmd_GoMCopy, &QPushButton::clicked, this, &Frm_KzCopy::Cmd_GoMCopy_Click);
    connect(Cmd_Prt, &QPushButton::clicked, this, &Frm_KzCopy::Cmd_Prt_Click);
    connect(Cmd_Close, &QPushButton::clicked, this, &Frm_KzCopy::Cmd_Close_Click);
}

void Frm_KzCopy::Cmd_Save_Click(int slot) {
    const QString n = QString::number(slot);
    // The same question whether or not the copy holds data: it says so.
    if (!confirmed(QStringLiteral("現在の「改善後」数値を「保存値%1」に保存します。\r"
                                  "既に「保存値%1」に保存データがある場合は上書きされます。\r\r"
                                  "よろしいですか？")
                       .arg(n),
                   QStringLiteral("改善後数値保存確認")))
        return;
    // Read after the question has been answered and kept in a local for the operation. The lambda
    // may capture it by reference because runOnFile() calls the operation before it returns.
    const int period = GLB.GLB_Kessanki;
    if (!runOnFile([&](db::Connection& c) { SaveKaizenSlot(c, period, slot); })) return;
    notify(QStringLiteral("改善後数値の保存が終了しました。"), QStringLiteral("保存終了"));
}

void Frm_KzCopy::Cmd_Load_Click(int slot) {
    const QString n = QString::number(slot);
    const int period = GLB.GLB_Kessanki;
    bool held = false;
    // An empty slot is found before the user is asked about overwriting. The check and the later
    // load use the same local period, so both speak of the same rows although each opens its own
    // connection.
    if (!runOnFile([&](db::Connection& c) { held = HasKaizenSlot(c, period, slot); })) return;
    if (!held) {
        notify(QStringLiteral("「保存値%1」に保存された改善後数値データはありません。").arg(n),
               QStringLiteral("保存データ無しエラー"));
        return;
    }
    if (!confirmed(QStringLiteral("「保存値%1」の「改善後」数値を現在の「改善後」呼び出します。\r"
                                  "現在の改善後データは上書きされます。\r\r"
                                  "よろしいですか？")
                       .arg(n),
                   QStringLiteral("改善後数値呼出確認")))
        return;
    if (!runOnFile([&](db::Connection& c) { LoadKaizenSlot(c, period, slot); })) return;
    notify(QStringLiteral("改善後数値の呼出が終了しました。"), QStringLiteral("呼出終了"));
}

void Frm_KzCopy::Cmd_MaeGCopy_Click() {
    if (!confirmed(QStringLiteral(
                       "「改善前」の完工高、Ｘ２、Ｗ関連数値を、「改善後」数値にコピーします。\r"
                       "（財務数値はコピーしません。必要な場合は財務改善の[貸方・借方ｸﾘｱ]"
                       "を行ってください。）\r\r"
                       "改善後の数値を変更した場合は、改善前数値に戻されます。\r\r"
                       "よろしいですか？"),
                   QStringLiteral("改善後数値書き換え確認")))
        return;
    const int period = GLB.GLB_Kessanki;
    if (!runOnFile([&](db::Connection& c) { CopyMaeToGo(c, period); })) return;
    notify(QStringLiteral("改善前数値を改善後にコピーしました。"), QStringLiteral("コピー終了"));
}

void Frm_KzCopy::Cmd_GoMCopy_Click() {
    if (!confirmed(QStringLiteral("「改善後」の財務データ、完工高、Ｘ２，Ｗ関連数値を、「改善前」"
                                  "数値にコピーします。\r"
                                  "改善前の数値は改善後の数値に置き換わります。ご注意下さい。\r\r"
                                  "よろしいですか？"),
                   QStringLiteral("改善前数値書き換え確認")))
        return;
    const int period = GLB.GLB_Kessanki;
    // The reverse of CopyMaeToGo, and the one button here that replaces the current state. By
    // their own messages the three slots hold improvement figures, so saving to a slot first does
    // not keep the state that is about to be overwritten.
    if (!runOnFile([&](db::Connection& c) { CopyGoToMae(c, period); })) return;
    notify(QStringLiteral("改善後数値を改善前にコピーしました。"), QStringLiteral("コピー終了"));
}

void Frm_KzCopy::Cmd_Prt_Click() {
    const int period = GLB.GLB_Kessanki;
    bool processed = false;
    // A failed query and an unprocessed case both end the click, but the first has already been
    // shown by runOnFile(), while the second gets its own message below.
    if (!runOnFile([&](db::Connection& c) { processed = WorkingCaseProcessed(c, period); })) return;
    if (!processed) {
        notify(QStringLiteral("改善後のＸ２、Ｗ、Ｘ１、Ｚの処理が行われていません。"
                              "改善シミュレーションより行ってください。"),
               QStringLiteral("改善未処理エラー"));
        return;
    }
    // The report reads the saved rows itself.
    platform::screens::show(reports::improvementComparisonName(GLB.GLB_RuleVersion), 0, 0,
                            platform::screens::Modality::Modal);
}

void Frm_KzCopy::Cmd_Close_Click() { unloadSelf(); }

}  // namespace simulation
