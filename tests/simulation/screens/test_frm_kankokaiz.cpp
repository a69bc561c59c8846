// The three improvement views of the work-type rows in a started program:
// keys, the focused number, what each view shows, the prints after a save,
// the seeding at the entry, and a failed save.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CompanyFixture.h"
#include "ScreenSteps.h"
#include "analysis/screens/KankoTestSupport.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "simulation/screens/Frm_KankoKaiz.h"
#include "state/GlobalState.h"

using simulation::KaizView;
using simulation::KankoKaizScreen;

namespace {

using kankotest::stored;

// Period 2 under `ruleVersion`, its current state holding `sql`.
struct Started : kankotest::Started {
    using kankotest::Started::Started;

    // As the panel opens the entry, or a sibling switches to a view.
    KankoKaizScreen* open(KaizView view) {
        return openAs<KankoKaizScreen>(
            KankoKaizScreen::nameOf(view), 2, 74,
            QStringLiteral("改善シミュレーション－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）"));
    }
};

QString text(KankoKaizScreen* k, const char* column, int line) {
    return k->cells(QString::fromLatin1(column))[std::size_t(line)]->text();
}

// Row 0 completed amounts only, row 2 a staff count only, row 7 a prime
// 前々期 alone, row 32 a staff count only; row 0 has a stored current P.
const QString kRows = QStringLiteral(
    "UPDATE Kandaka_Gj SET 完工高前期=300, 完工高基準=500, 総合評点P=612 WHERE 決算期=2 AND "
    "工種CD=0;"
    "UPDATE Kandaka_Gj SET 技術者2=3 WHERE 決算期=2 AND 工種CD IN (2, 32);"
    "UPDATE Kandaka_Gj SET 元請完工高前々期=80 WHERE 決算期=2 AND 工種CD=7;");

}  // namespace

class TestFrmKankoKaiz : public QObject {
    Q_OBJECT

  private slots:
    void keyMoves_data() {
        steps::keyMoveColumns();
        QTest::addColumn<int>("view");
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int completed = int(KaizView::Completed);
        const int staff = int(KaizView::Staff);
        const int prime = int(KaizView::Prime);
        QTest::newRow("Enter Kijun 32")
            << "Kijun_32" << int(Qt::Key_Return) << none << "Zzki_0" << completed;
        QTest::newRow("basis Enter")
            << "Kanko_Avg" << int(Qt::Key_Return) << none << "Zzki_0" << completed;
        QTest::newRow("Ctrl+Left Zzki")
            << "Zzki_5" << int(Qt::Key_Left) << ctrl << "Kijun_5" << completed;
        QTest::newRow("Enter Z5 32") << "Z5_32" << int(Qt::Key_Return) << none << "Z1_0" << staff;
        QTest::newRow("Ctrl+Left Z1") << "Z1_7" << int(Qt::Key_Left) << ctrl << "Z5_7" << staff;
        QTest::newRow("Ctrl+Right Z2") << "Z2_7" << int(Qt::Key_Right) << ctrl << "Z22_7" << staff;
        QTest::newRow("Up line 0") << "Z22_0" << int(Qt::Key_Up) << none << "Z22_32" << staff;
        QTest::newRow("prime Enter Kijun 32")
            << "Kijun_32" << int(Qt::Key_Return) << none << "Zzki_0" << prime;
        QTest::newRow("prime Down 32") << "Zki_32" << int(Qt::Key_Down) << none << "Zki_0" << prime;
    }

    void keyMoves() {
        QFETCH(int, view);
        Started s;
        steps::checkKeyMove(s.open(KaizView(view)), &s.boxes);
    }

    void aFocusedCountShowsItsPlainNumber() {
        Started s;
        KankoKaizScreen* k = s.open(KaizView::Staff);
        QLineEdit* cell = k->cells(QStringLiteral("Z3"))[4];
        steps::enter(cell, QStringLiteral("1234"));
        QCOMPARE(cell->text(), QStringLiteral("1,234"));
        steps::focus(cell);
        QCOMPARE(cell->text(), QStringLiteral("1234"));
        steps::focus(k->cells(QStringLiteral("Z4"))[4]);
        QCOMPARE(cell->text(), QStringLiteral("1,234"));
    }

