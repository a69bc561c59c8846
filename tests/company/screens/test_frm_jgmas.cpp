/*
 * Drives the Frm_Jgmas window with key, mouse and clipboard input and checks what reaches the
 * jigyo_mas record, the list of periods and GLB. Each test first builds its own company file and
 * then the window, because the window loads the record when it is constructed. A MessageRecorder
 * takes the place of the message boxes: answers are queued before the event that asks, and the
 * boxes and beeps are read afterwards. Edits stay in the window until Cmd_Excute saves them,
 * except that leaving the period field with another number renumbers the periods and writes the
 * record at once. Where an action must be refused, a dump of the file taken beforehand is compared
 * with one taken after it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "CompanyFixture.h"
#include "PeriodScreen.h"
#include "WindowWait.h"
#include "company/screens/Frm_Jgmas.h"
#include "database/Openers.h"
#include "platform/EntryFields.h"
#include "platform/MessageBox.h"

using platform::Answer;

namespace {

// Finds a box by its object name. A wrong name ends the run here with the name in the message,
// instead of a null pointer failing later in the test.
QLineEdit* box(QWidget& w, const QString& name) {
    QLineEdit* e = w.findChild<QLineEdit*>(name);
    if (!e) qFatal("no box %s", qPrintable(name));
    return e;
}

// Focus moves and focus colours need an active window, so the tests that check them wait here
// first. It uses qFatal because a QVERIFY would return from this helper alone and let the test go
// on.
void showActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w, kWindowWait)) qFatal("window not active");
}

// What a message box or another window does to the window beneath it: the
// activation goes away and comes back, the focus leaving the window's box
// and returning to it with Qt::ActiveWindowFocusReason.
void activationRoundTrip(QWidget& w) {
    // This second window lives until the end of the function, so it is destroyed only after w is
    // active again.
    QLineEdit other;
    showActive(other);
    // Makes sure the focus really left w. Otherwise the round trip would test nothing.
    if (w.isAncestorOf(QApplication::focusWidget())) qFatal("focus stayed in the window");
    showActive(w);
}

// Enters a box as a user would. The reason matters: it must not be ActiveWindowFocusReason, which
// the window does not treat as entering the field anew. A failed comparison marks the test as
// failed but returns only from this helper.
void focus(QLineEdit* e) {
    e->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), e);
}

// Reads one column of the record over a new connection, so the result is what the window has
// written to the file and not what it still shows. A column name cannot be bound as a parameter,
// so it is put into the statement text.
QVariant record(const QString& column) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM jigyo_mas;").arg(column));
}

}  // namespace

class TestFrmJgmas : public QObject {
    Q_OBJECT
  private slots:
    void loadsTheRecord() {
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        Frm_Jgmas w;
        QCOMPARE(box(w, QStringLiteral("Syamei"))->text(), QStringLiteral("ドルヴァン建設"));
        QVERIFY(box(w, QStringLiteral("Syamei"))->isReadOnly());
        QCOMPARE(box(w, QStringLiteral("Ks_ki"))->text(), QStringLiteral("5"));
        QCOMPARE(box(w, QStringLiteral("KsTuki_Ed"))->text(), QStringLiteral("3"));
        // A field without a stored value opens as an empty box.
        QVERIFY(box(w, QStringLiteral("Yu1"))->text().isEmpty());
        QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("En"))->isChecked());
        // Input methods are off for the number box, where full-width characters would be refused,
        // and on for the address, which needs Japanese text.
        QVERIFY(!box(w, QStringLiteral("Ks_ki"))->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(box(w, QStringLiteral("Syozai"))->testAttribute(Qt::WA_InputMethodEnabled));
    }

    // The locked name of 20 characters, the most the box takes, is read
    // from its start: "株式会社…" never shows as "式会社…".
    void aLockedNameShowsItsStart() {
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        // The fifth character lies outside the basic plane and takes two QChars, so these 20
        // characters are 21 QChars long. A limit counted in QChars would cut off the last one.
        const QString name = QStringLiteral("株式会社𠮷田房総臨海土木建設工業千葉支社");
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE jigyo_mas SET 事業所名=?;"), {name});
        }
        Frm_Jgmas w;
        showActive(w);
        QLineEdit* syamei = box(w, QStringLiteral("Syamei"));
        // A line edit settles its horizontal scroll when it paints and keeps the cursor in view.
        // With the cursor at 0 the start of the name is what shows.
        syamei->repaint();
        QCOMPARE(syamei->text(), name);
        QCOMPARE(syamei->cursorPosition(), 0);
    }

    void keyFilter_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // A refused character beeps once and is skipped, and typing goes on after it: "1a2" leaves
        // "12".
        QTest::newRow("postcode drops letters") << "Yu1"
                                                << "1a2"
                                                << "12" << 1;
        // Characters beyond the length limit are dropped without a beep, unlike characters of the
        // wrong kind.
        QTest::newRow("postcode limit") << "Yu2"
                                        << "123456"
                                        << "1234" << 0;
        QTest::newRow("legal form 2") << "HoKo"
                                      << "2"
                                      << "2" << 0;
        // HoKo takes 1 or 2, so a 3 is refused although it is a digit.
        QTest::newRow("legal form 3") << "HoKo"
                                      << "3"
                                      << "" << 1;
        // The 2 would be a valid character, but the box is full after the 1. The length limit
        // applies, and there is no beep.
        QTest::newRow("legal form limit") << "HoKo"
                                          << "12"
                                          << "1" << 0;
        QTest::newRow("period minus") << "Ks_ki"
                                      << "-7"
                                      << "7" << 1;
        // A full-width digit counts as a wrong character, so a test for any Unicode digit would be
        // too wide for this filter.
        QTest::newRow("start day full-width") << "KsHi_St"
                                              << "１"
                                              << "" << 1;
        QTest::newRow("address any") << "Syozai"
                                     << "東京1-2"
                                     << "東京1-2" << 0;
        QTest::newRow("telephone any") << "Tel"
                                       << "03-1234"
                                       << "03-1234" << 0;
    }
    void keyFilter() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        Frm_Jgmas w;
        QLineEdit* e = box(w, field);
        // The record fills some of these boxes, Ks_ki with 5 and HoKo with 1. Their text would
        // otherwise use up the length limit or mix with what is typed.
        e->clear();
        platform::MessageRecorder boxes;
        for (QChar ch : typed) {
            // Characters such as 東 have no key code, so the event carries just the text. It is
            // sent straight to the box, which is why the window need not be shown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
        }
        QCOMPARE(e->text(), text);
        QCOMPARE(boxes.beeps(), beeps);
        // The filter answers with a beep alone and opens no message box.
        QVERIFY(boxes.boxes().empty());
    }

    // Pasted text meets the key filter's rules: digits boxes refuse what has
    // other characters, and line breaks go as a typed Enter would.
    void pastedText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << "Yu1"
                                << "123"
                                << "123";
        // One wrong character refuses the whole paste. Typing the same text would have kept the
        // 12.
        QTest::newRow("with a letter") << "Yu1"
                                       << "12a"
                                       << "";
        QTest::newRow("full-width") << "Yu1"
                                    << "１２"
                                    << "";
        // The line break is removed before the digits are checked, so a number copied with its
        // line end is still accepted.
        QTest::newRow("number with CR LF") << "Yu1"
                                           << "12\r\n"
                                           << "12";
        // A break inside the text disappears without leaving a space.
        QTest::newRow("name with CR LF") << "Daihyo"
                                         << "山田\r\n太郎"
                                         << "山田太郎";
    }
    void pastedText() {
        QFETCH(QString, field);
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        Frm_Jgmas w;
        QLineEdit* e = box(w, field);
        QApplication::clipboard()->setText(clipboard);
        platform::MessageRecorder boxes;
        // Pastes with the keyboard shortcut, so the text takes the box's own paste route instead
        // of setText, which would put it in directly.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), text);
    }

    void enterUpDownOrder_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Yu1 Enter") << "Yu1" << int(Qt::Key_Return) << "Yu2";
        // Yu1 is the first box of the order and HoKo the last, so Up from the one and Enter from
        // the other wrap around.
        QTest::newRow("Yu1 Up wraps") << "Yu1" << int(Qt::Key_Up) << "HoKo";
        QTest::newRow("HoKo Enter wraps") << "HoKo" << int(Qt::Key_Enter) << "Yu1";
        QTest::newRow("EMail Down") << "EMail" << int(Qt::Key_Down) << "Ks_ki";
        QTest::newRow("Ks_ki Enter") << "Ks_ki" << int(Qt::Key_Return) << "Ksnen_St";
        QTest::newRow("KsHi_St Down") << "KsHi_St" << int(Qt::Key_Down) << "Ksnen_Ed";
        // Up does not simply reverse Down here: Down from KsHi_St leads to Ksnen_Ed, but Up from
        // Ksnen_Ed goes to Ksnen_St.
        QTest::newRow("end year Up to start year") << "Ksnen_Ed" << int(Qt::Key_Up) << "Ksnen_St";
        QTest::newRow("Daihyo_Yaku Up") << "Daihyo_Yaku" << int(Qt::Key_Up) << "Daihyo";
    }
    void enterUpDownOrder() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        Frm_Jgmas w;
        showActive(w);
        // The window opens with the focus in the first box of the order.
        QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("Yu1")));
        focus(box(w, from));
        QCOMPARE(box(w, from)->palette().color(QPalette::Base),
                 platform::EntryFields::focusColour());
        platform::MessageRecorder boxes;
        QTest::keyClick(box(w, from), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), box(w, to));
        // The box that was left must lose its focus colour again.
        QCOMPARE(box(w, from)->palette().color(QPalette::Base), QColor(Qt::white));
        // Some rows leave the period field. With its number unchanged this must ask nothing.
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(boxes.beeps(), 0);
    }

    void saveRefusals_data() {
        QTest::addColumn<QString>("changed");  // a box, or "units"
        QTest::addColumn<QString>("text");     // what the box is given; empty clears it
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("period")
            << "Ks_ki"
            << ""
            << "決算期が入力されていません。必須項目です。\n\n入力してください。"
            << "決算期入力確認";
        QTest::newRow("legal form")
            << "HoKo"
            << ""
            << "法人・個人識別が入力されていません。必須項目です。\n\n入力してください。"
            << "法人・個人識別入力確認";
        QTest::newRow("end month")
            << "KsTuki_Ed"
            << ""
            << "決算期間の終了年月が入力されていません。Ｘ１の加点修正識別に必要です。"
               "\n\n入力してください。"
            << "決算期間終了入力確認";
        QTest::newRow("no unit")
            << "units"
            << ""
            << "処理単位が（円、千円、百万円）が指定されていません。\n\n指定してください。"
            << "処理単位指定確認";
        // A number the periods do not carry, put there without the field ever
        // being left (as a record written by an earlier fault opens).
        QTest::newRow("period without its row")
            << "Ks_ki"
            << "8"
            << "第8期は登録されている決算期ではありません。\n\n決算期を確認してください。"
            << "決算期入力エラー";
    }
    void saveRefusals() {
        QFETCH(QString, changed);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        Frm_Jgmas w;
        showActive(w);
        // An edit that is valid in itself. If a refused save wrote part of the record, the dump
        // compared at the end would show this address.
        box(w, QStringLiteral("Syozai"))->setText(QStringLiteral("札幌市"));
        if (changed == QLatin1String("units")) {
            // En is the unit ticked on loading, so clearing it leaves no unit chosen.
            w.findChild<QCheckBox*>(QStringLiteral("En"))->setChecked(false);
        } else {
            // setText passes by the key filter and does not move the focus, so the value reaches
            // the save without the checks made on leaving a field.
            box(w, changed)->setText(text);
        }
        // Taken after the edits, which so far exist only in the window.
        const QString before = fixture::dumpMain();
        platform::MessageRecorder boxes;
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmd_Excute")), Qt::LeftButton);
        // Exactly one box: the save stops at its first refusal.
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, message);
        QCOMPARE(boxes.boxes()[0].title, title);
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Exclamation);
        QVERIFY(boxes.boxes()[0].beeped);
        QVERIFY(w.isVisible());
        QVERIFY(!w.saved());
        QCOMPARE(fixture::dumpMain(), before);
    }

    void saveWritesTheRecord() {
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        // Stored longer than their boxes take (the name 20, the title 25):
        // shown and saved whole.
        const QString name = QStringLiteral("株式会社桜川土木建設工業ホールディングス東日本");
        const QString title =
            QStringLiteral("代表取締役社長兼最高経営責任者兼最高執行責任者兼技術本部長");
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE jigyo_mas SET 事業所名=?, 代表者役職=?;"), {name, title});
        }
        Frm_Jgmas w;
        QCOMPARE(box(w, QStringLiteral("Syamei"))->text(), name);
        QCOMPARE(box(w, QStringLiteral("Daihyo_Yaku"))->text(), title);
        // The spy must be connected before the save, since it counts only the signals sent after
        // that.
        QSignalSpy names(&w, &Frm_Jgmas::companyNameChanged);
        showActive(w);
        box(w, QStringLiteral("Syozai"))->setText(QStringLiteral("札幌市"));
        box(w, QStringLiteral("KsHi_Ed"))->clear();
        // Ticking one unit clears the other, so the line below expects En to be off without
        // touching it.
        w.findChild<QCheckBox*>(QStringLiteral("Sen"))->setChecked(true);
        QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("En"))->isChecked());
        platform::MessageRecorder boxes;
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmd_Excute")), Qt::LeftButton);
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.saved() && w.changed() && !w.legalFormConverted());
        QCOMPARE(names.count(), 1);
        QCOMPARE(record(QStringLiteral("所在地")).toString(), QStringLiteral("札幌市"));
        QCOMPARE(record(QStringLiteral("事業所名")).toString(), name);
        QCOMPARE(record(QStringLiteral("代表者役職")).toString(), title);
        // An empty box is stored as Null, both for a field that was empty from the start and for
        // the day cleared above.
        QVERIFY(record(QStringLiteral("ビル名")).isNull());
        QVERIFY(record(QStringLiteral("決算期終了日")).isNull());
        // The ticked box Sen is stored as unit 2.
        QCOMPARE(record(QStringLiteral("単位")).toInt(), 2);
        // The save also leaves the legal form in GLB, not just in the record.
        QCOMPARE(GLB.GLB_HoKoKbn.toInt(), 1);
    }

    // Leaving the period field with another number renumbers every period
    // and writes the record at once; Cancel afterwards keeps both.
    void leavingThePeriodFieldRenumbers() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        Frm_Jgmas w;
        QSignalSpy periods(&w, &Frm_Jgmas::periodChanged);
        showActive(w);
        QLineEdit* ki = box(w, QStringLiteral("Ks_ki"));
        // The field must be entered before its text changes, because a change is judged against
        // the number it had on entry.
        focus(ki);
        ki->setText(QStringLiteral("7"));
        // An edit in another box shows that the write made with the renumbering covers the whole
        // record and not the period alone.
        box(w, QStringLiteral("Tanto"))->setText(QStringLiteral("山田"));
        platform::MessageRecorder boxes;
        // One answer is enough for two boxes: the first asks for confirmation, the second just
        // announces the save.
        boxes.answer(Answer::Yes);
        QTest::keyClick(ki, Qt::Key_Return);
        QCOMPARE(boxes.boxes().size(), size_t(2));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("決算期変更確認"));
        QCOMPARE(boxes.boxes()[1].text, QStringLiteral("編集中のデータを一旦保存します。"));
        QCOMPARE(boxes.boxes()[1].title, QStringLiteral("保存確認"));
        QCOMPARE(periods.count(), 1);
        QCOMPARE(periods.at(0).at(0).toInt(), 7);
        QCOMPARE(int(GLB.GLB_Kessanki), 7);
        QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("Ksnen_St")));
        {
            db::Connection c = db::OpenMainDatabase();
            // Every period moves by the same distance. From 5 to 7 is 2, so 3, 4, 5 become 5, 6,
            // 7.
            QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("5,6,7"));
        }
        QCOMPARE(record(QStringLiteral("処理決算期")).toInt(), 7);
        QCOMPARE(record(QStringLiteral("担当者名")).toString(), QStringLiteral("山田"));

        boxes.clear();
        boxes.answer(Answer::Yes);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmd_Cancel")), Qt::LeftButton);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("編集中の自社情報を保存せずに終了します。よろしいですか？"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("編集破棄確認"));
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // saved() stands for the save button alone. The renumbering shows in renumbered() and
        // changed(), so changed() is true even after Cancel.
        QVERIFY(w.renumbered() && w.changed() && !w.saved());
        QCOMPARE(record(QStringLiteral("処理決算期")).toInt(), 7);
    }

    // A work screen open on the current period saves under it before the
    // periods move, so that its values move with their year.
    void renumberingClosesTheOpenScreens() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        // Opens a work screen holding the value 25, which is not yet in the file.
        fixture::openPeriodScreen(25);
        Frm_Jgmas w;
        showActive(w);
        QLineEdit* ki = box(w, QStringLiteral("Ks_ki"));
        focus(ki);
        ki->setText(QStringLiteral("7"));
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        QTest::keyClick(ki, Qt::Key_Return);
        QCOMPARE(int(GLB.GLB_Kessanki), 7);
        // Closed by the operation itself, or now, as the user would.
        const bool leftOpen = platform::screens::isLoaded(fixture::kPeriodScreen);
        platform::screens::unloadAll();
        db::Connection c = db::OpenMainDatabase();
        // The value belongs to the year that was period 5 and is now period 7. Had the screen
        // saved after the move under its old number, the 25 would stand at 5, which is now another
        // year.
        QCOMPARE(fixture::element111(c), QStringLiteral("5:∅,6:∅,7:25"));
        QVERIFY(!leftOpen);
    }

    void periodFieldGetsItsNumberBack_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("answers");  // 1 Yes, 0 No
        QTest::addColumn<QString>("lastMessage");
        // No answer is queued, because an empty field leads to a plain notice and not to a
        // question.
        QTest::newRow("emptied") << "" << QList<int>{}
                                 << "決算期は省略できません。必須項目です。\n\n"
                                    "個人事業の場合も事業年度等として入力してください。";
        QTest::newRow("declined")
            << "9" << QList<int>{0}
            << "決算期が変更されました。既に入力されている全てのデータを変更します。"
               "よろしいですか？";
        // From 5 to 1 is a move by −4, which would take period 3 to −1. The question comes first,
        // so a Yes is needed to reach this refusal.
        QTest::newRow("below 0") << "1" << QList<int>{1}
                                 << "既に登録されている決算期がマイナスになります。\n\n"
                                    "この決算期には変更できません。";
    }
    void periodFieldGetsItsNumberBack() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, answers);
        QFETCH(QString, lastMessage);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        Frm_Jgmas w;
        showActive(w);
        QLineEdit* ki = box(w, QStringLiteral("Ks_ki"));
        focus(ki);
        ki->setText(typed);
        const QString before = fixture::dumpMain();
        platform::MessageRecorder boxes;
        for (int a : answers) boxes.answer(a ? Answer::Yes : Answer::No);
        // Down would normally go on to the next box. After a refusal the focus must stay in the
        // field, with the old number back in it.
        QTest::keyClick(ki, Qt::Key_Down);
        QVERIFY(!boxes.boxes().empty());
        QCOMPARE(boxes.boxes().back().text, lastMessage);
        QCOMPARE(ki->text(), QStringLiteral("5"));
        QCOMPARE(QApplication::focusWidget(), ki);
        QCOMPARE(fixture::dumpMain(), before);
        QCOMPARE(int(GLB.GLB_Kessanki), 5);
        QVERIFY(!w.changed());
    }

    // A message box or another window taking the activation away and giving
    // it back does not enter the period field anew: the number typed before
    // stays a change, the field is still left with the question, and the
    // record never names a period that Ks_Ki does not list.
    void periodSurvivesAnActivationRoundTrip_data() {
        QTest::addColumn<QString>("route");  // how the field is left
        QTest::addColumn<bool>("yes");
        QTest::newRow("Enter, confirmed") << "Enter" << true;
        QTest::newRow("Tab, confirmed") << "Tab" << true;
        QTest::newRow("click on a box, declined") << "click" << false;
        QTest::newRow("保存終了, confirmed") << "保存終了" << true;
        QTest::newRow("保存終了, declined") << "保存終了" << false;
    }
    void periodSurvivesAnActivationRoundTrip() {
        QFETCH(QString, route);
        QFETCH(bool, yes);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        Frm_Jgmas w;
        showActive(w);
        QLineEdit* ki = box(w, QStringLiteral("Ks_ki"));
        focus(ki);
        // Selects the 5 so that the typed 7 replaces it. Otherwise the key would add to the old
        // number.
        ki->selectAll();
        platform::MessageRecorder boxes;
        QTest::keyClicks(ki, QStringLiteral("7"));
        // Escape asks whether to discard the edits. The No keeps the window open with the 7 still
        // typed and not yet confirmed.
        boxes.answer(Answer::No);
        QTest::keyClick(ki, Qt::Key_Escape);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("編集破棄確認"));
        activationRoundTrip(w);
        QCOMPARE(QApplication::focusWidget(), ki);
        QCOMPARE(ki->text(), QStringLiteral("7"));

        // Drops the Escape question, so that the first box recorded from here on is the one asked
        // on leaving the field.
        boxes.clear();
        boxes.answer(yes ? Answer::Yes : Answer::No);
        // The route 保存終了 has no branch of its own: the click on the save button further down is
        // what leaves the field.
        if (route == QLatin1String("Enter")) {
            QTest::keyClick(ki, Qt::Key_Return);
        } else if (route == QLatin1String("Tab")) {
            QTest::keyClick(ki, Qt::Key_Tab);
        } else if (route == QLatin1String("click")) {
            QTest::mouseClick(box(w, QStringLiteral("Tanto")), Qt::LeftButton);
        }
        // The click that left the field goes on once the question is
        // answered; after the other routes the user saves.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmd_Excute")), Qt::LeftButton);
        QVERIFY(!boxes.boxes().empty());
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("決算期変更確認"));
        // Declining does not stop the save. The field has its 5 back by then, and the record is
        // written with that number.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(record(QStringLiteral("処理決算期")).toInt(), yes ? 7 : 5);
        QCOMPARE(int(GLB.GLB_Kessanki), yes ? 7 : 5);
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")),
                 yes ? QStringLiteral("5,6,7") : QStringLiteral("3,4,5"));
    }

    void sameNumberStartsNothing() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        Frm_Jgmas w;
        showActive(w);
        QLineEdit* ki = box(w, QStringLiteral("Ks_ki"));
        focus(ki);
        // The comparison is by number and not by text, so "05" is still period 5 and nothing is
        // asked.
        ki->setText(QStringLiteral("05"));
        platform::MessageRecorder boxes;
        QTest::keyClick(ki, Qt::Key_Return);
        QVERIFY(boxes.boxes().empty());
        QVERIFY(!w.changed());
    }

    void legalFormChange_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void legalFormChange() {
        QFETCH(bool, yes);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        Frm_Jgmas w;
        showActive(w);
        // Set without leaving the box. The question about the legal form comes with the save, not
        // with the change of field.
        box(w, QStringLiteral("HoKo"))->setText(QStringLiteral("2"));
        const QString before = fixture::dumpMain();
        platform::MessageRecorder boxes;
        boxes.answer(yes ? Answer::Yes : Answer::No);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmd_Excute")), Qt::LeftButton);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("法人・個人識別が変更されました。既に入力されている全ての"
                                "データを消去します。よろしいですか？"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("法人・個人変更確認"));
        // The second button is the default, so Enter alone does not pick the first one and erase
        // the data.
        QCOMPARE(boxes.boxes()[0].defaultButton, 2);
        db::Connection c = db::OpenMainDatabase();
        if (yes) {
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QVERIFY(w.legalFormConverted());
            // Of the periods 3, 4 and 5 only the current one is left after the conversion.
            QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("5"));
            QCOMPARE(record(QStringLiteral("法人個人識別")).toInt(), 2);
            QCOMPARE(GLB.GLB_HoKoKbn.toInt(), 2);
            // No account may keep a name that differs from its 個人科目名. IS NOT also counts a row
            // where just one of the two is Null, which <> would pass over.
            QCOMPARE(
                c.scalar(QStringLiteral(
                             "SELECT count(*) FROM Ks_Zaihyo WHERE 建設科目名 IS NOT 個人科目名;"))
                    .toInt(),
                0);
        } else {
            QVERIFY(w.isVisible());
            // Declining puts the stored legal form back and returns the focus to its box, with the
            // window open for further editing.
            QCOMPARE(box(w, QStringLiteral("HoKo"))->text(), QStringLiteral("1"));
            QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("HoKo")));
            QCOMPARE(fixture::dump(c), before);
        }
    }

    void cancelDeclinedKeepsTheWindow() {
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        Frm_Jgmas w;
        showActive(w);
        platform::MessageRecorder boxes;
        // Nothing has been edited, yet Escape still asks. No answer is queued either, so the
        // window staying open shows that it closes only on a confirmed question.
        QTest::keyClick(box(w, QStringLiteral("Yu1")), Qt::Key_Escape);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("編集破棄確認"));
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestFrmJgmas)
#include "test_frm_jgmas.moc"
