/*
 * Shows a question and its answer in two text boxes and keeps them in one row of table QandA,
 * found by GLB_Kessanki and GLB_QNo. The constructor builds the widgets and then loads the row,
 * remembering both texts as they stand in the boxes. From there either the row is written and the
 * opener's picture set, or the edits are dropped, after a question when a text differs from the
 * remembered one. Both globals are read again on saving, so they must still hold the values of the
 * load, or another row is written.
 */
#include "app/Frm_QandA.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "state/GlobalState.h"

namespace app {

using platform::tw;

namespace {

// The boxes hold "\n"; the data file keeps CR LF.
QString toStored(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
QString fromStored(QString text) {
    // Pairs go first: "a\r\nb" becomes "a\nb". Replacing single CRs first would leave "a\n\nb", an
    // extra line at each break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString textOrEmpty(const db::Value& v) { return v.isValid() ? v.toString() : QString(); }

}  // namespace

Frm_QandA::Frm_QandA() : platform::WorkScreen(QStringLiteral("Frm_QandA")) {
    setWindowTitle(QStringLiteral("　　"));
    setClientSizeTwips(9630, 6900);
    setFont(QFont(QString::fromUtf8(platform::kPGothic), 9));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Shape1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(tw(180), tw(60), tw(2055), tw(495));
    Tojiru = new QPushButton(QStringLiteral("閉じる"), this);
    Tojiru->setObjectName(QStringLiteral("Tojiru"));
    Tojiru->setGeometry(tw(270), tw(120), tw(915), tw(375));
    Canseru = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Canseru->setObjectName(QStringLiteral("Canseru"));
    Canseru->setGeometry(tw(1230), tw(120), tw(915), tw(375));
    setCancelButton(Canseru);

    Title = new QLabel(QStringLiteral("質問事項"), this);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setGeometry(tw(2880), tw(195), tw(6285), tw(450));
    QFont big = font();
    big.setBold(true);
    big.setPointSize(14);
    Title->setFont(big);

    auto* note = new QLabel(
        QStringLiteral(
            "専門家へのご質問を入力して下さい。データ確認依頼の際、同時に送信されます。\n"
            "確認後のデータ返信の際、「お答え・アドバイス」としてお返しいたします。"),
        this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setFrameShape(QFrame::Panel);
    note->setFrameShadow(QFrame::Sunken);
    note->setGeometry(tw(180), tw(840), tw(9210), tw(780));
    note->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    auto* qCaption = new QLabel(QStringLiteral("質問事項"), this);
    qCaption->setObjectName(QStringLiteral("Label2"));
    qCaption->setGeometry(tw(180), tw(1815), tw(2000), tw(285));
    // The input method follows the desktop: the boxes take Japanese text.
    Situmon = new QPlainTextEdit(this);
    Situmon->setObjectName(QStringLiteral("Situmon"));
    Situmon->setGeometry(tw(180), tw(2115), tw(9210), tw(1815));
    // Tab moves on instead of typing a tab character; without this the tab order set below could
    // not be followed out of the box.
    Situmon->setTabChangesFocus(true);

    auto* aCaption = new QLabel(QStringLiteral("お答え、アドバイス"), this);
    aCaption->setObjectName(QStringLiteral("Label3"));
    aCaption->setGeometry(tw(210), tw(4230), tw(2000), tw(285));
    Hensin = new QPlainTextEdit(this);
    Hensin->setObjectName(QStringLiteral("Hensin"));
    Hensin->setGeometry(tw(210), tw(4530), tw(9210), tw(2115));
    Hensin->setTabChangesFocus(true);

    setTabOrder(Situmon, Hensin);
    setTabOrder(Hensin, Tojiru);
    setTabOrder(Tojiru, Canseru);

    connect(Tojiru, &QPushButton::clicked, this, [this] { Tojiru_Click(); });
    connect(Canseru, &QPushButton::clicked, this, [this] { Canseru_Click(); });
    Form_Load();
    Situmon->setFocus();
}

QVariant Frm_QandA::StoredText(const QString& crlfText) {
    static const QRegularExpression blankLines(QStringLiteral("^(\\r\\n){1,5}$"));
    QString trimmed = crlfText;
    while (trimmed.startsWith(QLatin1Char(' '))) trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char(' '))) trimmed.chop(1);
    // The trimmed copy serves only this test; text that passes keeps its outer blanks. A blank
    // followed by one CR LF trims to the bare line break and gives Null, whereas "\r\n \r\n", with
    // a blank between the breaks, does not match and is stored.
    if (trimmed.isEmpty() || blankLines.match(trimmed).hasMatch()) return QVariant();
    return crlfText;
}

void Frm_QandA::Form_Load() {
    db::Connection c = db::OpenMainDatabase();
    db::Statement s = c.prepare(
        QStringLiteral("SELECT タイトル, 質問, アドバイス FROM QandA WHERE 決算期=? AND QNo=?;"));
    s.bindAll(int(GLB.GLB_Kessanki), int(GLB.GLB_QNo));
    // Without a row the title keeps the caption from the constructor and both boxes stay empty.
    if (s.next()) {
        Title->setText(textOrEmpty(s.value(0)));
        Situmon->setPlainText(fromStored(textOrEmpty(s.value(1))));
        Hensin->setPlainText(fromStored(textOrEmpty(s.value(2))));
    }
    // Taken from the boxes, not from the columns, so that the later comparison sees text that went
    // through the same widget. It stands outside the branch, so a missing row gives empty texts to
    // compare with.
    loadedQuestion_ = Situmon->toPlainText();
    loadedAdvice_ = Hensin->toPlainText();
}

void Frm_QandA::Tojiru_Click() {
    const QVariant question = StoredText(toStored(Situmon->toPlainText()));
    const QVariant advice = StoredText(toStored(Hensin->toPlainText()));
    {
        // The connection lives only in this block, so it is gone before QandA_Exists is called
        // below.
        db::Connection c = db::OpenMainDatabase();
        const int period = GLB.GLB_Kessanki;
        const int qno = GLB.GLB_QNo;
        const bool exists =
            c.scalar(QStringLiteral("SELECT 1 FROM QandA WHERE 決算期=? AND QNo=?;"), {period, qno})
                .isValid();
        // An existing row is updated even when both values are Null, which is how emptied boxes
        // clear the stored text; its title is left alone.
        if (exists) {
            c.run(QStringLiteral("UPDATE QandA SET 質問=?, アドバイス=? WHERE 決算期=? AND QNo=?;"),
                  {question, advice, period, qno});
        } else if (question.isValid() || advice.isValid()) {
            // A period without the screen's row would otherwise lose what
            // was typed; the row gets the title the dialog showed.
            c.run(QStringLiteral("INSERT INTO QandA (決算期, QNo, タイトル, 質問, アドバイス) "
                                 "VALUES (?, ?, ?, ?, ?);"),
                  {period, qno, Title->text(), question, advice});
        }
    }
    // Must follow the write, so that the picture reflects what was just saved.
    platform::setQandAPicture(GLB.GLB_QandAOwner, QandA_Exists(GLB.GLB_QNo) != kFalse);
    unloadSelf();
}

void Frm_QandA::Canseru_Click() {
    // Texts are compared, not keystrokes: typing a letter and deleting it again asks nothing.
    if (Situmon->toPlainText() != loadedQuestion_ || Hensin->toPlainText() != loadedAdvice_) {
        platform::beep();
        const platform::Answer a =
            platform::msgBox(QStringLiteral("質問データを保存せずに終了します。よろしいですか？"),
                             platform::Buttons::YesNo, platform::Icon::Exclamation,
                             QStringLiteral("編集破棄確認"), 2, this);
        if (a != platform::Answer::Yes) return;
    }
    unloadSelf();
}

void Frm_QandA::closeEvent(QCloseEvent* event) {
    // The close box does what ｷｬﾝｾﾙ does.
    event->ignore();
    // The event is refused first because the user may still answer No; the closing itself is left
    // to unloadSelf.
    Canseru_Click();
}

}  // namespace app
