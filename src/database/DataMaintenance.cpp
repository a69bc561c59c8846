#include "database/DataMaintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "database/Database.h"
#include "database/Openers.h"
#include "platform/FileOps.h"

namespace db {

namespace {

QString inApp(const QString& appPath, const QString& name) {
    return appPath + QLatin1Char('/') + name;
}

QString clientFolder(const QString& appPath) {
    return inApp(appPath, QLatin1String(kClientFolder));
}

bool fail(MaintenanceError* error, int number, const QString& description) {
    if (error) *error = {number, description};
    return false;
}

QString notOursText(const QString& label) {
    return QStringLiteral("「%1」は「ドルヴァン」のデータファイルではないか、破損しています。")
        .arg(label);
}

// A file, or a link, under `path`: a link whose file is not there (a
// drive not mounted) still stands for a file the user keeps.
bool anyFileAt(const QString& path) {
    const QFileInfo info(heldPath(path));
    return info.exists() || info.isSymLink();
}

bool passes(FileCheck check) { return check == FileCheck::Ok || check == FileCheck::Pre2008; }

// A name a backup gives a file of its set, or its marker.
bool isBackupFileName(const QString& name) {
    static const QRegularExpression clientFile(QStringLiteral("^[0-9]{6}\\.dat$"));
    return name == QLatin1String(kMainFile) || name == QLatin1String(kJgmasFile) ||
           name == QLatin1String(kBackupPendingFile) || clientFile.match(name).hasMatch();
}

// Our temporary files in a backup folder, left by a backup that was killed
// before it could remove them. The folder is the user's: files of other
// names, temporary or not, are not ours to remove.
bool removeBackupLeftovers(const QString& folder, MaintenanceError* error) {
    removeOwnLeftovers(folder);
    const QStringList names =
        QDir(heldPath(folder))
            .entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isBackupFileName(temporaryTargetName(name))) continue;
        QString why;
        if (!removeFile(fileInFolder(folder, name), &why)) return fail(error, kErrFileAccess, why);
    }
    return true;
}

QByteArray pendingMarkerText() {
    // UTF-8 with a byte-order mark: the system's text editor reads it as it is.
    return QByteArray("\xEF\xBB\xBF") +
           QStringLiteral(
               "このフォルダへの「ドルヴァン」データのバックアップは完了していません。\r\n"
               "日付の異なるデータが混在している可能性があるため、"
               "このフォルダからはリカバリできません。\r\n"
               "もう一度このフォルダにバックアップを行うと、このファイルは削除されます。\r\n")
               .toUtf8();
}

}  // namespace

QString fileInFolder(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) {
        return folder + name;
    }
    return folder + QLatin1Char('/') + name;
}

std::vector<ClientRow> readClientList(const QString& path) {
    Connection c = Connection::open(path, Connection::Mode::ReadOnly);
    Statement s =
        c.prepare(QStringLiteral("SELECT 事業所CD, 事業所名 FROM jgmas ORDER BY 事業所CD;"));
    std::vector<ClientRow> rows;
    while (s.next()) rows.push_back({s.value(0).toInt(), s.value(1).toString()});
    return rows;
}

// --- backup -------------------------------------------------------------

