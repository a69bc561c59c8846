/*
 * Lists the client companies from jgmas and starts the switch to one of them, its deletion, or a
 * new registration. LoadCompanyList fills the list widget together with codes_ and names_, which
 * run in the same order, and chosen_ holds the 1-based row that ties them together. The list and
 * the kana pad change what is listed or chosen. The buttons first pass the refusal checks, then
 * hand the code and name to the functions in company::. The selected company itself lives in GLB,
 * which Frm_JgNew also reads and writes.
 */
#include "company/screens/Frm_JGSitei.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <exception>

#include "company/Office.h"
#include "company/screens/WindowHelpers.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/FileOps.h"
#include "platform/KanaPad.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

using company::tw;
using company::twRect;

namespace {

// The code as the list shows it: right-aligned in eight characters.
QString codeCell(int code) { return QStringLiteral("        %1").arg(code).right(8); }

void notice(const QString& text, platform::Icon icon, const QString& title) {
    platform::beep();
    platform::msgBox(text, platform::Buttons::Ok, icon, title);
}

}  // namespace

Frm_JGSitei::Frm_JGSitei() : platform::WorkScreen(QStringLiteral("Frm_JGSitei")) {
    // The window's own caption is a blank; the title stands in Label8.
    setWindowTitle(QStringLiteral(" "));
    setHelpTopic(113);
    setClientSizeTwips(9945, 5580);
    buildLayout();
    // Without a host area there is no activation signal to follow, and showEvent alone sets the
    // focus. With one, coming back to this window from another subwindow puts the keyboard on the
    // list again.
    if (QMdiArea* area = platform::screens::host()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w->widget() == this) focusList();
        });
    }
    // Must follow buildLayout: the load uses list_ and relies on its connected signal.
    LoadCompanyList();
}

void Frm_JGSitei::buildLayout() {
    auto* title = new QLabel(QStringLiteral("事業所登録・事業所指定"), this);
    title->setObjectName(QStringLiteral("Label8"));
    title->setGeometry(twRect(105, 165, 3750, 390));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);

    auto* newButton = company::makeButton(this, "Cmd_New", QStringLiteral("新規登録"),
                                          twRect(4440, 135, 1155, 375));
    auto* del = new platform::CommandButton(QStringLiteral("事業所削除"), this);
    del->setObjectName(QStringLiteral("Cmd_Del"));
    del->setGeometry(twRect(5655, 135, 1200, 375));
    del->setAutoDefault(false);
    del->setFaceColor(0xC0C0FF);
    auto* sitei = company::makeButton(this, "Cmd_Sitei", QStringLiteral("事業所指定"),
                                      twRect(6915, 135, 1245, 375));
    auto* cancel = company::makeButton(this, "Cmd_Cancel", QStringLiteral("キャンセル"),
                                       twRect(8205, 135, 1050, 375));
    auto* help = new platform::CommandButton(QStringLiteral("？"), this);
    help->setObjectName(QStringLiteral("Cmd_help"));
    help->setGeometry(twRect(9315, 135, 435, 375));
    help->setAutoDefault(false);
    help->setFaceColor(0x80FFFF);
    setCancelButton(cancel);
    connect(newButton, &QPushButton::clicked, this, &Frm_JGSitei::registerNew);
    connect(del, &QPushButton::clicked, this, &Frm_JGSitei::deleteCompany);
    connect(sitei, &QPushButton::clicked, this, &Frm_JGSitei::select);
    connect(cancel, &QPushButton::clicked, this, &Frm_JGSitei::closeWindow);
    connect(help, &QPushButton::clicked, this, [this] { company::sendHelpKey(this); });

    buildKanaPad();

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListView"));
    list_->setGeometry(twRect(3000, 720, 6855, 4455));
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("事業所CD"), QStringLiteral("事業所名")});
    list_->setColumnWidth(0, tw(1200));
    list_->setColumnWidth(1, tw(5370));
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setSectionsMovable(false);
    // Connected before the first load, so chosen_ follows mouse, keyboard and setCurrentItem
    // alike.
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { currentRowChanged(current); });
    // The first press of the double-click has already made the row current, so select() finds it
    // in chosen_.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { select(); });

    auto* picture2 = new QFrame(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setGeometry(twRect(2925, 5235, 6915, 285));
    auto* hint = new QLabel(
        QStringLiteral(
            "リストをクリックし、[事業所指定]をクリックするか、リストでダブルクリックします。"),
        picture2);
    hint->setObjectName(QStringLiteral("Label11"));
    hint->setGeometry(0, 0, picture2->width(), picture2->height());
}

