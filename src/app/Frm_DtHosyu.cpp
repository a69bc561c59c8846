#include "app/Frm_DtHosyu.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>

#include "app/Frm_Command.h"
#include "app/Frm_Main.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "company/screens/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/DataMaintenance.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace app {

using company::twRect;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// A box longer than this would not fit on the screen; the rest is counted.
constexpr int kMaxRefusalLines = 10;

std::function<void()>& endProgramHook() {
    static std::function<void()> hook;
    return hook;
}

void notice(const QString& text, const QString& title, bool withBeep = true) {
    if (withBeep) platform::beep();
    platform::msgBox(text, Buttons::Ok, Icon::Exclamation, title);
}

void showError(const db::MaintenanceError& e, const QString& title) {
    notice(QStringLiteral("エラー:%1(%2)").arg(e.description).arg(e.number), title, false);
}

QString refusalLine(const db::DataRestore::Refusal& r) {
    if (r.check == db::FileCheck::OtherCompany) {
        return QStringLiteral("事業所名：%1 の").arg(r.clientName) +
               company::otherCompanyText(r.code, r.fileName, r.held) +
               QStringLiteral("リカバリすることは出来ません。");
    }
    const QString rest = QStringLiteral(
        "「ドルヴァン」のデータファイルではないか、破損しています。"
        "リカバリすることは出来ません。");
    if (r.fileName == QLatin1String(db::kMainFile) || r.fileName == QLatin1String(db::kJgmasFile)) {
        return QStringLiteral("「%1」は").arg(r.fileName) + rest;
    }
    return QStringLiteral("事業所名：%1 のデータファイルが").arg(r.clientName) + rest;
}

// The backup of single-company mode laid out for another region: the next
// start would open it.
QString regionRefusalText(const db::DataRestore::OtherRegionFile& f) {
    return regionMismatchText(
        QStringLiteral("バックアップのデータファイル「%1」").arg(f.fileName), f.mismatch,
        QStringLiteral("リカバリすることは出来ません。データは変更していません。"));
}

// The clients a closing box names, one a line, as many as fit; `more`
// adds to a client's line what the box says of it alone.
QString clientLines(const std::vector<db::ClientRow>& clients,
                    const std::function<QString(const db::ClientRow&)>& more = {}) {
    QString text;
    for (size_t i = 0; i < clients.size(); ++i) {
        if (i == size_t(kMaxRefusalLines)) {
            text += QStringLiteral("\rほか%1件").arg(clients.size() - i);
            break;
        }
        text += QStringLiteral("\r事業所名：%1（事業所番号 %2）")
                    .arg(clients[i].name)
                    .arg(clients[i].code);
        if (more) text += more(clients[i]);
    }
    return text;
}

// The closing box of a restore. In office mode it names the clients that
// came back laid out for the other region (all of the one other region),
// which cannot be chosen until the program is started with its RegionCode,
// those whose data older than 2008 came back because they had no file:
// refused when chosen where the choice refuses them for their age, and
// those not restored because this user may not write their files, with
// who may.
QString restoreDoneText(const db::DataRestore& restore) {
    QString text = QStringLiteral(
        "データのリカバリが終了しました。\r"
        "環境設定のため一旦「ドルヴァン」を終了します。");
    const auto& other = restore.otherRegionFiles();
    if (!other.empty()) {
        const LayoutRegion made = other.front().mismatch.file;
        text += QStringLiteral(
                    "\r\r次の事業所のデータは、%1の財務諸表の様式で作成されています。"
                    "%2、事業所指定できません。%3して起動し直すと指定できます。")
                    .arg(regionMadeText(made), installedRegionText(), regionCodeSetting(made));
        std::vector<db::ClientRow> clients;
        for (const auto& f : other) clients.push_back({f.code, f.clientName});
        text += clientLines(clients);
    }
    // Whether such a client is refused when chosen goes by the version of
    // its current period, as the choice judges it: under RegionCode 01 a
    // national period marked 1 is read by its own layout and chosen.
    std::vector<db::ClientRow> refused;
    std::vector<db::ClientRow> chosen;
    for (const db::ClientRow& row : restore.restoredPre2008()) {
        const QString file = company::clientFilePath(GLB.GLB_AppPath, row.code);
        (currentDataVersion(file) < codes::kOldestUsableDataVersion ? refused : chosen)
            .push_back(row);
    }
    const QString restored = QStringLiteral(
        "\r\r次の事業所は、データファイルがなかったため、"
        "バックアップの2008年より前のデータを戻しました。");
    if (!refused.empty()) {
        text += restored + QStringLiteral("データが2008年より古いため、事業所指定できません。") +
                clientLines(refused);
    }
    if (!chosen.empty()) text += restored + clientLines(chosen);
    if (!restore.notPermittedClients().empty()) {
        text += QStringLiteral(
                    "\r\r次の事業所は、データファイルへの書き込みが許可されていないため、"
                    "リカバリしていません（現在のデータのままです）。リカバリは、"
                    "データファイルの所有者か管理者に依頼して下さい。") +
                clientLines(restore.notPermittedClients(), [](const db::ClientRow& row) {
                    return QStringLiteral("　所有者：%1")
                        .arg(db::ownerOf(company::clientFilePath(GLB.GLB_AppPath, row.code)));
                });
    }
    return text;
}

}  // namespace

