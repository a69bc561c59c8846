/*
 * Turns a caught exception into the message the user sees, choosing between the fixed text for
 * damaged data and a general error box.
 */
#include "company/Failures.h"

#include "database/Database.h"
#include "platform/MessageBox.h"

namespace company {

DataFileError::DataFileError() : std::runtime_error("data file damaged") {}

void showDataFileError() {
    platform::beep();
    platform::msgBox(
        QStringLiteral("データファイルが異常です。\r\rユーザーサポートまでご連絡下さい。"),
        platform::Buttons::Ok, platform::Icon::Exclamation, QStringLiteral("データ異常"));
}

void showErrorBox(const std::exception& e, const QString& title) {
    const auto* dbError = dynamic_cast<const db::Error*>(&e);
    // Only a db::Error carries a number; other exceptions are shown without one.
    platform::showErrorBox(QString::fromUtf8(e.what()),
                           dbError ? std::optional<int>(dbError->code) : std::nullopt, title);
}

void showFailure(const std::exception& e) {
    // Tested first, so the English text of DataFileError is not what the user reads.
    if (dynamic_cast<const DataFileError*>(&e)) {
        showDataFileError();
        return;
    }
    showErrorBox(e, QStringLiteral("ドルヴァン"));
}

}  // namespace company
