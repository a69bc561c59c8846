// The grading screen on the sample grading database and a company of one
// period: the empty start, the body's classes and grade rows, the case and
// its scores, the inputs kept per body and when they are written, the
// entries' keys, the activation after each window it opens, and a missing
// grading database. Then the ordering-body picker and the information page.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "KakudukeSteps.h"
#include "ScreenSteps.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "TestSettings.h"
#include "WindowWait.h"
#include "analysis/YRun.h"
#include "database/NumberText.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "grading/screens/Frm_HatyuSitei.h"
#include "grading/screens/Frm_Kakuduke.h"
#include "grading/screens/GradingScreens.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/Shell.h"
#include "platform/WorkScreen.h"
#include "reports/Rpt_Kakudu.h"
#include "state/GlobalState.h"

using grading::Frm_HatyuSitei;
using grading::Frm_Kakuduke;
using namespace kakudukesteps;

namespace {

const QString kScreen = QStringLiteral("Frm_Kakuduke");

// The company: position 0 (土木一式) P 812, amount 5,000, X1 650, Z 610 in
// the current state and P 830 in the working case; position 5 amount 800;
// position 10 amount 3,000; position 31 P 750.
struct Screen {
    TestAppFolder app;
    platform::MessageRecorder boxes;
    QStringList modals;
    std::function<void(QWidget*)> onModal;

    explicit Screen(bool withGradingFile = true) {
        app.createCompany(1, 1);
        if (withGradingFile) {
            QFile::copy(TestAppFolder::templateDir() + QStringLiteral("/kakuduke.dat"),
                        app.file(QStringLiteral("kakuduke.dat")));
        }
        db::Connection c = db::OpenMainDatabase();
        c.exec(QStringLiteral(
            "UPDATE Kandaka_Gj SET 総合評点P=812, 完工高平均=5000, 評点X1=650, 評点Z=610, "
            "改0総合評点P=830, 改0完工高平均=5200, 改0評点X1=655, 改0評点Z=615 WHERE 工種CD=0;"
            "UPDATE Kandaka_Gj SET 完工高平均=800 WHERE 工種CD=5;"
            "UPDATE Kandaka_Gj SET 完工高平均=3000 WHERE 工種CD=10;"
            "UPDATE Kandaka_Gj SET 総合評点P=750 WHERE 工種CD=31;"));
        grading::registerGradingScreens();
        platform::screens::registerPlaceholder(QStringLiteral("Frm_KakuInfoUP"),
                                               QStringLiteral("格付情報更新"));
        platform::screens::setModalRunner([this](QWidget* w) {
            modals << w->objectName();
            if (onModal) onModal(w);
        });
    }
    ~Screen() {
        platform::screens::unloadAll();
        platform::screens::setModalRunner(nullptr);
        platform::setOpenHook(nullptr);
    }

    Frm_Kakuduke* open(int body = 0, const QString& name = QString()) {
        // Each opening is a new window, as the command panel's modal show
        // unloads the one it showed.
        platform::screens::unload(kScreen);
        GLB.GLB_HatuCd = body;
        GLB.GLB_HatuName = name;
        auto* w = platform::screens::get<Frm_Kakuduke>(kScreen);
        w->show();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w, kWindowWait)) qFatal("grading screen not active");
        return w;
    }
    Frm_Kakuduke* window() { return qobject_cast<Frm_Kakuduke*>(platform::screens::find(kScreen)); }
    int hatuRows() {
        db::Connection c = db::OpenMainDatabase();
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Hatu_dt;")).toInt();
    }
};

bool hidden(QWidget* w, const QString& name) { return child(w, name)->isHidden(); }

QStringList items(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

unsigned ground(QWidget* w) { return platform::toVbColor(w->palette().color(QPalette::Window)); }

}  // namespace

class TestFrmKakuduke : public QObject {
    Q_OBJECT
  private slots:
    void emptyStart();
    void classesAndGradeRows();
    void improvedCaseIsTheEnginesCaseTwo_data();
    void improvedCaseIsTheEnginesCaseTwo();
    void savedSplitAmountsOf101();
    void entryKeys();
    void inputsWrittenOnlyByCloseAndPicker();
    void savedGrantedPointsScoredUnder102();
    void pageShowsWhatWasScored();
    void returnsFromTheWindowsItOpens();
    void missingGradingFile();
    void pickerChoosesWhatItShows();
    void pickerCancelKeepsTheScreen();
    void pickerDoubleClickBesideTheRows();
    void pickerPrefectureColumnOutOfPlace();
    void informationPageOpensTheAddress();
};

