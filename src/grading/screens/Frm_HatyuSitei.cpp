/*
 * Lets the user pick one ordering body from a list and hands it back through GLB. The constructor
 * builds the widgets, then fills the prefecture box, then the list, because each step uses what
 * the one before made. The prefecture box and the kana pad both end in ShowHatuList, which refills
 * bodies_ and the rows of the tree in the same order. That shared order lets current_, a 1-based
 * row number, index bodies_ when choose() copies the body into GLB. A file that cannot be read
 * leaves the window open with an empty list.
 */
#include "grading/screens/Frm_HatyuSitei.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "grading/GradingModel.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/KanaPad.h"
#include "platform/MessageBox.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace grading {

namespace {

using platform::tw;
using platform::vbColor;

using platform::paintBack;
using platform::paintBase;
using platform::twRect;

// Works on a copy of the widget's own font, so the family stays. Leaving out `bold` clears a bold
// weight; it does not keep it.
void setPoints(QWidget* w, double points, bool bold = false) {
    QFont f = w->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

// Left edge and width are fixed so the three instructions line up; callers give only the top and
// the height.
QLabel* instruction(QWidget* parent, const char* name, const QString& text, int top, int height) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(twRect(135, top, 5100, height));
    l->setWordWrap(true);
    paintBack(l, 0xC0FFFF);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, vbColor(0x000000));
    l->setPalette(p);
    setPoints(l, 11.25);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& r) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    // Inside a QDialog push buttons are auto-default, so Enter could press one of them. Switched
    // off, Enter pressed elsewhere in the window does not set off 指定実行 or キャンセル.
    b->setAutoDefault(false);
    return b;
}

// Both places that read the database, loadPrefectures and ShowHatuList, catch GradingFileError and
// report it here. The exception must not travel further: one caller runs in the constructor,
// others in Qt slots, and Qt does not support exceptions passing through its event handling.
void unreadable() {
    platform::beep();
    platform::msgBox(QString::fromUtf8(kUnreadableMessage), platform::Buttons::Ok,
                     platform::Icon::Exclamation, QString::fromUtf8(kUnreadableTitle));
}

}  // namespace

Frm_HatyuSitei::Frm_HatyuSitei(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_HatyuSitei"));
    setWindowTitle(QStringLiteral("発注機関指定"));
    setProperty(platform::kHelpTopicProperty, 620);
    setFixedSize(tw(5370), tw(7380));
    QFont f(QString::fromUtf8(platform::kPGothic));
    f.setPointSizeF(9);
    setFont(f);
    paintBack(this, 0xC0C0C0);
    buildLayout();
    loadPrefectures();
    // After a failed load the message has already been shown; reading the bodies as well could
    // bring up the same box a second time. The default filter is the one 全機関表示 uses.
    if (!loadFailed_) ShowHatuList({});
}

