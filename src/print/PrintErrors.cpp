/*
 * Asks the user what to do when printing fails and repeats the failed step on request. Failures
 * arrive as exceptions derived from std::exception: retryStep catches them, calls a question
 * function and loops while the answer is Retry. retryFileOutput builds on it by passing the
 * failure's text to the question, and the remaining functions only show a message or ask for a
 * confirmation.
 */
#include "print/PrintErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "database/Database.h"

namespace print {

namespace {
const QString kTitle = QStringLiteral("Kelbra");
}

platform::Answer askPrinterError(QWidget* parent) {
    return platform::msgBox(
        QStringLiteral("ﾌﾟﾘﾝﾀｴﾗｰです。\n接続状態（電源、用紙ｻｲｽﾞ等）を確認してください。"),
        platform::Buttons::RetryCancel, platform::Icon::Information, kTitle, 1, parent);
}

platform::Answer askPrinterErrorShort(QWidget* parent) {
    return platform::msgBox(QStringLiteral("ﾌﾟﾘﾝﾀｴﾗｰです。"), platform::Buttons::RetryCancel,
                            platform::Icon::Information, kTitle, 1, parent);
}

platform::Answer askFileOutputError(const QString& cause, QWidget* parent) {
    return platform::msgBox(
        QStringLiteral(
            "ﾌﾟﾘﾝﾀｴﾗｰです。\n%1\n出力先は［頁設定］の［プリンタ設定］で確認してください。")
            .arg(cause),
        platform::Buttons::RetryCancel, platform::Icon::Information, kTitle, 1, parent);
}

void showOutputFileRefused(const QString& cause, QWidget* parent) {
    platform::msgBox(
        QStringLiteral("ﾌﾟﾘﾝﾀｴﾗｰです。\n%1\n別の出力ファイル名を指定してください。").arg(cause),
        platform::Buttons::Ok, platform::Icon::Information, kTitle, 1, parent);
}

bool retryFileOutput(const std::function<void()>& step, QWidget* parent) {
    QString cause;
    // Both lambdas share cause by reference: the step fills it, and the question, asked after
    // that, shows the latest attempt's reason.
    return retryStep(
        [&] {
            try {
                step();
            } catch (const std::exception& e) {
                cause = QString::fromUtf8(e.what());
                // Rethrowing is what lets retryStep see the failure; swallowing it here would
                // count as success.
                throw;
            }
        },
        [&] { return askFileOutputError(cause, parent); });
}

bool confirmWriteOver(const QString& chosen, const QString& file, QWidget* parent) {
    // Makes both names absolute so a relative and a full spelling compare equal. A link keeps its
    // own path here, so it still differs from its target.
    const auto shown = [](const QString& f) {
        return QDir::toNativeSeparators(QFileInfo(f).absoluteFilePath());
    };
    // What is replaced is the file the link leads to: the question says so,
    // lest はい be taken for a replace of the link.
    const QString there =
        shown(chosen) == shown(file)
            ? QStringLiteral("印刷先のファイル「%1」は既にあります。").arg(shown(file))
            : QStringLiteral(
                  "印刷先のファイル「%1」は「%2」へのリンクで、"
                  "リンク先のファイルは既にあります。")
                  .arg(shown(chosen), shown(file));
    const QString question = there + QStringLiteral(
                                         "\n別のファイルにするときは、［頁設定］の［プリンタ設定］"
                                         "で出力ファイル名を変えてください。\n\n"
                                         "上書きしてよろしいですか？");
    // The 2 makes No the default button, and any answer other than Yes counts as a refusal.
    return platform::msgBox(question, platform::Buttons::YesNo, platform::Icon::Exclamation,
                            QStringLiteral("上書き確認"), 2, parent) == platform::Answer::Yes;
}

bool retryStep(const std::function<void()>& step, const std::function<platform::Answer()>& ask) {
    // There is no limit on attempts. Each Retry runs the whole step again from its start, so a
    // step must tolerate being repeated after a partial run.
    for (;;) {
        try {
            step();
            return true;
        } catch (const std::exception&) {
            // Exceptions not derived from std::exception, and those thrown by ask itself, go on to
            // the caller.
            if (ask() != platform::Answer::Retry) return false;
        }
    }
}

void showDrawingError(const std::exception& e, QWidget* parent) {
    int number = 0;
    QString description = QString::fromUtf8(e.what());
    // Only a database error carries a number and its own message; other failures show what() with
    // 0, as in "エラー:text(0)".
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        number = d->code;
        description = d->message();
    }
    platform::msgBox(QStringLiteral("エラー:%1(%2)").arg(description).arg(number),
                     platform::Buttons::Ok, platform::Icon::Exclamation,
                     QStringLiteral("印刷エラー"), 1, parent);
}

}  // namespace print