    // What each view shows of the seeded rows: the derived cells while an
    // amount is present (completed); Z and P when the row has data, never on
    // "その他" (staff); X1, and Z and P with it (prime).
    void showRules() {
        Started s(4, kRows);
        KankoKaizScreen* k = s.open(KaizView::Completed);
        QCOMPARE(text(k, "Nheikin", 0), QStringLiteral("400"));  // Int((300 + 500) / 2 + 0.5)
        QVERIFY(!text(k, "P", 0).isEmpty());
        QVERIFY(text(k, "P", 2).isEmpty());
        QVERIFY(text(k, "X1", 7).isEmpty());
        QCOMPARE(text(k, "Mae_P", 0), QStringLiteral("612"));
        QVERIFY(text(k, "Mae_P", 2).isEmpty());
        QCOMPARE(k->Mae_Kanko_Avg->text(), QStringLiteral("2"));  // 201 empty
        QCOMPARE(k->Kanko_Avg->text(), QStringLiteral("2"));
        const QString p0 = text(k, "P", 0);

        k->edit_z1->click();
        k = qobject_cast<KankoKaizScreen*>(
            platform::screens::find(QStringLiteral("Frm_KankoKaiz2")));
        QVERIFY(k);
        QCOMPARE(text(k, "P", 0), p0);
        QVERIFY(!text(k, "P", 2).isEmpty());
        QCOMPARE(text(k, "Z2", 32), QStringLiteral("3"));
        QVERIFY(text(k, "Z", 32).isEmpty());
        QVERIFY(text(k, "P", 32).isEmpty());
        QVERIFY(text(k, "P", 3).isEmpty());
        // The lone prime amount holds its group: the counts beside it are 0.
        QCOMPARE(text(k, "Z1", 7), QStringLiteral("0"));
        QVERIFY(!text(k, "P", 7).isEmpty());
        QCOMPARE(text(k, "Mae_Z2", 2), QStringLiteral("3"));

        k->edit_z2->click();
        k = qobject_cast<KankoKaizScreen*>(
            platform::screens::find(QStringLiteral("Frm_KankoKaiz3")));
        QVERIFY(k);
        QCOMPARE(text(k, "P", 0), p0);
        QVERIFY(!text(k, "X1", 0).isEmpty());
        QCOMPARE(text(k, "Zzki", 7), QStringLiteral("80"));
        QCOMPARE(text(k, "Nheikin", 7), QStringLiteral("0"));
        QVERIFY(text(k, "Z", 7).isEmpty());
        QVERIFY(text(k, "P", 2).isEmpty());
        QVERIFY(k->Kanko_Avg->isReadOnly());
        QCOMPARE(k->Kanko_Avg->focusPolicy(), Qt::NoFocus);
        platform::screens::unload(QStringLiteral("Frm_KankoKaiz3"));
        // A lone prime 前々期 is kept by every view.
        QCOMPARE(stored(7, "改0元請完工高前々期").toLongLong(), 80LL);
        QCOMPARE(stored(0, "改0総合評点P").toString(), p0);
    }

    // The entry seeds an empty working case; its P is then the case's own.
    void theEntrySeedsAnEmptyCase() {
        Started s(4, kRows);
        QVERIFY(stored(0, "改0完工高基準").isNull());
        s.open(KaizView::Completed);
        QCOMPARE(stored(0, "改0完工高基準").toLongLong(), 500LL);
        QCOMPARE(stored(2, "改0技術者2").toInt(), 3);
        QCOMPARE(stored(0, "改0総合評点P").toInt(), 612);
    }

