#include "delivery/UpdateFlow.h"

#include "delivery/FtpDownload.h"
#include "delivery/Stamp.h"
#include "platform/Busy.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/UpdateLines.h"

namespace delivery {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

void showError(const UpdateFlow& flow, const Outcome& outcome) {
    platform::msgBox(QStringLiteral("エラー:%1(%2)").arg(outcome.text).arg(outcome.code),
                     Buttons::Ok, Icon::Exclamation, flow.texts.errorTitle);
}

// A transfer that did not bring its file. Its failure line stays in the
// window for the user to try again; when the window is to close (it was
// asked to while the transfer ran), the line would go with it unread, so
// the failure is said in a box first. A transfer the user stopped by that
// close says so in the box alone.
void transferFailed(const UpdateFlow& flow, const Outcome& outcome) {
    if (outcome.code == kErrTransferStopped) {
        flow.lines->hide();
        showError(flow,
                  {outcome.code, QStringLiteral("通信を中止しました。更新は行われていません。")});
        return;
    }
    // A file whose server announced no size came over a connection that
    // worked: the line says what stopped it, not that the connection failed.
    if (outcome.code == kErrTransferUnsized)
        flow.lines->transferRefused(outcome.text);
    else
        flow.lines->connectionFailed(outcome.text);
    if (platform::closeAsked()) showError(flow, outcome);
}

void finished(const UpdateFlow& flow) {
    platform::beep();
    platform::msgBox(flow.texts.finished, Buttons::Ok, Icon::Exclamation, flow.texts.finishedTitle);
    flow.end();
}

}  // namespace

StampCheck fetchServerStamp(const FtpEndpoint& endpoint, const QString& remoteName,
                            const QString& serverStamp, const NetworkTimeouts& timeouts,
                            const Outcome& noItem, QByteArray* item) {
    StampCheck check;
    // A setting the user must mend is no failed connection: it is named in
    // the error box, and nothing is sent.
    if (const Outcome settings = settingsOutcome(endpoint, timeouts); !settings.ok()) {
        check.answer = StampAnswer::Error;
        check.outcome = settings;
        return check;
    }
    db::removeFile(serverStamp);
    const Outcome fetched =
        FtpGetRemoteFile(endpoint, remoteName, serverStamp, timeouts, kStampMaxBytes);
    if (!fetched.ok()) {
        // A stamp larger than any stamp came over a connection that worked:
        // the box says what the server holds.
        check.answer =
            fetched.code == kErrFileTooLarge ? StampAnswer::Error : StampAnswer::ConnectionFailed;
        check.outcome = fetched;
        return check;
    }
    *item = readStamp(serverStamp).value_or(QByteArray());
    if (item->isEmpty()) {
        check.answer = StampAnswer::Error;
        check.outcome = noItem;
        return check;
    }
    check.answer = StampAnswer::Offer;
    return check;
}

StampCheck compareStamps(const QString& localStamp, const QByteArray& server,
                         const Outcome& noItem) {
    StampCheck check;
    const QByteArray local = readStamp(localStamp).value_or(QByteArray());
    if (local.isEmpty()) {
        check.answer = StampAnswer::Error;
        check.outcome = noItem;
        return check;
    }
    check.answer = local == server ? StampAnswer::Current : StampAnswer::Offer;
    return check;
}

