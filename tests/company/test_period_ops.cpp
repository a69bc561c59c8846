/*
 * Exercises renumbering, creating, registering, remapping and deleting fiscal periods, with a new
 * application folder for each case. markPeriod() derives the stored values from the period number
 * and verifyMarks() reads them back under another number, which shows where a period's rows have
 * gone. Where a function asks the user, a MessageRecorder is set up with the answer before the
 * call and inspected after it. The failure tests compare a dump of the database from before the
 * call with one from after it, so a half-finished change is noticed.
 */
#include <QTest>

#include "CompanyFixture.h"
#include "company/Failures.h"
#include "company/PeriodOps.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"

using platform::Answer;

namespace {

// Marks every period table of period k with values that identify k.
void markPeriod(db::Connection& c, int k) {
    // Period 3 gets 300 here, 30 in the completed amount below and plain 3 in the element tables.
    // These updates need the rows that buildPeriods made.
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=? WHERE 決算期=? AND 建設科目CD=101;"),
          {k * 100, k});
    c.run(QStringLiteral("UPDATE Kandaka_Gj SET 完工高基準=? WHERE 決算期=? AND 工種CD=0;"),
          {k * 10, k});
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=? AND 要素CD=111;"), {k, k});
    c.run(QStringLiteral("UPDATE QandA SET 質問=? WHERE 決算期=? AND QNo=40;"),
          {QStringLiteral("q%1").arg(k), k});
    c.run(
        QStringLiteral("INSERT OR REPLACE INTO XW_Yoso (決算期, 要素CD, 現状) VALUES (?, 21, ?);"),
        {k, k});
    // These tables get a new row instead of an update, so the rows exist for the periods that were
    // marked.
    for (const char* t : {"Kandaka_Kz", "Kandaka_KzF", "Kandaka_KzS", "Kandaka_KzT"}) {
        c.run(QStringLiteral("INSERT INTO %1 (決算期, 工種CD, 完工高基準) VALUES (?, 0, ?);")
                  .arg(QString::fromLatin1(t)),
              {k, k});
    }
}

// The marks of period `from` now stand under `to`.
void verifyMarks(db::Connection& c, int from, int to) {
    // A failing QCOMPARE returns from this helper alone. The calling test carries on with its next
    // statement, although the case is already recorded as failed.
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT 金額 FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=101;"),
                 {to})
            .toInt(),
        from * 100);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT 完工高基準 FROM Kandaka_Gj WHERE 決算期=? AND 工種CD=0;"),
                 {to})
            .toInt(),
        from * 10);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=? AND 要素CD=111;"), {to})
            .toInt(),
        from);
    QCOMPARE(c.scalar(QStringLiteral("SELECT 質問 FROM QandA WHERE 決算期=? AND QNo=40;"), {to})
                 .toString(),
             QStringLiteral("q%1").arg(from));
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT 現状 FROM XW_Yoso WHERE 決算期=? AND 要素CD=21;"), {to})
            .toInt(),
        from);
    // Selects by period alone, without the work type, so it relies on the row inserted by
    // markPeriod() being the one that the period has in these tables.
    for (const char* t : {"Kandaka_Kz", "Kandaka_KzF", "Kandaka_KzS", "Kandaka_KzT"}) {
        QCOMPARE(c.scalar(QStringLiteral("SELECT 完工高基準 FROM %1 WHERE 決算期=?;")
                              .arg(QString::fromLatin1(t)),
                          {to})
                     .toInt(),
                 from);
    }
}

// Gives the form in which periodsOf() reports its periods, so the list 5, 6, 7 becomes the text
// 5,6,7.
QString join(const QList<int>& v) {
    QStringList s;
    for (int i : v) s << QString::number(i);
    return s.join(QLatin1Char(','));
}

// Reads the value without telling whether the row itself is there. Tests that need the row as
// well, such as the one for element 999, count it separately.
QVariant element(db::Connection& c, int period, int code) {
    return c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;"),
                    {period, code});
}

// SQL can bind values but not column names, so the column goes into the text through arg().
// Callers pass names that are written in this file.
QVariant workType(db::Connection& c, int period, const QString& column) {
    return c.scalar(
        QStringLiteral("SELECT %1 FROM Kandaka_Gj WHERE 決算期=? AND 工種CD=0;").arg(column),
        {period});
}

}  // namespace