void TestFrmKakuduke::emptyStart() {
    Screen s;
    Frm_Kakuduke* w = s.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("格付シミュレーション  "));
    QCOMPARE(text(w, QStringLiteral("KikanMei")), QString());
    QCOMPARE(child<QComboBox>(w, QStringLiteral("Kosyu_Sti"))->count(), 0);
    for (const char* name : {"Max_Ten", "Fuyo_Ten", "Shi_Sti", "Kdk_Sti", "Kdk_kuSti", "Kaku_0"}) {
        QVERIFY2(hidden(w, QString::fromLatin1(name)), name);
    }
    QVERIFY(child<QRadioButton>(w, QStringLiteral("Opt_0"))->isChecked());
    child<QPushButton>(w, QStringLiteral("Cmd_Kekka"))->click();
    QCOMPARE(s.boxes.boxes().size(), size_t(1));
    QCOMPARE(s.boxes.boxes()[0].text,
             QStringLiteral("発注機関又は工事種類が未指定です。印刷できません。"));
    QCOMPARE(s.boxes.boxes()[0].title, QStringLiteral("印刷実行不可エラー"));
    QVERIFY(s.boxes.boxes()[0].beeped);
    QVERIFY(s.modals.isEmpty());
}

void TestFrmKakuduke::classesAndGradeRows() {
    Screen s;
    Frm_Kakuduke* w = s.open(1101, QStringLiteral("青葉市"));
    QCOMPARE(text(w, QStringLiteral("KikanMei")), QStringLiteral("青葉市"));
    auto* box = child<QComboBox>(w, QStringLiteral("Kosyu_Sti"));
    // Class 3 has no name; the entry after it is still class 4.
    QCOMPARE(items(box), (QStringList{"土木一式", "建築一式", "ほ装", "解体・その他"}));
    QCOMPARE(box->currentIndex(), -1);
    chooseClass(w, 2);
    QCOMPARE(w->chosenClass(), 4);
    QCOMPARE(w->gradeCount(), 4);
    // A Null bound shows empty; the last grade's bound 0 shows "0".
    QCOMPARE(text(w, QStringLiteral("KjJ_1")), QString());
    QCOMPARE(text(w, QStringLiteral("KjJ_3")), QStringLiteral("0"));
    // Grade 5 bound 0 of a five-grade class is the last one too; the grade
    // 3 to 4 bounds in between go by "#,#".
    chooseClass(w, 1);
    QCOMPARE(text(w, QStringLiteral("KjJ_4")), QStringLiteral("0"));
    QCOMPARE(text(w, QStringLiteral("KjK_4")), QStringLiteral("699"));

    // Three grades: rows 0 to 2, the X2/Y/W box at Top 1740, the first row
    // with 以上 only, the last one's bound by FormatComma; P 812 reaches the
    // second grade.
    chooseClass(w, 0);
    QCOMPARE(w->gradeCount(), 3);
    QVERIFY(!hidden(w, QStringLiteral("Kaku_2")));
    QVERIFY(hidden(w, QStringLiteral("Kaku_3")));
    QCOMPARE(child(w, QStringLiteral("XWYten"))->y(), platform::tw(1740));
    QVERIFY(hidden(w, QStringLiteral("KjK_0")));
    QVERIFY(hidden(w, QStringLiteral("Lbl_K_0")));
    QVERIFY(!hidden(w, QStringLiteral("Lbl_J_0")));
    QCOMPARE(text(w, QStringLiteral("KjJ_0")), QStringLiteral("900"));
    QCOMPARE(text(w, QStringLiteral("KjJ_2")), QStringLiteral("700"));
    QCOMPARE(text(w, QStringLiteral("KjK_1")), QStringLiteral("899"));
    QCOMPARE(ground(child(w, QStringLiteral("Kaku_1"))), 0x00FFFFu);
    QCOMPARE(ground(child(w, QStringLiteral("Kaku_0"))), 0xFFF0E6u);
    QCOMPARE(text(w, QStringLiteral("PTen_1")), QStringLiteral("812"));
    QCOMPARE(text(w, QStringLiteral("X1Ten_1")), QStringLiteral("650"));
    QCOMPARE(text(w, QStringLiteral("ZTen_1")), QStringLiteral("610"));
    QCOMPARE(text(w, QStringLiteral("KKTen_1")), QStringLiteral("812"));
    QCOMPARE(text(w, QStringLiteral("PTen_0")), QString());

    // The last three positions are read: 解体・その他 starts at position 31.
    chooseClass(w, 3);
    QCOMPARE(text(w, QStringLiteral("KKTen_1")), QStringLiteral("750"));
}