void Frm_HatyuSitei::buildLayout() {
    instruction(this, "Label2",
                QStringLiteral("「表示する都道府県の選択」欄が黄色の場合は、選　   "
                               "択ボタンで表示を制限することができます。"),
                45, 510);
    instruction(this, "Label1",
                QStringLiteral(" 機関名の先頭文字ボタンをクリックすると、表示発注   "
                               "者名の絞り込みができます。"),
                600, 510);
    instruction(this, "Label3", QStringLiteral(" 発注者名をクリックして指定してください。"), 1170,
                300);

    Sitei = new QFrame(this);
    Sitei->setObjectName(QStringLiteral("Sitei"));
    Sitei->setGeometry(twRect(210, 1590, 3810, 435));
    // This is the yellow that the text of Label2 speaks of: it tells the user the prefecture
    // choice can be used. disablePrefectures() takes it away.
    paintBack(Sitei, 0x80FFFF);
    Sti_mes = new QLabel(QStringLiteral("表示する都道府県の選択 ⇒"), Sitei);
    Sti_mes->setObjectName(QStringLiteral("Sti_mes"));
    Sti_mes->setGeometry(twRect(75, 90, 2400, 300));
    setPoints(Sti_mes, 9.75);
    Tiiki_Sti = new QComboBox(Sitei);
    Tiiki_Sti->setObjectName(QStringLiteral("Tiiki_Sti"));
    Tiiki_Sti->setGeometry(twRect(2490, 30, 1215, 375));
    Tiiki_Sti->setEditable(true);
    // Typed text is not added as an entry, so the entries stay in step with prefectureCodes_,
    // which is looked up by the entry's index.
    Tiiki_Sti->setInsertPolicy(QComboBox::NoInsert);
    paintBase(Tiiki_Sti, 0xF8EEC9);
    setPoints(Tiiki_Sti, 9.75);
    // Only a choice from the list acts; typing into the box does not.
    connect(Tiiki_Sti, &QComboBox::activated, this, [this](int index) {
        // `activated` comes from the user's choice and not from setCurrentIndex(), so clearing the
        // box in code does not refill the list. It also comes when the same entry is chosen again,
        // which brings a prefecture back after a kana filter.
        if (index < 0 || index >= int(prefectureCodes_.size())) return;
        BodyFilter filter;
        filter.kind = BodyFilter::Kind::Prefecture;
        filter.prefecture = prefectureCodes_[index];
        ShowHatuList(filter);
        ListView->setFocus(Qt::OtherFocusReason);
    });

    auto* pad = new QFrame(this);
    pad->setObjectName(QStringLiteral("Picture4"));
    pad->setGeometry(twRect(195, 2085, 2775, 4515));
    paintBack(pad, 0xBFA8A2);
    platform::buildKanaPad(
        pad, QStringLiteral("全機関表示"), {.allTop = 90, .firstRowTop = 480, .fontPoints = 11.25},
        [this] {
            // Shows every offered body, so the prefecture box is blanked too; otherwise it would
            // name a prefecture that no longer limits the list.
            ShowHatuList({});
            ListView->setFocus(Qt::OtherFocusReason);
            Tiiki_Sti->setCurrentIndex(-1);
            Tiiki_Sti->setEditText(QString());
        },
        [this](const QStringList& prefixes) {
            // The filter starts afresh, without a prefecture: kana and prefecture replace each
            // other and are not combined.
            BodyFilter filter;
            filter.kind = BodyFilter::Kind::Kana;
            filter.prefixes = prefixes;
            ShowHatuList(filter);
            ListView->setFocus(Qt::OtherFocusReason);
        });

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setGeometry(twRect(3000, 2055, 2145, 4560));
    paintBase(ListView, 0xFFFFFF);
    ListView->setColumnCount(1);
    ListView->setHeaderLabels({QStringLiteral("　　　　　発注者名")});
    ListView->setColumnWidth(0, tw(2050));
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ListView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { current_ = ListView->indexOfTopLevelItem(item) + 1; });
    connect(ListView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Follows the arrow keys, which give no click. The item is null when no row is current,
        // and current_ then stays as it is; ShowHatuList resets it itself.
        if (item) current_ = ListView->indexOfTopLevelItem(item) + 1;
    });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Set before choose(), which takes the body from current_ and not from the tree.
        if (item) current_ = ListView->indexOfTopLevelItem(item) + 1;
        choose();
    });
    // A double-click beside the rows chooses the current row.
    ListView->viewport()->installEventFilter(this);

    // Made before the buttons it surrounds. Later siblings stack above earlier ones, so the
    // buttons stay on top and receive their clicks.
    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape2"));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(twRect(2160, 6720, 2970, 525));
    QPushButton* exe =
        button(this, "Cmd_Exe", QStringLiteral("指定実行"), twRect(2250, 6810, 1125, 345));
    setPoints(exe, 9.75);
    connect(exe, &QPushButton::clicked, this, &Frm_HatyuSitei::choose);
    QPushButton* cancelButton =
        button(this, "Cmd_Cancel", QStringLiteral("キャンセル"), twRect(3435, 6810, 1110, 345));
    setPoints(cancelButton, 9.75);
    connect(cancelButton, &QPushButton::clicked, this, &Frm_HatyuSitei::reject);
    QPushButton* help =
        button(this, "Cmd_help", QStringLiteral("？"), twRect(4605, 6795, 435, 375));
    paintBack(help, 0x80FFFF);
    QPalette hp = help->palette();
    hp.setColor(QPalette::Button, vbColor(0x80FFFF));
    help->setPalette(hp);
    setPoints(help, 14.25, true);
    help->setProperty(platform::kHelpTopicProperty, 620);
    connect(help, &QPushButton::clicked, this, [] { platform::showHelp(620); });
}

