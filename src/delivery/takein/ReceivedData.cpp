#include "delivery/takein/ReceivedData.h"

#include <QDir>
#include <optional>

#include "database/CompanyFileCheck.h"
#include "database/DataVersion.h"
#include "database/FileLayer.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"

namespace delivery {

namespace {

const QString kCheckTitle = QStringLiteral("データファイル確認エラー");
const QString kFailTitle = QStringLiteral("データ受信エラー");

TakeInOutcome refused(const QString& text) {
    return TakeInOutcome{TakeInOutcome::Kind::Refused, kCheckTitle, text, 0};
}

TakeInOutcome failed(const db::FileError& error) {
    return TakeInOutcome{TakeInOutcome::Kind::Failed, kFailTitle, error.text, error.number};
}

QString checkText(db::FileCheck check) {
    switch (check) {
        case db::FileCheck::Damaged:
            return QStringLiteral("受信したデータファイルは破損しています。取り込めません。");
        case db::FileCheck::Pre2008:
            return QStringLiteral("データが2008年より古いため、取り込めません。");
        default:
            return QStringLiteral("「ドルヴァン」のデータファイルではありません。");
    }
}

}  // namespace

TakeInOutcome takeInReceivedFile(const QString& appPath, const QString& received,
                                 qint64 companyNo) {
    const QDir app(appPath);
    const QString live = app.filePath(QStringLiteral("Dorvane.dat"));
    // The working file the run holds (placed by the client switch) is the
    // one taken in over and kept, whatever is under its name: something a
    // member put there instead is left as it is, and nothing is taken in.
    if (const QString moved =
            db::layer::heldNameText(live, QStringLiteral("作業中のデータファイル「Dorvane.dat」"));
        !moved.isEmpty())
        return failed(
            {db::kErrFileAccess, moved + QStringLiteral("受信したデータは取り込んでいません。")});
    const db::OpenLeftover working(db::layer::heldFile(live));
    const db::SeenFile onto = db::seenOpen(working.fd);
    db::FileError error;
    // The working file keeps its own access: the received file is staged
    // private, and that is no access the company's data ever takes.
    const QString staged = db::copyToTemporaryBeside(received, live, db::Access::Kept, &error);
    if (staged.isEmpty()) return failed(error);

    std::optional<qint64> held;
    const db::FileCheck check = db::checkCompanyFile(staged, db::FileKind::Company, &held);
    if (check != db::FileCheck::Ok) {
        db::removeFile(staged);
        return refused(checkText(check));
    }
    if (!held || *held != companyNo) {
        db::removeFile(staged);
        return refused(
            QStringLiteral(
                "受信したデータファイルは処理中の事業所のデータではありません。（管理No %1）")
                .arg(held ? QString::number(*held) : QString()));
    }
    // Taken in, its statements would be totalled by the other layout.
    if (const std::optional<RegionMismatch> m = currentRegionMismatch(staged)) {
        db::removeFile(staged);
        return refused(regionMismatchText(
            QStringLiteral("受信したデータファイル"), *m,
            QStringLiteral("取り込めません。処理中のデータは変更していません。")));
    }
    const QString before = app.filePath(QString::fromUtf8(kBeforeReceiveName));
    int placed = -1;
    if (!(working.fd >= 0
              ? db::copyOpenFileAtomically(working.fd, live, before, db::Access::Carried, &error)
              : db::copyFileAtomically(live, before, db::Access::Carried, &error)) ||
        !db::renameOver(staged, live, db::Access::Kept, &error, working.fd >= 0 ? &onto : nullptr,
                        working.fd >= 0 ? &placed : nullptr)) {
        db::removeFile(staged);
        return failed(error);
    }
    // Held from here on as the working file, in place of the one before.
    if (working.fd >= 0) db::layer::hold(live, placed);
    return {};
}

}  // namespace delivery