void TestFrmKakuduke::improvedCaseIsTheEnginesCaseTwo_data() {
    QTest::addColumn<QString>("stored");  // 改善後0 of element 1; 現状 holds the other basis
    QTest::addColumn<int>("basis");       // the engine's reading
    QTest::newRow("empty") << "NULL" << 1;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("0") << "0" << 2;
    QTest::newRow("2") << "2" << 2;
}

void TestFrmKakuduke::improvedCaseIsTheEnginesCaseTwo() {
    QFETCH(QString, stored);
    QFETCH(int, basis);
    Screen s;
    int x2Basis1 = 0;
    int x2Basis2 = 0;
    {
        db::Connection c = db::OpenMainDatabase();
        c.exec(
            QStringLiteral("UPDATE Ks_Zaihyo SET 金額=建設科目CD*1000, "
                           "改善後残高=建設科目CD*1300+((建設科目CD*7)%11)*5000;"));
        c.run(QStringLiteral("UPDATE W_Yoso SET 改善後0=%1, 現状=? WHERE 要素CD=1;").arg(stored),
              {basis == 1 ? 2 : 1});
        c.exec(QStringLiteral("UPDATE W_Yoso SET 現状=700, 改善後0=720 WHERE 要素CD=200;"));
        x2Basis1 = ReadX2Score(c, 1, 2, 1).x2;
        x2Basis2 = ReadX2Score(c, 1, 2, 2).x2;
    }
    QVERIFY2(x2Basis1 != x2Basis2, "the fixture must tell the two bases apart");
    const int y2 = analysis::loadYRun(analysis::YPeriod::Current, analysis::YColumn::Improved).y;

    Frm_Kakuduke* w = s.open(1102, QStringLiteral("川瀬野町"));
    // 改善後 before a class: the first choice already uses case 2.
    child<QRadioButton>(w, QStringLiteral("Opt_1"))->click();
    chooseClass(w, 0);
    QCOMPARE(w->caseCode(), 2);
    QCOMPARE(text(w, QStringLiteral("X2Ten")), db::commaOrBlank(basis == 1 ? x2Basis1 : x2Basis2));
    QCOMPARE(text(w, QStringLiteral("YTen")), db::commaOrBlank(y2));
    QCOMPARE(text(w, QStringLiteral("WTen")), QStringLiteral("720"));
    QCOMPARE(w->scores().p[0], 830);
    QCOMPARE(w->scores().x1[0], 655);

    child<QRadioButton>(w, QStringLiteral("Opt_0"))->click();
    QCOMPARE(w->caseCode(), 1);
    QCOMPARE(text(w, QStringLiteral("WTen")), QStringLiteral("700"));
    QCOMPARE(w->scores().p[0], 812);
}

void TestFrmKakuduke::savedSplitAmountsOf101() {
    Screen s;
    {
        db::Connection c = db::OpenMainDatabase();
        c.exec(QStringLiteral("INSERT INTO Hatu_dt VALUES (1104, 0, 0, 1000, 200, 1);"));
    }
    Frm_Kakuduke* w = s.open(1104, QStringLiteral("滝野村"));
    QCOMPARE(text(w, QStringLiteral("Sp_Kandaka_0")), QStringLiteral("1,000"));
    QCOMPARE(text(w, QStringLiteral("Sp_Kandaka_1")), QStringLiteral("200"));
    QCOMPARE(text(w, QStringLiteral("Sp_Doboku")), QStringLiteral("4,000"));
    QCOMPARE(text(w, QStringLiteral("Sp_Tobiken")), QStringLiteral("600"));
    QVERIFY(child<QRadioButton>(w, QStringLiteral("shi_0"))->isChecked());
    QVERIFY(!hidden(w, QStringLiteral("Kdk_Sti")));
    QVERIFY(!hidden(w, QStringLiteral("Shi_Sti")));
    QVERIFY(hidden(w, QStringLiteral("Fuyo_Ten")));
    QVERIFY(!hidden(w, QStringLiteral("Kdk_PT3")));
    QVERIFY(hidden(w, QStringLiteral("Kdk_PT1")));
    // Class 2 (下水道) grades 下水道額 alone: the amount column shows it.
    chooseClass(w, 1);
    QCOMPARE(text(w, QStringLiteral("Kandaka_%1").arg(w->result().grade)), QStringLiteral("1,000"));
    child<QPushButton>(w, QStringLiteral("Tojiru"))->click();
    QCOMPARE(s.hatuRows(), 1);
    db::Connection c = db::OpenMainDatabase();
    QCOMPARE(c.scalar(QStringLiteral("SELECT 下水道額 || '/' || とび土木分 || '/' || 市内外識別 "
                                     "FROM Hatu_dt;"))
                 .toString(),
             QStringLiteral("1000/200/1"));
}

