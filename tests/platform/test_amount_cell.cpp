// The amount box: what typing, chords, pasting, dropping, an input method
// and undoing may leave in it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "platform/AmountCell.h"
#include "platform/MessageBox.h"

using platform::AmountCell;

namespace {

// Key presses with their characters; QTest knows no keys for characters
// beyond ASCII.
void type(QWidget* w, const QString& text) {
    // Sends one character at a time, so each is judged against the text that the one before it
    // left. The events are handled before sendEvent returns, so the caller can compare the text
    // straight away.
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(w, QString(ch));
            continue;
        }
        // The box sees a key without a known code and has only the event's text to go by, as with
        // a full-width digit.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

// A key pressed with a modifier held, carrying the character the keyboard
// gives it.
void chord(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // The text is sent although a modifier is held. A box that looked at the text alone would take
    // the digit of Alt+9, so these presses prove that the modifier is looked at too.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

}  // namespace

// Each way into the box has its own test, and all expect the same rules: digits, a minus only in
// front and only where negatives are allowed, at most eleven characters. A refusal leaves the text
// as it was and beeps once, which MessageRecorder counts. Typing is judged character by character,
// while pasted, committed or dropped text goes in whole or not at all.
class TestAmountCell : public QObject {
    Q_OBJECT
  private slots:
    // Typed at the end of the text the box holds.
    void typing_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        // Passed to the box's constructor: whether it takes a minus at all.
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << ""
                                << "1234567" << true << "1234567" << 0;
        QTest::newRow("leading minus") << ""
                                       << "-50" << true << "-50" << 0;
        QTest::newRow("minus behind digits") << "5"
                                             << "-" << true << "5" << 1;
        // The refused minus does not hold up what follows: the 5 still goes in, and there is one
        // beep for the one character refused.
        QTest::newRow("minus without negatives") << ""
                                                 << "-5" << false << "5" << 1;
        QTest::newRow("letter") << ""
                                << "1a2" << true << "12" << 1;
        // A typed separator is refused with a beep, while separators in pasted text are dropped
        // silently.
        QTest::newRow("separator") << "1"
                                   << ",2" << true << "12" << 1;
        QTest::newRow("full-width digit") << ""
                                          << "１" << true << "" << 1;
        // The first eleven digits stay and only the twelfth is refused. The same twelve digits
        // pasted in one go leave the box empty.
        QTest::newRow("twelfth character") << ""
                                           << "123456789012" << true << "12345678901" << 1;
        // Twelve characters are typed, the minus and eleven digits, so the last digit is the one
        // too many.
        QTest::newRow("minus counts in the eleven") << ""
                                                    << "-12345678901" << true << "-1234567890" << 1;
        // A stored amount longer than a user may type can be shortened only.
        QTest::newRow("longer stored amount") << "123456789012"
                                              << "3" << true << "123456789012" << 1;
        // The program's separators stand, and a letter still gets no further.
        QTest::newRow("letter behind a shown amount") << "1,234"
                                                      << "a5" << true << "1,234" << 2;
        // setText is not filtered: the stored minus stays though the box allows none. A digit can
        // still be added behind it, and only the newly typed minus beeps.
        QTest::newRow("stored negative without negatives") << "-500"
                                                           << "1-" << false << "-5001" << 1;
    }
    // The stored text is put in by setText, as a program would do it, and the cursor moved to its
    // end, so that only the typed characters meet the filter.
    void typing() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, negative);
        QFETCH(QString, after);
        QFETCH(int, beeps);
        // Made before the first key, so that every beep of the test is counted.
        platform::MessageRecorder boxes;
        AmountCell cell(nullptr, negative);
        cell.setText(before);
        cell.end(false);
        type(&cell, typed);
        QCOMPARE(cell.text(), after);
        QCOMPARE(boxes.beeps(), beeps);
    }

    // Fourteen characters become thirteen, still more than may be typed, so the length limit must
    // not stand in the way of deleting. The separators are left where they are and not set anew.
    void shorteningALongStoredAmount() {
        platform::MessageRecorder boxes;
        AmountCell cell;
        cell.setText(QStringLiteral("12,345,678,901"));
        cell.end(false);
        QTest::keyClick(&cell, Qt::Key_Backspace);
        QCOMPARE(cell.text(), QStringLiteral("12,345,678,90"));
        QCOMPARE(boxes.beeps(), 0);
    }

    // Pasted into the box holding `before`, at its end.
    void pasting_data() {
        // There is no column for beeps: pasting() works out from the other columns whether a beep
        // is due.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::newRow("separators") << ""
                                    << "1,234,567"
                                    << "1234567";
        // Cells copied from a spreadsheet end in a line break, which is dropped like the blanks in
        // the next row.
        QTest::newRow("from a spreadsheet") << ""
                                            << "1,234\r\n"
                                            << "1234";
        QTest::newRow("negative with blanks") << ""
                                              << " -500 "
                                              << "-500";
        // Accepted although it is no number yet, since digits may follow.
        QTest::newRow("lone minus") << ""
                                    << "-"
                                    << "-";
        QTest::newRow("letters") << ""
                                 << "12a"
                                 << "";
        QTest::newRow("decimals") << ""
                                  << "1.5"
                                  << "";
        QTest::newRow("full-width digits") << ""
                                           << "１２３"
                                           << "";
        // Refused as a whole. Cutting it to eleven digits would leave a different amount in the
        // box without the user seeing why.
        QTest::newRow("twelve digits") << ""
                                       << "123456789012"
                                       << "";
        // Fourteen characters on the clipboard, but the limit is applied after the separators are
        // taken out, and eleven digits fit.
        QTest::newRow("eleven digits with separators") << ""
                                                       << "12,345,678,901"
                                                       << "12345678901";
        // The clipboard text would be valid on its own. It is refused because of where it would
        // land, behind the 100.
        QTest::newRow("minus behind digits") << "100"
                                             << "-5"
                                             << "100";
        QTest::newRow("digits behind digits") << "100"
                                              << "25"
                                              << "10025";
        // One more digit would fit, but ten and two make twelve, so neither goes in.
        QTest::newRow("digits behind digits beyond eleven") << "1234567890"
                                                            << "12"
                                                            << "1234567890";
        QTest::newRow("letter among digits") << ""
                                             << "12a34"
                                             << "";
    }
    void pasting() {
        QFETCH(QString, before);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        platform::MessageRecorder boxes;
        AmountCell cell;
        cell.setText(before);
        cell.end(false);
        QApplication::clipboard()->setText(clipboard);
        // Goes through the key handling of the box, so it tests the shortcut as well as the
        // filter.
        QTest::keyClick(&cell, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell.text(), after);
        // Worked out from the row's columns and not from the box: an unchanged text with something
        // on the clipboard means a refusal and one beep. A clipboard with nothing but blanks would
        // be expected to stay silent.
        const bool refused = after == before && !clipboard.trimmed().isEmpty();
        QCOMPARE(boxes.beeps(), refused ? 1 : 0);
    }

    // The edit menu's paste goes through the same filter, and its menu of
    // control characters is gone.
    void pastingFromTheMenu() {
        platform::MessageRecorder boxes;
        AmountCell cell;
        cell.show();
        QApplication::clipboard()->setText(QStringLiteral("7,500"));
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                cell.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&cell, &event);
        // The menu is looked up as a child of the box, after the event above has made the box open
        // it.
        QMenu* menu = cell.findChild<QMenu*>();
        QVERIFY(menu);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions()) {
            // An entry with a menu of its own would be the one for control characters, so none may
            // have one.
            QVERIFY(!a->menu());
            // Compared by its beginning only, because the entry's text can carry the shortcut
            // behind the name.
            if (a->text().startsWith(QLatin1String("&Paste"))) paste = a;
        }
        QVERIFY(paste);
        paste->trigger();
        QCOMPARE(cell.text(), QStringLiteral("7500"));
        // The second paste uses the same entry while the menu is still open. The 7500 must survive
        // it, and a total of one beep shows that the first paste made none.
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        paste->trigger();
        QCOMPARE(cell.text(), QStringLiteral("7500"));
        QCOMPARE(boxes.beeps(), 1);
        menu->close();
    }

    // Text that reaches the box by another way than a plain key: an input
    // method's commit, a drop of text/plain. It goes in at the end of what
    // the box holds. A key with Alt or Meta held is a command: nothing goes
    // in, a digit as little as a letter, and nothing beeps.
    void otherWays_data() {
        QTest::addColumn<QString>("before");
        // Chooses the branch in otherWays(): "Alt", "Meta", "commit" or "preedit"; any other word
        // is treated as a drop.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("beeps");
        QTest::newRow("Alt+A") << "1234567"
                               << "Alt"
                               << "a" << true << "1234567" << 0;
        QTest::newRow("Meta+X") << "1234567"
                                << "Meta"
                                << "x" << true << "1234567" << 0;
        // The box is empty and takes negatives, so a plain minus would go in here. Only the Alt
        // key keeps it out.
        QTest::newRow("Alt+minus") << ""
                                   << "Alt"
                                   << "-" << true << "" << 0;
        QTest::newRow("Alt+digit") << "555"
                                   << "Alt"
                                   << "9" << true << "555" << 0;
        QTest::newRow("Meta+digit") << "12"
                                    << "Meta"
                                    << "3" << true << "12" << 0;
        QTest::newRow("committed digits") << ""
                                          << "commit"
                                          << "123" << true << "123" << 0;
        // The text is joined to what is there before it is judged: the minus in the box and 1,234
        // without its separator give -1234.
        QTest::newRow("committed with separators") << "-"
                                                   << "commit"
                                                   << "1,234" << true << "-1234" << 0;
        QTest::newRow("committed full-width digits") << ""
                                                     << "commit"
                                                     << "１２３" << true << "" << 1;
        QTest::newRow("committed kana") << "5"
                                        << "commit"
                                        << "ごひゃく" << true << "5" << 1;
        // Text still being composed is not part of the box's text, so it is not judged and nothing
        // beeps, though the same characters would be refused once committed.
        QTest::newRow("composing only") << "5"
                                        << "preedit"
                                        << "１２" << true << "5" << 0;
        QTest::newRow("dropped amount") << ""
                                        << "drop"
                                        << "1,234,567\r\n"
                                        << true << "1234567" << 0;
        QTest::newRow("dropped behind digits") << "100"
                                               << "drop"
                                               << "25" << true << "10025" << 0;
        // Nine digits fit by themselves, but with the three in the box they make twelve, so none
        // of them goes in.
        QTest::newRow("dropped beyond eleven digits") << "100"
                                                      << "drop"
                                                      << "123,456,789" << true << "100" << 1;
        QTest::newRow("dropped letters") << "100"
                                         << "drop"
                                         << "12a34" << true << "100" << 1;
        QTest::newRow("dropped negative without negatives") << ""
                                                            << "drop"
                                                            << "-5" << false << "" << 1;
    }
    void otherWays() {
        QFETCH(QString, before);
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(bool, negative);
        QFETCH(QString, after);
        QFETCH(int, beeps);
        platform::MessageRecorder boxes;
        AmountCell cell(nullptr, negative);
        // Wide enough that a point near the right edge lies behind the text, which the drop
        // further down relies on.
        cell.resize(200, 24);
        cell.show();
        cell.setText(before);
        cell.end(false);
        if (way == QLatin1String("Alt") || way == QLatin1String("Meta")) {
            // Qt's codes for letter keys are those of the capital letters, and digits and the
            // minus use their own character codes. So 'a' becomes Key_A, and '9' needs no change.
            const auto key = text.at(0).isLetter() ? Qt::Key(text.at(0).toUpper().unicode())
                                                   : Qt::Key(text.at(0).unicode());
            chord(&cell, key, way == QLatin1String("Alt") ? Qt::AltModifier : Qt::MetaModifier,
                  text);
        } else if (way == QLatin1String("commit")) {
            QInputMethodEvent event;
            event.setCommitString(text);
            // Sent straight to the box, so it arrives although the box has its input method
            // switched off, as noInputMethod() checks.
            QApplication::sendEvent(&cell, &event);
        } else if (way == QLatin1String("preedit")) {
            QInputMethodEvent event(text, {});
            QApplication::sendEvent(&cell, &event);
        } else {
            // The box takes no drops; one that reaches it all the same (a
            // window that turned them on) meets the same filter.
            cell.setAcceptDrops(true);
            QMimeData data;
            data.setText(text);
            // At the right end of the box, behind the text.
            const QPointF at(cell.width() - 4, cell.height() / 2);
            // Both actions are offered so that a wrongly accepted move would show: the source of a
            // move deletes its text once the drop counts as taken.
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            // A drop follows a drag that entered the widget, so the enter event is sent first, as
            // in a real drag.
            QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&cell, &enter);
            QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&cell, &drop);
            // A drop the box refused is answered as refused: the program the
            // text came from keeps it, even one that moves text.
            const bool taken = cell.text() != before;
            QCOMPARE(drop.isAccepted(), taken);
            // Accepting and the action are checked separately, since the source goes by the
            // action: it has to be IgnoreAction for a refused drop.
            QCOMPARE(drop.dropAction(), taken ? drop.proposedAction() : Qt::IgnoreAction);
        }
        QCOMPARE(cell.text(), after);
        QCOMPARE(boxes.beeps(), beeps);
    }

    // Undo and redo go back to texts the box took; the gate stays shut
    // behind them.
    void undoing() {
        platform::MessageRecorder boxes;
        AmountCell cell;
        cell.setText(QStringLiteral("1,234"));
        cell.end(false);
        // Deleting from a shown amount leaves "1,23", a grouping that no typing could produce.
        // Undo and redo must still bring back exactly these texts, without a beep.
        QTest::keyClick(&cell, Qt::Key_Backspace);
        QCOMPARE(cell.text(), QStringLiteral("1,23"));
        cell.undo();
        QCOMPARE(cell.text(), QStringLiteral("1,234"));
        cell.redo();
        QCOMPARE(cell.text(), QStringLiteral("1,23"));
        QCOMPARE(boxes.beeps(), 0);
        chord(&cell, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
        // A digit behind a text that holds a separator is refused, just as the 5 of "a5" behind
        // "1,234" is. The redo before it has not loosened that rule, and the Alt key before it
        // added no beep.
        type(&cell, QStringLiteral("5"));
        QCOMPARE(cell.text(), QStringLiteral("1,23"));
        QCOMPARE(boxes.beeps(), 1);

        // Setting the text also clears the undo history, so the undo below can reach only what is
        // typed from here on.
        cell.setText(QString());
        type(&cell, QStringLiteral("12"));
        cell.selectAll();
        // The 9 replaces the selected 12. One undo has to bring back the 12 in full, not an empty
        // box from between the removal and the insertion.
        type(&cell, QStringLiteral("9"));
        QTest::keyClick(&cell, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell.text(), QStringLiteral("12"));
        chord(&cell, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
        QCOMPARE(cell.text(), QStringLiteral("12"));
        // Still the one beep of the refused 5: neither the undo nor the Alt key has added another.
        QCOMPARE(boxes.beeps(), 1);
    }

    // Text dragged onto the box does not go in.
    void noDrops() {
        // Here the box keeps its own setting for drops. With drops turned on, the same 25 behind
        // 100 gives 10025 in otherWays(), so the setting alone makes the difference.
        AmountCell cell;
        cell.resize(200, 24);
        cell.show();
        cell.setText(QStringLiteral("100"));
        QMimeData data;
        data.setText(QStringLiteral("25"));
        const QPoint at(cell.width() - 4, cell.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cell, &enter);
        QVERIFY(!enter.isAccepted());
        // Sent although the enter event was refused, to show that even then the text does not
        // change.
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cell, &drop);
        QCOMPARE(cell.text(), QStringLiteral("100"));
    }

    void noInputMethod() {
        AmountCell cell;
        QVERIFY(!cell.testAttribute(Qt::WA_InputMethodEnabled));
        // Qt's line edit sets the input method attribute anew when read-only changes, so turning
        // it on and off again could bring the input method back. The check is repeated for that
        // reason.
        cell.setReadOnly(true);
        cell.setReadOnly(false);
        QVERIFY(!cell.testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!cell.acceptDrops());
    }
};

// The boxes, the menu and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestAmountCell)
#include "test_amount_cell.moc"