Frm_DtHosyu::Frm_DtHosyu(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_DtHosyu"));
    setWindowTitle(QStringLiteral("データ保守"));
    buildLayout();
    Form_Load();
}

void Frm_DtHosyu::setEndProgramHook(std::function<void()> hook) {
    endProgramHook() = std::move(hook);
}

void Frm_DtHosyu::buildLayout() {
    setFixedSize(company::tw(6960), company::tw(5340));

    auto* heading = new QLabel(QStringLiteral("データ保守"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setGeometry(twRect(240, 150, 3000, 420));
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);

    auto* modes = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("データバックアップ"),
                                QStringLiteral("データリカバリ")};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(captions[i], this);
        o->setObjectName(QStringLiteral("Opt_%1").arg(i));
        o->move(company::tw(360 + i * 3120), company::tw(720));
        o->resize(o->sizeHint().width(), company::tw(360));
        modes->addButton(o, i);
        Opt[i] = o;
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Opt_Click(i);
        });
    }

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twRect(240, 1140, 6480, 30));

    auto label = [this](const char* name, int top, int height) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(twRect(240, top, 6480, height));
        return l;
    };
    Mes1 = label("Mes1", 1260, 300);
    Mes2 = label("Mes2", 1590, 540);
    Tyu1 = label("Tyu1", 2220, 300);
    Tyu1->setText(QStringLiteral("【御注意】"));
    Tyu2 = label("Tyu2", 2520, 780);
    Tyu2->setText(
        QStringLiteral("データリカバリを実行すると、データをバックアップした時点まで戻されます。"
                       "データバックアップ後の修正内容は破棄されますので十分御注意ください。"));
    for (QLabel* l : {Tyu1, Tyu2}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, platform::vbColor(0x0000C0));
        l->setPalette(p);
    }

    auto* caption = new QLabel(QStringLiteral("ﾌｫﾙﾀﾞ指定："), this);
    caption->setObjectName(QStringLiteral("Label2"));
    caption->setGeometry(twRect(240, 3480, 1140, 300));
    PathMei = new QLabel(this);
    PathMei->setObjectName(QStringLiteral("PathMei"));
    PathMei->setFrameShape(QFrame::StyledPanel);
    PathMei->setFrameShadow(QFrame::Sunken);
    PathMei->setWordWrap(true);
    PathMei->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PathMei->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PathMei->setGeometry(twRect(1380, 3420, 4380, 600));

    auto button = [this](const char* name, const QString& caption, const QRect& r) {
        return company::makeButton(this, name, caption, r);
    };
    Cmd_Sans = button("Cmd_Sans", QStringLiteral("参照"), twRect(5880, 3420, 840, 420));
    Cmd_BkUP = button("Cmd_BkUP", QStringLiteral("バックアップ実行"), twRect(240, 4500, 2220, 480));
    Cmd_Rika = button("Cmd_Rika", QStringLiteral("リカバリ実行"), twRect(2580, 4500, 2220, 480));
    Cmd_Cancel = button("Cmd_Cancel", QStringLiteral("キャンセル"), twRect(4920, 4500, 1800, 480));
    connect(Cmd_Sans, &QPushButton::clicked, this, &Frm_DtHosyu::Cmd_Sans_Click);
    connect(Cmd_BkUP, &QPushButton::clicked, this, &Frm_DtHosyu::Cmd_BkUP_Click);
    connect(Cmd_Rika, &QPushButton::clicked, this, &Frm_DtHosyu::Cmd_Rika_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Frm_DtHosyu::Cmd_Cancel_Click);
}