void Frm_JGSitei::buildKanaPad() {
    auto* pad = new QFrame(this);
    pad->setObjectName(QStringLiteral("Picture4"));
    pad->setGeometry(twRect(120, 705, 2775, 4455));
    // A plain child frame does not paint its palette's Window colour unless it fills its own
    // background.
    pad->setAutoFillBackground(true);
    QPalette p = pad->palette();
    p.setColor(QPalette::Window, company::vbColor(0xBFA8A2));
    pad->setPalette(p);

    // Both callbacks reload from the database rather than hide rows, so codes_ and names_ match
    // what is visible. Focus then returns from the pad to the list, ready for the arrow keys.
    platform::buildKanaPad(
        pad, QStringLiteral("全事業所表示"), {.allTop = 60, .firstRowTop = 450},
        [this] {
            LoadCompanyList();
            focusList();
        },
        [this](const QStringList& prefixes) {
            LoadCompanyList(prefixes);
            focusList();
        });
}

void Frm_JGSitei::showEvent(QShowEvent* event) {
    platform::WorkScreen::showEvent(event);
    focusList();
}

void Frm_JGSitei::focusList() { list_->setFocus(Qt::OtherFocusReason); }

// Everything is emptied before the query, so a failed read leaves no row chosen and no stale code
// behind. Row n of the list belongs to codes_[n - 1] and names_[n - 1]; sorting or removing items
// in the widget alone would break that match.
void Frm_JGSitei::LoadCompanyList(const QStringList& prefixes) {
    list_->clear();
    codes_.clear();
    names_.clear();
    chosen_ = 0;

    QString sql = QStringLiteral("SELECT 事業所CD, 事業所名 FROM jgmas");
    if (!prefixes.isEmpty()) {
        QStringList conditions;
        // One placeholder per prefix: two prefixes give "WHERE 事業所カナ名 LIKE ? OR 事業所カナ名 LIKE ?".
        // The prefixes themselves are bound below and never become part of the SQL text.
        for (qsizetype i = 0; i < prefixes.size(); ++i) {
            conditions << QStringLiteral("事業所カナ名 LIKE ?");
        }
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" OR "));
    }
    sql += QStringLiteral(" ORDER BY 事業所CD;");

    QList<QTreeWidgetItem*> rows;
    try {
        db::Connection c = db::OpenJgmasDatabase();
        db::Statement s = c.prepare(sql);
        for (qsizetype i = 0; i < prefixes.size(); ++i) {
            // Parameters count from 1, so prefixes[0] goes to the first placeholder. The appended
            // % makes it match the start of the kana name.
            s.bind(int(i) + 1, prefixes[i] + QLatin1Char('%'));
        }
        while (s.next()) {
            const int code = s.value(0).toInt();
            const QString name = s.isNull(1) ? QString() : s.value(1).toString();
            codes_.push_back(code);
            names_.push_back(name);
            // The item has no parent yet and belongs to nobody but rows until addTopLevelItems
            // hands it to the list.
            auto* item = new QTreeWidgetItem({codeCell(code), name});
            item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
            rows << item;
        }
    } catch (const std::exception& e) {
        // Rows read before the failure are not in the widget yet, so they are deleted here. A
        // partial list is not shown.
        qDeleteAll(rows);
        codes_.clear();
        names_.clear();
        notice(
            QStringLiteral("事業所の一覧を読み込めません。\r\r%1").arg(QString::fromUtf8(e.what())),
            platform::Icon::Exclamation, QStringLiteral("事業所一覧エラー"));
        return;
    }
    list_->addTopLevelItems(rows);
    // codes_ and names_ are complete by now, so the row change this triggers already points at
    // valid entries.
    if (!rows.isEmpty()) list_->setCurrentItem(rows.front());
    chosen_ = rows.isEmpty() ? 0 : 1;
}

// Turns the 0-based index into the 1-based row: the third item has index 2 and gives 3. No current
// item gives 0.
void Frm_JGSitei::currentRowChanged(QTreeWidgetItem* current) {
    chosen_ = current ? list_->indexOfTopLevelItem(current) + 1 : 0;
}