// Mouse events of a tree arrive at its viewport, and itemAt() expects viewport coordinates, so the
// filter sits there. A double-click on a row is passed on and reaches choose() through
// itemDoubleClicked; handling it here too would choose twice.
bool Frm_HatyuSitei::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ListView->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (!ListView->itemAt(at)) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Takes only the prefecture choice out of use; the kana pad and the list keep working. The caption
// is greyed by its palette because the label itself is not disabled.
void Frm_HatyuSitei::disablePrefectures() {
    const QColor face = palette().color(QPalette::Button);
    QPalette p = Sitei->palette();
    p.setColor(QPalette::Window, face);
    Sitei->setPalette(p);
    QPalette mp = Sti_mes->palette();
    mp.setColor(QPalette::WindowText, vbColor(0x808080));
    Sti_mes->setPalette(mp);
    QPalette cp = Tiiki_Sti->palette();
    cp.setColor(QPalette::Base, face);
    cp.setColor(QPalette::Window, face);
    Tiiki_Sti->setPalette(cp);
    Tiiki_Sti->setEnabled(false);
}

void Frm_HatyuSitei::loadPrefectures() {
    try {
        // A database without the prefecture column is not an error: loadFailed_ stays false, no
        // message appears, and the constructor still fills the list.
        if (!prefectureColumnInPlace()) {
            disablePrefectures();
            return;
        }
        for (const Prefecture& p : readPrefectures()) {
            // Name and code are added in the same pass, so entry i of the box belongs to
            // prefectureCodes_[i]. Sorting or inserting in one alone would filter by the wrong
            // prefecture.
            Tiiki_Sti->addItem(p.name);
            prefectureCodes_.push_back(p.code);
        }
        // Adding to an empty combo box makes its first entry current. This undoes that, as the
        // list starts with all prefectures.
        Tiiki_Sti->setCurrentIndex(-1);
        Tiiki_Sti->setEditText(QString());
    } catch (const GradingFileError&) {
        loadFailed_ = true;
        disablePrefectures();
        unreadable();
    }
}

void Frm_HatyuSitei::ShowHatuList(const BodyFilter& filter) {
    // Everything is emptied before the read, so after a failure no old body can be chosen:
    // current_ is 0 and choose() refuses.
    ListView->clear();
    bodies_.clear();
    current_ = 0;
    try {
        bodies_ = readBodies(filter);
    } catch (const GradingFileError&) {
        unreadable();
        return;
    }
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(bodies_.size()));
    for (const BodyRow& b : bodies_) rows << new QTreeWidgetItem(QStringList{b.name});
    // The tree takes ownership of the items; they go in with one call, not row by row.
    ListView->addTopLevelItems(rows);
    // A choice takes a body the list shows: its first row until another
    // is clicked.
    if (!bodies_.empty()) {
        ListView->setCurrentItem(ListView->topLevelItem(0));
        current_ = 1;
    }
}

void Frm_HatyuSitei::choose() {
    // Row numbers start at 1: with three bodies 1 to 3 pass, and 3 reads bodies_[2]. An empty list
    // leaves 0, which is refused with the window still open.
    if (current_ < 1 || current_ > int(bodies_.size())) {
        platform::beep();
        platform::msgBox(QStringLiteral("シミュレーションをする発注機関を指定してください。"),
                         platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("機関未指定エラー"));
        return;
    }
    const BodyRow& b = bodies_[size_t(current_ - 1)];
    // GLB is filled before accept(), since accept() ends the modal run and the caller may read the
    // result at once.
    GLB.GLB_HatuCd = static_cast<int32_t>(b.code);
    GLB.GLB_HatuName = b.name;
    accept();
}

void Frm_HatyuSitei::reject() {
    // キャンセル, Esc and the close box alike: the grading screen keeps what it
    // shows.
    GLB.GLB_PrtToPrinter = app::kTrue;
    QDialog::reject();
}

}  // namespace grading
