/*
 * Builds a small window with one radio button per entry of a fixed table and turns the choice into
 * the section number the report reads. The constructor places the buttons and adapts two of them
 * to the kind of report held in the shared state. The print button stores the checked index there,
 * shows the report modally and then closes the window; the cancel button closes it and leaves the
 * stored selection alone.
 */
#include "statements/screens/Frm_PrKSZaiSti.h"

#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "platform/Fonts.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace statements {

namespace {

// Converts twips to pixels at 15 to the pixel, rounding to the nearest: 4000 twips become 267
// pixels, 6375 become 425.
int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }
QRect tw(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

struct Option {
    int index;
    int left;
    int top;
    const char* caption;
};
// The index is at once the slot in opt_, the suffix of the object name and the value stored as the
// selection, so it must stay below 13. No entry has 11, which leaves that slot null.
constexpr Option kOptions[] = {
    {0, 210, 210, "流動資産"},
    {1, 210, 450, "有形固定資産、減価償却"},
    {2, 210, 690, "無形固定資産、投資等、繰延資産"},
    {3, 210, 1110, "流動負債、固定負債"},
    {4, 220, 1365, "資本金､剰余金､評価換算差額等"},
    {5, 220, 1815, "完成工事高、兼業売上高"},
    {6, 220, 2070, "販売費、一般管理費"},
    {7, 220, 2325, "営業外収益・費用"},
    {8, 220, 2595, "特別損益、損益処理"},
    {9, 220, 3030, "完成工事原価報告書"},
    {10, 220, 3300, "兼業事業売上原価報告書"},
    {12, 220, 4065, "全データ印刷"},
};

}  // namespace

Frm_PrKSZaiSti::Frm_PrKSZaiSti(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Frm_PrKSZaiSti"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" "));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    resize(px(4000), px(6375));

    auto* caption = new QLabel(QStringLiteral("建設財務諸表　印刷指定"), this);
    caption->setGeometry(tw(75, 105, 3705, 330));
    caption->setAlignment(Qt::AlignCenter);
    caption->setFrameShape(QFrame::Box);
    caption->setAutoFillBackground(true);
    QPalette capPal = caption->palette();
    capPal.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xFF));  // &H00FFFFC0
    caption->setPalette(capPal);
    QFont capFont(QString::fromUtf8(platform::kPMincho));
    capFont.setPointSizeF(14.25);
    capFont.setBold(true);
    caption->setFont(capFont);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(tw(195, 525, 3495, 4680));

    QFont optFont(QString::fromUtf8(platform::kPGothic));
    optFont.setPointSizeF(9.75);
    for (const Option& o : kOptions) {
        // The common parent frame makes the radio buttons exclude one another, so at most one is
        // checked.
        auto* b = new QRadioButton(QString::fromUtf8(o.caption), frame);
        b->setObjectName(QStringLiteral("Opt_%1").arg(o.index));
        b->setFont(optFont);
        b->setGeometry(tw(o.left, o.top, 3200, 255));
        opt_[o.index] = b;
    }
    // Needs the loop above to have filled slot 12.
    QPalette allPal = opt_[12]->palette();
    allPal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));  // &H00FF0000
    opt_[12]->setPalette(allPal);

    // With the value 2, section 8 cannot be chosen and section 4 gets another caption. The indexes
    // stay as they are, so the stored selection needs no translation.
    if (GLB.GLB_HoKoKbn.toInt() == 2) {
        opt_[8]->setEnabled(false);
        opt_[4]->setText(QStringLiteral("期首資本金、事業主勘定"));
    }

    Cmd_Excute = new QPushButton(QStringLiteral("印刷実行"), this);
    Cmd_Excute->setObjectName(QStringLiteral("Cmd_Excute"));
    Cmd_Excute->setGeometry(tw(915, 5430, 1005, 375));
    Cmd_Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    Cmd_Cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    Cmd_Cancel->setGeometry(tw(1950, 5430, 990, 375));
    setTabOrder(Cmd_Excute, Cmd_Cancel);
    Cmd_Excute->setFocus();

    connect(Cmd_Excute, &QPushButton::clicked, this, &Frm_PrKSZaiSti::Cmd_Excute_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Frm_PrKSZaiSti::Cmd_Cancel_Click);
}

void Frm_PrKSZaiSti::Cmd_Excute_Click() {
    // Without a choice the selection made the time before stays.
    for (const Option& o : kOptions) {
        if (opt_[o.index]->isChecked()) {
            GLB.GLB_KsZaiPrtSel = static_cast<uint8_t>(o.index);
            break;
        }
    }
    // The report reads the selection as it loads; it is a window of the
    // program like any other, so the panel counts it as open while it shows.
    platform::screens::show(QStringLiteral("Rpt_KsZai"), 0, 0, platform::screens::Modality::Modal);
    unload();
}

void Frm_PrKSZaiSti::Cmd_Cancel_Click() { unload(); }

// The cast gives null when the parent is absent or of another type; the window then closes itself.
void Frm_PrKSZaiSti::unload() {
    // Inside the main window the selection sits in a sub-window of its own.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

}  // namespace statements