    void printsSaveFirst_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("2008") << 1 << "Rpt_Kekka";
        QTest::newRow("2011") << 2 << "Rpt_Kekka_2011";
        QTest::newRow("2012") << 3 << "Rpt_Kekka_2012";
        QTest::newRow("2015") << 4 << "Rpt_Kekka_2012";
    }

    void printsSaveFirst() {
        QFETCH(int, rule);
        QFETCH(QString, sheet);
        Started s(rule, kRows);
        s.open(KaizView::Completed);
        platform::screens::unload(QStringLiteral("Frm_KankoKaiz"));
        KankoKaizScreen* k = s.open(KaizView::Staff);
        QLineEdit* cell = k->cells(QStringLiteral("Z1"))[9];
        steps::focus(cell);
        QTest::keyClicks(cell, QStringLiteral("4"));  // not left yet
        bool savedFirst = false;
        s.log.onModal = [&](QWidget*) { savedFirst = stored(9, "改0技術者1").toInt() == 4; };
        k->Cmd_Kekka->click();
        QVERIFY(s.log.shown(sheet, platform::screens::Modality::Modal));
        QVERIFY(savedFirst);
        savedFirst = false;
        k->Cmd_Hikaku->click();
        QVERIFY(s.log.shown(QStringLiteral("Rpt_KankoHK"), platform::screens::Modality::Modal));
        QVERIFY(savedFirst);
    }

    // "3" in the basis: every row and the prime averages on three years,
    // the total of the three-year averages, and 201 = 3, 202, 203 saved in
    // the working case. 100/101/102: 前平均 101, 年平均 101; the two-year
    // average Int(203 / 2 + 0.5) = 102. Position 33's 基準 1,000 counts in
    // the totals (its two-year average 500, three-year Int(1000 / 3 + 0.5)
    // = 333).
    void threeYearBasisOnTheEntry() {
        Started s(4, QStringLiteral("UPDATE Kandaka_Gj SET 完工高前々期=100, 完工高前期=101, "
                                    "完工高基準=102, 元請完工高前々期=100, 元請完工高前期=101, "
                                    "元請完工高基準=102 WHERE 決算期=2 AND 工種CD=4;"
                                    "UPDATE Kandaka_Gj SET 完工高基準=1000 WHERE 決算期=2 AND "
                                    "工種CD=33;"));
        KankoKaizScreen* k = s.open(KaizView::Completed);
        QCOMPARE(k->Kijun_Kei->text(), QStringLiteral("1,102"));
        QCOMPARE(k->Nheikin_Kei->text(), QStringLiteral("602"));
        steps::focus(k->Kanko_Avg);
        QTest::keyClicks(k->Kanko_Avg, QStringLiteral("3"));
        QTest::keyClick(k->Kanko_Avg, Qt::Key_Return);
        QCOMPARE(text(k, "Zheikin", 4), QStringLiteral("101"));
        QCOMPARE(text(k, "Nheikin", 4), QStringLiteral("101"));
        QCOMPARE(k->Nheikin_Kei->text(), QStringLiteral("434"));
        k->edit_z2->click();
        k = qobject_cast<KankoKaizScreen*>(
            platform::screens::find(QStringLiteral("Frm_KankoKaiz3")));
        QVERIFY(k);
        QCOMPARE(k->Kanko_Avg->text(), QStringLiteral("3"));
        QCOMPARE(text(k, "Nheikin", 4), QStringLiteral("101"));
        // The prime view's basis is shown only: a "3" or "2" changes nothing.
        QTest::keyClicks(k->Kanko_Avg, QStringLiteral("2"));
        QCOMPARE(k->Kanko_Avg->text(), QStringLiteral("3"));
        QCOMPARE(text(k, "Nheikin", 4), QStringLiteral("101"));
        platform::screens::unload(QStringLiteral("Frm_KankoKaiz3"));
        db::Connection c = db::OpenMainDatabase();
        const auto element = [&](int code, const char* column) {
            return c
                .scalar(QStringLiteral("SELECT %1 FROM W_Yoso WHERE 決算期=2 AND 要素CD=?;")
                            .arg(QString::fromUtf8(column)),
                        {code})
                .toLongLong();
        };
        QCOMPARE(element(201, "改善後0"), 3LL);
        QCOMPARE(element(202, "改善後0"), 602LL);
        QCOMPARE(element(203, "改善後0"), 434LL);
        QCOMPARE(stored(4, "改0元請完工高平均").toLongLong(), 101LL);
        QCOMPARE(stored(33, "改0完工高基準").toLongLong(), 1000LL);  // seeded, never written
        QVERIFY(stored(4, "完工高平均").isNull());                   // the current state untouched
    }

    // Unloaded while the analysis mode says 1, a view still writes only the
    // working case.
    void anotherModeStillWritesTheWorkingCase() {
        Started s;
        KankoKaizScreen* k = s.open(KaizView::Completed);
        steps::enter(k->Kijun[6], QStringLiteral("900"));
        GLB.GLB_GenjoKaizen = 1;
        platform::screens::unload(QStringLiteral("Frm_KankoKaiz"));
        QCOMPARE(stored(6, "改0完工高基準").toLongLong(), 900LL);
        QVERIFY(stored(6, "完工高基準").isNull());
        db::Connection c = db::OpenMainDatabase();
        QVERIFY(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=202;"))
                    .isNull());
    }

    // Typing, then the question-and-advice dialog: the value stays.
    void typedValueStaysThroughTheQandA() {
        Started s;
        KankoKaizScreen* k = s.open(KaizView::Completed);
        steps::focus(k->Zzki[3]);
        QTest::keyClicks(k->Zzki[3], QStringLiteral("777"));
        k->Cmd_QandA->click();
        QVERIFY(s.log.shown(QStringLiteral("Frm_QandA"), platform::screens::Modality::Modal));
        QCOMPARE(k->Zzki[3]->text().remove(QLatin1Char(',')), QStringLiteral("777"));
        platform::screens::unload(QStringLiteral("Frm_KankoKaiz"));
        QCOMPARE(stored(3, "改0完工高前々期").toLongLong(), 777LL);
    }

    // A save refused by the file: the message, the file as it was, and the
    // screen still open after its own 閉じる.
    void aFailedSaveKeepsTheFileAndTheScreen() {
        Started s;
        KankoKaizScreen* k = s.open(KaizView::Staff);
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(
                QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON Kandaka_Gj WHEN "
                               "NEW.改0技術者1=9 BEGIN SELECT RAISE(ABORT, 'x'); END;"));
        }
        steps::enter(k->cells(QStringLiteral("Z1"))[4], QStringLiteral("9"));
        const QString before = fixture::dumpMain();
        k->Tojiru->click();
        QCOMPARE(s.boxes.boxes().size(), size_t(1));
        QVERIFY(s.boxes.boxes().front().text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(fixture::dumpMain(), before);
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_KankoKaiz2")));
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("DROP TRIGGER fail;"));
        }
    }
};

QTEST_MAIN(TestFrmKankoKaiz)
#include "test_frm_kankokaiz.moc"
