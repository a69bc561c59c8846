// The single-item W check windows of the 2011 rules and later (W2, W7, W8,
// the W total, W9, W10) opened as the X2/W screens open them, on a company
// file: the values they show against their fixed texts, the deduction of
// W2, the row each table marks, the W total under the 2012 rules, where the
// figures of W10 stand, size, place and 解説 key, 閉じる, a failed load, and
// that nothing is written.

#include "CheckTestSupport.h"
#include "checks/screens/WSingleCheck2011.h"
#include "database/CodeLists.h"

using checks::WSingle;
using checks::WSingleCheck2011;
using testfiles::child;
namespace screens = platform::screens;

Q_DECLARE_METATYPE(checks::WSingle)

using checktest::s;
using checktest::settle;
using checktest::textOf;

namespace {

// The item of GLB_W2XCheckItem that opens each window.
int itemOf(WSingle kind) {
    switch (kind) {
        case WSingle::W2:
            return 4;
        case WSingle::W7:
            return 10;
        case WSingle::W8:
            return 11;
        case WSingle::Total:
            return 9;
        case WSingle::W9:
            return 12;
        case WSingle::W10:
            return 13;
    }
    return 0;
}

// Period 2 of a two-period company, current-state analysis, under `rule`,
// with the W items as the X2/W screen saved them.
struct Company : checktest::WCompany {
    explicit Company(int rule = 4) : WCompany(rule) {
        set(codes::kRuleVersion, rule);
        // W1: every insurance and system joined (45 points); the stored W1
        // is not what the window shows.
        for (int code = 101; code <= 106; ++code) set(code, 1);
        set(codes::kW1Score, 99);
        // W2: 20 years (30 points) under civil rehabilitation, stored 30 − 60.
        set(codes::kYearsInBusiness, 20);
        set(codes::kCivilRehabilitation, 1);
        set(codes::kW2Score, -30);
        set(codes::kW3Score, 20);
        set(codes::kW4Score, -15);
        set(codes::kW5Score, 12);
        set(codes::kW6Score, 3);
        // W7: 9 machines, 12 points.
        set(codes::kConstructionMachines, 9);
        set(codes::kW7Score, 12);
        // W8: ISO9001 with エコアクション under the later rules: 8 points.
        set(codes::kIso9001, 1);
        set(codes::kIso14001, 0);
        set(codes::kEcoAction, 1);
        set(codes::kW8Score, 8);
        // W9: 20 technical staff, 3 of them young (15 %, 1 point), none new.
        set(codes::kAllTechnicalStaff, 20);
        set(codes::kYoungContinuing, 3);
        set(codes::kYoungContinuingRatio, 15);
        set(codes::kYoungContinuingPoints, 1);
        set(codes::kYoungNew, 0);
        set(codes::kYoungNewRatio, 0);
        set(codes::kYoungNewPoints, 0);
        // W10: 10 technicians with 300 CPD units, 2 of 10 skilled workers
        // levelled up, 4 of them to deduct; 8 points as stored.
        set(codes::kCpdUnits, 300);
        set(codes::kCpdTechnicians, 10);
        set(codes::kLevelUpWorkers, 2);
        set(codes::kSkilledWorkers, 10);
        set(codes::kDeductedWorkers, 4);
        set(codes::kSkillImprovementPoints, 8);
        set(codes::kWTotal, 1234);
    }
    // The W item `code` of period 2 as the X2/W screen saves it.
    void set(int code, double value) { WCompany::set(code, value); }
};

WSingleCheck2011* open(WSingle kind) {
    const QString name = checks::wSingleName(kind);
    const int item = itemOf(kind);
    return checktest::openCheck<WSingleCheck2011>(name,
                                                  [item] { GLB.GLB_W2XCheckItem = int16_t(item); });
}

// The points cells painted in the colour of the row in use.
QList<int> markedCells(const std::vector<QLabel*>& cells) {
    QList<int> marked;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->palette().color(QPalette::Window) == platform::vbColor(0xC0C0FF))
            marked << int(i);
    }
    return marked;
}

}  // namespace

