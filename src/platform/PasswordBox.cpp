/*
 * Gets the password from a modal Qt input box that masks the typing.
 */
#include "platform/PasswordBox.h"

#include <QInputDialog>
#include <QLineEdit>

namespace platform {

std::optional<QString> askMailPassword(QWidget* parent) {
    bool ok = false;
    const QString typed =
        QInputDialog::getText(parent, QStringLiteral("メールのパスワード"),
                              QStringLiteral("メールサーバーのパスワードを入力してください。"),
                              QLineEdit::Password, QString(), &ok);
    // OK on an empty field gives an empty string, not nullopt.
    if (!ok) return std::nullopt;
    return typed;
}

}  // namespace platform
