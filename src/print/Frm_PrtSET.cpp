/*
 * Lays out the page setup dialog by hand in twips and moves its values between the entry boxes and
 * the shared GLB state. The constructor fills the margin and copies boxes from GLB, and nothing
 * typed goes back until Cmd_OK_Click parses the boxes with leadingNumber, limits the copies and
 * page numbers, and accepts. The margin boxes are filtered key by key, while the other boxes are
 * only interpreted on OK. The printer setup button runs its step through retryStep and leaves this
 * dialog open.
 */
#include "print/Frm_PrtSET.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "platform/MessageBox.h"
#include "print/PrintErrors.h"
#include "print/PrintTarget.h"
#include "print/SystemPrinter.h"
#include "state/GlobalState.h"

namespace print {

namespace {

QRect tw(int left, int top, int width, int height) {
    // kTwipsPerPixel is a double, so the quotient keeps its fraction and is rounded to the nearest
    // pixel: 1660 twips give 110.67 and so 111.
    auto p = [](int t) { return static_cast<int>(std::lround(t / kTwipsPerPixel)); };
    return QRect(p(left), p(top), p(width), p(height));
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r,
              Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(align);
    return l;
}

QLineEdit* numberBox(QWidget* parent, const char* name, const QRect& r) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(r);
    e->setAlignment(Qt::AlignCenter);
    // Numbers only: no input method.
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

QString singleText(double v) { return QString::number(static_cast<float>(v), 'g', 7); }

}  // namespace

double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    QString n;
    // One sign at most is taken, and it does not count as a digit, so "-" alone reads as 0.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) n += t[i++];
    bool point = false;
    bool digits = false;
    // Stops at the first character that cannot continue the number: "-.5x" collects "-.5" and
    // gives -0.5, and "1e3" gives 1 because exponents are not read. Only ASCII digits count.
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            n += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            n += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    return n.toDouble();
}

