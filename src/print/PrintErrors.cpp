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

bool confirmWriteOver(const QString& file, QWidget* parent) {
    const QString question = QStringLiteral(
                                 "印刷先のファイル「%1」は既にあります。\n"
                                 "別のファイルにするときは、［頁設定］の［プリンタ設定］で出力ファ"
                                 "イル名を変えてください。\n\n"
                                 "上書きしてよろしいですか？")
                                 .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    return platform::msgBox(question, platform::Buttons::YesNo, platform::Icon::Exclamation,
                            QStringLiteral("上書き確認"), 2, parent) == platform::Answer::Yes;
}

bool retryStep(const std::function<void()>& step, const std::function<platform::Answer()>& ask) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const std::exception&) {
            if (ask() != platform::Answer::Retry) return false;
        }
    }
}

void showDrawingError(const std::exception& e, QWidget* parent) {
    int number = 0;
    QString description = QString::fromUtf8(e.what());
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        number = d->code;
        description = d->message();
    }
    platform::msgBox(QStringLiteral("エラー:%1(%2)").arg(description).arg(number),
                     platform::Buttons::Ok, platform::Icon::Exclamation,
                     QStringLiteral("印刷エラー"), 1, parent);
}

}  // namespace print
