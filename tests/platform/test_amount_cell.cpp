// The amount box: what typing and pasting may leave in it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include "platform/AmountCell.h"
#include "platform/MessageBox.h"

using platform::AmountCell;

namespace {

// Key presses with their characters; QTest knows no keys for characters
// beyond ASCII.
void type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(w, QString(ch));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

}  // namespace

class TestAmountCell : public QObject {
    Q_OBJECT
  private slots:
    // Typed at the end of the text the box holds.
    void typing_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << ""
                                << "1234567" << true << "1234567" << 0;
        QTest::newRow("leading minus") << ""
                                       << "-50" << true << "-50" << 0;
        QTest::newRow("minus behind digits") << "5"
                                             << "-" << true << "5" << 1;
        QTest::newRow("minus without negatives") << ""
                                                 << "-5" << false << "5" << 1;
        QTest::newRow("letter") << ""
                                << "1a2" << true << "12" << 1;
        QTest::newRow("separator") << "1"
                                   << ",2" << true << "12" << 1;
        QTest::newRow("full-width digit") << ""
                                          << "１" << true << "" << 1;
        QTest::newRow("twelfth character") << ""
                                           << "123456789012" << true << "12345678901" << 1;
        QTest::newRow("minus counts in the eleven") << ""
                                                    << "-12345678901" << true << "-1234567890" << 1;
        // A stored amount longer than a user may type can be shortened only.
        QTest::newRow("longer stored amount") << "123456789012"
                                              << "3" << true << "123456789012" << 1;
    }
    void typing() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, negative);
        QFETCH(QString, after);
        QFETCH(int, beeps);
        platform::MessageRecorder boxes;
        AmountCell cell(nullptr, negative);
        cell.setText(before);
        cell.end(false);
        type(&cell, typed);
        QCOMPARE(cell.text(), after);
        QCOMPARE(boxes.beeps(), beeps);
    }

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
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::newRow("separators") << ""
                                    << "1,234,567"
                                    << "1234567";
        QTest::newRow("from a spreadsheet") << ""
                                            << "1,234\r\n"
                                            << "1234";
        QTest::newRow("negative with blanks") << ""
                                              << " -500 "
                                              << "-500";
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
        QTest::newRow("twelve digits") << ""
                                       << "123456789012"
                                       << "";
        QTest::newRow("eleven digits with separators") << ""
                                                       << "12,345,678,901"
                                                       << "12345678901";
        QTest::newRow("minus behind digits") << "100"
                                             << "-5"
                                             << "100";
        QTest::newRow("digits behind digits") << "100"
                                              << "25"
                                              << "10025";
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
        QTest::keyClick(&cell, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell.text(), after);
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
        QMenu* menu = cell.findChild<QMenu*>();
        QVERIFY(menu);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions()) {
            QVERIFY(!a->menu());
            if (a->text().startsWith(QLatin1String("&Paste"))) paste = a;
        }
        QVERIFY(paste);
        paste->trigger();
        QCOMPARE(cell.text(), QStringLiteral("7500"));
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        paste->trigger();
        QCOMPARE(cell.text(), QStringLiteral("7500"));
        QCOMPARE(boxes.beeps(), 1);
        menu->close();
    }

    void noInputMethod() {
        AmountCell cell;
        QVERIFY(!cell.testAttribute(Qt::WA_InputMethodEnabled));
        cell.setReadOnly(true);
        cell.setReadOnly(false);
        QVERIFY(!cell.testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!cell.acceptDrops());
    }
};

QTEST_MAIN(TestAmountCell)
#include "test_amount_cell.moc"