class TestFrmWCalcCheck2011 : public QObject {
    Q_OBJECT
  private slots:
    void showsTheCheckData_data() {
        QTest::addColumn<WSingle>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        auto row = [](const char* tag, WSingle kind, const char* control, const char* text) {
            QTest::newRow(tag) << kind << QString::fromLatin1(control) << s(text);
        };
        row("W2 subtitle", WSingle::W2, "Lbl_SubTitle", "（W2）　建設業の営業継続の状況");
        row("W2 caption", WSingle::W2, "Frame1", "建設業の営業継続の状況（W2）：");
        row("W2 formula", WSingle::W2, "lbl_San_0",
            "Ｗ２点 ＝ 営業年数点数 － 民事再生法などの適用有無点数");
        row("W2 years", WSingle::W2, "Enen", "20");
        row("W2 flag", WSingle::W2, "Saisei", "1");
        row("W2 hint", WSingle::W2, "lbl_tmpYoso_1", "( 0無 1有 )　");
        row("W2 stored box", WSingle::W2, "Enen_Ten", "-30");
        row("W2 stored figure", WSingle::W2, "lbl_Num_0", "-30");
        row("W2 years points", WSingle::W2, "lbl_Num_1", "30");
        row("W2 deduction", WSingle::W2, "lbl_Num_2", "60");
        row("W2 note", WSingle::W2, "lbl_Roudohuku_1",
            "※ 民事再生法及び会社更生法の適用がある場合は、営業年数の点数から　　　　　６０点が減点"
            "されます。");
        row("W7 caption", WSingle::W7, "Frame1", "建設機械の保有状況（W7）：");
        row("W7 machines", WSingle::W7, "Kikai", "9");
        row("W7 points", WSingle::W7, "lbl_Num_0", "12");
        row("W7 note", WSingle::W7, "lbl_Roudohuku_0",
            "※ 建設機械の保有状況の点数は、下表の台数に該当する点数となります。");
        // The stored W8 holds the eco-action points; the registrations show
        // 5 and 0 beside it all the same.
        row("W8 stored", WSingle::W8, "lbl_Num_0", "8");
        row("W8 ISO9001", WSingle::W8, "lbl_Num_1", "5");
        row("W8 ISO14001", WSingle::W8, "lbl_Num_2", "0");
        row("W8 box", WSingle::W8, "Iso_Ten", "8");
        row("W8 formula", WSingle::W8, "lbl_San_0",
            "Ｗ８点 ＝ ISO９００１登録点数 ＋ ISO１４００１登録点数");
        row("W8 note", WSingle::W8, "lbl_Roudohuku_0",
            "※ ISO９００１，ISO１４００１、それぞれ登録がある場合は、5点の加点となります。");
        row("W total subtitle", WSingle::Total, "Lbl_SubTitle", "（W）評点  計算詳細チェック ");
        row("W total caption", WSingle::Total, "Frame1",
            "その他の審査項目（社会性等）　評点（W）：");
        row("W total as stored", WSingle::Total, "lbl_Num_0", "1234");
        row("W total W1 recomputed", WSingle::Total, "Rf_Ten", "45");
        row("W total W1 figure", WSingle::Total, "lbl_Num_1", "45");
        row("W total W2 stored", WSingle::Total, "lbl_Num_2", "-30");
        row("W total W8", WSingle::Total, "lbl_Num_7", "8");
        row("W total W9 sum", WSingle::Total, "Jyakunen_ten", "1");
        row("W total W10", WSingle::Total, "lbl_Num_9", "8");
        row("W total line 2", WSingle::Total, "lbl_San_1",
            "＋機械保有数＋ISO登録+若年技術者+知識技能向上状況）×１０×１９０／２００");
        row("W total floor note", WSingle::Total, "lbl_Roudohuku_0",
            "※ 評点Wが、０に満たないときは、０と見なされます。");
        row("W total factor note", WSingle::Total, "lbl_Roudohuku_1",
            "掛率190/200は、審査基準日が2023年8月14日以降の場合は、175/200となります。");
        row("W total note below", WSingle::Total, "lbl_Roudohuku_2",
            "※ 評点Wが、０に満たないときは、０と見なされます。");
        row("W9 all staff", WSingle::W9, "JyakunenK_1", "20");
        row("W9 young staff", WSingle::W9, "JyakunenK_0", "3");
        row("W9 all staff name", WSingle::W9, "lbl_YosoName_0", "全技術職員数：");
        row("W9 young staff name", WSingle::W9, "lbl_YosoName_1", "若年技術職員数：");
        row("W9 ratio", WSingle::W9, "JyakunenK_ritu", "15");
        row("W9 points", WSingle::W9, "Jyakunen_ten", "1");
        row("W9 second frame", WSingle::W9, "Frame4", "新規若年技術職員の育成及び確保");
        row("W9 second line", WSingle::W9, "lbl_San_1",
            "新規若年技術職員数／全技術職員数が、１％以上の場合　⇒　１点加算");
        row("W10 caption", WSingle::W10, "Frame1",
            "知識及び技術者・技能者の向上に関する取組の状況 (W10)");
        row("W10 to deduct box", WSingle::W10, "KojyoSu", "4");
        row("W10 to deduct figure", WSingle::W10, "LblKojyoSu", "4");
        row("W10 points", WSingle::W10, "W10Ten", "8");
        row("W10 technicians line 2", WSingle::W10, "LblGJSu_3", "10");
        row("W10 CPD units", WSingle::W10, "LblCpd", "300");
        row("W10 line 2", WSingle::W10, "lbl_San_1",
            "技能者数／（技術者数＋技能者数）×技術レベル向上者数／（技能者数－控除対象者数）");
    }
    void showsTheCheckData() {
        QFETCH(WSingle, kind);
        QFETCH(QString, control);
        QFETCH(QString, text);
        Company co;
        WSingleCheck2011* w = open(kind);
        QVERIFY(w);
        QCOMPARE(textOf(*w, control), text);
    }

