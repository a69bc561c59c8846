// The W item check windows "Frm_W1_Calc_Check" and "Frm_W1_Calc_Check2012"
// opened as the X2/W screens open them, on a company file: the W1 rows and
// factor of each window, the points cell each table marks, the W6 average,
// the W total, 解説 keys, 閉じる, and that nothing is written.

#include "CheckTestSupport.h"
#include "checks/screens/Frm_W1_Calc_Check.h"

using checks::Frm_W1_Calc_Check;
using checks::WTable;
using testfiles::child;
namespace screens = platform::screens;

using checktest::s;
using checktest::settle;
using checktest::shownTexts;

namespace {

const QString kW1 = QStringLiteral("Frm_W1_Calc_Check");
const QString kW12012 = QStringLiteral("Frm_W1_Calc_Check2012");

// Period 2 of a two-period company, current-state analysis, under `rule`.
struct Company : checktest::WCompany {
    using WCompany::WCompany;
    // The W item `code` of period 2 as the X2/W screen saves it.
    void set(int code, double value) { WCompany::set(code, value); }
};

Frm_W1_Calc_Check* open(const QString& name, int item) {
    auto* w = checktest::openCheck<Frm_W1_Calc_Check>(
        name, [item] { GLB.GLB_W2XCheckItem = int16_t(item); });
    if (!w) qFatal("%s did not open", qPrintable(name));
    return w;
}

// The one points cell painted in the colour of the value in use; -1 for
// none. More than one is a failure.
int markedCell(const std::vector<QLabel*>& cells) {
    int found = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->palette().color(QPalette::Window) != platform::vbColor(0xC0C0FF)) continue;
        if (found >= 0) qFatal("cells %d and %zu both marked", found, i);
        found = int(i);
    }
    return found;
}

}  // namespace

class TestFrmW1CalcCheck : public QObject {
    Q_OBJECT