bool backupData(const QString& appPath, bool officeMode, const QString& folder,
                MaintenanceError* error) {
    // Any member may rename a folder of the office's and put one of hers
    // under its name: the backup goes into the folder as it was when the
    // backup began, and nowhere else, and lets it go at its end (a
    // removable disk).
    const HeldFolder held(folder, QDir::toNativeSeparators(folder));
    if (!held.held()) {
        return fail(error, held.error().number,
                    held.missing()
                        ? QStringLiteral("バックアップ先フォルダ「%1」が見つかりません。")
                              .arg(QDir::toNativeSeparators(folder))
                        : held.error().text);
    }
    if (officeMode) {
        FileError why;
        if (!holdClientFolder(appPath, &why)) return fail(error, why.number, why.text);
    }
    if (!removeBackupLeftovers(folder, error)) return false;

    struct Item {
        QString source;
        QString name;   // in the backup folder
        QString label;  // as the user finds it in the application folder
        FileKind kind;
    };
    std::vector<Item> items;
    if (officeMode) {
        const QString list = inApp(appPath, QLatin1String(kJgmasFile));
        if (!QFileInfo(list).isFile()) {
            return fail(error, kErrFileNotFound,
                        QStringLiteral("ファイル「%1」が見つかりません。").arg(kJgmasFile));
        }
        std::vector<ClientRow> clients;
        try {
            clients = readClientList(list);
        } catch (const Error& e) {
            return fail(error, e.code, e.message());
        }
        for (const ClientRow& row : clients) {
            const QString file = clientFilePath(appPath, row.code);
            // A backup holds every listed client or none. A client this
            // user may not read is another member's: the box names it and
            // whom to ask, before anything is copied.
            if (QFileInfo(heldPath(file)).isFile() && !mayUse(file, Use::Read)) {
                return fail(error, kErrPermissionDenied,
                            QStringLiteral("事業所「%1」（事業所番号 %2）のデータファイル「%3」を"
                                           "読み取る許可がないため、バックアップできません。"
                                           "読み取りの許可は、このファイルの所有者の%4か管理者に"
                                           "依頼して下さい。")
                                .arg(row.name, QString::number(row.code), clientFileLabel(row.code),
                                     ownerOf(file)));
            }
            items.push_back(
                {file, clientFileName(row.code), clientFileLabel(row.code), FileKind::Company});
        }
        items.push_back(
            {list, QLatin1String(kJgmasFile), QLatin1String(kJgmasFile), FileKind::CompanyList});
    } else {
        items.push_back({inApp(appPath, QLatin1String(kMainFile)), QLatin1String(kMainFile),
                         QLatin1String(kMainFile), FileKind::Company});
    }

    // The earlier backup in the folder stays whole until every new copy is
    // in the folder and sound.
    std::vector<std::pair<QString, QString>> staged;  // temporary, target
    auto discard = [&staged](size_t from) {
        for (size_t i = from; i < staged.size(); ++i) removeFile(staged[i].first);
    };
    for (const Item& item : items) {
        if (!QFileInfo(heldPath(item.source)).isFile()) {
            discard(0);
            return fail(error, kErrFileNotFound,
                        QStringLiteral("ファイル「%1」が見つかりません。").arg(item.label));
        }
        const QString target = fileInFolder(folder, item.name);
        FileError why;
        // A backup is a copy in a new place: it carries its original's
        // access, never that of the earlier backup it replaces.
        const QString temporary = copyToTemporaryBeside(item.source, target, Access::Carried, &why);
        if (temporary.isEmpty()) {
            discard(0);
            return fail(error, why.number, why.text);
        }
        staged.emplace_back(temporary, target);
        if (!passes(checkCompanyFile(temporary, item.kind))) {
            discard(0);
            return fail(error, kErrNotOurFile, notOursText(item.label));
        }
    }
    // From the first rename to the last the folder holds files of two
    // dates; the marker says so to a restore.
    const QString marker = fileInFolder(folder, QLatin1String(kBackupPendingFile));
    FileError why;
    if (!writeFileAtomically(marker, pendingMarkerText(), &why)) {
        discard(0);
        return fail(error, why.number, why.text);
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        if (!renameOver(staged[i].first, staged[i].second, Access::Carried, &why)) {
            discard(i + 1);
            return fail(error, why.number, why.text);
        }
    }
    QString removeWhy;
    if (!removeFile(marker, &removeWhy)) return fail(error, kErrFileAccess, removeWhy);
    return true;
}

// --- restore ------------------------------------------------------------

DataRestore::DataRestore(QString appPath, bool officeMode, QString folder)
    : appPath_(std::move(appPath)), officeMode_(officeMode), folder_(std::move(folder)) {}

DataRestore::~DataRestore() { removeTemporaries(); }

