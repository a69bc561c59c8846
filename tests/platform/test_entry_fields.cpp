// The key moves and key filters of a window's entry cells, on a window of
// three columns by three lines and a one-digit code box above them.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <memory>

#include "WindowWait.h"
#include "platform/EntryFields.h"
#include "platform/MessageBox.h"

using platform::EntryFields;
using platform::KeyFilter;

namespace {

// Drives platform::EntryFields through a shown and active window of QLineEdits, by key, clipboard
// and drag events, and checks what each does to text, focus, beeps and signals. Every test
// function builds its own GridWindow, so no text or focus carries over from one data row to the
// next; only the clipboard is shared. The usual path is focusOn() to put text and focus in a box,
// then a MessageRecorder, then the events, then the comparisons. Recorders, spies and signal
// connections come after focusOn(), so that the setup is not counted with the result.
const std::array<QString, 3> kColumns{QStringLiteral("Z1"), QStringLiteral("Zzki"),
                                      QStringLiteral("Kijun")};
constexpr int kLines = 3;

// Z1 holds counts, Zzki and Kijun amounts; Enter in the code box "Avg" goes
// to the first cell. "Kikai" is a count box of three digits, "Name" a text
// box of five characters, both outside the order.
struct GridWindow {
    // Parent of all the boxes, which it deletes with itself; a pointer from box() or focusOn() is
    // good only as long as this GridWindow lives.
    QWidget window;
    std::vector<platform::NavigationRow> order;
    EntryFields* fields = nullptr;