void Frm_DtHosyu::Form_Load() {
    Opt[0]->setChecked(true);
    // Open work screens save now, so that what they hold goes into the
    // backup, and nothing saves into the files after a restore. One that
    // could not save stays open, and the maintenance does not start.
    if (!company::unloadWorkScreens()) {
        refused_ = true;
        return;
    }
    if (!isOfficeMode() || GLB.GLB_KanriNo == 0) return;
    platform::msgBox(QStringLiteral("処理中の事業所データを一旦保存します。"), Buttons::Ok,
                     Icon::Information, QStringLiteral("処理中の事業所保存"));
    // The client's latest state is in the working file only; a backup or
    // a restore without it in the client's own file would lose it.
    if (!company::SaveAndDeselectClient()) {
        refused_ = true;
        return;
    }
    Frm_Command::instance()->ShowNoCompany();
}

void Frm_DtHosyu::setVisible(bool visible) {
    // Refused at the opening: whoever shows the window finds it closed.
    QDialog::setVisible(visible && !refused_);
}

void Frm_DtHosyu::Opt_Click(int index) {
    if (index != 0 && index != 1) return;
    const bool backup = index == 0;
    if (backup) {
        Mes1->setText(QStringLiteral("入力データのバックアップ処理を行います。"));
        Mes2->setText(QStringLiteral(
            "[参照]ボタンでバックアップ先のドライブ、またはフォルダを指定してください。"));
    } else {
        Mes1->setText(QStringLiteral("バックアップデータのリカバリ処理を行います。"));
        Mes2->setText(QStringLiteral(
            "[参照]ボタンでバックアップされた先のドライブ、またはフォルダを指定してください。"));
    }
    Tyu1->setVisible(!backup);
    Tyu2->setVisible(!backup);
    Cmd_Rika->setEnabled(!backup);
    Cmd_BkUP->setEnabled(backup);
}

QString Frm_DtHosyu::folder() const { return PathMei->text(); }

bool Frm_DtHosyu::Dt2008_check() const {
    return Dt2008Plus_check(QString::fromLatin1(db::kMainFile));
}

bool Frm_DtHosyu::Dt2008Plus_check(const QString& fileName) const {
    return db::checkCompanyFile(db::fileInFolder(folder(), fileName), db::FileKind::Company) ==
           db::FileCheck::Ok;
}

void Frm_DtHosyu::Cmd_Sans_Click() {
    const QString picked =
        platform::pickFolder(this, QStringLiteral("フォルダを選択してください。"));
    if (picked.isEmpty()) return;
    PathMei->setText(picked);
    PathMei->setToolTip(picked);
}

void Frm_DtHosyu::Cmd_BkUP_Click() {
    if (folder().isEmpty()) {
        notice(QStringLiteral("バックアップ先フォルダが指定されていません。"),
               QStringLiteral("フォルダ未指定エラー"));
        return;
    }
    platform::beep();
    if (platform::msgBox(QStringLiteral("「ドルヴァン」データのバックアップを行います。"
                                        "よろしいですか？"),
                         Buttons::YesNo, Icon::Exclamation,
                         QStringLiteral("データバックアップ確認"), 2) != Answer::Yes) {
        return;
    }
    db::MaintenanceError error;
    bool done = false;
    {
        company::WaitCursor wait;
        done = db::backupData(GLB.GLB_AppPath, isOfficeMode(), folder(), &error);
    }
    if (!done) {
        showError(error, QStringLiteral("データバックアップエラー"));
        return;
    }
    notice(QStringLiteral("データのバックアップが終了しました。"),
           QStringLiteral("データバックアップ完了"));
    unloadSelf();
}

