#include "company/HeldLeftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "company/ClientFiles.h"
#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"

namespace company {

namespace {

constexpr int kNamedAtMost = 10;

// "控え「.000002.dat.undo」（sato さん、2026/12/15 14:03）"
QString journalText(const db::HeldLeftover& held) {
    return QStringLiteral("保存する前の内容の控え「%1」（%2、%3）")
        .arg(QFileInfo(held.path).fileName(), db::personName(held.writer), writtenAt(held));
}

// The one who may decide is asked: back to the journal, or the journal kept
// aside. Nothing is done without her answer's button; the box's default
// keeps everything.
void ask(const QString& appPath, const db::HeldLeftover& held) {
    const QString file = fileLabel(appPath, held.target);
    const QString kept =
        QFileInfo(db::keptPrefix(held.target, QLatin1String(db::kKeptBeforeCutSave))).fileName() +
        QStringLiteral("…");
    platform::beep();
    const platform::Answer answer = platform::msgBox(
        QStringLiteral("%1への保存が、途中で終わっています。\r\r"
                       "%2は、自動では元に戻していません。%3です。\r\r"
                       "この控えの内容に戻しますか？\r\r"
                       "［はい］控えの内容に戻します。\r"
                       "［いいえ］戻さずに、控えを同じフォルダに「%4」の名前で残します。"
                       "ファイルは、途中まで保存された今の内容のままです。")
            .arg(file, journalText(held), held.why, kept),
        platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("保存の中断を確認"),
        2);
    db::FileError error;
    QString keptAs;
    const bool back = answer == platform::Answer::Yes;
    if (back ? db::putBackJournal(held, &error)
             : db::keepAside(held, QLatin1String(db::kKeptBeforeCutSave), &keptAs, &error)) {
        if (!back) {
            platform::msgBox(
                QStringLiteral("控えを「%1」として残しました。")
                    .arg(QDir::toNativeSeparators(QDir(appPath).relativeFilePath(keptAs))),
                platform::Buttons::Ok, platform::Icon::Information,
                QStringLiteral("保存の中断を確認"));
        }
        return;
    }
    platform::showErrorBox(
        QStringLiteral("%1を%2できませんでした。%3控えは、そのまま残してあります。")
            .arg(file,
                 back ? QStringLiteral("控えの内容に戻すことが")
                      : QStringLiteral("そのままにして控えを残すことが"),
                 error.text),
        std::nullopt, QStringLiteral("保存の中断を確認"));
}

}  // namespace

QString writtenAt(const db::HeldLeftover& held) {
    return QDateTime::fromSecsSinceEpoch(held.written).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

void askAboutHeldLeftovers(const QString& appPath, const std::vector<db::HeldLeftover>& held) {
    std::vector<db::HeldLeftover> others;
    for (const db::HeldLeftover& one : held) {
        if (one.decides)
            ask(appPath, one);
        else
            others.push_back(one);
    }
    if (others.empty()) return;
    QStringList named;
    for (size_t i = 0; i < others.size() && i < size_t(kNamedAtMost); ++i) {
        const db::HeldLeftover& held = others[i];
        named << QStringLiteral(
                     "・%1：%2は、自動では元に戻していません（%3です）。"
                     "戻すかどうかを決められるのは、%4です。")
                     .arg(fileLabel(appPath, held.target), journalText(held), held.why,
                          held.deciders);
    }
    if (others.size() > size_t(kNamedAtMost))
        named << QStringLiteral("ほかに %1 件あります。").arg(others.size() - kNamedAtMost);
    platform::beep();
    platform::msgBox(QStringLiteral("次のファイルへの保存が途中で終わったまま、元に戻されて"
                                    "いません。戻すかどうかが決まるまで、これらのファイルは"
                                    "使えません。\r\r%1\r\r決められる人が「ドルヴァン」を起動"
                                    "すると、戻すかどうかを確認します。")
                         .arg(named.join(QStringLiteral("\r"))),
                     platform::Buttons::Ok, platform::Icon::Exclamation,
                     QStringLiteral("保存の中断を確認"));
}

}  // namespace company