    // The deduction is the engine's for the years and flag shown: 60 only
    // for an applied flag. The table marks the years points either way.
    void w2Deduction_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("deduction");
        QTest::newRow("applied") << 1 << "60";
        QTest::newRow("none") << 0 << "0";
        QTest::newRow("code 2") << 2 << "0";
    }
    void w2Deduction() {
        QFETCH(int, flag);
        QFETCH(QString, deduction);
        Company co;
        co.set(codes::kCivilRehabilitation, flag);
        WSingleCheck2011* w = open(WSingle::W2);
        QVERIFY(w);
        QCOMPARE(textOf(*w, QStringLiteral("lbl_Num_2")), deduction);
        QCOMPARE(markedCells(w->pointCells()), QList<int>{15});
        QCOMPARE(textOf(*w, QStringLiteral("lbl_Einen_15")), s("20年"));
        QCOMPARE(textOf(*w, QStringLiteral("lbl_EiNen_Ten_15")), QStringLiteral("30"));
    }

    void w7MarksTheBand_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("8～9台") << 12 << QList<int>{8};
        QTest::newRow("none") << 0 << QList<int>{0};
        QTest::newRow("14台以上") << 15 << QList<int>{11};
        QTest::newRow("no such points") << 16 << QList<int>{};
    }
    void w7MarksTheBand() {
        QFETCH(int, points);
        QFETCH(QList<int>, marked);
        Company co;
        co.set(codes::kW7Score, points);
        WSingleCheck2011* w = open(WSingle::W7);
        QVERIFY(w);
        QCOMPARE(w->pointCells().size(), checks::kW7Bands.size());
        QCOMPARE(markedCells(w->pointCells()), marked);
    }

    // Under the 2012 rules there is no W9 or W10: the total window shows 0
    // for them whatever the file holds from a period of the later rules.
    void totalUnderRule3() {
        Company co(3);
        WSingleCheck2011* w = open(WSingle::Total);
        QVERIFY(w);
        for (const char* control : {"Jyakunen_ten", "tishikiKoJo_ten", "lbl_Num_8", "lbl_Num_9"})
            QCOMPARE(textOf(*w, QLatin1String(control)), QStringLiteral("0"));
        QCOMPARE(textOf(*w, QStringLiteral("lbl_Num_0")), QStringLiteral("1234"));
    }

    // The figures of W10 stand under their terms: those of the first line
    // above those of the second, each line's in the order of its terms.
    void w10FiguresUnderTheirTerms() {
        Company co;
        WSingleCheck2011* w = open(WSingle::W10);
        QVERIFY(w);
        auto geometry = [w](const char* name) {
            return child<QLabel>(*w, QLatin1String(name))->geometry();
        };
        const QStringList line0{"W10Ten",    "LblGJSu_0", "LblGJSu_1",
                                "LblGino_0", "LblCpd",    "LblGJSu_2"};
        const QStringList line1{"LblGino_1", "LblGJSu_3", "LblGino_2",
                                "LblKojyo",  "LblGino_3", "LblKojyoSu"};
        for (const QStringList& line : {line0, line1}) {
            for (qsizetype i = 1; i < line.size(); ++i) {
                const QRect before = geometry(qPrintable(line[i - 1]));
                const QRect here = geometry(qPrintable(line[i]));
                QCOMPARE(here.top(), before.top());
                QVERIFY2(here.left() > before.right(), qPrintable(line[i]));
            }
        }
        QVERIFY(geometry("LblGino_1").top() > geometry("W10Ten").bottom());
    }

    // Design size, Top 0 and Left 3150 (the W10 window too), the 解説 key.
    void sizePlaceAndKey_data() {
        QTest::addColumn<WSingle>("kind");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("key");
        QTest::newRow("W2") << WSingle::W2 << 4 << QSize(8655, 8715) << "11W2";
        QTest::newRow("W7") << WSingle::W7 << 2 << QSize(8655, 7695) << "11W7";
        QTest::newRow("W8") << WSingle::W8 << 3 << QSize(8655, 4095) << "11W8";
        QTest::newRow("W total") << WSingle::Total << 2 << QSize(10740, 6885) << "11W";
        QTest::newRow("W total, rule 1") << WSingle::Total << 1 << QSize(10740, 6885) << "W";
        QTest::newRow("W9") << WSingle::W9 << 4 << QSize(9675, 4815) << "15W9";
        QTest::newRow("W10") << WSingle::W10 << 4 << QSize(11130, 4860) << "15W9";
    }
    void sizePlaceAndKey() {
        QFETCH(WSingle, kind);
        QFETCH(int, rule);
        QFETCH(QSize, size);
        QFETCH(QString, key);
        Company co(rule);
        std::vector<screens::Event> shows;
        screens::setEventHook([&shows](const screens::Event& e) {
            if (e.kind == screens::Event::Show) shows.push_back(e);
        });
        WSingleCheck2011* w = open(kind);
        screens::setEventHook({});
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(platform::tw(size.width()), platform::tw(size.height())));
        QCOMPARE(shows.size(), std::size_t(1));
        QCOMPARE(shows[0].top, 0);
        QCOMPARE(shows[0].left, 3150);

        const QStringList opened = checktest::clickKaisetu(w->Cmd_Kaisetu);
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened[0].endsWith(QStringLiteral("/kaisei08/dorv_kaisetu.php?") + key),
                 qPrintable(opened[0]));
    }

    // 閉じる puts the item back to 0 and frees the next window; the command
    // panel's close-all knows every one of the six.
    void closing() {
        Company co;
        for (WSingle kind : checks::kWSingleWindows) {
            const QString name = checks::wSingleName(kind);
            QVERIFY(checks::checkWindowNames().contains(name));
            WSingleCheck2011* w = open(kind);
            QVERIFY(w);
            QCOMPARE(GLB.GLB_CalcCheckOpen, app::kTrue);
            QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(itemOf(kind)));
            QTest::mouseClick(w->Tojiru, Qt::LeftButton);
            settle();
            QVERIFY(!screens::isLoaded(name));
            QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(0));
            QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        }
        QVERIFY(open(WSingle::W9));
        checks::CloseAllCheckWindows();
        settle();
        QVERIFY(!screens::isLoaded(checks::wSingleName(WSingle::W9)));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
    }

    // A file that cannot be read: the error is shown, no window stays and
    // no check window counts as open.
    void failedLoadLeavesNothing() {
        Company co;
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("DROP TABLE W_Yoso;"));
        }
        platform::MessageRecorder boxes;
        for (WSingle kind : checks::kWSingleWindows) {
            QVERIFY(!open(kind));
            QVERIFY(!screens::isLoaded(checks::wSingleName(kind)));
            QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        }
        QCOMPARE(boxes.boxes().size(), checks::kWSingleWindows.size());
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Critical);
        QVERIFY(boxes.boxes()[0].text.startsWith(s("エラー:")));
    }

    void leavesTheCompanyFileAsItWas() {
        Company co;
        const QString before = fixture::dumpMain();
        for (WSingle kind : checks::kWSingleWindows) {
            WSingleCheck2011* w = open(kind);
            QVERIFY(w);
            QVERIFY(w->Tojiru_Click());
            settle();
        }
        QCOMPARE(fixture::dumpMain(), before);
    }
};

QTEST_MAIN(TestFrmWCalcCheck2011)
#include "test_frm_w_calc_check_2011.moc"