void DataRestore::removeTemporaries() {
    for (const Staged& s : clientFiles_) removeFile(s.temporary);
    clientFiles_.clear();
    if (!main_.temporary.isEmpty()) removeFile(main_.temporary);
    main_ = {};
}

DataRestore::Stage DataRestore::stage(const QString& source, const QString& target, FileKind kind,
                                      int clientCode, Staged* staged, FileCheck* check,
                                      std::optional<qint64>* held, RegionMismatch* region) {
    *check = QFileInfo(heldPath(source)).isFile() ? FileCheck::Ok : FileCheck::Missing;
    if (*check == FileCheck::Missing) return Stage::Refused;
    // Another member's client that this user may not write: it is not hers
    // to put back, and the rest of the backup still is.
    if (clientCode != 0 && !mayWriteOver(target)) return Stage::NotPermitted;
    FileError why;
    // A restored file goes back in place: the file there keeps its own
    // access, whatever the backup's (read-only media make every file
    // read-only); one with nothing to replace carries the backup's.
    const QString temporary = copyToTemporaryBeside(source, target, Access::Kept, &why);
    if (temporary.isEmpty()) {
        error_ = {why.number, why.text};
        return Stage::Failed;
    }
    // The copy is what goes in, so the copy is what is checked.
    std::optional<qint64> found;
    *check = clientCode != 0 ? checkClientFile(temporary, clientCode, &found)
                             : checkCompanyFile(temporary, kind);
    if (held) *held = found;
    // A client's file answers Pre2008 only for its own client's data.
    if (*check == FileCheck::Pre2008 && clientCode != 0) {
        *staged = {temporary, target, std::nullopt};
        return Stage::Pre2008;
    }
    if (*check == FileCheck::Ok) {
        *staged = {temporary, target, std::nullopt};
        if (kind == FileKind::Company) {
            if (const std::optional<RegionMismatch> m = currentRegionMismatch(temporary)) {
                if (region) *region = *m;
                return Stage::OtherRegion;
            }
        }
        return Stage::Staged;
    }
    removeFile(temporary);
    return *check == FileCheck::Pre2008 ? Stage::Pre2008 : Stage::Refused;
}

