// The X2 check window: its three items as the X2/W screens open them on a
// company file, the point table behind 別表, and what opening and closing
// leave behind.

#include <QApplication>
#include <QFile>

#include "CheckTestSupport.h"
#include "checks/screens/Frm_Calc_Tbl.h"
#include "checks/screens/Frm_X2_Calc_Check.h"
#include "checks/screens/W2XDispatch.h"

using checks::W2XScreen;
using testfiles::child;
namespace screens = platform::screens;

using checktest::label;
using checktest::makeCompany;
using checktest::settle;

namespace {

// The windows are looked up by these names, both to get the open instance and to ask whether it is
// still loaded.
const QString kX2 = QStringLiteral("Frm_X2_Calc_Check");
const QString kTable = QStringLiteral("Frm_Calc_Tbl");

// Statement line `code` of period 2 in yen, and the equity basis.
QString amount(int code, qint64 yen) {
    return QStringLiteral("UPDATE Ks_Zaihyo SET 金額=%1 WHERE 決算期=2 AND 建設科目CD=%2;")
        .arg(yen)
        .arg(code);
}
// This sets the element that decides which equity the X21 points are based on: 1 takes the current
// period, 2 the average of both periods. It is an UPDATE, so the element row must already exist in
// the built company.
QString basis(int b) {
    return QStringLiteral("UPDATE W_Yoso SET 現状=%1 WHERE 決算期=2 AND 要素CD=1;").arg(b);
}

// Opens the item as the 2012 screen does. The tests use the returned pointer without a null check,
// so a refused opening ends the whole run here with the item number.
checks::Frm_X2_Calc_Check* open(int item) {
    if (!checks::OpenW2XCheckWindow(item, W2XScreen::Rule2012))
        qFatal("item %d did not open", item);
    return qobject_cast<checks::Frm_X2_Calc_Check*>(screens::find(kX2));
}

// Both ends count: from 0 to 2 reads three labels, prefix_0, prefix_1 and prefix_2.
QStringList labels(QWidget& w, const QString& prefix, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << label(w, QStringLiteral("%1_%2").arg(prefix).arg(i));
    return out;
}

// Takes a count, unlike labels(): 3 reads Yoso_0 to Yoso_2.
QStringList values(QWidget& w, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << child<QLineEdit>(w, QStringLiteral("Yoso_%1").arg(i))->text();
    return out;
}

}  // namespace