Frm_PrtSET::Frm_PrtSET(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_PrtSET"));
    setWindowTitle(QStringLiteral("ページ設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(0, 0, 5700, 3000).size());

    auto* frame = new QGroupBox(QStringLiteral("印刷指定"), this);
    // The boxes and labels created with frame as parent are placed relative to its corner, not the
    // dialog's.
    frame->setGeometry(tw(120, 60, 5460, 1380));
    label(frame, QStringLiteral("上余白："), tw(60, 360, 780, 300),
          Qt::AlignVCenter | Qt::AlignRight);
    Ue_Mrg = numberBox(frame, "Ue_Mrg", tw(840, 360, 780, 300));
    label(frame, QStringLiteral("ｍｍ"), tw(1660, 360, 400, 300));
    label(frame, QStringLiteral("左余白："), tw(60, 795, 780, 300),
          Qt::AlignVCenter | Qt::AlignRight);
    Hida_Mrg = numberBox(frame, "Hida_Mrg", tw(840, 795, 780, 300));
    label(frame, QStringLiteral("ｍｍ"), tw(1660, 795, 400, 300));
    label(frame, QStringLiteral("印刷部数："), tw(2160, 420, 1140, 300),
          Qt::AlignVCenter | Qt::AlignRight);
    Busu = numberBox(frame, "Busu", tw(3300, 420, 600, 300));
    label(frame, QStringLiteral("部"), tw(3940, 420, 300, 300));
    label(frame, QStringLiteral("印刷ページ："), tw(2160, 870, 1140, 300),
          Qt::AlignVCenter | Qt::AlignRight);
    St_Page = numberBox(frame, "St_Page", tw(3300, 870, 600, 300));
    label(frame, QStringLiteral("～"), tw(3900, 870, 330, 300), Qt::AlignCenter);
    Ed_Page = numberBox(frame, "Ed_Page", tw(4230, 870, 600, 300));

    Cmd_PrtSet = new QPushButton(QStringLiteral("プリンタ設定"), this);
    Cmd_PrtSet->setObjectName(QStringLiteral("Cmd_PrtSet"));
    Cmd_PrtSet->setGeometry(tw(120, 1560, 1500, 420));
    Cmd_OK = new QPushButton(QStringLiteral("設定実行"), this);
    Cmd_OK->setObjectName(QStringLiteral("Cmd_OK"));
    Cmd_OK->setGeometry(tw(2880, 1560, 1260, 420));
    Cmd_Can = new QPushButton(QStringLiteral("キャンセル"), this);
    Cmd_Can->setObjectName(QStringLiteral("Cmd_Can"));
    Cmd_Can->setGeometry(tw(4260, 1560, 1260, 420));
    // Without this, QDialog would make one of these buttons the default, and Enter in an entry box
    // would press it.
    for (QPushButton* b : {Cmd_PrtSet, Cmd_OK, Cmd_Can}) b->setAutoDefault(false);

    auto* note =
        label(this,
              QStringLiteral("プリンタ設定の「用紙サイズ」「印刷の向き」は、指定に関わらず、"
                             "自動的に必要なサイズ、向きに設定されます。"),
              tw(120, 2100, 5460, 780), Qt::AlignTop | Qt::AlignLeft);
    note->setWordWrap(true);

    Ue_Mrg->setText(singleText(GLB.GLB_TopMargin));
    Hida_Mrg->setText(singleText(GLB.GLB_LeftMargin));
    Busu->setText(QString::number(GLB.GLB_Copies));
    // Cmd_OK_Click tests the same flag, so greyed page boxes are never read back. When enabled,
    // they start empty rather than showing the stored range.
    if (GLB.GLB_PageRangeOn == app::kFalse) {
        for (QLineEdit* e : {St_Page, Ed_Page}) {
            e->setEnabled(false);
            e->setStyleSheet(QStringLiteral("QLineEdit { background-color: #E0E0E0; }"));
        }
    }
    Ue_Mrg->installEventFilter(this);
    Hida_Mrg->installEventFilter(this);

    connect(Cmd_OK, &QPushButton::clicked, this, &Frm_PrtSET::Cmd_OK_Click);
    // Escape presses キャンセル: both leave without changing anything.
    connect(Cmd_Can, &QPushButton::clicked, this, &QDialog::reject);
    connect(Cmd_PrtSet, &QPushButton::clicked, this, &Frm_PrtSET::Cmd_PrtSet_Click);
}

// Lets the margin boxes take only digits and points. Returning true swallows the key; returning
// false passes it on to the box.
bool Frm_PrtSET::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == Ue_Mrg || watched == Hida_Mrg) && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Backspace) return false;
        // Enter is swallowed silently, before the character test below could beep for it.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) return true;
        const QString t = ke->text();
        // Control characters pass too, so shortcuts such as Ctrl+V still work; pasted text is cut
        // down by leadingNumber on OK.
        if (t.isEmpty() || !t[0].isPrint()) return false;  // cursor keys, Tab, Delete
        const QChar c = t[0];
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) {
            return false;
        }
        platform::beep();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Frm_PrtSET::Cmd_OK_Click() {
    // Unreadable or empty margin text becomes 0.
    GLB.GLB_TopMargin = static_cast<float>(leadingNumber(Ue_Mrg->text()));
    GLB.GLB_LeftMargin = static_cast<float>(leadingNumber(Hida_Mrg->text()));
    // The copies stay a number the printer takes: 1 to 255.
    const double copies = std::floor(leadingNumber(Busu->text()));
    // Clamping comes before the cast because a double outside the int16_t range has no defined
    // conversion. "2.7" is stored as 2, an empty box as 1 and "300" as 255.
    GLB.GLB_Copies = static_cast<int16_t>(std::clamp(copies, 1.0, 255.0));
    // With range entry off, the stored start and end pages stay as they were. With it on, an empty
    // box stores 0, and the cast drops any fraction.
    if (GLB.GLB_PageRangeOn != app::kFalse) {
        GLB.GLB_StartPage =
            static_cast<int16_t>(std::clamp(leadingNumber(St_Page->text()), 0.0, 255.0));
        GLB.GLB_EndPage =
            static_cast<int16_t>(std::clamp(leadingNumber(Ed_Page->text()), 0.0, 255.0));
    }
    accept();
}

void Frm_PrtSET::Cmd_PrtSet_Click() {
    // The result is ignored because giving up on the retry simply returns the user to this dialog.
    retryStep([this] { SystemPrinter::showSetupDialog(this); },
              [this] { return askPrinterErrorShort(this); });
}

}  // namespace print