void TestFrmKakuduke::entryKeys() {
    Screen s;
    Frm_Kakuduke* w = s.open(1228, QStringLiteral("桜台市"));
    chooseClass(w, 0);
    auto* fuyo = child<QLineEdit>(w, QStringLiteral("Fuyo_Ten"));
    auto* max = child<QLineEdit>(w, QStringLiteral("Max_Ten"));
    // The ring of body 1228: Enter moves between the two entries.
    QCOMPARE(steps::focusAfterKey(w, QStringLiteral("Fuyo_Ten"), Qt::Key_Return, 0),
             QStringLiteral("Max_Ten"));
    QCOMPARE(steps::focusAfterKey(w, QStringLiteral("Max_Ten"), Qt::Key_Return, 0),
             QStringLiteral("Fuyo_Ten"));
    QCOMPARE(steps::focusAfterKey(w, QStringLiteral("Fuyo_Ten"), Qt::Key_Down, 0),
             QStringLiteral("Max_Ten"));
    // "1,200" loses its separators with the focus and takes them back after.
    s.boxes.clear();
    steps::enter(max, QStringLiteral("1200"));
    steps::focus(fuyo);
    QCOMPARE(max->text(), QStringLiteral("1,200"));
    steps::focus(max);
    QCOMPARE(max->text(), QStringLiteral("1200"));
    QCOMPARE(steps::baseColour(max), 0xC0FFFFu);
    QTest::keyClick(max, Qt::Key_A);
    QCOMPARE(s.boxes.beeps(), 1);
    QCOMPARE(max->text(), QStringLiteral("1200"));
    steps::focus(fuyo);
    QCOMPARE(steps::baseColour(max), 0xFFFFFFu);
    // 付与点数 beyond the Integer range: refused with a beep, and the box
    // shows again the value the score stands on.
    const int scored = w->result().score;
    s.boxes.clear();
    steps::enter(fuyo, QStringLiteral("40000"));
    QCOMPARE(s.boxes.beeps(), 1);
    QCOMPARE(fuyo->text(), QStringLiteral("0"));
    QCOMPARE(w->inputs().fuyo, 0);
    QCOMPARE(w->result().score, scored);

    // Any other body: the focus stays.
    platform::screens::unload(kScreen);
    Frm_Kakuduke* other = s.open(1102, QStringLiteral("川瀬野町"));
    QCOMPARE(steps::focusAfterKey(other, QStringLiteral("Fuyo_Ten"), Qt::Key_Return, 0),
             QStringLiteral("Fuyo_Ten"));
}

void TestFrmKakuduke::inputsWrittenOnlyByCloseAndPicker() {
    Screen s;
    Frm_Kakuduke* w = s.open(1102, QStringLiteral("川瀬野町"));
    chooseClass(w, 0);
    // The entry is taken as Enter would when the screen saves.
    QTest::keyClicks(child<QLineEdit>(w, QStringLiteral("Fuyo_Ten")), QStringLiteral("30"));
    child<QPushButton>(w, QStringLiteral("Tojiru"))->click();
    QCOMPARE(s.hatuRows(), 1);

    // Reopened in another period: the saved value is back.
    GLB.GLB_Kessanki = 2;
    w = s.open(1102, QStringLiteral("川瀬野町"));
    QCOMPARE(text(w, QStringLiteral("Fuyo_Ten")), QStringLiteral("30"));
    steps::enter(child<QLineEdit>(w, QStringLiteral("Fuyo_Ten")), QStringLiteral("40"));
    child<QPushButton>(w, QStringLiteral("Tojiru"))->click();
    QCOMPARE(s.hatuRows(), 1);
    {
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 付与点数 FROM Hatu_dt WHERE 市町村CD=1102;")).toInt(),
            40);
    }
    GLB.GLB_Kessanki = 1;

    // A title-bar close saves nothing; nor does a method without saving.
    const QByteArray before = testfiles::bytesOf(s.app.file(QStringLiteral("Dorvane.dat")));
    w = s.open(1102, QStringLiteral("川瀬野町"));
    steps::enter(child<QLineEdit>(w, QStringLiteral("Fuyo_Ten")), QStringLiteral("55"));
    w->close();
    platform::screens::unload(kScreen);
    w = s.open(1101, QStringLiteral("青葉市"));
    child<QPushButton>(w, QStringLiteral("Tojiru"))->click();
    QCOMPARE(testfiles::bytesOf(s.app.file(QStringLiteral("Dorvane.dat"))), before);
}