void Frm_DtHosyu::Cmd_Rika_Click() {
    if (folder().isEmpty()) {
        notice(QStringLiteral("リカバリ元フォルダが指定されていません。"),
               QStringLiteral("フォルダ未指定エラー"));
        return;
    }
    if (platform::msgBox(QStringLiteral("「ドルヴァン」データのリカバリを行います。"
                                        "データはバックアップを行った時点に戻されます。"
                                        "よろしいですか？"),
                         Buttons::YesNo, Icon::Exclamation, QStringLiteral("データリカバリ確認"),
                         2) != Answer::Yes) {
        return;
    }

    const QString checkTitle = QStringLiteral("リカバリデータ確認エラー");
    const QString errorTitle = QStringLiteral("データリカバリエラー");
    // Every file of the backup is copied beside its target and checked
    // before any of ours is replaced; leaving this function without
    // commit() removes those copies again.
    db::DataRestore restore(GLB.GLB_AppPath, isOfficeMode(), folder());
    db::DataRestore::Status status;
    {
        company::WaitCursor wait;
        status = restore.prepare();
    }
    switch (status) {
        case db::DataRestore::Status::Failed:
            showError(restore.error(), errorTitle);
            return;
        case db::DataRestore::Status::Interrupted:
            notice(QStringLiteral("このフォルダへのバックアップは途中で中断されています。"
                                  "日付の異なるデータが混在している可能性があるため、"
                                  "リカバリすることは出来ません。\r\r"
                                  "別のフォルダのバックアップを指定してください。"),
                   checkTitle);
            return;
        case db::DataRestore::Status::Pre2008:
            notice(QStringLiteral("指定のデータは、2008年より前のデータです。"
                                  "リカバリすることは出来ません。"),
                   checkTitle);
            return;
        case db::DataRestore::Status::OtherRegion:
            notice(regionRefusalText(restore.otherRegionFiles().front()), checkTitle);
            return;
        case db::DataRestore::Status::Refused: {
            QStringList lines;
            const auto& refusals = restore.refusals();
            for (const auto& r : refusals) {
                if (lines.size() == kMaxRefusalLines) {
                    lines << QStringLiteral("ほか%1件のファイルもリカバリすることは出来ません。")
                                 .arg(refusals.size() - kMaxRefusalLines);
                    break;
                }
                lines << refusalLine(r);
            }
            notice(lines.join(QLatin1Char('\r')), checkTitle);
            return;
        }
        case db::DataRestore::Status::Ready:
            break;
    }
    if (isOfficeMode()) {
        // "kidou.ini" must not name a client at the next start: that start
        // would take the working file, which holds the data from before the
        // restore, and save it over the restored client file.
        const company::KidouEntry kidou = company::readKidou(GLB.GLB_AppPath);
        if (!kidou.valid || kidou.code != company::kNormalEndCode) {
            QString why;
            if (!company::writeKidou(GLB.GLB_AppPath, company::kNormalEndCode,
                                     QString::fromUtf8(company::kNormalEndText), &why)) {
                showError({db::kErrFileAccess, why}, errorTitle);
                return;
            }
        }
    }
    // Open work screens save as they go; in single-company mode into the
    // working file that is replaced next, which is what a restore means.
    if (!company::unloadWorkScreens()) return;
    db::MaintenanceError error;
    bool done = false;
    {
        company::WaitCursor wait;
        done = restore.commit(&error);
    }
    if (!done) {
        showError(error, errorTitle);
        return;
    }
    // Named after the renames: a client older than 2008 whose file came
    // meanwhile keeps it, and is among these.
    for (const db::ClientRow& row : restore.skippedClients()) {
        notice(QStringLiteral("事業所名：%1 のデータは、2008年より前のデータです。"
                              "リカバリすることは出来ません。")
                   .arg(row.name),
               checkTitle);
    }
    notice(restoreDoneText(restore), QStringLiteral("データリカバリ完了"));
    endProgram();
}

void Frm_DtHosyu::endProgram() {
    hide();
    if (endProgramHook()) {
        endProgramHook()();
        return;
    }
    // Leaving the event loop ends the program without the main window's
    // close, which would unload the windows and copy the working file back.
    Frm_Main::closeWithoutClientSave();
    QCoreApplication::exit(0);
}

void Frm_DtHosyu::Cmd_Cancel_Click() { unloadSelf(); }

void Frm_DtHosyu::unloadSelf() {
    // Hidden, the modal show returns and unloads the window.
    hide();
}

}  // namespace app