// True means stop. It is asked before the other checks because Frm_JgNew works with the same
// selected company and working file that these actions change.
bool Frm_JGSitei::refuseWhileEditing() {
    if (!platform::screens::isLoaded(QStringLiteral("Frm_JgNew"))) return false;
    notice(QStringLiteral("編集中の画面を閉じてから実行して下さい。"), platform::Icon::Information,
           QStringLiteral("事業所登録・指定エラー"));
    return true;
}

bool Frm_JGSitei::refuseNoneChosen() {
    // The upper bound also protects the codes_[chosen_ - 1] access in the callers.
    if (chosen_ > 0 && chosen_ <= static_cast<int>(codes_.size())) return false;
    notice(QStringLiteral("処理する事業所を指定してください。"), platform::Icon::Exclamation,
           QStringLiteral("事業所未指定エラー"));
    return true;
}

void Frm_JGSitei::select() {
    if (refuseWhileEditing() || refuseNoneChosen()) return;
    const int code = codes_[chosen_ - 1];
    const QString name = names_[chosen_ - 1];
    // A refusal (not our file, damaged, data older than 2008) has been
    // reported and left everything as it was: the user may choose another.
    if (!company::SelectCompany(code, name)) return;
    // Directly connected slots run before emit returns and may delete this window. The guarded
    // pointer turns null then, and no member is touched.
    QPointer<Frm_JGSitei> self(this);
    emit companySelected();
    if (self) closeWindow();
}

void Frm_JGSitei::deleteCompany() {
    if (refuseWhileEditing() || refuseNoneChosen()) return;
    const int code = codes_[chosen_ - 1];
    const QString name = names_[chosen_ - 1];
    // 0 stands for no company selected, so it is not compared with the row's code.
    if (GLB.GLB_KanriNo != 0 && GLB.GLB_KanriNo == code) {
        notice(QStringLiteral("指定中の事業所は削除できません。"), platform::Icon::Exclamation,
               QStringLiteral("事業所削除エラー"));
        return;
    }
    // Nothing to ask about a client she may not delete.
    if (company::refuseClientDeletion(code, name)) return;
    // The file she is asked about is the one removed on her yes.
    const db::SeenFile asked = db::seenAt(company::clientFilePath(GLB.GLB_AppPath, code));
    platform::beep();
    const platform::Answer answer =
        platform::msgBox(QStringLiteral("「") + name +
                             QStringLiteral("」の\r\r全データを削除します。"
                                            "一旦削除すると元には戻せません。よろしいですか？"),
                         platform::Buttons::YesNo, platform::Icon::Exclamation,
                         QStringLiteral("事業所データ削除確認"), 2);
    if (answer != platform::Answer::Yes) return;
    // The reload after this drops any kana filter and chooses the first row, whether or not the
    // deletion succeeded.
    const bool deleted = company::DeleteClient(code, name, &asked);
    // Whatever was removed before a failure must not stay listed.
    LoadCompanyList();
    if (!deleted) return;
    notice(QStringLiteral("指定の事業所データを削除しました。"), platform::Icon::Exclamation,
           QStringLiteral("事業所削除完了"));
}

void Frm_JGSitei::registerNew() {
    if (refuseWhileEditing()) return;
    // With no company selected there is nothing to put away, and the registration opens at once.
    if (GLB.GLB_KanriNo != 0) {
        platform::msgBox(QStringLiteral("処理中の事業所データを一旦保存します。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("処理中の事業所保存"));
        // A failed save has been reported and keeps the company selected;
        // the registration must not replace data that are not saved.
        if (!company::SaveAndDeselectClient()) return;
        // As in select(), a slot of the signal may delete this window.
        QPointer<Frm_JGSitei> self(this);
        emit companyDeselected();
        if (!self) return;
    }
    // Set before the show, because Frm_JgNew reads the mode in its constructor to decide between
    // registering and editing.
    GLB.GLB_JgNewMode = app::kTrue;
    platform::screens::show(QStringLiteral("Frm_JgNew"), 1500, 2441,
                            platform::screens::Modality::Modeless);
}

void Frm_JGSitei::closeWindow() {
    // The instance registered under this name is unloaded through the screen registry; one created
    // outside it is just closed.
    if (platform::screens::find(objectName()) == this) {
        unloadSelf();
    } else {
        close();
    }
}