void TestFrmKakuduke::savedGrantedPointsScoredUnder102() {
    Screen s;
    {
        db::Connection c = db::OpenMainDatabase();
        c.exec(QStringLiteral("INSERT INTO Hatu_dt VALUES (1228, 5, 1000, NULL, NULL, NULL);"));
    }
    Frm_Kakuduke* w = s.open(1228, QStringLiteral("桜台市"));
    QCOMPARE(text(w, QStringLiteral("Fuyo_Ten")), QStringLiteral("5"));
    QCOMPARE(text(w, QStringLiteral("Max_Ten")), QStringLiteral("1000"));
    chooseClass(w, 0);
    // Int(812 / 1,000 × 100 + 0.5) + 5 = 81 + 5: grade 2 (80 and up).
    QCOMPARE(text(w, QStringLiteral("KKTen_1")), QStringLiteral("86"));
    // 最高点数 typed but not entered, then the page: scored as Enter scores
    // it, Int(812 / 2,000 × 100 + 0.5) + 5 = 41 + 5.
    grading::GradingReportData shown;
    s.onModal = [&](QWidget* m) {
        if (auto* r = qobject_cast<reports::Rpt_Kakudu*>(m)) shown = r->data();
    };
    auto* max = child<QLineEdit>(w, QStringLiteral("Max_Ten"));
    steps::focus(max);
    max->selectAll();
    QTest::keyClicks(max, QStringLiteral("2000"));
    child<QPushButton>(w, QStringLiteral("Cmd_Kekka"))->click();
    QCOMPARE(shown.maxScore, QStringLiteral("2000"));
    QCOMPARE(w->result().score, 46);
    QCOMPARE(shown.panelA.rows[std::size_t(w->result().grade)].score, QStringLiteral("46"));
    // 最高点数 below the P of 812, typed but not entered, then the page:
    // refused with the message Enter gives and put back, so that the page
    // prints the value the score used, beside that score.
    steps::focus(max);
    max->selectAll();
    QTest::keyClicks(max, QStringLiteral("500"));
    s.boxes.clear();
    shown = {};
    child<QPushButton>(w, QStringLiteral("Cmd_Kekka"))->click();
    const platform::MessageRecord* refused = steps::findBox(s.boxes, QStringLiteral("入力値異常"));
    QVERIFY(refused);
    QVERIFY(refused->text.startsWith(QStringLiteral("最高点数が異常です。")));
    QCOMPARE(max->text(), QStringLiteral("2000"));
    QCOMPARE(shown.maxScore, QStringLiteral("2000"));
    QCOMPARE(w->result().score, 46);
    QCOMPARE(shown.panelA.rows[std::size_t(w->result().grade)].score, QStringLiteral("46"));
    s.modals.clear();
    // A refusal shows its box and leaves the class and its rows as they are.
    s.boxes.clear();
    steps::enter(max, QStringLiteral("0"));
    QVERIFY(steps::findBox(s.boxes, QStringLiteral("最高点未入力エラー")));
    QCOMPARE(child<QComboBox>(w, QStringLiteral("Kosyu_Sti"))->currentIndex(), 0);
    QCOMPARE(w->gradeCount(), 4);
    QCOMPARE(text(w, QStringLiteral("KKTen_1")), QString());
    QVERIFY(s.modals.isEmpty());
}