// The window tests share one path: build a company in a TestAppFolder, patch it with SQL, open an
// item, then read the controls by object name. The item, the table type, the rule version and the
// open flag live in GLB and outlast a test function, so the tests check or set them explicitly.
// scoreFloor() needs neither file nor window.
class TestFrmX2CalcCheck : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this after each data row, also when a failed check has returned early. A window
    // left open would make the next opening be refused.
    void cleanup() {
        checks::CloseAllCheckWindows();
        settle();
    }

    // X21 by the equity basis: the equity line and the numbers under it
    // follow the basis; the band formula and the points always show.
    void equity_data() {
        QTest::addColumn<int>("basis");
        // The rows must stream exactly this type, hence the qint64(...) around each amount; a
        // plain int literal would fail Qt Test's column type check.
        QTest::addColumn<qint64>("current");  // yen
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("points");
        // For basis 1 with 5,000: 223 × 5,000 / 10,000 + 361 = 472.5, cut to 472. The full-width
        // blank at the start belongs to the expected text.
        const QString band46 = QStringLiteral("　223×（自己資本額）÷10,000＋361");
        const QString band41 = QStringLiteral("　10×（自己資本額）÷5,000＋579");
        const QString average =
            QStringLiteral("自己資本額 ＝（自己資本額（前期）＋ 自己資本額（当期））／ 2");
        QTest::newRow("basis 1") << 1 << qint64(5000000) << QStringList{"20,000", "5,000", "1"}
                                 << QStringList{"5,000", "5,000", "5,000", ""}
                                 << QStringLiteral("自己資本額 ＝ 自己資本額（当期）") << band46
                                 << "472";
        // The base is (20,000 + 30,000) / 2 = 25,000, so the points are 10 × 25,000 / 5,000 + 579
        // = 629. Numbers 0 and 1 both show that average, 2 and 3 the two periods it comes from.
        QTest::newRow("basis 2") << 2 << qint64(30000000) << QStringList{"20,000", "30,000", "2"}
                                 << QStringList{"25,000", "25,000", "20,000", "30,000"} << average
                                 << band41 << "629";
        // Same band and points as basis 2, so the average is still what is scored; the equity line
        // and its four numbers stay blank.
        QTest::newRow("basis 3") << 3 << qint64(30000000) << QStringList{"20,000", "30,000", "3"}
                                 << QStringList{"", "", "", ""} << QString() << band41 << "629";
        // A negative equity shows as it is; the band is that of the base 0.
        QTest::newRow("basis 1, negative")
            << 1 << qint64(-5000000) << QStringList{"20,000", "-5,000", "1"}
            << QStringList{"-5,000", "-5,000", "-5,000", ""}
            << QStringLiteral("自己資本額 ＝ 自己資本額（当期）") << band46 << "361";
    }

    void equity() {
        QFETCH(int, basis);
        QFETCH(qint64, current);
        QFETCH(QStringList, elements);
        QFETCH(QStringList, numbers);
        QFETCH(QString, line);
        QFETCH(QString, band);
        QFETCH(QString, points);
        TestAppFolder app;
        // Both equities are lines of period 2: 319 is the current one and 829 the one of the
        // period before. The :: is needed because the fetched variable basis hides the helper of
        // the same name.
        makeCompany(app, amount(319, current) + amount(829, 20000000) + ::basis(basis));
        checks::Frm_X2_Calc_Check* w = open(0);
        QCOMPARE(w->width(), platform::tw(8715));
        QCOMPARE(label(*w, QStringLiteral("Lbl_SubTitle")),
                 QStringLiteral("（Ｘ２_１）自己資本額点数　計算詳細チェック"));
        QCOMPARE(labels(*w, QStringLiteral("lbl_YosoName"), 0, 2),
                 (QStringList{"自己資本額（前期）", "自己資本額（当期）", "採用年平均"}));
        QCOMPARE(values(*w, 3), elements);
        QCOMPARE(labels(*w, QStringLiteral("lbl_Num"), 0, 3), numbers);
        QCOMPARE(label(*w, QStringLiteral("lbl_San_1")), line);
        QCOMPARE(label(*w, QStringLiteral("lbl_San_0")), band);
        QCOMPARE(w->Frame1->title(), QStringLiteral("自己資本額点数（Ｘ２_１）： ") + points);
        // The table type is set by opening the window, before 別表 is pressed. The cast is there
        // because QCOMPARE wants both sides of one type.
        QCOMPARE(GLB.GLB_CalcTblType, int16_t(checks::kTblX21));
        QCOMPARE(label(*w, QStringLiteral("lbl_txt_0")),
                 QStringLiteral("自己資本額点数：自己資本額を基に【別表】の式で算出します。"));
        QCOMPARE(label(*w, QStringLiteral("lbl_txt_1")),
                 QStringLiteral("※【別表】は左上部の「別表ボタン」にて表示されます。"));
        QCOMPARE(label(*w, QStringLiteral("lbl_txt_2")),
                 QStringLiteral("（小数点以下の端数は切り捨て）"));
        QCOMPARE(label(*w, QStringLiteral("Label1")), QStringLiteral("金額単位：千円"));
    }

    // X22: profit of both periods from operating profit and depreciation,
    // the band formula of X22 under 別表's type 3.
    void averageProfit() {
        TestAppFolder app;
        makeCompany(app, amount(469, 3000000) + amount(436, 1000000) + amount(832, 2000000) +
                             amount(831, 500000));
        checks::Frm_X2_Calc_Check* w = open(1);
        QCOMPARE(w->width(), platform::tw(11295));
        QCOMPARE(label(*w, QStringLiteral("Lbl_SubTitle")),
                 QStringLiteral("（Ｘ２_２）平均利益額点数　計算詳細チェック"));
        QCOMPARE(values(*w, 6), (QStringList{"2,500", "4,000", "2,000", "3,000", "500", "1,000"}));
        // Numbers 0 and 1 are the average, 2 and 3 the two sums, 4 to 6 the earlier sum with its
        // parts and 7 to 9 the current one.
        QCOMPARE(labels(*w, QStringLiteral("lbl_Num"), 0, 9),
                 (QStringList{"3,250", "3,250", "2,500", "4,000", "2,500", "2,000", "500", "4,000",
                              "3,000", "1,000"}));
        QCOMPARE(
            labels(*w, QStringLiteral("lbl_San"), 0, 3),
            (QStringList{
                "　78×（平均利益額）÷10,000＋547",
                "平均利益額 ＝（利払前税引前償却前利益（前期）＋ "
                "利払前税引前償却前利益（当期））／ 2",
                "利払前税引前償却前利益（前期）＝ 営業利益（前期）＋ 減価償却実施額（前期）",
                "利払前税引前償却前利益（当期）＝ 営業利益（当期）＋ 減価償却実施額（当期）"}));
        QCOMPARE(GLB.GLB_CalcTblType, int16_t(checks::kTblX22));
        // Int(78 × 3,250 / 10,000 + 547) = 572.
        QCOMPARE(w->Frame1->title(), QStringLiteral("平均利益額点数（Ｘ２_２）： 572"));
        // isVisibleTo(w) asks whether the frame would show if w did, so the answer does not depend
        // on w being on the screen.
        QVERIFY(w->Frame2->isVisibleTo(w));
        QVERIFY(w->Frame3->isVisibleTo(w));
        QCOMPARE(child<QLabel>(*w, QStringLiteral("lbl_San_2"))->parentWidget(), w->Frame2);
        QCOMPARE(child<QLabel>(*w, QStringLiteral("lbl_Num_9"))->parentWidget(), w->Frame3);
    }

    // X2: no point table, 解説 in its place, no amounts; the caption shows
    // the X2 of the run, the numbers the two points.
    void score() {
        TestAppFolder app;
        makeCompany(app, amount(319, 30000000) + basis(1));
        checks::Frm_X2_Calc_Check* w = open(2);
        QCOMPARE(w->height(), platform::tw(4290));
        QVERIFY(!w->Cmd_Tbl->isVisibleTo(w));
        QCOMPARE(w->Cmd_Kaisetu->pos(), QPoint(platform::tw(1065), platform::tw(30)));
        QVERIFY(!child<QLabel>(*w, QStringLiteral("Label1"))->isVisibleTo(w));
        // This label is the note that points to the 別表 button, so it has to go when the button
        // goes.
        QVERIFY(!child<QLabel>(*w, QStringLiteral("lbl_txt_1"))->isVisibleTo(w));
        // X21 of 30,000: Int(16 × 30,000 / 10,000 + 591) = 639; X22 547.
        QCOMPARE(values(*w, 2), (QStringList{"639", "547"}));
        QCOMPARE(labels(*w, QStringLiteral("lbl_Num"), 0, 1), (QStringList{"639", "547"}));
        QCOMPARE(label(*w, QStringLiteral("lbl_San_0")),
                 QStringLiteral("（自己資本額点数 ＋ 平均利益額点数）／ 2"));
        // (639 + 547) / 2 = 593. This title has no blank after the colon, unlike those of X21 and
        // X22.
        QCOMPARE(w->Frame1->title(), QStringLiteral("評点（Ｘ２）：593"));
    }

    // The floor of X2: 454 over a lower mean of the two points.
    void scoreFloor() {
        // The points are filled in by hand: (361 + 540) / 2 = 450.5, cut to 450. Nothing applies
        // the floor here; the test fixes that the result line shows x2 and not x2BeforeFloor.
        checks::X2WInputs in;
        in.x2.x21.points = 361;
        in.x2.x22.points = 540;
        in.x2.x2BeforeFloor = 450;
        in.x2.x2 = 454;
        const checks::CheckTexts t = checks::x2Texts(2, checks::BuildX2WCheckData(in), QString());
        QCOMPARE(t.resultLine, QStringLiteral("評点（Ｘ２）：454"));
        QCOMPARE(t.numbers, (QStringList{"361", "540"}));
    }

    // 別表 twice: one table, on the band the run used; the window waits for it.
    void tableOnce() {
        TestAppFolder app;
        makeCompany(app, amount(319, 30000000) + basis(1));
        checks::Frm_X2_Calc_Check* w = open(0);
        int loads = 0;
        // Counts load events of the table alone, from before the first click, so a second load
        // would show as 2.
        screens::setEventHook([&loads](const screens::Event& e) {
            if (e.kind == screens::Event::Load && e.name == kTable) ++loads;
        });
        QTest::mouseClick(w->Cmd_Tbl, Qt::LeftButton);
        QTest::mouseClick(w->Cmd_Tbl, Qt::LeftButton);
        // The hook holds a reference to the local loads and must be taken out before this function
        // returns.
        screens::setEventHook({});
        QCOMPARE(loads, 1);
        auto* table = qobject_cast<checks::Frm_Calc_Tbl*>(screens::find(kTable));
        QVERIFY(table);
        QCOMPARE(table->usedRow(), 40);  // 30,000 in the band from 30,000

        platform::MessageRecorder boxes;
        // While the table is open, closing returns false and shows one box. The table has to be
        // closed first; after that the same call succeeds.
        QVERIFY(!w->Tojiru_Click());
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("開いている別表の画面を閉じてから画面を閉じてください。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("クローズエラー"));
        QVERIFY(table->Tojiru_Click());
        QVERIFY(w->Tojiru_Click());
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
    }

    void keys_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("key");
        QTest::newRow("X21") << 0 << "X2-1";
        QTest::newRow("X22") << 1 << "X2-2";
        QTest::newRow("X2") << 2 << "X2";
    }

    void keys() {
        QFETCH(int, item);
        QFETCH(QString, key);
        TestAppFolder app;
        makeCompany(app);
        // The key is the same under both rule versions. The version is set after the company is
        // built and before the window opens.
        for (int rule : {1, 4}) {
            GLB.GLB_RuleVersion = static_cast<uint8_t>(rule);
            QCOMPARE(open(item)->kaisetuKey(), key);
            // Needed inside the loop, since a second opening is refused while a window is still
            // open.
            checks::CloseAllCheckWindows();
            settle();
        }
    }

    // The opener saves first, then hands the item over; opening and closing
    // leave the company file row for row as it was.
    void openCloseLeavesFile_data() {
        QTest::addColumn<int>("item");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }

    void openCloseLeavesFile() {
        QFETCH(int, item);
        TestAppFolder app;
        // Neither amount is a whole number of thousands, so a figure written back in the unit of
        // the display would change the dump.
        makeCompany(app, amount(319, 12345678) + amount(469, 7654321) + basis(2));
        const QString before = fixture::dumpMain();
        int saved = 0;
        // The callback runs before the item is handed over, so the selector still reads 0 there;
        // items 1 and 2 prove that order. A failed QCOMPARE leaves just the lambda, before the
        // count, and the check of saved then fails too.
        QVERIFY(checks::OpenW2XCheckWindow(item, W2XScreen::Rule2011, [&saved] {
            QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(0));
            ++saved;
        }));
        QCOMPARE(saved, 1);
        QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(item));
        auto* w = qobject_cast<checks::Frm_X2_Calc_Check*>(screens::find(kX2));
        QVERIFY(w && w->isVisible());
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kTrue);
        QVERIFY(w->Tojiru_Click());
        settle();
        QVERIFY(!screens::isLoaded(kX2));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(fixture::dumpMain(), before);
    }

    // A load that fails leaves no window and no selector changed; a second
    // opener is refused while a window is open; a screen without the item
    // opens nothing.
    void failuresLeaveNothing() {
        TestAppFolder app;
        makeCompany(app);
        // 5 is none of the items opened here, so finding it again after the failure shows that the
        // selector kept its earlier value.
        GLB.GLB_W2XCheckItem = 5;
        const QString file = db::appFile(QLatin1String(db::kMainFile));
        // Moving the main file away is what makes the load fail; it must be back in place before
        // the next opening.
        QVERIFY(QFile::rename(file, file + QStringLiteral(".away")));
        platform::MessageRecorder boxes;
        QVERIFY(!checks::OpenW2XCheckWindow(1, W2XScreen::Rule2012));
        QVERIFY(!screens::isLoaded(kX2));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(5));
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));

        QVERIFY(QFile::rename(file + QStringLiteral(".away"), file));
        QVERIFY(checks::OpenW2XCheckWindow(2, W2XScreen::Rule2012));
        // The refusal must leave item 2 selected, because its window is still the open one.
        QVERIFY(!checks::OpenW2XCheckWindow(0, W2XScreen::Rule2012));
        QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(2));
        QCOMPARE(boxes.boxes().size(), std::size_t(2));
        QCOMPARE(boxes.boxes()[1].title, QStringLiteral("オープンエラー"));
        checks::CloseAllCheckWindows();
        // Refused without a message. The recorder lives through the whole function, so the count
        // stays at 2: one load error and one refused second opening.
        QVERIFY(!checks::OpenW2XCheckWindow(10, W2XScreen::Rule2008));
        QCOMPARE(boxes.boxes().size(), std::size_t(2));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
    }
};

QTEST_MAIN(TestFrmX2CalcCheck)
#include "test_frm_x2_calc_check.moc"
