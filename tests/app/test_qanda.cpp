/*
 * Drives the Frm_QandA dialog from a small owner screen and checks what it leaves behind: the
 * texts in the QandA table, the picture on the owner's button and the message boxes raised. The
 * tests that open the dialog pick the row through GLB.GLB_QNo and set log.onModal before calling
 * openQandA(). That handler plays the user while the dialog is up, and the results are read once
 * openQandA() returns. The blank-text rule is tested apart from this, by calling StoredText
 * directly.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "app/Frm_QandA.h"
#include "app/ShellScreens.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace {

// A screen with a question-and-advice button, as the work screens carry it.
class OwnerScreen : public platform::WorkScreen {
  public:
    OwnerScreen() : platform::WorkScreen(QStringLiteral("Frm_Owner")) {
        button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Cmd_QandA"));
    }
    // Owned by the screen through Qt's parent link, so it must not be deleted separately or used
    // after the screen is gone.
    QPushButton* button;
};

QString picture(const OwnerScreen& owner) { return owner.button->property("picture").toString(); }

// The column name is spliced into the SQL because a parameter cannot stand for an identifier; qno
// is bound. An invalid result can mean a NULL column or no row, so the missing-row test asks for
// QNo itself.
db::Value column(const char* name, int qno = 41) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM QandA WHERE 決算期=1 AND QNo=?;")
                        .arg(QString::fromUtf8(name)),
                    {qno});
}

}  // namespace

class TestQandA : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this before each test function and each data row, so registration has to bear
    // being repeated.
    void init() { app::registerAllScreens(); }

    // The rows mark the border between NULL and text: five line breaks in a run still count as
    // blank, six do not. Plain blanks are ignored around the breaks but not between them, and a
    // full-width blank is text.
    void blankTextIsStoredAsNull_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("null");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("three line breaks within blanks") << "  \r\n\r\n\r\n  " << true;
        QTest::newRow("five line breaks") << "\r\n\r\n\r\n\r\n\r\n" << true;
        QTest::newRow("six line breaks") << "\r\n\r\n\r\n\r\n\r\n\r\n" << false;
        QTest::newRow("blank between breaks") << "\r\n \r\n" << false;
        QTest::newRow("full-width blank") << "　" << false;
        QTest::newRow("one character") << "  \r\nA\r\n  " << false;
    }
    void blankTextIsStoredAsNull() {
        QFETCH(QString, text);
        QFETCH(bool, null);
        const QVariant stored = app::Frm_QandA::StoredText(text);
        // An invalid QVariant is what stands for NULL here, so validity must be the opposite of
        // the expected flag.
        QCOMPARE(!stored.isValid(), null);
        if (!null) QCOMPARE(stored.toString(), text);  // kept with its blanks
    }

    // The three openings share row 41 and build on each other: the second expects the text the
    // first saved, and the third turns the picture back from Cmt_N to Cmt_Y.
    void savingSetsTheOwnersPicture() {
        TestAppFolder app;
        app.createCompany(1, 1);
        GLB.GLB_QNo = 41;
        OwnerScreen owner;
        ScreenLog log;
        platform::MessageRecorder boxes;

        // Type a question with a visible character and close with 閉じる.
        log.onModal = [](QWidget* w) {
            auto* d = qobject_cast<app::Frm_QandA*>(w);
            // On failure this leaves only the handler, not the test function.
            QVERIFY(d);
            QCOMPARE(d->Title->text(), QStringLiteral("貸借対照表－流動資産"));
            QVERIFY(d->Situmon->toPlainText().isEmpty());
            d->Situmon->setPlainText(QStringLiteral(" 売掛金の扱いは？\n"));
            d->Tojiru->click();
        };
        owner.openQandA();
        QCOMPARE(GLB.GLB_QandAOwner, &owner);
        const auto show = log.firstShow();
        QVERIFY(show);
        QCOMPARE(show->top, 1300);
        QCOMPARE(show->left, 3300);
        QVERIFY(show->modality == platform::screens::Modality::Modal);
        // The editor's "\n" is stored as "\r\n", and the leading blank survives.
        QCOMPARE(column("質問").toString(), QStringLiteral(" 売掛金の扱いは？\r\n"));
        QVERIFY(!column("アドバイス").isValid());
        QCOMPARE(picture(owner), GLB.GLB_AppPath + QStringLiteral("/Cmt_Y.bmp"));
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_QandA")));

        // Reopened: the text as saved; blanked out, the row has neither.
        log.onModal = [](QWidget* w) {
            auto* d = qobject_cast<app::Frm_QandA*>(w);
            QCOMPARE(d->Situmon->toPlainText(), QStringLiteral(" 売掛金の扱いは？\n"));
            // Becomes three "\r\n" within blanks, which StoredText turns into NULL.
            d->Situmon->setPlainText(QStringLiteral("  \n\n\n  "));
            d->Tojiru->click();
        };
        owner.openQandA();
        QVERIFY(!column("質問").isValid());
        QCOMPARE(picture(owner), GLB.GLB_AppPath + QStringLiteral("/Cmt_N.bmp"));

        // Six empty lines are text.
        log.onModal = [](QWidget* w) {
            auto* d = qobject_cast<app::Frm_QandA*>(w);
            d->Hensin->setPlainText(QStringLiteral("\n\n\n\n\n\n"));
            d->Tojiru->click();
        };
        owner.openQandA();
        QCOMPARE(column("アドバイス").toString(), QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n"));
        QCOMPARE(picture(owner), GLB.GLB_AppPath + QStringLiteral("/Cmt_Y.bmp"));
        QVERIFY(boxes.boxes().empty());
    }

    void cancelAsksOnlyAfterAnEdit() {
        TestAppFolder app;
        app.createCompany(1, 1);
        GLB.GLB_QNo = 41;
        OwnerScreen owner;
        // A marker that is neither Cmt_Y nor Cmt_N, so the last check shows that cancelling left
        // the picture alone.
        platform::setButtonPicture(owner.button, QStringLiteral("before"));
        ScreenLog log;
        platform::MessageRecorder boxes;

        log.onModal = [](QWidget* w) { qobject_cast<app::Frm_QandA*>(w)->Canseru->click(); };
        owner.openQandA();
        QVERIFY(boxes.boxes().empty());

        // An edit of the answer: asked, No keeps the dialog, Yes drops the edit.
        log.onModal = [&boxes](QWidget* w) {
            auto* d = qobject_cast<app::Frm_QandA*>(w);
            d->Hensin->setPlainText(QStringLiteral("回答"));
            // The answer is set before the click because the question is asked while the click is
            // being handled.
            boxes.answer(platform::Answer::No);
            d->Canseru->click();
            QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_QandA")));
            boxes.answer(platform::Answer::Yes);
            // Escape in the text box takes the same path as Canseru, including the question.
            QTest::keyClick(d->Situmon, Qt::Key_Escape);
            QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_QandA")));
        };
        owner.openQandA();
        // One box from Canseru and one from Escape; the earlier cancel without an edit added none.
        QCOMPARE(boxes.boxes().size(), size_t(2));
        const platform::MessageRecord& ask = boxes.boxes()[0];
        QCOMPARE(ask.text, QStringLiteral("質問データを保存せずに終了します。よろしいですか？"));
        QCOMPARE(ask.title, QStringLiteral("編集破棄確認"));
        QCOMPARE(ask.icon, platform::Icon::Exclamation);
        QCOMPARE(ask.buttons, platform::Buttons::YesNo);
        QCOMPARE(ask.defaultButton, 2);
        QVERIFY(ask.beeped);
        QVERIFY(!column("アドバイス").isValid());
        QCOMPARE(picture(owner), QStringLiteral("before"));
    }

    void aMissingRowIsAddedWhenSomethingIsSaved() {
        TestAppFolder app;
        app.createCompany(1, 1);
        {
            // The inner block ends this connection before the dialog is opened.
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("DELETE FROM QandA WHERE QNo=57;"));
        }
        GLB.GLB_QNo = 57;
        OwnerScreen owner;
        ScreenLog log;
        log.onModal = [](QWidget* w) {
            auto* d = qobject_cast<app::Frm_QandA*>(w);
            // With no row to supply a title, the dialog shows this general one; saving a text
            // later writes it into the new row.
            QCOMPARE(d->Title->text(), QStringLiteral("質問事項"));
            d->Tojiru->click();
        };
        owner.openQandA();
        // Nothing typed: no row.
        QVERIFY(!column("QNo", 57).isValid());
        // The picture is set even though closing wrote no row.
        QCOMPARE(picture(owner), GLB.GLB_AppPath + QStringLiteral("/Cmt_N.bmp"));

        log.onModal = [](QWidget* w) {
            auto* d = qobject_cast<app::Frm_QandA*>(w);
            d->Situmon->setPlainText(QStringLiteral("点数を上げるには？"));
            d->Tojiru->click();
        };
        owner.openQandA();
        QCOMPARE(column("質問", 57).toString(), QStringLiteral("点数を上げるには？"));
        QCOMPARE(column("タイトル", 57).toString(), QStringLiteral("質問事項"));
        QCOMPARE(picture(owner), GLB.GLB_AppPath + QStringLiteral("/Cmt_Y.bmp"));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestQandA)
#include "test_qanda.moc"