// What the result page prints is what the score used: a refused 付与点数
// leaves the box at the value last taken. A recompute that cannot read the
// company file leaves no company value of the run before on screen.
void TestFrmKakuduke::pageShowsWhatWasScored() {
    Screen s;
    Frm_Kakuduke* w = s.open(1102, QStringLiteral("川瀬野町"));
    chooseClass(w, 0);
    auto* fuyo = child<QLineEdit>(w, QStringLiteral("Fuyo_Ten"));
    steps::enter(fuyo, QStringLiteral("12"));
    QCOMPARE(text(w, QStringLiteral("KKTen_1")), QStringLiteral("824"));
    s.boxes.clear();
    steps::enter(fuyo, QStringLiteral("99999"));
    QCOMPARE(s.boxes.beeps(), 1);
    QCOMPARE(fuyo->text(), QStringLiteral("12"));
    // Typed but not entered, then another case: the box is what is scored.
    steps::focus(fuyo);
    fuyo->selectAll();
    QTest::keyClicks(fuyo, QStringLiteral("99999"));
    child<QRadioButton>(w, QStringLiteral("Opt_1"))->click();
    QCOMPARE(fuyo->text(), QStringLiteral("12"));
    QCOMPARE(text(w, QStringLiteral("KKTen_1")), QStringLiteral("842"));
    grading::GradingReportData shown;
    s.onModal = [&](QWidget* m) {
        if (auto* r = qobject_cast<reports::Rpt_Kakudu*>(m)) shown = r->data();
    };
    child<QPushButton>(w, QStringLiteral("Cmd_Kekka"))->click();
    QCOMPARE(shown.granted, QStringLiteral("12"));
    QCOMPARE(shown.panelA.rows[1].score, QStringLiteral("842"));
    // Typed but not entered, then the page: taken as Enter takes it, the
    // value scored (830 + 20) or refused and put back.
    steps::focus(fuyo);
    fuyo->selectAll();
    QTest::keyClicks(fuyo, QStringLiteral("20"));
    child<QPushButton>(w, QStringLiteral("Cmd_Kekka"))->click();
    QCOMPARE(shown.granted, QStringLiteral("20"));
    QCOMPARE(shown.panelA.rows[1].score, QStringLiteral("850"));
    fuyo->selectAll();
    QTest::keyClicks(fuyo, QStringLiteral("99999"));
    s.boxes.clear();
    child<QPushButton>(w, QStringLiteral("Cmd_Kekka"))->click();
    QCOMPARE(s.boxes.beeps(), 1);
    QCOMPARE(shown.granted, QStringLiteral("20"));
    QCOMPARE(shown.panelA.rows[1].score, QStringLiteral("850"));

    QVERIFY(!text(w, QStringLiteral("X2Ten")).isEmpty());
    QVERIFY(QFile::remove(s.app.file(QStringLiteral("Dorvane.dat"))));
    s.boxes.clear();
    child<QRadioButton>(w, QStringLiteral("Opt_0"))->click();
    QCOMPARE(s.boxes.boxes().size(), size_t(1));
    for (const char* name : {"X2Ten", "YTen", "WTen", "KKTen_1"}) {
        QCOMPARE(text(w, QString::fromLatin1(name)), QString());
    }
}

void TestFrmKakuduke::returnsFromTheWindowsItOpens() {
    Screen s;
    Frm_Kakuduke* w = s.open(1101, QStringLiteral("青葉市"));
    chooseClass(w, 0);
    grading::GradingReportData shown;
    s.onModal = [&](QWidget* m) {
        if (auto* r = qobject_cast<reports::Rpt_Kakudu*>(m)) shown = r->data();
    };
    child<QPushButton>(w, QStringLiteral("Cmd_Kekka"))->click();
    QCOMPARE(s.modals, QStringList{QStringLiteral("Rpt_Kakudu")});
    QCOMPARE(shown.method, 1);
    QCOMPARE(shown.bodyName, QStringLiteral("青葉市"));
    QCOMPARE(shown.className, QStringLiteral("土木一式"));
    QCOMPARE(shown.panelA.rows[1].score, QStringLiteral("812"));
    QVERIFY(shown.before);
    // Back from the report: everything kept, the one-shot mark cleared.
    QCOMPARE(child<QComboBox>(w, QStringLiteral("Kosyu_Sti"))->currentIndex(), 0);
    QCOMPARE(text(w, QStringLiteral("KKTen_1")), QStringLiteral("812"));
    QCOMPARE(GLB.GLB_PrtToPrinter, app::kFalse);

    // Back from the update window: the body again, no class.
    child<QPushButton>(w, QStringLiteral("Cmd_kakuinfo"))->click();
    QCOMPARE(s.modals.last(), QStringLiteral("Frm_KakuInfoUP"));
    QCOMPARE(child<QComboBox>(w, QStringLiteral("Kosyu_Sti"))->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(w, QStringLiteral("Kosyu_Sti"))->count(), 4);
    QVERIFY(hidden(w, QStringLiteral("Kaku_0")));
}