    // Builds order completely, the code box's row included, before EntryFields is constructed from
    // it. The boxes are then named, limited in length and only after that handed to fields. It
    // returns only when the window is active, since the tests read QApplication::focusWidget().
    GridWindow() {
        order = platform::gridNavigation(kColumns, kLines);
        // A one-way link: Enter in "Avg" leads to Z1_0, but no cell of the grid leads back to it.
        // Enter in the last cell goes to Z1_0, and Up in Z1_0 goes to Z1_2.
        order.push_back({.field = QStringLiteral("Avg"),
                         .next = QStringLiteral("Z1_0"),
                         .previous = QString()});
        fields = new EntryFields(&window, order);
        auto* avg = new QLineEdit(&window);
        avg->setObjectName(QStringLiteral("Avg"));
        avg->setMaxLength(1);
        // The string lists the accepted codes as single characters: the rows below have 2 and 3
        // taken, 4 and 5 refused.
        fields->addCode(avg, QStringLiteral("23"));
        auto* kikai = new QLineEdit(&window);
        kikai->setObjectName(QStringLiteral("Kikai"));
        // Below the grid, whose last line starts at 40 + 30 * 2 = 100 and ends at 124.
        kikai->setGeometry(10, 140, 90, 24);
        kikai->setMaxLength(3);
        fields->add(kikai, KeyFilter::Count, false);
        auto* name = new QLineEdit(&window);
        name->setObjectName(QStringLiteral("Name"));
        name->setGeometry(110, 140, 190, 24);
        name->setMaxLength(5);
        fields->add(name, KeyFilter::Any, false);
        for (int line = 0; line < kLines; ++line) {
            // Taken by reference because the geometry below works out the column number from the
            // element's address; with a copy that subtraction would have no meaning.
            for (const QString& column : kColumns) {
                auto* e = new QLineEdit(&window);
                e->setObjectName(platform::gridCellName(column, line));
                e->setGeometry(10 + 100 * int(&column - kColumns.data()), 40 + 30 * line, 90, 24);
                fields->add(e, column == kColumns[0] ? KeyFilter::Count : KeyFilter::Amount, false);
            }
        }
        window.resize(400, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        // Without an active window no box would get the keyboard focus and later checks would fail
        // for no clear reason. It is qFatal and not QVERIFY because QVERIFY only returns from the
        // function it stands in, here the constructor, and the test would run on.
        if (!QTest::qWaitForWindowActive(&window, kWindowWait)) qFatal("window not active");
    }

    // Looks the box up by its object name and ends the whole run if there is none, so callers use
    // the result without a null check.
    QLineEdit* box(const QString& name) {
        QLineEdit* e = window.findChild<QLineEdit*>(name);
        if (!e) qFatal("no box %s", qPrintable(name));
        return e;
    }

    // Sets the text before the focus, so that the box already holds it when it is entered.
    // setText() leaves the caret at the end. Any earlier content is replaced, also by the empty
    // default text.
    QLineEdit* focusOn(const QString& name, const QString& text = QString()) {
        QLineEdit* e = box(name);
        e->setText(text);
        // QLineEdit selects its whole text when the focus comes by Tab or a shortcut, and the next
        // key would then replace it. This reason leaves the caret behind the text, so that typed
        // and pasted text is added to it.
        e->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != e) qFatal("no focus on %s", qPrintable(name));
        return e;
    }
};

}  // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data is not a test itself: it
// fills the table for the slot of the same name, which then runs once per row.
class TestEntryFields : public QObject {
    Q_OBJECT
  private slots:
    // One key per row, with the box it starts in and the box that must have the focus afterwards.
    // QTest checks the type of each value against its column at run time, hence the int() around
    // the key codes; string literals are taken as QString.
    void moves_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("to");
        QTest::newRow("Enter: next column") << "Z1_0" << int(Qt::Key_Return) << false << "Zzki_0";
        QTest::newRow("Enter: last column to next line")
            << "Kijun_0" << int(Qt::Key_Enter) << false << "Z1_1";
        // The wrap goes to the first cell of the grid, not on to "Avg", "Kikai" or "Name".
        QTest::newRow("Enter: last cell to line 0")
            << "Kijun_2" << int(Qt::Key_Return) << false << "Z1_0";
        QTest::newRow("Down: same column") << "Zzki_1" << int(Qt::Key_Down) << false << "Zzki_2";
        QTest::newRow("Down: last line to line 0")
            << "Zzki_2" << int(Qt::Key_Down) << false << "Zzki_0";
        QTest::newRow("Up: line 0 to last line") << "Z1_0" << int(Qt::Key_Up) << false << "Z1_2";
        QTest::newRow("Ctrl+Up as Up") << "Kijun_1" << int(Qt::Key_Up) << true << "Kijun_0";
        QTest::newRow("Ctrl+Right") << "Zzki_1" << int(Qt::Key_Right) << true << "Kijun_1";
        // Ctrl+Right stays in its line: from Kijun_1 it goes to Z1_1, where Enter would go on to
        // Z1_2.
        QTest::newRow("Ctrl+Right wraps in the line")
            << "Kijun_1" << int(Qt::Key_Right) << true << "Z1_1";
        QTest::newRow("Ctrl+Left") << "Zzki_0" << int(Qt::Key_Left) << true << "Z1_0";
        QTest::newRow("Ctrl+Left wraps in the line")
            << "Z1_2" << int(Qt::Key_Left) << true << "Kijun_2";
        // The same box on both sides means that the focus must not move; without Ctrl the key is
        // left to move the caret.
        QTest::newRow("Left without Ctrl stays")
            << "Zzki_1" << int(Qt::Key_Left) << false << "Zzki_1";
        QTest::newRow("code box Enter") << "Avg" << int(Qt::Key_Return) << false << "Z1_0";
        QTest::newRow("code box Down as Enter") << "Avg" << int(Qt::Key_Down) << false << "Z1_0";
    }
    // Checks the move and also that it makes no beep, the wraps and the key that stays included.
    void moves() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(QString, to);
        GridWindow w;
        QLineEdit* e = w.focusOn(from, QStringLiteral("12"));
        // The focused box has its own background from the moment it is entered; leavingSignals()
        // checks the way back to white.
        QCOMPARE(e->palette().color(QPalette::Base), EntryFields::focusColour());
        platform::MessageRecorder boxes;
        QTest::keyClick(e, Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), w.box(to));
        QCOMPARE(boxes.beeps(), 0);
    }

    // Typed keys and pasted text, into a box that holds `before` with the
    // caret at its end.
    void filters_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        // One beep for each refused key and one for a refused paste, however many characters the
        // paste has.
        QTest::addColumn<int>("beeps");
        QTest::newRow("count 32767") << "Z1_0"
                                     << ""
                                     << "32767"
                                     << ""
                                     << "32767" << 0;
        // The value is checked with each key: 3, 32, 327 and 3276 pass, then the 8 would make
        // 32768 and is refused alone. What was typed before it stays.
        QTest::newRow("count over 32767") << "Z1_0"
                                          << ""
                                          << "32768"
                                          << ""
                                          << "3276" << 1;
        QTest::newRow("count letter") << "Z1_0"
                                      << ""
                                      << "1a"
                                      << ""
                                      << "1" << 1;
        // A paste is judged together with what the box holds: "1" and "234" give 1234, which is
        // within the limit.
        QTest::newRow("count pasted") << "Z1_0"
                                      << "1"
                                      << ""
                                      << "234"
                                      << "1234" << 0;
        // A paste that would pass the limit adds nothing. It is not cut to 4000, which would be a
        // valid count but not the one pasted.
        QTest::newRow("count pasted over 32767") << "Z1_0"
                                                 << ""
                                                 << ""
                                                 << "40000"
                                                 << "" << 1;
        QTest::newRow("count pasted with CR LF") << "Z1_0"
                                                 << ""
                                                 << ""
                                                 << "12\r\n"
                                                 << "12" << 0;
        // The paste rule of the amount boxes: separators and the blanks and
        // line break around a spreadsheet cell go.
        QTest::newRow("count pasted with separator") << "Z1_0"
                                                     << ""
                                                     << ""
                                                     << "1,000"
                                                     << "1000" << 0;
        QTest::newRow("amount pasted from a spreadsheet cell") << "Zzki_1"
                                                               << ""
                                                               << ""
                                                               << " 4,567\r\n"
                                                               << "4567" << 0;
        // Blanks go only at the ends of the pasted text. One between digits makes the paste
        // invalid, unlike the comma in "1,000", and it is not read as 4567.
        QTest::newRow("count pasted with a blank inside") << "Z1_0"
                                                          << ""
                                                          << ""
                                                          << "4 567"
                                                          << "" << 1;
        // A value that does not fit the box's width is refused whole, never
        // cut to its first digits.
        QTest::newRow("3 digits pasted four") << "Kikai"
                                              << ""
                                              << ""
                                              << "4,567"
                                              << "" << 1;
        // The limit of three digits applies to the result: 12 and 34 would make 1234, so nothing
        // is added, not even the 3 that still had room.
        QTest::newRow("3 digits pasted behind digits") << "Kikai"
                                                       << "12"
                                                       << ""
                                                       << "34"
                                                       << "12" << 1;
        // The largest signed 32-bit value, 2^31 - 1, is still accepted; the next row goes one
        // above it.
        QTest::newRow("amount largest") << "Zzki_1"
                                        << ""
                                        << "2147483647"
                                        << ""
                                        << "2147483647" << 0;
        // Only the tenth digit is refused: after 214748364 a 7 would fit but the 8 does not.
        QTest::newRow("amount over 32 bits") << "Zzki_1"
                                             << ""
                                             << "2147483648"
                                             << ""
                                             << "214748364" << 1;
        // The minus is refused with a beep and the 5 after it is taken, so amounts cannot be made
        // negative by typing.
        QTest::newRow("amount minus") << "Kijun_2"
                                      << ""
                                      << "-5"
                                      << ""
                                      << "5" << 1;
        // As many digits as the largest amount has, so a check of the length alone would let it
        // through; the value has to be compared too.
        QTest::newRow("amount pasted ten digits too large") << "Kijun_2"
                                                            << ""
                                                            << ""
                                                            << "9999999999"
                                                            << "" << 1;
        // The reverse case: the value is only 1, but eleven digits are one more than the largest
        // amount has.
        QTest::newRow("amount pasted eleven digits") << "Kijun_2"
                                                     << ""
                                                     << ""
                                                     << "00000000001"
                                                     << "" << 1;
        // These are digits to Unicode, and QChar::isDigit() says yes to them. The filter has to
        // test for ASCII 0 to 9 to refuse them.
        QTest::newRow("amount pasted full-width") << "Kijun_2"
                                                  << ""
                                                  << ""
                                                  << "１２"
                                                  << "" << 1;
        // The program shows an amount with separators; what the user adds
        // to it is still refused.
        QTest::newRow("amount shown, pasted behind") << "Kijun_2"
                                                     << "1,234"
                                                     << ""
                                                     << "5"
                                                     << "1,234" << 1;
        // Two beeps, one for the typed "a" and one for the whole paste "5a". The shown "1,234"
        // keeps its separator, as a refusal does not rewrite the text.
        QTest::newRow("amount shown, letter then paste") << "Zzki_0"
                                                         << "1,234"
                                                         << "a"
                                                         << "5a"
                                                         << "1,234" << 2;
        // The box is already full with one character, so the new code has to take the place of the
        // old one instead of being stopped by the length limit.
        QTest::newRow("code replaces") << "Avg"
                                       << "2"
                                       << "3"
                                       << ""
                                       << "3" << 0;
        // A code that is not listed is refused before anything is replaced, so the old code is
        // still there.
        QTest::newRow("code not listed") << "Avg"
                                         << "2"
                                         << "4"
                                         << ""
                                         << "2" << 1;
        QTest::newRow("code pasted") << "Avg"
                                     << ""
                                     << ""
                                     << "3"
                                     << "3" << 0;
        QTest::newRow("code pasted not listed") << "Avg"
                                                << ""
                                                << ""
                                                << "5"
                                                << "" << 1;
        // A paste replaces the code as typing does; the box holds one.
        QTest::newRow("code pasted over a code") << "Avg"
                                                 << "2"
                                                 << ""
                                                 << "3"
                                                 << "3" << 0;
        QTest::newRow("code pasted over a code not listed") << "Avg"
                                                            << "2"
                                                            << ""
                                                            << "5"
                                                            << "2" << 1;
        // Both characters are listed codes, but together they are not one code. The paste is
        // refused whole and not cut to the 3.
        QTest::newRow("two codes pasted over a code") << "Avg"
                                                      << "2"
                                                      << ""
                                                      << "32"
                                                      << "2" << 1;
        // A text box counts characters: 𠮷 (two UTF-16 units) is one.
        QTest::newRow("name of five characters pasted, one of them 𠮷") << "Name"
                                                                        << ""
                                                                        << ""
                                                                        << "𠮷田建設社"
                                                                        << "𠮷田建設社" << 0;
        // Text boxes differ from number boxes here: the paste is cut to what fits, without a beep.
        // Two characters are held and four come, so three go in and the last is dropped. The
        // result has five characters but six UTF-16 units.
        QTest::newRow("name pasted past its limit") << "Name"
                                                    << "𠮷田"
                                                    << ""
                                                    << "建設株式"
                                                    << "𠮷田建設株" << 0;
        // Four characters are held, so the first typed one fits and the second is dropped, again
        // without a beep.
        QTest::newRow("name typed past its limit") << "Name"
                                                   << "𠮷田建設"
                                                   << "社長"
                                                   << ""
                                                   << "𠮷田建設社" << 0;
    }
    // Types first and pastes second, so a row that fills both columns tests the paste on what the
    // typing has left. The beeps of both are added up.
    void filters() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, beeps);
        GridWindow w;
        QLineEdit* e = w.focusOn(field, before);
        // Holds for every kind of box in the table, the text box too: characters must arrive as
        // key events, where the filters see them one by one, and not as input method text.
        QVERIFY(!e->testAttribute(Qt::WA_InputMethodEnabled));
        platform::MessageRecorder boxes;
        // Goes by UTF-16 unit, so a character of two units would arrive as two key events. The
        // rows have such characters only in held or pasted text.
        for (QChar ch : typed) {
            // Built by hand because the typed text can hold characters that no Qt key stands for;
            // these get Key_unknown and are carried by the event's text alone. For ASCII, Qt's key
            // code is that of the upper-case character: "a" gives 0x41, Qt::Key_A, with the text
            // still "a".
            QKeyEvent press(QEvent::KeyPress,
                            ch.unicode() < 0x80 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown,
                            Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
        }
        // Rows without a paste must not send Ctrl+V, as the clipboard may still hold the text of
        // an earlier row.
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(e->text(), after);
        QCOMPARE(boxes.beeps(), beeps);
    }

    // Text dropped behind what a number box holds goes in as pasted text
    // does, or not at all. The box has the focus from then on, as after a
    // click, and the window is told so: it takes what was dropped when the
    // box is left, as it takes typed text, wherever the focus was, also
    // when the text comes from another program, whose window is active:
    // the box that keeps the focus is then left first, so that the window
    // takes what is typed there before it takes the drop, and entered again.
    // What the box will not take is refused already while it hovers, and
    // then never dropped.
    void drops_data() {
        QTest::addColumn<QString>("focus");  // the box that has it; "" the one dropped on
        QTest::addColumn<bool>("program");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("beeps");
        // What the window is told until the focus goes to Kijun_2, with the
        // text a box is left with.
        QTest::addColumn<QStringList>("told");
        // The program the text came from is told it was taken (a move, as
        // it proposed), or that it was not (it must keep its text).
        QTest::addColumn<bool>("taken");
        // The same cleaning as for a paste: blanks, separator and line break go, and 4567 is set
        // behind the 1.
        QTest::newRow("amount from a spreadsheet cell")
            << "" << false << "Zzki_1"
            << "1"
            << " 4,567\r\n"
            << "14567" << 0 << QStringList{"left Zzki_1=14567", "entered Kijun_2"} << true;
        // 1234 would be too long for three digits. Unlike the paste of the same text, which beeps
        // once, the refusal is silent, because it is made while the text hovers.
        QTest::newRow("3 digits behind digits")
            << "" << false << "Kikai"
            << "12"
            << "34"
            << "12" << 0 << QStringList{"left Kikai=12", "entered Kijun_2"} << false;
        QTest::newRow("letters hovering over an amount")
            << "" << false << "Zzki_1"
            << "1"
            << "abc"
            << "1" << 0 << QStringList{"left Zzki_1=1", "entered Kijun_2"} << false;
        // The focus moves with the drop: the box that had it is left with its 5, then the target
        // is entered. The target is left only by the closing move, with "07", the leading zero
        // kept.
        QTest::newRow("count beside the focused box")
            << "Zzki_0" << false << "Z1_1"
            << "0"
            << "7"
            << "07" << 0
            << QStringList{"left Zzki_0=5", "entered Z1_1", "left Z1_1=07", "entered Kijun_2"}
            << true;
        // Zzki_0 is left twice, once for the drop and once by the closing move, since the focus
        // returns to it after Z1_1. The window thus hears of "07" without the user having visited
        // Z1_1.
        QTest::newRow("count from another program")
            << "Zzki_0" << true << "Z1_1"
            << "0"
            << "7"
            << "07" << 0 << QStringList{"left Zzki_0=5",  "entered Z1_1",  "left Z1_1=07",
                                        "entered Zzki_0", "left Zzki_0=5", "entered Kijun_2"}
            << true;
        // The target is also the box that keeps the focus, so it is left with the new text at
        // once, entered again, and left a second time by the closing move.
        QTest::newRow("count from another program onto the focused box")
            << "" << true << "Z1_1"
            << "0"
            << "7"
            << "07" << 0
            << QStringList{"left Z1_1=07", "entered Z1_1", "left Z1_1=07", "entered Kijun_2"}
            << true;
        // A drop on the code box replaces the code as typing does, although it is aimed behind the
        // old one.
        QTest::newRow("code over a code")
            << "Zzki_0" << false << "Avg"
            << "2"
            << "3"
            << "3" << 0
            << QStringList{"left Zzki_0=5", "entered Avg", "left Avg=3", "entered Kijun_2"} << true;
        // A refused drag must not disturb the focus: the window is told only of the closing move.
        QTest::newRow("letters on a count from another program")
            << "" << true << "Z1_1"
            << "3"
            << "xyz"
            << "3" << 0 << QStringList{"left Z1_1=3", "entered Kijun_2"} << false;
    }
    // Sends enter, move and drop directly to the box, without a real drag, so the test itself has
    // to carry the state from one event to the next as Qt would. It ends by moving the focus to
    // Kijun_2, which makes the window hear of the box left last.
    void drops() {
        QFETCH(QString, focus);
        QFETCH(bool, program);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, dropped);
        QFETCH(QString, after);
        QFETCH(int, beeps);
        QFETCH(QStringList, told);
        QFETCH(bool, taken);
        GridWindow w;
        QLineEdit* e = w.focusOn(field, before);
        // The target has been given its text already and keeps it; only the focus goes on, to a
        // box that holds "5". That is where "left Zzki_0=5" in the rows comes from.
        if (!focus.isEmpty()) w.focusOn(focus, QStringLiteral("5"));
        // Stands for the other program's window. It belongs to the same process, but once it is
        // active the test window is not, and none of its boxes is the application's focus widget.
        QWidget other;
        if (program) {
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other, kWindowWait));
        }
        QStringList seen;
        connect(w.fields, &EntryFields::entered, this,
                [&](QLineEdit* box) { seen << QStringLiteral("entered ") + box->objectName(); });
        // The text is read when the signal comes, so the list shows whether the dropped text was
        // in the box by then, and not just what it holds at the end.
        connect(w.fields, &EntryFields::left, this, [&](QLineEdit* box) {
            seen << QStringLiteral("left %1=%2").arg(box->objectName(), box->text());
        });
        platform::MessageRecorder boxes;
        QMimeData data;
        data.setText(dropped);
        // At the right end of the box, behind the text.
        const QPointF at(e->width() - 4, e->height() / 2);
        // Offered to be copied or moved, as a text editor offers it.
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        // The event keeps only a pointer to the QMimeData, which therefore has to live until the
        // drop has been handled.
        QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);
        // Every move after an enter that was taken comes taken, as Qt
        // sends it: the box must say otherwise where it will not take it.
        QDragMoveEvent move(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
        if (enter.isAccepted()) {
            move.setDropAction(enter.dropAction());
            move.accept();
        }
        QApplication::sendEvent(e, &move);
        QCOMPARE(enter.isAccepted(), taken);
        // A refusal must also show in the action: IgnoreAction, not the proposed one, as the
        // action is what the source of a drag is told.
        QCOMPARE(enter.dropAction(), taken ? enter.proposedAction() : Qt::IgnoreAction);
        QCOMPARE(move.isAccepted(), taken);
        // Sent also after a refused hover, when Qt itself would send no drop. The box must then
        // refuse this event as well and keep its text.
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &drop);
        QCOMPARE(e->text(), after);
        QCOMPARE(boxes.beeps(), beeps);
        QCOMPARE(drop.isAccepted(), taken);
        if (taken) QCOMPARE(drop.dropAction(), drop.proposedAction());
        // The window has to be active again before the closing move, or setFocus() would only note
        // the box for later and no focus change would follow.
        if (program) {
            QApplication::setActiveWindow(&w.window);
            QVERIFY(QTest::qWaitForWindowActive(&w.window, kWindowWait));
        }
        // No row uses Kijun_2 as its target or focused box, so this is always a real change of
        // focus, and every expected list ends with "entered Kijun_2".
        w.box(QStringLiteral("Kijun_2"))->setFocus(Qt::MouseFocusReason);
        // Compares the order as well as the entries, so a signal too many, too few or too early
        // fails the row.
        QCOMPARE(seen, told);
    }

    // A key with Alt or Meta held is a command and types nothing, a digit
    // as little as a letter, and without a beep; Ctrl keys are shortcuts and
    // type nothing either.
    void chords_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        // Held as an int to fit the table; chords() turns it back into Qt::KeyboardModifiers.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("beeps");
        // Without Alt the letter would be refused with a beep. The 0 shows that the modifier is
        // looked at before the filter.
        QTest::newRow("amount Alt+A") << "Zzki_1"
                                      << "98765" << int(Qt::Key_A) << int(Qt::AltModifier) << "a"
                                      << "98765" << 0;
        QTest::newRow("amount Meta+minus")
            << "Kijun_0"
            << "5" << int(Qt::Key_Minus) << int(Qt::MetaModifier) << "-"
            << "5" << 0;
        // 5559 would be a valid amount, so only the modifier can be what keeps the 9 out.
        QTest::newRow("amount Alt+digit") << "Zzki_1"
                                          << "555" << int(Qt::Key_9) << int(Qt::AltModifier) << "9"
                                          << "555" << 0;
        QTest::newRow("count Alt+digit") << "Z1_2"
                                         << "1" << int(Qt::Key_5) << int(Qt::AltModifier) << "5"
                                         << "1" << 0;
        QTest::newRow("count Ctrl+Alt+digit")
            << "Z1_2"
            << "1" << int(Qt::Key_5) << int(Qt::ControlModifier | Qt::AltModifier) << "5"
            << "1" << 0;
        // The 3 is a listed code and would replace the 2 if it were typed without Alt.
        QTest::newRow("code Alt+digit") << "Avg"
                                        << "2" << int(Qt::Key_3) << int(Qt::AltModifier) << "3"
                                        << "2" << 0;
    }
    void chords() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, beeps);
        GridWindow w;
        QLineEdit* e = w.focusOn(field, before);
        // Puts the caret behind the text with nothing selected, so that a character let through by
        // mistake would be added and show in the comparison.
        e->end(false);
        platform::MessageRecorder boxes;
        // Carries the character as its text although a modifier is held, so a box that went by the
        // text alone would insert it.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(e, &press);
        QCOMPARE(e->text(), after);
        QCOMPARE(boxes.beeps(), beeps);
    }

    // Leaving a box for another of the window says so once; the screens
    // format and recompute on it.
    void leavingSignals() {
        // The spies start after Zzki_0 has the focus, so its own "entered" is not counted, and
        // Enter must give exactly one signal of each kind.
        GridWindow w;
        QLineEdit* from = w.focusOn(QStringLiteral("Zzki_0"), QStringLiteral("1234"));
        QSignalSpy left(w.fields, &EntryFields::left);
        QSignalSpy entered(w.fields, &EntryFields::entered);
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(left.size(), 1);
        // The first argument of the first emission: the signal has to name the box that was left,
        // while the one below names the box that was reached.
        QCOMPARE(left.at(0).at(0).value<QLineEdit*>(), from);
        QCOMPARE(entered.size(), 1);
        QCOMPARE(entered.at(0).at(0).value<QLineEdit*>(), w.box(QStringLiteral("Kijun_0")));
        QCOMPARE(from->palette().color(QPalette::Base), QColor(Qt::white));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestEntryFields)
#include "test_entry_fields.moc"
