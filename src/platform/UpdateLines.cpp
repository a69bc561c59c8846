/*
 * Builds the labels that report an update's progress, failure and delayed closing, and switches
 * between them by hiding and showing. The constructor makes them once, hidden; later calls only
 * change text, visibility and the enabled state of the buttons. The labels belong to their Qt
 * parents and the object holds plain pointers, so it must not be used after the window is gone.
 * The free functions create and colour such texts and fill in the fixed steps and a picked folder.
 */
#include "platform/UpdateLines.h"

#include <QLabel>

#include "platform/Controls.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/WorkScreen.h"

namespace platform {

namespace {

// Blue is the high byte and red the low one: vbColor turns 0xFF0000 into red 0, green 0, blue 255.
constexpr unsigned kStatusBlue = 0xFF0000;
constexpr unsigned kFailedRed = 0x0000FF;

QString failedText() {
    return QStringLiteral(
        "接続に失敗しました。もう一度行う場合は再度『更新実行』をクリックしてください。");
}

}  // namespace

// A default-constructed object has null labels, so one built here must be assigned to it before a
// line is shown or hidden.
UpdateLines::UpdateLines(QWidget* window, QWidget* webPanel,
                         std::initializer_list<QWidget*> buttons)
    : window_(window), buttons_(buttons) {
    status_ = updateText(webPanel, "ST1_Label_1", QString(), 120, 3360, 8265, 300);
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    colorText(status_, kStatusBlue);
    failed_ = updateText(webPanel, "ST1_Label_2", failedText(),
                         // In the first line's place (the two never show together), with
                         // room for the reason under the design text.
                         120, 3360, 8265, 840);
    colorText(failed_, kFailedRed);
    status_->hide();
    failed_->hide();
    // On the window, over the panels: in folder mode too, where the web
    // panel with the lines is hidden. Below the first line, and below the
    // folder of the folder panels.
    closeWaits_ = updateText(window, "Label_CloseWaits",
                             QStringLiteral("更新処理中のため、まだ画面を閉じることができません。"
                                            "更新が終わりしだい閉じます。"),
                             0, 0, 8265, 300);
    // pos() is relative to the panel's parent, so this fits a panel placed directly on the window.
    // It is read once: the line does not follow a panel moved later.
    closeWaits_->move(webPanel->pos() + QPoint(tw(120), tw(3720)));
    closeWaits_->setFont(bold);
    colorText(closeWaits_, kStatusBlue);
    closeWaits_->hide();
}

void UpdateLines::show(const QString& text) {
    status_->setText(text);
    status_->show();
    failed_->hide();
    window_->repaint();
}

// Leaves the failure line alone; that one goes at the next show().
void UpdateLines::hide() { status_->hide(); }

void UpdateLines::connectionFailed(const QString& reason) {
    beep();
    status_->hide();
    failed_->setText(failedText() + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    failed_->show();
}

void UpdateLines::transferRefused(const QString& reason) {
    connectionFailed(reason);
    // Must follow connectionFailed(), which writes its own text into the same label.
    failed_->setText(QStringLiteral("サーバーに接続しましたが、ファイルを受信できませんでした。") +
                     QLatin1Char('\n') + reason);
}

// Unlocking enables every listed button, even one that was disabled before the lock.
void UpdateLines::lockButtons(bool locked) {
    for (QWidget* b : buttons_) b->setEnabled(!locked);
}

void UpdateLines::closeWaits() {
    // Siblings created after this label would otherwise be painted over it.
    closeWaits_->raise();
    closeWaits_->show();
    window_->repaint();
}

QLabel* updateText(QWidget* parent, const char* name, const QString& text, int left, int top,
                   int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(twRect(left, top, width, height));
    return l;
}

// Sets the colour for all palette groups, so a disabled label keeps it too.
void colorText(QLabel* label, unsigned bgr) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, vbColor(bgr));
    label->setPalette(p);
}

void addWebSteps(QWidget* webPanel) {
    updateText(webPanel, "Mes2", QStringLiteral("手順は次の通りです。"), 120, 1020, 8265, 300);
    updateText(webPanel, "Label3", QStringLiteral("①［更新実行］ボタンをクリックします。"), 240,
               1350, 8145, 300);
    updateText(webPanel, "Label5", QStringLiteral("（インターネットへの接続処理を行います。）"),
               480, 1650, 7905, 300);
    updateText(webPanel, "Label6",
               QStringLiteral(
                   "②通常、ダイアルアップで接続している場合は、「ダイアルアップ接続」画面が表示され"
                   "　　ますので接続情報を確認して［接続］を実行します。"),
               240, 1980, 8145, 540);
    // The step above ends at 2520, which leaves 360 twips free for a window's own line.
    updateText(webPanel, "Label8",
               QStringLiteral(
                   "③「更新終了」のメッセージが表示されたら「インターネット接続」を切断します。"),
               240, 2880, 8145, 300);
}

void pickFolderInto(QWidget* parent, QLabel* path) {
    const QString picked = pickFolder(parent, QStringLiteral("フォルダを選択してください。"));
    if (picked.isEmpty()) return;
    path->setText(picked);
    path->setToolTip(picked);
}

}  // namespace platform
