#include "company/Office.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "company/ClientFiles.h"
#include "company/Failures.h"
#include "database/CompanyFileCheck.h"
#include "database/DataVersion.h"
#include "database/FileLayer.h"
#include "database/Openers.h"
#include "platform/Busy.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/ScreenSet.h"
#include "state/GlobalState.h"

namespace company {

namespace {

QString workingFile() { return db::appFile(QString::fromLatin1(db::kMainFile)); }

bool fail(const QString& text, const QString& title) {
    platform::beep();
    platform::msgBox(QStringLiteral("エラー:%1").arg(text), platform::Buttons::Ok,
                     platform::Icon::Exclamation, title);
    return false;
}

bool markNormalEnd(QString* error) {
    return writeKidou(GLB.GLB_AppPath, kNormalEndCode, QString::fromUtf8(kNormalEndText), error);
}

// What a box says after the client `code` was saved from the working file
// the run holds while its name shows another file (`moved`, as
// workingNameText says it).
QString savedFromHeldText(const QString& moved, int code) {
    return moved + QStringLiteral(
                       "\r\r処理中の事業所のデータは、「ドルヴァン」が開いていた作業中の"
                       "データファイルから、事業所のデータファイル「%1」に保存しました。")
                       .arg(db::clientFileLabel(code));
}

// Removes the client's file `path` (called `label` in a box: "事業所の
// データファイル「data/000001.dat」") where it is still the file `judged`:
// "" where it is gone (or nothing was there), else what a box says of it,
// `failed` added where it could not be removed. Another's file put under
// its name since is never removed, and is said.
QString removedText(const QString& path, const db::SeenFile& judged, const QString& label,
                    const QString& failed = QString()) {
    if (!judged.there) return QString();
    switch (db::removeTheFile(path, judged)) {
        case db::Removal::Gone:
            return QString();
        case db::Removal::Kept: {
            const QString there = db::whatIsAt(path);
            return QStringLiteral(
                       "%1の名前には、確かめた後に%2が置かれたため、削除していません"
                       "（置かれたものは、そのまま残してあります）。")
                .arg(label, there.isEmpty() ? QStringLiteral("別のもの") : db::shownName(there));
        }
        case db::Removal::Failed:
            break;
    }
    return QStringLiteral("%1を削除できませんでした。").arg(label) + failed;
}

}  // namespace

QString otherCompanyText(int code, const QString& fileLabel, const std::optional<qint64>& held) {
    return QStringLiteral("事業所番号 %1 のデータファイル「%2」には、%3のデータが入っています。")
        .arg(QString::number(code), fileLabel,
             held ? QStringLiteral("別の事業所（事業所番号 %1）").arg(*held)
                  : QStringLiteral("事業所番号のない事業所"));
}

std::vector<db::HeldLeftover> removeLeftoverTemporaries(const QString& appPath) {
    std::vector<db::HeldLeftover> held;
    // db::temporaryPathBeside names them ".<target>.<12 hex>.tmp".
    for (const QString& folder :
         {appPath, appPath + QLatin1Char('/') + QLatin1String(db::kClientFolder)}) {
        // A write in place that was cut short goes back first: its new bytes
        // may still lie in a temporary file, which is no longer needed.
        for (db::HeldLeftover& h : db::settleInterruptedWrites(folder))
            held.push_back(std::move(h));
        db::removeOwnLeftovers(folder);
        // An earlier edition made its temporary files here, under the name
        // of the file they were for. Only this user's own go: any member
        // may put a file of that name in a shared folder, and hers is
        // hers to remove.
        const QStringList names =
            QDir(db::heldPath(folder))
                .entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            if (db::temporaryTargetName(name).isEmpty()) continue;
            const QString path = folder + QLatin1Char('/') + name;
            const db::SeenFile seen = db::seenAt(path);
            if (seen.there && seen.owner == ::geteuid()) db::removeTheFile(path, seen);
        }
    }
    return held;
}

bool unloadWorkScreens(const QStringList& alsoKeep) {
    QStringList keep{QStringLiteral("Frm_Command"), QStringLiteral("Frm_JGSitei"),
                     QStringLiteral("Frm_DtHosyu")};
    // A registration belongs to no company and no period yet.
    if (GLB.GLB_JgNewMode != app::kFalse) keep << QStringLiteral("Frm_JgNew");
    return platform::screens::unloadAll(keep + alsoKeep);
}