  private slots:
    // W1: five rows and the factor 30 under the 2008 and 2011 rules, six
    // rows and 40 from 2012, counted from the stored flags.
    void w1_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("caption");
        const QStringList systems{s("建設業退職金共済制度加入の有無"),
                                  s("退職一時金もしくは企業年金制度導入の有無"),
                                  s("法定外労働災害補償制度加入の有無")};
        QTest::newRow("2011 rules")
            << 2 << kW1 << QList<int>{1, 1, 1, 1, 1}
            << (QStringList{s("雇用保険加入の有無"), s("健保及び厚生年金加入の有無")} + systems)
            << 5640 << s("Ｙ１ × 15 － Ｙ２ × 30") << QStringList{"3", "0"}
            << s("労働福祉の状況（Ｗ１）：45");
        QTest::newRow("2012 rules")
            << 3 << kW12012 << QList<int>{0, 0, 0, 1, 1, 1}
            << (QStringList{s("雇用保険加入の有無"), s("健康保険加入の有無"),
                            s("厚生年金保険加入の有無")} +
                systems)
            << 5850 << s("Ｙ１ × 15 － Ｙ２ × 40") << QStringList{"3", "3"}
            << s("労働福祉の状況（Ｗ１）：-75");
    }

    void w1() {
        QFETCH(int, rule);
        QFETCH(QString, name);
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, names);
        QFETCH(int, height);
        QFETCH(QString, line);
        QFETCH(QStringList, numbers);
        QFETCH(QString, caption);
        Company co(rule);
        for (qsizetype k = 0; k < flags.size(); ++k) co.set(101 + int(k), flags[k]);
        Frm_W1_Calc_Check* w = open(name, checks::kWItemW1);
        QCOMPARE(w->objectName(), name);
        QCOMPARE(shownTexts(*w, w->elementNames), names);
        QStringList values;
        for (int f : flags) values << QString::number(f);
        QCOMPARE(shownTexts(*w, w->elementValues), values);
        const QString insurance = s("( 0無 1有 2適用外)");
        const QString system = s("( 0無 1有 )");
        QStringList hints(flags.size() - 3, insurance);
        hints << system << system << system;
        QCOMPARE(shownTexts(*w, w->lbl_tmpYoso), hints);
        QCOMPARE(w->height(), platform::tw(height));
        QCOMPARE(shownTexts(*w, w->formulaLines), QStringList{line});
        QCOMPARE(shownTexts(*w, w->numbers), numbers);
        QCOMPARE(w->Frame1->title(), caption);
        QCOMPARE(child<QLabel>(*w, QStringLiteral("Lbl_SubTitle"))->text(),
                 s("（Ｗ１）労働福祉の状況　計算詳細チェック"));
        const QString indent(11, QLatin1Char(' '));
        QCOMPARE(child<QLabel>(*w, QStringLiteral("lbl_Roudohuku_1"))->text(),
                 s("※ Y2： 雇用保険\n") + indent + s("健保・厚生年金\n") + indent +
                     s("上記、制度への未加入数（０の数）"));
        QVERIFY(!w->Picture2->isVisibleTo(w) && !w->Picture3->isVisibleTo(w));
    }

    // The years table marks the points of the years recomputed from W_Yoso
    // 111, whatever the stored W2.
    void years_data() {
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("points");
        QTest::newRow("3") << 3 << "3" << s("5年以下") << "0";
        QTest::newRow("5") << 5 << "5" << s("5年以下") << "0";
        QTest::newRow("6") << 6 << "6" << s("6年") << "2";
        QTest::newRow("20") << 20 << "20" << s("20年") << "30";
        QTest::newRow("19") << 19 << "19" << s("19年") << "28";
        QTest::newRow("35") << 35 << "35" << s("35年以上") << "60";
        QTest::newRow("80") << 80 << "80" << s("35年以上") << "60";
        QTest::newRow("250 is 0") << 250 << "0" << s("5年以下") << "0";
    }

    void years() {
        QFETCH(int, years);
        QFETCH(QString, shown);
        QFETCH(QString, row);
        QFETCH(QString, points);
        Company co(1);
        co.set(111, years);
        co.set(110, 12);  // stored W2: not what the window shows
        Frm_W1_Calc_Check* w = open(kW1, checks::kWItemW2);
        QCOMPARE(shownTexts(*w, w->elementValues), QStringList{shown});
        QCOMPARE(w->Frame1->title(), s("営業年数（Ｗ２）：") + points);
        QVERIFY(w->Picture3->isVisibleTo(w));
        const int r = markedCell(w->lbl_EiNen_Ten);
        QVERIFY(r >= 0);
        QCOMPARE(w->lbl_Einen[std::size_t(r)]->text(), row);
        QCOMPARE(w->lbl_EiNen_Ten[std::size_t(r)]->text(), points);
        QCOMPARE(w->height(), platform::tw(8190));
    }

    // W3 flag 1 with the 20 points the screens store marks the "有" row.
    void disasterAgreement() {
        Company co(3);
        co.set(121, 1);
        co.set(120, 20);
        Frm_W1_Calc_Check* w = open(kW12012, checks::kWItemW3);
        QCOMPARE(shownTexts(*w, w->elementValues), QStringList{"1"});
        QCOMPARE(shownTexts(*w, w->lbl_tmpYoso), QStringList{s("( 0無 1有 )")});
        QCOMPARE(w->Frame1->title(), s("防災協定締結の有無（Ｗ３）：20"));
        const int r = markedCell(w->lbl_BousaiUmu_Ten);
        QCOMPARE(r, 0);
        QCOMPARE(w->lbl_BousaiUmu_Dai[0]->text(), s("防災協定の締結　有"));
        QCOMPARE(w->lbl_BousaiUmu_Ten[0]->text(), QStringLiteral("20"));
    }

    // W4: the stored points mark their row; a value outside 0, -15 and -30
    // marks nothing.
    void compliance_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("marked");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-15") << -15 << 1;
        QTest::newRow("-30") << -30 << 2;
        QTest::newRow("-20") << -20 << -1;
        QTest::newRow("15") << 15 << -1;
    }

    void compliance() {
        QFETCH(int, stored);
        QFETCH(int, marked);
        Company co(2);
        co.set(131, 1);
        co.set(130, stored);
        Frm_W1_Calc_Check* w = open(kW1, checks::kWItemW4);
        QCOMPARE(markedCell(w->lbl_Umu_Ten), marked);
        QCOMPARE(shownTexts(*w, w->elementNames),
                 QStringList{s(" ( 0無  1指示を受けた場合  2営業の全部もしくは一部の停止を"
                               "命ぜられた場合)")});
        QCOMPARE(w->Frame1->title(), s("法令遵守の状況（Ｗ４）：") + QString::number(stored));
    }

    // W6: the average of 1,500,000 and 2,500,001 is 2,000,000 (the half
    // cut); stored points 0 (no 会計監査人) mark "5,000万円未満" whatever the
    // average, stored 21 the band of 20 to 30 億円.
    void research_data() {
        QTest::addColumn<int>("audit");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::newRow("no auditor") << 2 << 0 << 25 << QString() << s("5,000万円未満");
        QTest::newRow("auditor") << 3 << 21 << 4 << s("20億円以上") << s("30億円未満");
    }

    void research() {
        QFETCH(int, audit);
        QFETCH(int, stored);
        QFETCH(int, row);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        Company co(4);
        co.set(141, audit);
        co.set(151, 1500000);
        co.set(152, 2500001);
        co.set(150, stored);
        Frm_W1_Calc_Check* w = open(kW12012, checks::kWItemW6);
        QCOMPARE(shownTexts(*w, w->elementValues),
                 (QStringList{"1,500,000", "2,500,001", QString::number(audit)}));
        QCOMPARE(shownTexts(*w, w->numbers), (QStringList{"2,000,000", "1,500,000", "2,500,001"}));
        QCOMPARE(w->Frame1->title(), s("研究開発費（Ｗ６）：") + QString::number(stored));
        QCOMPARE(
            shownTexts(*w, w->formulaLines),
            (QStringList{s("平均研究開発費 ＝ （研究開発費（前期）＋ 研究開発費（後期））／ 2"),
                         s("点数は算出した平均研究開発費に該当する点数となります。\n\n"
                           "ただし、監査法人を設置していない場合は0点となります。")}));
        QVERIFY(w->Picture2->isVisibleTo(w));
        QVERIFY(child<QLabel>(*w, QStringLiteral("Label1"))->isVisibleTo(w));
        QCOMPARE(markedCell(w->lbl_HyouTen), row);
        QCOMPARE(w->lbl_Gak[std::size_t(2 * row + 1)]->text(), lower);
        QCOMPARE(w->lbl_Gak[std::size_t(2 * row)]->text(), upper);
    }

    // The W total of the 2008 rules: the six points as computed or stored,
    // and the total as stored.
    void total() {
        Company co(1);
        for (int code = 101; code <= 105; ++code) co.set(code, 1);  // W1 45
        co.set(111, 10);                                            // W2 10
        co.set(120, 20);
        co.set(130, -15);
        co.set(140, 28);
        co.set(150, 3);
        co.set(200, 910);
        Frm_W1_Calc_Check* w = open(kW1, checks::kWItemTotal);
        const QStringList points{"45", "10", "20", "-15", "28", "3"};
        QCOMPARE(shownTexts(*w, w->elementValues), points);
        QCOMPARE(shownTexts(*w, w->numbers), points);
        QCOMPARE(w->Frame1->title(), s("評点（Ｗ）：910"));
        QCOMPARE(shownTexts(*w, w->formulaLines),
                 QStringList{s("労働福祉の状況＋営業年数＋防災協定締結の有無\n\n"
                               "　＋法令遵守の状況＋経理に関する状況＋研究開発費×10")});
        QVERIFY(!w->Label28->isVisibleTo(w));
    }

    // Every item opens and closes without changing a row of the file; 閉じる
    // puts the item back to 0; 解説 leads to the item's key.
    void openClose_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("key");
        QTest::newRow("W1") << kW1 << 3 << "W1";
        QTest::newRow("W2") << kW1 << 4 << "W2";
        QTest::newRow("W3") << kW12012 << 5 << "W3";
        QTest::newRow("W4") << kW12012 << 6 << "W4";
        QTest::newRow("W6") << kW1 << 8 << "W6";
        QTest::newRow("W") << kW1 << 9 << "W";
    }

    void openClose() {
        QFETCH(QString, name);
        QFETCH(int, item);
        QFETCH(QString, key);
        Company co(name == kW1 ? 1 : 3);
        co.set(141, 3);
        co.set(152, 123456);
        const QString before = fixture::dumpMain();
        Frm_W1_Calc_Check* w = open(name, item);
        QVERIFY(GLB.GLB_CalcCheckOpen != app::kFalse);
        QCOMPARE(w->kaisetuKey(), key);
        QVERIFY(!w->Cmd_Tbl->isVisibleTo(w));
        QVERIFY(w->Tojiru_Click());
        settle();
        QVERIFY(!screens::isLoaded(name));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(0));
        QCOMPARE(fixture::dumpMain(), before);
    }

    // A file that cannot be read: the error, no window, nothing left set.
    void failedLoad() {
        Company co(3);
        QVERIFY(QFile::remove(db::appFile(QLatin1String(db::kMainFile))));
        platform::MessageRecorder boxes;
        QVERIFY(!checks::OpenCheckWindow(kW12012, [] { GLB.GLB_W2XCheckItem = 3; }));
        settle();
        QVERIFY(!screens::isLoaded(kW12012));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
    }
};

QTEST_MAIN(TestFrmW1CalcCheck)
#include "test_frm_w1_calc_check.moc"