void TestFrmKakuduke::missingGradingFile() {
    Screen s(false);
    const QByteArray before = testfiles::bytesOf(s.app.file(QStringLiteral("Dorvane.dat")));
    Frm_Kakuduke* w = s.open(1102, QStringLiteral("川瀬野町"));
    QCOMPARE(s.boxes.boxes().size(), size_t(1));
    QCOMPARE(s.boxes.boxes()[0].text,
             QStringLiteral("格付情報ファイル「kakuduke.dat」を読めません。［格付情報更新］を実行し"
                            "てください。"));
    QVERIFY(!w->bodyLoaded());
    QCOMPARE(text(w, QStringLiteral("KikanMei")), QString());
    // The picker does not open; the update window does.
    child<QPushButton>(w, QStringLiteral("Cmd_Hattyu"))->click();
    QVERIFY(s.modals.isEmpty());
    QCOMPARE(s.boxes.boxes().size(), size_t(2));
    auto* update = child<QPushButton>(w, QStringLiteral("Cmd_kakuinfo"));
    QVERIFY(update->isEnabled());
    update->click();
    QCOMPARE(s.modals, QStringList{QStringLiteral("Frm_KakuInfoUP")});
    child<QPushButton>(w, QStringLiteral("Tojiru"))->click();
    QCOMPARE(testfiles::bytesOf(s.app.file(QStringLiteral("Dorvane.dat"))), before);
}

void TestFrmKakuduke::pickerChoosesWhatItShows() {
    Screen s;
    Frm_Kakuduke* w = s.open(1101, QStringLiteral("青葉市"));
    QList<int> steps;
    s.onModal = [&](QWidget* m) {
        auto* p = qobject_cast<Frm_HatyuSitei*>(m);
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("発注機関指定"));
        // データ有無 False prefectures are not offered.
        auto* pref = child<QComboBox>(p, QStringLiteral("Tiiki_Sti"));
        QCOMPARE(pref->count(), 8);
        QCOMPARE(pref->itemText(0), QStringLiteral("北海道"));
        QCOMPARE(p->currentRow(), 1);
        // A prefecture, then a kana over all prefectures, then everything.
        pref->setCurrentIndex(3);
        emit pref->activated(3);
        QCOMPARE(p->bodies().size(), size_t(3));
        child<QPushButton>(p, QStringLiteral("FgKa"))->click();
        QCOMPARE(p->bodies().size(), size_t(2));
        QCOMPARE(pref->currentText(), QStringLiteral("東京都"));
        child<QPushButton>(p, QStringLiteral("FgZen"))->click();
        QCOMPARE(p->bodies().size(), size_t(20));
        QCOMPARE(pref->currentText(), QString());
        // ヘ finds ﾍﾞｯﾌﾟﾉｼ; a fill with no match leaves nothing to choose.
        child<QPushButton>(p, QStringLiteral("FgHe"))->click();
        QCOMPARE(p->bodies().size(), size_t(1));
        child<QPushButton>(p, QStringLiteral("FgNu"))->click();
        QCOMPARE(p->currentRow(), 0);
        s.boxes.clear();
        child<QPushButton>(p, QStringLiteral("Cmd_Exe"))->click();
        QVERIFY(steps::findBox(s.boxes, QStringLiteral("機関未指定エラー")));
        QCOMPARE(s.boxes.boxes()[0].text,
                 QStringLiteral("シミュレーションをする発注機関を指定してください。"));
        QCOMPARE(GLB.GLB_HatuCd, 1101);
        // カ, then 指定実行: the first row of that list, in the order of the
        // syllabary: 学園市 (ｶﾞｸｴﾝｼ) before 川瀬野町 (ｶﾜｾﾉﾏﾁ).
        child<QPushButton>(p, QStringLiteral("FgKa"))->click();
        auto* list = child<QTreeWidget>(p, QStringLiteral("ListView"));
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("【見本】学園市"));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("【見本】川瀬野町"));
        child<QPushButton>(p, QStringLiteral("Cmd_Exe"))->click();
    };
    child<QPushButton>(w, QStringLiteral("Cmd_Hattyu"))->click();
    QCOMPARE(s.modals, QStringList{QStringLiteral("Frm_HatyuSitei")});
    QCOMPARE(GLB.GLB_HatuCd, 1103);
    QCOMPARE(GLB.GLB_HatuName, QStringLiteral("【見本】学園市"));
    QCOMPARE(text(w, QStringLiteral("KikanMei")), QStringLiteral("【見本】学園市"));
    QCOMPARE(w->body().settings.method, 3);
    // The sample's grade table says so in every grade it shows.
    chooseClass(w, 0);
    QCOMPARE(text(w, QStringLiteral("Kyu3_0")), QStringLiteral("見本Ａ"));
}