DataRestore::Status DataRestore::prepare() {
    removeTemporaries();
    refusals_.clear();
    otherRegion_.clear();
    skipped_.clear();
    restoredPre2008_.clear();
    notPermitted_.clear();
    clients_.clear();
    error_ = {};

    // The backup is read from the folder as it is now, and from nowhere
    // else until the restore ends (any member may rename a folder of the
    // office's and put one of hers under its name). One that is not there
    // refuses each of its files, as ever.
    held_ = HeldFolder(folder_, QDir::toNativeSeparators(folder_));
    if (!held_.held() && !held_.missing()) {
        error_ = {held_.error().number, held_.error().text};
        return status_ = Status::Failed;
    }
    // The client folder the clients go back into, the same way.
    if (FileError why; officeMode_ && !holdClientFolder(appPath_, &why)) {
        error_ = {why.number, why.text};
        return status_ = Status::Failed;
    }
    // A backup that did not end may have replaced some files of the
    // folder and not the others.
    if (QFileInfo::exists(heldPath(fileInFolder(folder_, QLatin1String(kBackupPendingFile))))) {
        return status_ = Status::Interrupted;
    }

    FileCheck check = FileCheck::Ok;
    RegionMismatch region;
    if (!officeMode_) {
        const QString name = QLatin1String(kMainFile);
        switch (stage(fileInFolder(folder_, name), inApp(appPath_, name), FileKind::Company, 0,
                      &main_, &check, nullptr, &region)) {
            case Stage::Staged:
                return status_ = Status::Ready;
            case Stage::Pre2008:
                return status_ = Status::Pre2008;
            case Stage::OtherRegion:
                // The next start would open it.
                removeTemporaries();
                otherRegion_.push_back({name, QString(), 0, region});
                return status_ = Status::OtherRegion;
            case Stage::Refused:
                refusals_.push_back({name, QString(), check});
                return status_ = Status::Refused;
            case Stage::NotPermitted:  // only a client's file
            case Stage::Failed:
                break;
        }
        return status_ = Status::Failed;
    }

    // The restored list says which client files come back.
    const QString listName = QLatin1String(kJgmasFile);
    switch (stage(fileInFolder(folder_, listName), inApp(appPath_, listName), FileKind::CompanyList,
                  0, &main_, &check)) {
        case Stage::Staged:
            break;
        case Stage::Failed:
            return status_ = Status::Failed;
        default:
            refusals_.push_back({listName, QString(), check});
            return status_ = Status::Refused;
    }
    try {
        clients_ = readClientList(main_.temporary);
    } catch (const Error&) {
        refusals_.push_back({listName, QString(), FileCheck::Damaged});
        removeTemporaries();
        return status_ = Status::Refused;
    }
    if (!makeFolder(clientFolder(appPath_))) {
        error_ = {
            kErrPathNotFound,
            QStringLiteral("フォルダ「%1」を作成できません。").arg(QLatin1String(kClientFolder))};
        removeTemporaries();
        return status_ = Status::Failed;
    }
    // Made just now, it is held from here on.
    if (FileError why; !holdClientFolder(appPath_, &why)) {
        error_ = {why.number, why.text};
        removeTemporaries();
        return status_ = Status::Failed;
    }
    for (const ClientRow& row : clients_) {
        const QString name = clientFileName(row.code);
        Staged staged;
        std::optional<qint64> held;
        switch (stage(fileInFolder(folder_, name), clientFilePath(appPath_, row.code),
                      FileKind::Company, row.code, &staged, &check, &held, &region)) {
            case Stage::Staged:
                clientFiles_.push_back(staged);
                break;
            case Stage::Pre2008:
                // The client keeps its current file. Without one, the list
                // restored would name a client with no data at all: the
                // backup's copy, all there is of it, comes back.
                if (!staged.temporary.isEmpty() && !anyFileAt(staged.target)) {
                    staged.pre2008 = row;
                    clientFiles_.push_back(staged);
                    restoredPre2008_.push_back(row);
                } else {
                    if (!staged.temporary.isEmpty()) removeFile(staged.temporary);
                    skipped_.push_back(row);
                }
                break;
            case Stage::OtherRegion:
                // Not in use until it is chosen, and refused then.
                clientFiles_.push_back(staged);
                otherRegion_.push_back({name, row.name, row.code, region});
                break;
            case Stage::NotPermitted:
                notPermitted_.push_back(row);
                break;
            case Stage::Refused:
                refusals_.push_back({name, row.name, check, row.code, held});
                break;
            case Stage::Failed:
                removeTemporaries();
                return status_ = Status::Failed;
        }
    }
    if (!refusals_.empty()) {
        removeTemporaries();
        return status_ = Status::Refused;
    }
    return status_ = Status::Ready;
}

bool DataRestore::commit(MaintenanceError* error) {
    if (status_ != Status::Ready) {
        return fail(error, kErrFileAccess, QStringLiteral("リカバリの準備ができていません。"));
    }
    // Client files first: until the list is replaced, the list in place
    // names only files that are there, old or restored.
    std::vector<Staged> order = clientFiles_;
    order.push_back(main_);
    clientFiles_.clear();
    main_ = {};
    status_ = Status::Failed;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i].pre2008 && anyFileAt(order[i].target)) {
            // A file of the client came since prepare(): it is the current
            // one, and older data does not replace it.
            removeFile(order[i].temporary);
            const int code = order[i].pre2008->code;
            std::erase_if(restoredPre2008_, [code](const ClientRow& r) { return r.code == code; });
            skipped_.push_back(*order[i].pre2008);
            continue;
        }
        FileError why;
        if (!renameOver(order[i].temporary, order[i].target, Access::Kept, &why)) {
            for (size_t k = i + 1; k < order.size(); ++k) removeFile(order[k].temporary);
            return fail(error, why.number, why.text);
        }
    }
    return true;
}

}  // namespace db
