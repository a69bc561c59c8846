/*
 * Builds a fixed-size dialog from one row of data and opens the row's address on request. The
 * constructor does all the work: it measures the optional messages first, because window height,
 * panel height and button positions depend on them, then creates the widgets and connects the
 * buttons. The click handlers read the stored row again, so the address is worked out at each
 * press.
 */
#include "platform/PageOpener.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/WorkScreen.h"

namespace platform {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// The body reads row_, since the parameter has been moved from. The row holds bare pointers, and
// helpPage is read again at a click, so that text must outlive the window.
PageOpener::PageOpener(PageOpenerRow row, QWidget* parent) : QDialog(parent), row_(std::move(row)) {
    setObjectName(QString::fromLatin1(row_.name));
    setWindowTitle(QStringLiteral(" "));
    setProperty(kHelpTopicProperty, row_.helpTopic);
    const char* more[] = {row_.message3, row_.message4, row_.message5};
    int extra = 0;
    for (const char* m : more)
        if (m) extra += 660;
    // Each further message adds 660 twips: with two, extra is 1320, so the window is 4530 high,
    // the panel 2820 and the buttons start at 3770.
    setFixedSize(tw(8550), tw(3210 + extra));

    QLabel* title =
        label(this, "Label2", QString::fromUtf8(row_.title), twRect(1900, 150, 6500, 450));
    QFont f = title->font();
    f.setPointSizeF(14.25);
    f.setBold(true);
    title->setFont(f);

    // The product logo: the name on the product's colours.
    QLabel* logo =
        label(this, "Logo", QStringLiteral("ドルヴァン\nDorvane"), twRect(150, 150, 1600, 1600));
    logo->setAlignment(Qt::AlignCenter);
    // A label leaves its background unpainted by default; without this the Window colour set below
    // would not show.
    logo->setAutoFillBackground(true);
    QPalette lp = logo->palette();
    lp.setColor(QPalette::Window, vbColor(0x8B4513));
    lp.setColor(QPalette::WindowText, vbColor(0xFFFFFF));
    logo->setPalette(lp);
    QFont lf = logo->font();
    lf.setBold(true);
    lf.setPointSizeF(12);
    logo->setFont(lf);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(twRect(1900, 700, 6500, 1500 + extra));
    label(panel, "Label9", QString::fromUtf8(row_.message1), twRect(120, 120, 6260, 600));
    label(panel, "Label10", QString::fromUtf8(row_.message2), twRect(120, 780, 6260, 600));
    int line = 0;
    for (const char* m : more) {
        // Unset messages leave no gap: with only message4 set, it becomes Label11 at 1440, the
        // first further place.
        if (!m) continue;
        const QByteArray name = "Label" + QByteArray::number(11 + line);
        label(panel, name.constData(), QString::fromUtf8(m),
              twRect(120, 1440 + 660 * line, 6260, 600));
        ++line;
    }

    auto* send = new QPushButton(QStringLiteral("アクセス実行"), this);
    send->setObjectName(QStringLiteral("Cmd_Sousin"));
    send->setGeometry(twRect(4800, 2450 + extra, 1700, 450));
    // Buttons in a QDialog are auto-default unless told otherwise; with it off for each button
    // here, Enter does not set off the access.
    send->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    cancel->setGeometry(twRect(6650, 2450 + extra, 1700, 450));
    cancel->setAutoDefault(false);
    if (row_.helpPage) {
        auto* help = new QPushButton(QStringLiteral("？"), this);
        help->setObjectName(QStringLiteral("Cmd_help"));
        help->setGeometry(twRect(1900, 2450 + extra, 600, 450));
        help->setAutoDefault(false);
        connect(help, &QPushButton::clicked, this,
                [this] { showHelpPage(QString::fromLatin1(row_.helpPage)); });
    }

    connect(send, &QPushButton::clicked, this, [this] {
        QString problem;
        const QString address = row_.address(&problem);
        // A reported problem wins over whatever address was returned: nothing is opened and the
        // window stays for another try.
        if (!problem.isEmpty()) {
            showSettingsProblem(problem, this);
            return;
        }
        openDocument(address);
    });
    // QDialog's Esc closes it as the cancel button does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace platform