bool SaveAndDeselectClient() {
    // A screen whose save failed stays with what it holds: the company
    // stays selected (the screen has said why).
    if (!unloadWorkScreens()) return false;
    if (GLB.GLB_KanriNo != 0) {
        platform::WaitCursor wait;
        QString error;
        const QString moved = workingNameText(GLB.GLB_AppPath);
        // The mark follows the copy: until the client's file holds the data,
        // "kidou.ini" keeps naming the company whose data the working file
        // holds.
        if (!copyWorkingFileToClient(GLB.GLB_AppPath, GLB.GLB_KanriNo, &error) ||
            !markNormalEnd(&error)) {
            return fail(moved.isEmpty() ? error : moved + QStringLiteral("\r\r") + error,
                        QStringLiteral("処理中の事業所保存"));
        }
        // Saved all the same, from the file held: what is under its name is
        // said, and left as it is.
        if (!moved.isEmpty() && GLB.GLB_KanriNo != readOnlyClient()) {
            platform::beep();
            platform::msgBox(savedFromHeldText(moved, GLB.GLB_KanriNo), platform::Buttons::Ok,
                             platform::Icon::Exclamation, QStringLiteral("処理中の事業所保存"));
        }
    }
    GLB.GLB_KanriNo = 0;
    GLB.GLB_JigyoMei.clear();
    setReadOnlyClient(0);
    rememberClientFile(GLB.GLB_AppPath, 0, {});
    return true;
}

