#pragma once

// A mailbox of our own making for the take-in: one mail from the service
// whose attachment is the given file under the given name.
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

#include "delivery/Mail.h"

class OneMail : public delivery::MailSystem {
  public:
    OneMail(QString name, QString file) : name_(std::move(name)), file_(std::move(file)) {}
    delivery::Outcome send(const delivery::OutgoingMail&) override { return {}; }
    delivery::Outcome fetchInbox(const QString& folder,
                                 std::vector<delivery::ReceivedMail>* mails) override {
        const QString staged = folder + QStringLiteral("/1-1.att");
        QFile::copy(file_, staged);
        delivery::ReceivedMail m;
        m.subject = QStringLiteral("「ドルヴァン」チェック済みデータ");
        m.attachments.push_back({name_, staged});
        mails->push_back(m);
        return {};
    }

  private:
    QString name_, file_;
};
