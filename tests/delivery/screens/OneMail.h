#pragma once

// A mailbox of our own making for the take-in: mails from the service,
// each with the given file as its one attachment under the given name (no
// name: a mail without attachment). One mail for most tests.
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

#include "delivery/Mail.h"

class OneMail : public delivery::MailSystem {
  public:
    // (attachment name, file) per mail.
    using Mails = std::vector<std::pair<QString, QString>>;
    OneMail(QString name, QString file) : mails_{{std::move(name), std::move(file)}} {}
    explicit OneMail(Mails mails) : mails_(std::move(mails)) {}
    delivery::Outcome send(const delivery::OutgoingMail&) override { return {}; }
    delivery::Outcome fetchInbox(const QString& folder,
                                 std::vector<delivery::ReceivedMail>* mails) override {
        for (const auto& [name, file] : mails_) {
            delivery::ReceivedMail m;
            m.subject = QStringLiteral("「ドルヴァン」チェック済みデータ");
            if (!name.isEmpty()) {
                const QString staged = folder + QStringLiteral("/%1-1.att").arg(mails->size() + 1);
                QFile::copy(file, staged);
                m.attachments.push_back({name, staged});
            }
            mails->push_back(m);
        }
        return {};
    }

  private:
    Mails mails_;
};