void TestFrmKakuduke::pickerCancelKeepsTheScreen() {
    Screen s;
    Frm_Kakuduke* w = s.open(1101, QStringLiteral("青葉市"));
    chooseClass(w, 0);
    s.onModal = [&](QWidget* m) {
        child<QPushButton>(m, QStringLiteral("FgKa"))->click();
        QTest::keyClick(m, Qt::Key_Escape);
    };
    child<QPushButton>(w, QStringLiteral("Cmd_Hattyu"))->click();
    QCOMPARE(GLB.GLB_HatuCd, 1101);
    QCOMPARE(child<QComboBox>(w, QStringLiteral("Kosyu_Sti"))->currentIndex(), 0);
    QCOMPARE(text(w, QStringLiteral("KKTen_1")), QStringLiteral("812"));
    QCOMPARE(GLB.GLB_PrtToPrinter, app::kFalse);
}

void TestFrmKakuduke::pickerDoubleClickBesideTheRows() {
    Screen s;
    GLB.GLB_HatuCd = 0;
    Frm_HatyuSitei p;
    auto* list = child<QTreeWidget>(&p, QStringLiteral("ListView"));
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p, kWindowWait));
    // After カ the list has two rows; a double-click below them takes the
    // first.
    child<QPushButton>(&p, QStringLiteral("FgKa"))->click();
    const QPoint below(10, list->viewport()->height() - 5);
    QVERIFY(!list->itemAt(below));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(GLB.GLB_HatuCd, 1103);
    QCOMPARE(p.result(), int(QDialog::Accepted));
}

void TestFrmKakuduke::pickerPrefectureColumnOutOfPlace() {
    Screen s(false);
    {
        db::Connection c = db::Connection::open(s.app.file(QStringLiteral("kakuduke.dat")),
                                                db::Connection::Mode::Create);
        c.exec(QStringLiteral(
            "CREATE TABLE sityoson (市町村CD INTEGER, 市町村名 TEXT, 都道府県CD TEXT, "
            "検索用ﾌﾘｶﾞﾅ TEXT, 計算可不可識別 INTEGER);"
            "CREATE TABLE tiiki (都道府県CD TEXT, 都道府県名 TEXT, データ有無 INTEGER);"
            "CREATE TABLE sinsapt (格付審査識別 INTEGER);"
            "CREATE TABLE Kakuduke (市町村CD INTEGER);"
            "INSERT INTO sityoson VALUES (7, '試験町', '13', 'ｼｹﾝﾁｮｳ', 1);"
            "INSERT INTO tiiki VALUES ('13', '東京都', 1);"));
    }
    Frm_HatyuSitei p;
    auto* pref = child<QComboBox>(&p, QStringLiteral("Tiiki_Sti"));
    QVERIFY(!pref->isEnabled());
    QCOMPARE(pref->count(), 0);
    QCOMPARE(platform::toVbColor(
                 child(&p, QStringLiteral("Sti_mes"))->palette().color(QPalette::WindowText)),
             0x808080u);
    QCOMPARE(p.bodies().size(), size_t(1));
    QCOMPARE(child<QTreeWidget>(&p, QStringLiteral("ListView"))->topLevelItem(0)->text(0),
             QStringLiteral("試験町"));
}

void TestFrmKakuduke::informationPageOpensTheAddress() {
    Screen s;
    QStringList opened;
    platform::setOpenHook([&](const QString& target) { opened << target; });
    {
        testsettings::write(
            s.app.file(QStringLiteral("dorvane.ini")),
            {{QStringLiteral("Service/WebHost"), QStringLiteral("https://service.example/")}});
    }
    Frm_Kakuduke* w = s.open();
    s.onModal = [&](QWidget* m) {
        QCOMPARE(m->objectName(), QStringLiteral("Frm_KakuHpOpen"));
        QCOMPARE(text(m, QStringLiteral("Label2")),
                 QStringLiteral("『ドルヴァン』 格付け情報ページへアクセス"));
        auto* go = child<QPushButton>(m, QStringLiteral("Cmd_Sousin"));
        go->click();
        go->click();
    };
    child<QPushButton>(w, QStringLiteral("Cmd_Hp"))->click();
    const QString page = QStringLiteral("https://service.example/kakuduke/kaku_top.php");
    QCOMPARE(opened, (QStringList{page, page}));
}

QTEST_MAIN(TestFrmKakuduke)
#include "test_frm_kakuduke.moc"