class TestPeriodOps : public QObject {
    Q_OBJECT
  private slots:
    // The typed number is the new number of the last period, and the others shift by the same
    // amount. Typing 7 for 5 is a shift of 2 and turns 3,4,5 into 5,6,7. The lowest period may
    // become 0 but not less: typing 2 shifts by -3 and gives 0,1,2, while typing 1 would take
    // period 3 to -1 and is refused.
    void renumber_data() {
        QTest::addColumn<QList<int>>("periods");
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("outcome");
        // Lists the expected periods in the same order as the starting ones, because the marks are
        // compared index by index. A refused or declined case repeats the starting list.
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("refusal");
        const int ok = int(company::RenumberOutcome::Renumbered);
        QTest::newRow("3,4,5 to 7")
            << QList<int>{3, 4, 5} << 7 << true << ok << QList<int>{5, 6, 7} << QString();
        QTest::newRow("3,4,5 to 2: lowest 0")
            << QList<int>{3, 4, 5} << 2 << true << ok << QList<int>{0, 1, 2} << QString();
        QTest::newRow("3,4,5 to 1 refused")
            << QList<int>{3, 4, 5} << 1 << true << int(company::RenumberOutcome::Refused)
            << QList<int>{3, 4, 5}
            << QStringLiteral(
                   "既に登録されている決算期がマイナスになります。\n\nこの決算期には変更できません"
                   "。");
        QTest::newRow("gap kept: 3,5 to 6")
            << QList<int>{3, 5} << 6 << true << ok << QList<int>{4, 6} << QString();
        QTest::newRow("declined") << QList<int>{3, 4, 5} << 9 << false
                                  << int(company::RenumberOutcome::Declined) << QList<int>{3, 4, 5}
                                  << QString();
    }
    void renumber() {
        QFETCH(QList<int>, periods);
        QFETCH(int, typed);
        QFETCH(bool, yes);
        QFETCH(int, outcome);
        QFETCH(QList<int>, after);
        QFETCH(QString, refusal);
        TestAppFolder app;
        fixture::buildPeriods(app, periods.front(), periods.back());
        db::Connection c = db::OpenMainDatabase();
        // buildPeriods takes a first and a last period, so a list with a gap is made by building
        // the whole range and deleting what is not in the list. For 3,5 this removes period 4.
        for (int k = periods.front(); k <= periods.back(); ++k) {
            if (!periods.contains(k)) DeleteFiscalPeriod(c, k);
        }
        for (int k : periods) markPeriod(c, k);

        platform::MessageRecorder boxes;
        // The answer has to be set beforehand, since the question is asked while RenumberPeriods
        // is still running.
        boxes.answer(yes ? Answer::Yes : Answer::No);
        QCOMPARE(int(RenumberPeriods(c, periods.back(), typed)), outcome);

        // Must come before front(), which is undefined on an empty container.
        QVERIFY(!boxes.boxes().empty());
        const platform::MessageRecord& question = boxes.boxes().front();
        QCOMPARE(question.text,
                 QStringLiteral("決算期が変更されました。既に入力されている全てのデータを"
                                "変更します。よろしいですか？"));
        QCOMPARE(question.title, QStringLiteral("決算期変更確認"));
        QCOMPARE(question.defaultButton, 2);
        QVERIFY(question.beeped);
        // An accepted or declined renumbering shows the question and nothing else. A refusal comes
        // as a second box after the user has already said yes, so the size is checked before the
        // second entry is read.
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.boxes().size(), size_t(1));
        } else {
            QCOMPARE(boxes.boxes().size(), size_t(2));
            QCOMPARE(boxes.boxes()[1].text, refusal);
            QCOMPARE(boxes.boxes()[1].title, QStringLiteral("決算期変更確認"));
            QVERIFY(boxes.boxes()[1].beeped);
        }
        // When the outcome is Refused or Declined, the expected list equals the starting one, so
        // the same checks show that no table was touched.
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), join(after));
        for (const QString& table : company::periodTables()) {
            QCOMPARE(fixture::periodsOf(c, table), join(after));
        }
        // Pairs old and new numbers by index. In the case with a gap, the marks of 3 must stand
        // under 4 and those of 5 under 6.
        for (int i = 0; i < periods.size(); ++i) verifyMarks(c, periods[i], after[i]);
    }

    // Typing 7 for period 5 is a shift of 2, so period 4 has to move to 6, where a row is already
    // in the way.
    void renumberFailingMidwayChangesNothing() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        db::Connection c = db::OpenMainDatabase();
        for (int k = 3; k <= 5; ++k) markPeriod(c, k);
        // A stray row under 6 makes the move of period 4 fail after 5 has moved.
        c.run(QStringLiteral("INSERT INTO Kandaka_KzT (決算期, 工種CD) VALUES (6, 0);"));
        // Taken after the stray row has gone in, so that a difference can come from
        // RenumberPeriods alone.
        const QString before = fixture::dump(c);
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        // The steps already done must be rolled back together with the failing one. Otherwise the
        // old period 5 would stand under 7 while 3 and 4 kept their numbers.
        QVERIFY_THROWS_EXCEPTION(db::Error, RenumberPeriods(c, 5, 7));
        QCOMPARE(fixture::dump(c), before);
    }

    // Creates period 4 from period 3 and goes through the tables one after another to see what is
    // carried over and what starts empty.
    void createAfterNewest() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3);
        db::Connection c = db::OpenMainDatabase();
        // Different numbers per column make it possible to tell from a carried value which column
        // it came from.
        c.run(QStringLiteral(
            "UPDATE Kandaka_Gj SET 完工高前期=100, 完工高基準=200, 元請完工高前期=30, "
            "元請完工高基準=40, 技術者1=1, 技術者2=2, 技術者3=3, 技術者4=4, 技術者5=5, "
            "技術者6=6, 評点X1=700, 改0完工高基準=9 WHERE 決算期=3 AND 工種CD=0;"));
        c.run(
            QStringLiteral("UPDATE W_Yoso SET 現状=CASE 要素CD WHEN 111 THEN 25 WHEN 151 THEN 300 "
                           "WHEN 100 THEN 10 WHEN 106 THEN 1 WHEN 201 THEN 3 ELSE 現状 END, "
                           "改善後0=5 WHERE 決算期=3;"));
        // Fills the texts in the source period, so that the check for empty texts in period 4
        // further down means something.
        c.run(QStringLiteral("UPDATE QandA SET 質問='q', アドバイス='a' WHERE 決算期=3;"));

        platform::MessageRecorder boxes;
        CreateFiscalPeriod(c, 4, 3, company::kAfterNewest, 5);
        // Creating a period must not ask or report anything when it succeeds.
        QVERIFY(boxes.boxes().empty());

        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("3,4"));
        // Completed amounts move back one year, staff 1-5 stay, everything else starts empty.
        QCOMPARE(workType(c, 4, QStringLiteral("完工高前々期")).toInt(), 100);
        // The 200 that was the base amount of period 3 is the previous amount as seen from period
        // 4.
        QCOMPARE(workType(c, 4, QStringLiteral("完工高前期")).toInt(), 200);
        QVERIFY(workType(c, 4, QStringLiteral("完工高基準")).isNull());
        // The 元請 columns shift in the same way: 30 goes from 前期 to 前々期, 40 from 基準 to 前期, and 基準
        // is left empty for the new period.
        QCOMPARE(workType(c, 4, QStringLiteral("元請完工高前々期")).toInt(), 30);
        QCOMPARE(workType(c, 4, QStringLiteral("元請完工高前期")).toInt(), 40);
        QVERIFY(workType(c, 4, QStringLiteral("元請完工高基準")).isNull());
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(workType(c, 4, QStringLiteral("技術者%1").arg(i)).toInt(), i);
        }
        // Staff column 6 held a 6 in the source, so null here shows that the carrying really stops
        // after column 5.
        QVERIFY(workType(c, 4, QStringLiteral("技術者6")).isNull());
        QVERIFY(workType(c, 4, QStringLiteral("評点X1")).isNull());
        QVERIFY(workType(c, 4, QStringLiteral("改0完工高基準")).isNull());
        // The new period needs a row for each of the 34 work types, including those that had
        // nothing to carry.
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT count(*) FROM Kandaka_Gj WHERE 決算期=4;")).toInt(),
            34);

        // 111 and 151 keep their values from the source period. 100, 106 and 201 were filled too,
        // with 10, 1 and 3, but have to start empty in the new period.
        QCOMPARE(element(c, 4, 111).toInt(), 25);
        QCOMPARE(element(c, 4, 151).toInt(), 300);
        QVERIFY(element(c, 4, 100).isNull());
        QVERIFY(element(c, 4, 106).isNull());
        QVERIFY(element(c, 4, 201).isNull());
        // Element 210 holds the rule version. CreateFiscalPeriod sets it to 4, also when the
        // source period has a different one or none, as the tests on the older layouts show.
        // Another version is chosen through RegisterFiscalPeriod.
        QCOMPARE(element(c, 4, 210).toInt(), 4);
        // Each element row of period 3 had 5 in 改善後0, so one copied row would already make this
        // count differ from 0.
        QCOMPARE(
            c.scalar(QStringLiteral(
                         "SELECT count(*) FROM W_Yoso WHERE 決算期=4 AND 改善後0 IS NOT NULL;"))
                .toInt(),
            0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=4;")).toInt(),
                 c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=3;")).toInt());

        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM QandA WHERE 決算期=4;")).toInt(),
                 34);
        // The questions come over as empty forms. The texts typed in period 3 are dropped, while
        // the title is kept, as the next comparison shows for number 55.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM QandA WHERE 決算期=4 AND "
                                         "(質問 IS NOT NULL OR アドバイス IS NOT NULL);"))
                     .toInt(),
                 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT タイトル FROM QandA WHERE 決算期=4 AND QNo=55;")),
                 c.scalar(QStringLiteral("SELECT タイトル FROM QandA WHERE 決算期=3 AND QNo=55;")));

        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT 並び順 FROM Ks_Zaihyo WHERE 決算期=4 AND 建設科目CD=99;"))
                     .toInt(),
                 5);
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 決算期=4;")),
                 c.scalar(QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 決算期=3;")));
        // With IS NOT, a missing name counts as a mismatch too, so this covers both leftover
        // amounts and names that were not filled in.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 決算期=4 AND "
                                         "(金額 IS NOT NULL OR 建設科目名 IS NOT 法人科目名);"))
                     .toInt(),
                 0);

        // The company record has to follow the new period: 4 becomes the period being processed,
        // and its span runs from year 4 to month 3 of year 5.
        db::Statement rec = c.prepare(QStringLiteral(
            "SELECT 処理決算期, 決算期開始年, 決算期終了年, 決算期終了月 FROM jigyo_mas;"));
        QVERIFY(rec.next());
        QCOMPARE(rec.value(0).toInt(), 4);
        QCOMPARE(rec.value(1).toInt(), 4);
        QCOMPARE(rec.value(2).toInt(), 5);
        QCOMPARE(rec.value(3).toInt(), 3);
        // Nothing is created in the older analysis tables.
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("XW_Yoso")), QStringLiteral("3"));
    }

    // Puts period 2 in front of 3. What period 3 recorded comes later than period 2 and cannot be
    // its history, so completed amounts and staff stay empty here. The element values are still
    // taken from the neighbour, as the 25 in element 111 shows.
    void createBeforeOldest() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3);
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral(
            "UPDATE Kandaka_Gj SET 完工高前期=100, 完工高基準=200, 技術者1=1 WHERE 決算期=3;"));
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=25 WHERE 決算期=3 AND 要素CD=111;"));
        CreateFiscalPeriod(c, 2, 3, company::kBeforeOldest, 5);
        // Asking for a filled 工種略 makes sure that these are complete work-type rows which merely
        // lack amounts.
        QCOMPARE(
            c.scalar(QStringLiteral(
                         "SELECT count(*) FROM Kandaka_Gj WHERE 決算期=2 AND 工種略 IS NOT NULL "
                         "AND 完工高前々期 IS NULL AND 完工高前期 IS NULL AND 技術者1 IS NULL;"))
                .toInt(),
            34);
        QCOMPARE(element(c, 2, 111).toInt(), 25);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 決算期開始年 FROM jigyo_mas;")).toInt(), 2);
    }

    // The 2011 layout of a source (a period switched back to the 2011 rules,
    // its pension item parked under 999) becomes the 2012 layout.
    void createFromThe2011Layout() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3);
        db::Connection c = db::OpenMainDatabase();
        // Brings the source into the 2011 layout: the value of 103 is parked under 999, and 104 to
        // 106 move down to 103 to 105.
        RemapWYosoTo2011(c, 3);
        // Gives codes 101 to 105 the values 1 to 5, so that each value found later names the code
        // it came from.
        c.run(QStringLiteral(
            "UPDATE W_Yoso SET 現状=要素CD-100 WHERE 決算期=3 AND 要素CD BETWEEN 101 AND 105;"));
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=9 WHERE 決算期=3 AND 要素CD=999;"));
        CreateFiscalPeriod(c, 4, 3, company::kAfterNewest, 5);
        // 101 and 102 keep their places, while 103 to 105 move up by one, which takes 3 to 104, 4
        // to 105 and 5 to 106. Code 103 becomes free for the pension item, which starts empty
        // under its own name.
        QCOMPARE(element(c, 4, 101).toInt(), 1);
        QCOMPARE(element(c, 4, 102).toInt(), 2);
        QVERIFY(element(c, 4, 103).isNull());
        QCOMPARE(element(c, 4, 104).toInt(), 3);
        QCOMPARE(element(c, 4, 105).toInt(), 4);
        QCOMPARE(element(c, 4, 106).toInt(), 5);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 要素名 FROM W_Yoso WHERE 決算期=4 AND 要素CD=103;"))
                .toString(),
            QStringLiteral("厚生年金加入"));
        // The 9 parked in the source is not carried over. The new period still has a row for 999,
        // and the count below makes sure that there is exactly one.
        QVERIFY(element(c, 4, 999).isNull());
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=4 AND 要素CD=999;"))
                .toInt(),
            1);
        QCOMPARE(element(c, 4, 210).toInt(), 4);
    }

    void createFromALayoutWithoutRuleVersion() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3);
        db::Connection c = db::OpenMainDatabase();
        // Leaves the source period without a rule version and without the elements that follow it,
        // so the new period cannot copy them.
        c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=3 AND 要素CD BETWEEN 210 AND 227;"));
        CreateFiscalPeriod(c, 4, 3, company::kAfterNewest, 5);
        QCOMPARE(element(c, 4, 210).toInt(), 4);
        // The block has to be complete although the source has none of it. 217 to 220 are rightly
        // absent, as no element layout uses them. The inner ORDER BY is there so that group_concat
        // receives the codes in ascending order.
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT group_concat(要素CD) FROM (SELECT 要素CD FROM W_Yoso "
                              "WHERE 決算期=4 AND 要素CD BETWEEN 210 AND 227 ORDER BY 要素CD);"))
                     .toString(),
                 QStringLiteral("210,211,212,213,214,215,216,221,222,223,224,225,226,227"));
        // The names must be filled in as well, and they cannot come from the source period, whose
        // rows were deleted.
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 要素名 FROM W_Yoso WHERE 決算期=4 AND 要素CD=214;"))
                .toString(),
            QStringLiteral("ISO9001の登録の有無"));
    }

    // Without a neighbour holding questions the titles come from the seed;
    // no other period loses its questions.
    void questionTitlesFromTheSeed() {
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        db::Connection c = db::OpenMainDatabase();
        // Marks the questions of period 1, which is not the neighbour, so it can be seen
        // afterwards that its rows were neither moved nor overwritten.
        c.run(QStringLiteral("UPDATE QandA SET 質問='kept' WHERE 決算期=1;"));
        // Takes away the place from which the titles would otherwise be copied.
        c.run(QStringLiteral("DELETE FROM QandA WHERE 決算期=2;"));
        CreateFiscalPeriod(c, 3, 2, company::kAfterNewest, 5);
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM QandA WHERE 決算期=3;")).toInt(),
                 34);
        QCOMPARE(c.scalar(QStringLiteral("SELECT タイトル FROM QandA WHERE 決算期=3 AND QNo=40;"))
                     .toString(),
                 QStringLiteral("前期・前々期データ"));
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT count(*) FROM QandA WHERE 決算期=1 AND 質問='kept';"))
                .toInt(),
            34);
    }

    // The two cases differ in legal form, region and data version at once, and each names the
    // template table and the name columns that belong to the combination.
    void statementLinesFollowRegionAndLegalForm_data() {
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("template_");
        QTest::addColumn<QString>("nameColumn");
        QTest::newRow("national corporation") << 1 << "13" << 5 << "Ks_Zaihyo_Zk_new"
                                              << "法人";
        QTest::newRow("region 01 individual") << 2 << "01" << 6 << "Ks_Zaihyo_Hk_new"
                                              << "個人";
    }
    void statementLinesFollowRegionAndLegalForm() {
        QFETCH(int, legalForm);
        QFETCH(QString, region);
        QFETCH(int, version);
        QFETCH(QString, template_);
        QFETCH(QString, nameColumn);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3, legalForm, region);
        db::Connection c = db::OpenMainDatabase();
        CreateFiscalPeriod(c, 4, 3, company::kAfterNewest, version);
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT 並び順 FROM Ks_Zaihyo WHERE 決算期=4 AND 建設科目CD=99;"))
                     .toInt(),
                 version);
        // The expected number of lines is read from the template itself, so this test does not
        // have to change when lines are added to a template.
        db::Connection org = db::OpenOrgDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 決算期=4;")).toInt(),
                 org.scalar(QStringLiteral("SELECT count(*) FROM %1;").arg(template_)).toInt());
        // Names and both flags have to come from the columns of the same legal form. IS NOT makes
        // a null on one side count as a difference.
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT count(*) FROM Ks_Zaihyo WHERE 決算期=4 AND ("
                              "建設科目名 IS NOT %1科目名 OR 非表示識別 IS NOT %1非表示識別 OR "
                              "非印刷識別 IS NOT %1非印刷識別);")
                              .arg(nameColumn))
                     .toInt(),
                 0);
    }

    // Registered under the 2011 rules, the period gets the 2011 element layout.
    void registerUnderThe2011Rules() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3);
        db::Connection c = db::OpenMainDatabase();
        // Gives codes 101 to 106 the values 1 to 6, which lets the checks at the end trace each
        // item to its new code.
        c.run(QStringLiteral(
            "UPDATE W_Yoso SET 現状=要素CD-100 WHERE 決算期=3 AND 要素CD BETWEEN 101 AND 106;"));
        RegisterFiscalPeriod(c, 4, 3, company::kAfterNewest, codes::kRule2011, 5);
        QCOMPARE(element(c, 4, 210).toInt(), 2);
        QList<int> layout;
        // Codes below 100 are left out because the layout list does not cover them.
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 要素CD FROM W_Yoso WHERE 決算期=4 AND 要素CD>=100 ORDER BY 要素CD;"));
        while (s.next()) layout << s.value(0).toInt();
        // Guards the index access in the loop. The table may hold more rows than the list, as the
        // parked item under 999 comes after the listed codes, which is why this is not a test for
        // equality.
        QVERIFY(layout.size() >= int(codes::kElementLayoutRule2.size()));
        for (size_t i = 0; i < codes::kElementLayoutRule2.size(); ++i) {
            QCOMPARE(layout[int(i)], codes::kElementLayoutRule2[i]);
        }
        // 2011 positions: 103 建退共 (was 104), 104 退職金 (was 105), 105 労災 (106, not carried).
        QCOMPARE(element(c, 4, 103).toInt(), 4);
        QCOMPARE(element(c, 4, 104).toInt(), 5);
        QVERIFY(element(c, 4, 105).isNull());
        QCOMPARE(element(c, 4, 999).toInt(), 3);  // the parked pension item
    }

    // Covers the two rule versions that leave the 2012 layout as it is. The 2011 rules rearrange
    // the elements and have a test of their own.
    void registerWritesTheChosenRuleVersion_data() {
        QTest::addColumn<int>("rule");
        QTest::newRow("2015") << 4;
        QTest::newRow("2012") << 3;
    }
    void registerWritesTheChosenRuleVersion() {
        QFETCH(int, rule);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3);
        db::Connection c = db::OpenMainDatabase();
        RegisterFiscalPeriod(c, 4, 3, company::kAfterNewest, rule, 5);
        QCOMPARE(element(c, 4, 210).toInt(), rule);
        // The 2012 layout stays.
        QCOMPARE(
            c.scalar(QStringLiteral(
                         "SELECT count(*) FROM W_Yoso WHERE 決算期=4 AND 要素CD IN (106, 999);"))
                .toInt(),
            1);
    }

    // Going to 2011 parks the 3 of code 103 under 999 and moves 4, 5 and 6 down to 103, 104 and
    // 105, after which no row 106 is left. Going back must restore each row of the period, which
    // the dump confirms.
    void remapRoundTrip() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3);
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral(
            "UPDATE W_Yoso SET 現状=要素CD-100 WHERE 決算期=3 AND 要素CD BETWEEN 101 AND 106;"));
        const QString before = fixture::dump(c);
        RemapWYosoTo2011(c, 3);
        QCOMPARE(element(c, 3, 999).toInt(), 3);
        QCOMPARE(element(c, 3, 103).toInt(), 4);
        QCOMPARE(element(c, 3, 105).toInt(), 6);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=3 AND 要素CD=106;"))
                .toInt(),
            0);
        QCOMPARE(element(c, 3, 210).toInt(), 2);
        RemapWYosoTo2012(c, 3);
        QCOMPARE(element(c, 3, 210).toInt(), 3);
        // RemapWYosoTo2012 leaves 3 as the rule version, whereas the period started with 4. That
        // one value is put back by hand so that the dumps can be compared as a whole.
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=4 WHERE 決算期=3 AND 要素CD=210;"));
        QCOMPARE(fixture::dump(c), before);
    }

    // One row for period 4 in a single table is enough to make the creation fail. It has to be
    // reported as DataFileError, and the database must not change.
    void aPeriodAlreadyHoldingRowsIsADataError() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 3);
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD) VALUES (4, 1);"));
        const QString before = fixture::dump(c);
        QVERIFY_THROWS_EXCEPTION(company::DataFileError,
                                 CreateFiscalPeriod(c, 4, 3, company::kAfterNewest, 5));
        QCOMPARE(fixture::dump(c), before);
    }

    // Registering runs through numbered steps, and each of the seven gets a case in which it is
    // the one that fails.
    void failureAtAnyStepLeavesTheFileAsItWas_data() {
        QTest::addColumn<int>("failingStep");
        for (int s = 1; s <= 7; ++s) QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void failureAtAnyStepLeavesTheFileAsItWas() {
        QFETCH(int, failingStep);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 4);
        const QString before = fixture::dumpMain();
        // The hook receives the step number and throws at the chosen one, as a failed write would.
        // If that step were not reached, nothing would be thrown and the case would fail, so the
        // test also proves that steps 1 to 7 are all run.
        company::setPeriodStepHook([failingStep](int s) {
            if (s == failingStep) throw db::Error(5, QStringLiteral("ディスクに書き込めません。"));
        });
        {
            // The connection lives in a block of its own and is gone before dumpMain() looks at
            // the file. The dump then shows what was really stored and not something this
            // connection still held.
            db::Connection c = db::OpenMainDatabase();
            QVERIFY_THROWS_EXCEPTION(db::Error, RegisterFiscalPeriod(c, 5, 4, company::kAfterNewest,
                                                                     codes::kRule2011, 5));
        }
        // The hook is shared by the whole program and would go on throwing in the tests that
        // follow.
        company::setPeriodStepHook(nullptr);
        QCOMPARE(fixture::dumpMain(), before);
    }

    void deleteRemovesThePeriodFromEveryTable() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        db::Connection c = db::OpenMainDatabase();
        // Marking gives the Kandaka_Kz tables and XW_Yoso rows for each of the three periods, so a
        // table that the deletion missed would still report period 3.
        for (int k = 3; k <= 5; ++k) markPeriod(c, k);
        DeleteFiscalPeriod(c, 3);
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("4,5"));
        for (const QString& table : company::periodTables()) {
            QCOMPARE(fixture::periodsOf(c, table), QStringLiteral("4,5"));
        }
    }

    // One blank comes before the number up to 99 and none from 100 on. 5 and 99 get the same
    // single blank, so the labels are not padded to equal length.
    void periodLabels_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("label");
        QTest::newRow("5") << 5 << QStringLiteral("第 5期");
        QTest::newRow("99") << 99 << QStringLiteral("第 99期");
        QTest::newRow("100") << 100 << QStringLiteral("第100期");
    }
    void periodLabels() {
        QFETCH(int, period);
        QFETCH(QString, label);
        QCOMPARE(company::periodLabel(period), label);
    }
};

// The tests need no GUI, since the questions are answered through the recorder.
QTEST_GUILESS_MAIN(TestPeriodOps)
#include "test_period_ops.moc"