bool SelectCompany(int code, const QString& name) {
    const QString chosen = clientFilePath(GLB.GLB_AppPath, code);
    const QString label = db::clientFileLabel(code);
    // Everything about the chosen file is settled before anything is
    // copied, so that a refusal leaves the company being processed as it is.
    db::FileError pending;
    if (!db::settleInterruptedWrite(chosen, &pending)) {
        platform::beep();
        platform::msgBox(pending.text + QStringLiteral("\r\rそれまでは事業所指定できません。"),
                         platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("事業所指定エラー"));
        return false;
    }
    // Opened once, without following a link or waiting: what is checked is
    // the very file then taken into the working file, whatever a member
    // puts under its name meanwhile.
    const db::OpenLeftover from(chosen);
    const int opening = errno;
    // The office keeps this client from this user: not a damaged file.
    if (from.fd < 0 && (opening == EACCES || opening == EPERM)) {
        platform::beep();
        platform::msgBox(
            QStringLiteral("事業所「%1」のデータファイル「%2」を読み取る許可がないため、"
                           "事業所指定できません。\r\r読み取りの許可は、このファイル"
                           "の所有者の%3か管理者に依頼して下さい。")
                .arg(name, label, db::ownerOf(chosen)),
            platform::Buttons::Ok, platform::Icon::Exclamation, QStringLiteral("事業所指定エラー"));
        return false;
    }
    std::optional<qint64> held;
    const db::FileCheck check = from.fd >= 0 ? db::checkClientFile(chosen, code, &held, from.fd)
                                : opening == ENOENT ? db::FileCheck::Missing
                                                    : db::FileCheck::NotAFile;
    switch (check) {
        case db::FileCheck::Ok:
        case db::FileCheck::Pre2008:
            break;
        case db::FileCheck::Missing:
            platform::beep();
            platform::msgBox(QStringLiteral("事業所のデータファイル「%1」が見つかりません。")
                                 .arg(db::clientFileLabel(code)),
                             platform::Buttons::Ok, platform::Icon::Exclamation,
                             QStringLiteral("データ異常"));
            return false;
        case db::FileCheck::NotAFile:
            if (const QString why = db::notADataFile(chosen, from.fd, opening); !why.isEmpty()) {
                platform::beep();
                platform::msgBox(why + QStringLiteral("\r\r事業所指定できません。"),
                                 platform::Buttons::Ok, platform::Icon::Exclamation,
                                 QStringLiteral("データ異常"));
                return false;
            }
            showDataFileError();
            return false;
        case db::FileCheck::OtherCompany:
            // Taken into the working file, it could be saved back neither
            // under this code nor under its own.
            platform::beep();
            platform::msgBox(otherCompanyText(code, db::clientFileLabel(code), held) +
                                 QStringLiteral("\r\r事業所指定できません。"
                                                "ユーザーサポートまでご連絡下さい。"),
                             platform::Buttons::Ok, platform::Icon::Exclamation,
                             QStringLiteral("データ異常"));
            return false;
        default:
            showDataFileError();
            return false;
    }
    // Its data version and its region, read through one connection to the
    // file judged (each open of an encrypted file costs a key check).
    uint8_t version = 0;
    std::optional<RegionMismatch> mismatch;
    try {
        db::Connection c =
            db::Connection::open(chosen, db::Connection::Mode::ReadOnly, {.file = from.fd});
        version = currentDataVersion(c);
        if (version >= 3) mismatch = currentRegionMismatch(c);
    } catch (const db::Error&) {
        // Unreadable: counted as data older than 2008, as a check would.
    }
    if (version < 3) {
        platform::beep();
        platform::msgBox(QStringLiteral("データが2008年より古いため、事業所指定できません。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("データ異常エラー"));
        return false;
    }
    if (const std::optional<RegionMismatch>& m = mismatch) {
        platform::beep();
        // The way to it: started with the RegionCode of its region, the
        // program opens this client and refuses the others.
        platform::msgBox(
            regionMismatchText(
                QStringLiteral("事業所のデータファイル「%1」").arg(db::clientFileLabel(code)), *m,
                QStringLiteral("事業所指定できません。データファイルは変更していません。"),
                QStringLiteral("この事業所を指定できます。"
                               "その間は、%1の様式で作成された事業所を指定できません。")
                    .arg(regionMadeText(installationRegion()))),
            platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("データ異常エラー"));
        return false;
    }
    // A client the office lets this user only read: she may look at it and
    // print it, and nothing she does is saved into its file.
    const bool readOnly = !db::mayWriteOverOpen(from.fd);
    if (readOnly) {
        platform::beep();
        const platform::Answer a = platform::msgBox(
            QStringLiteral("事業所「%1」のデータファイル「%2」は、読み取りだけが許可されています。"
                           "\r\r表示と印刷はできますが、入力した内容はこの事業所のデータファイルに"
                           "保存されません。書き込みの許可は、このファイルの所有者の%3か管理者に"
                           "依頼して下さい。\r\r読み取り専用で事業所指定しますか？")
                .arg(name, label, db::ownerOfOpen(from.fd)),
            platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("事業所指定確認"),
            1);
        if (a != platform::Answer::Yes) return false;
    }

    if (!unloadWorkScreens()) return false;
    platform::WaitCursor wait;
    QString error;
    const int previous = GLB.GLB_KanriNo;
    // The working file the run holds is saved from, and replaced, whatever
    // is under its name; what is there instead is said.
    const QString moved = workingNameText(GLB.GLB_AppPath);
    const bool previousSaved = previous != 0 && previous != readOnlyClient();
    // The client being processed chosen again is saved, and the working
    // file holds what its file now holds: nothing is copied back in (the
    // file checked above is the one the save replaced).
    const bool saved = previousSaved && previous == code;
    if (previous != 0) {
        if (!copyWorkingFileToClient(GLB.GLB_AppPath, previous, &error) || !markNormalEnd(&error)) {
            return fail(moved.isEmpty() ? error : moved + QStringLiteral("\r\r") + error,
                        QStringLiteral("事業所指定エラー"));
        }
    }
    // It is replaced only where its name still shows it, or nothing: a
    // file, a pipe, a link or a folder a member put there stays hers.
    const db::OpenLeftover heldWorking(db::layer::heldFile(workingFile()));
    QString found;
    const bool shows =
        heldWorking.fd < 0 || db::showsOpenFile(workingFile(), heldWorking.fd, &found);
    const db::SeenFile onto = shows ? db::seenOpen(heldWorking.fd) : db::SeenFile{};
    if (!saved && !shows && !found.isEmpty()) {
        if (previousSaved) writeKidou(GLB.GLB_AppPath, previous, GLB.GLB_JigyoMei);
        return fail(
            (previousSaved ? savedFromHeldText(moved, previous) : moved) +
                QStringLiteral("\r\r「%1」の名前にあるものを別の名前に変えるか削除するまで、"
                               "事業所指定できません。")
                    .arg(QLatin1String(db::kMainFile)),
            QStringLiteral("事業所指定エラー"));
    }
    // The working file takes the access of the client chosen into it; it is
    // saved back only onto the very file it was copied from.
    const db::SeenFile seen = db::seenOpen(from.fd);
    db::FileError copyError;
    int placed = -1;
    if (!saved && (!seen.there || !db::copyOpenFileAtomically(
                                      from.fd, chosen, workingFile(), db::Access::Taken, &copyError,
                                      heldWorking.fd >= 0 ? &onto : nullptr, &placed))) {
        error = seen.there ? copyError.text : db::notTheFileSeen(chosen).text;
        // The working file still holds the previous company, which is also
        // in its own file: "kidou.ini" names it again, so that it stays the
        // one being processed (a client she may only read keeps the mark).
        if (previous != 0 && previous != readOnlyClient())
            writeKidou(GLB.GLB_AppPath, previous, GLB.GLB_JigyoMei);
        return fail(error, QStringLiteral("事業所指定エラー"));
    }
    // From here on the run holds the file it put there: every open of the
    // working file reaches it, whatever is put under its name.
    if (!saved) db::layer::hold(workingFile(), placed);
    if (saved && previousSaved && !moved.isEmpty()) {
        platform::beep();
        platform::msgBox(savedFromHeldText(moved, previous), platform::Buttons::Ok,
                         platform::Icon::Exclamation, QStringLiteral("事業所指定"));
    }
    // Nothing a user does to a client she may only read is ever saved:
    // "kidou.ini" keeps the mark, so that no start after a kill (hers or a
    // colleague's) takes the working file for unsaved work of the client.
    const bool marked =
        readOnly ? markNormalEnd(&error) : writeKidou(GLB.GLB_AppPath, code, name, &error);
    if (!marked) {
        // The working file is a copy of the chosen file and "kidou.ini"
        // holds the mark: nothing is pending, but no company is selected.
        GLB.GLB_KanriNo = 0;
        GLB.GLB_JigyoMei.clear();
        setReadOnlyClient(0);
        return fail(error, QStringLiteral("事業所指定エラー"));
    }
    GLB.GLB_KanriNo = code;
    GLB.GLB_JigyoMei = name;
    setReadOnlyClient(readOnly ? code : 0);
    // A client saved just now is remembered as its save left it.
    if (!saved || readOnly) rememberClientFile(GLB.GLB_AppPath, readOnly ? 0 : code, seen);
    return true;
}

bool refuseUnlistedClientFile(int code) {
    if (!QFileInfo::exists(db::heldPath(clientFilePath(GLB.GLB_AppPath, code)))) return false;
    platform::beep();
    platform::msgBox(
        QStringLiteral("事業所番号 %1 のデータファイル「%2」が既にあります。\r\r"
                       "事業所の一覧にない事業所のデータです（その事業所が載っていない"
                       "バックアップからリカバリした場合など）。"
                       "このデータを上書きしないよう、別の事業所番号を入力してください。")
            .arg(code)
            .arg(db::clientFileLabel(code)),
        platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("事業所番号重複エラー"));
    return true;
}

bool IsCompanyCodeUsed(int code) {
    db::Connection c = db::OpenJgmasDatabase();
    return c.scalar(QStringLiteral("SELECT 1 FROM jgmas WHERE 事業所CD=?;"), {code}).isValid();
}

bool refuseClientDeletion(int code, const QString& name) {
    const QString file = clientFilePath(GLB.GLB_AppPath, code);
    if (db::mayWriteOver(file)) return false;
    platform::beep();
    platform::msgBox(
        QStringLiteral("事業所「%1」のデータファイル「%2」への書き込みが許可されていない"
                       "ため、削除できません。\r\r削除は、このファイルの所有者の%3か"
                       "管理者に依頼して下さい。")
            .arg(name, db::clientFileLabel(code), db::ownerOf(file)),
        platform::Buttons::Ok, platform::Icon::Exclamation, QStringLiteral("事業所削除エラー"));
    return true;
}

bool DeleteClient(int code, const QString& name, const db::SeenFile* asked) {
    // Asked again: the file's access may have changed while the question
    // was up.
    if (refuseClientDeletion(code, name)) return false;
    // The file judged is the one removed: another put under its name since
    // stays as it is.
    const QString file = clientFilePath(GLB.GLB_AppPath, code);
    const db::SeenFile judged = asked ? *asked : db::seenAt(file);
    try {
        db::Connection c = db::OpenJgmasDatabase();
        c.run(QStringLiteral("DELETE FROM jgmas WHERE 事業所CD=?;"), {code});
    } catch (const std::exception& e) {
        showFailure(e);
        return false;
    }
    if (const QString left = removedText(
            file, judged,
            QStringLiteral("事業所のデータファイル「%1」").arg(db::clientFileLabel(code)));
        !left.isEmpty()) {
        platform::beep();
        platform::msgBox(left + QStringLiteral("\r\r事業所の一覧からは削除しました。"),
                         platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("事業所削除エラー"));
        return false;
    }
    // Left behind, it is the only thing a later client of this code could
    // be given from the deleted one; a registration removes it in any case.
    const QString journal = db::undoJournalPath(file);
    if (!db::removeFile(journal)) {
        platform::beep();
        platform::msgBox(
            QStringLiteral("削除した事業所の書き込み前のデータ「%1」を削除できませんでした。"
                           "不要なファイルですので削除してください。")
                .arg(QDir::toNativeSeparators(journal)),
            platform::Buttons::Ok, platform::Icon::Exclamation, QStringLiteral("事業所削除エラー"));
    }
    return true;
}

bool StoreClient(int oldCode, int code, const QString& name, const QString& kana) {
    const QString title = QStringLiteral("事業所情報保存エラー");
    if (!isClientCode(code)) {
        return fail(QStringLiteral("事業所番号（%1）が正しくありません。").arg(code), title);
    }
    if (oldCode != 0 && oldCode == readOnlyClient()) {
        return fail(
            QStringLiteral("事業所のデータファイル「%1」は読み取りだけが許可されているため、"
                           "事業所情報を保存できません。")
                .arg(db::clientFileLabel(oldCode)),
            title);
    }
    // The screen asked before it wrote anything; this keeps a file that
    // appeared since then.
    if (code != oldCode && refuseUnlistedClientFile(code)) return false;
    platform::WaitCursor wait;
    QString error;
    // No file of the new code is there (refused above): a journal beside
    // its name was left by a client deleted before, and must never be
    // written back into this one.
    if (code != oldCode &&
        !db::removeFile(db::undoJournalPath(clientFilePath(GLB.GLB_AppPath, code)), &error))
        return fail(error, title);
    // The old code's file as the edit found it is the one removed once
    // everything is under the new code.
    const QString old = clientFilePath(GLB.GLB_AppPath, oldCode);
    const db::SeenFile oldFile = oldCode != 0 && oldCode != code ? db::seenAt(old) : db::SeenFile{};
    if (!copyWorkingFileToClient(GLB.GLB_AppPath, code, &error)) return fail(error, title);
    // A file made here for a new code goes again when neither the list nor
    // "kidou.ini" came to name it: left behind, it would be data of no
    // listed client, and its code refused. The data stay in the working
    // file.
    auto undo = [&] {
        if (code != oldCode) db::removeFile(clientFilePath(GLB.GLB_AppPath, code));
    };
    const db::Value nameValue = name.isEmpty() ? db::Value() : db::Value(name);
    const db::Value kanaValue = kana.isEmpty() ? db::Value() : db::Value(kana);
    try {
        if (oldCode == 0) {
            {
                db::Connection c = db::OpenJgmasDatabase();
                c.run(QStringLiteral(
                          "INSERT INTO jgmas (事業所CD, 事業所名, 事業所カナ名) VALUES (?, ?, ?);"),
                      {code, nameValue, kanaValue});
            }
            if (!writeKidou(GLB.GLB_AppPath, code, name, &error)) return fail(error, title);
        } else {
            if (!writeKidou(GLB.GLB_AppPath, code, name, &error)) {
                undo();
                return fail(error, title);
            }
            db::Connection c = db::OpenJgmasDatabase();
            db::Transaction t(c);
            const int changed = c.run(QStringLiteral("UPDATE jgmas SET 事業所CD=?, 事業所名=?, "
                                                     "事業所カナ名=? WHERE 事業所CD=?;"),
                                      {code, nameValue, kanaValue, oldCode});
            if (changed == 0) {
                // A client without its list row (removed by hand) gets it back.
                c.run(QStringLiteral(
                          "INSERT INTO jgmas (事業所CD, 事業所名, 事業所カナ名) VALUES (?, ?, ?);"),
                      {code, nameValue, kanaValue});
            }
            t.commit();
        }
    } catch (const std::exception& e) {
        // An edit has named the new code in "kidou.ini" by now.
        if (oldCode == 0) undo();
        showFailure(e);
        return false;
    }
    GLB.GLB_KanriNo = code;
    GLB.GLB_JigyoMei = name;
    if (oldCode != 0 && oldCode != code) {
        // Everything is under the new code; the old file is only a copy.
        if (const QString left =
                removedText(old, oldFile,
                            QStringLiteral("以前の事業所番号のデータファイル「%1」")
                                .arg(db::clientFileLabel(oldCode)),
                            QStringLiteral("不要なファイルですので削除してください。"));
            !left.isEmpty()) {
            platform::beep();
            platform::msgBox(left, platform::Buttons::Ok, platform::Icon::Exclamation, title);
        }
    }
    return true;
}

}  // namespace company