void announceRestored(const Restored& restored) {
    if (restored.back.isEmpty() && restored.stuck.isEmpty() && restored.refused.isEmpty()) return;
    QString text;
    if (!restored.back.isEmpty()) {
        text =
            QStringLiteral("前回の更新が途中で終了したため、更新前のファイルに戻しました。\r\r%1")
                .arg(quotedNames(restored.back));
    }
    if (!restored.stuck.isEmpty()) {
        if (!text.isEmpty()) text += QStringLiteral("\r\r");
        text += QStringLiteral(
                    "前回の更新が途中で終了しましたが、%1を更新前のファイルに戻せません"
                    "でした。更新前のファイルは作業用フォルダに残してあり、次回の起動時"
                    "にもう一度戻します。")
                    .arg(quotedNames(restored.stuck));
    }
    for (const QString& folder : restored.refused) {
        if (!text.isEmpty()) text += QStringLiteral("\r\r");
        text += folder;
    }
    platform::beep();
    platform::msgBox(text, Buttons::Ok,
                     restored.stuck.isEmpty() && restored.refused.isEmpty() ? Icon::Information
                                                                            : Icon::Exclamation,
                     QStringLiteral("前回の更新を確認"));
}

void updateFromWeb(const UpdateFlow& flow) {
    platform::UpdateLines& lines = *flow.lines;
    const UpdateTexts& texts = flow.texts;
    lines.show(QStringLiteral("インターネットに接続しています･････"));

    StampCheck check;
    {
        // No second click while the stamp is fetched.
        lines.lockButtons(true);
        platform::WaitCursor wait;
        check = flow.checkServerStamp();
        lines.lockButtons(false);
    }
    switch (check.answer) {
        case StampAnswer::ConnectionFailed:
            transferFailed(flow, check.outcome);
            return;
        case StampAnswer::Error:
            lines.hide();
            showError(flow, check.outcome);
            return;
        case StampAnswer::Current:
            if (texts.disconnecting.isEmpty()) lines.hide();
            platform::beep();
            platform::msgBox(texts.notNewer, Buttons::Ok, Icon::Information,
                             QStringLiteral("ダウンロード要否情報"));
            if (!texts.disconnecting.isEmpty()) {
                lines.show(texts.disconnecting);
                flow.end();
            }
            return;
        case StampAnswer::Offer:
            break;
    }
    platform::beep();
    if (platform::msgBox(texts.downloadQuestion, Buttons::YesNo, Icon::Information,
                         QStringLiteral("ダウンロード実行確認"), 1) != Answer::Yes) {
        lines.hide();
        return;
    }

    lines.lockButtons(true);
    lines.show(texts.downloading);
    InstallResult result;
    {
        platform::WaitCursor wait;
        platform::SayWhyCloseWaits why([&lines] { lines.closeWaits(); });
        result = flow.installFromServer();
    }
    lines.lockButtons(false);
    switch (result.stage) {
        case InstallStage::TransferFailed:
            transferFailed(flow, result.outcome);
            return;
        case InstallStage::Failed:
            lines.hide();
            showError(flow, result.outcome);
            return;
        case InstallStage::Done:
            break;
    }
    finished(flow);
}

void updateFromFolder(const UpdateFlow& flow, const QString& folder) {
    platform::UpdateLines& lines = *flow.lines;
    const UpdateTexts& texts = flow.texts;
    if (folder.isEmpty()) {
        platform::beep();
        platform::msgBox(texts.noFolder, Buttons::Ok, Icon::Exclamation, texts.noFolderTitle);
        return;
    }
    if (platform::msgBox(texts.confirm, Buttons::YesNo, Icon::Exclamation, texts.confirmTitle, 2) !=
        Answer::Yes) {
        return;
    }

    // Nothing can be pressed until the package has ended and what it
    // brought is in place (or the update has failed).
    lines.lockButtons(true);
    InstallResult result;
    {
        platform::WaitCursor wait;
        const QString package = flow.findPackage(folder);
        if (package.isEmpty()) {
            lines.lockButtons(false);
            platform::beep();
            platform::msgBox(texts.noPackage, Buttons::Ok, Icon::Information, texts.noPackageTitle);
            return;
        }
        platform::SayWhyCloseWaits why([&lines] { lines.closeWaits(); });
        result = flow.installFromFolder(package);
    }
    lines.lockButtons(false);
    if (result.stage != InstallStage::Done) {
        showError(flow, result.outcome);
        return;
    }
    finished(flow);
}

}  // namespace delivery
