/*
 * Runs ConvertToKojin and ConvertToHojin on a company file with several fiscal periods and checks
 * what is left in each table. fill() writes a different number into each column it touches, and
 * the conversion then has to drop the older periods, null one group of columns and keep the rest.
 * The same database connection is used for filling, converting and checking, and fill() has to run
 * before the conversion, as the checks look for its numbers. A second test converts there and back
 * again.
 */
#include <QTest>

#include "CompanyFixture.h"
#include "company/LegalFormConversion.h"
#include "company/PeriodOps.h"
#include "database/Openers.h"

namespace {

QVariant value(db::Connection& c, const QString& sql) { return c.scalar(sql); }

// Numbers the columns within each statement, so a value that ends up in the wrong column is
// noticed later. The UPDATE statements change nothing unless period k already has rows, so
// buildPeriods must have run for it.
void fill(db::Connection& c, int k) {
    // Numbers 1 to 5 belong to columns the conversion must clear, 6 to 8 to columns it must leave
    // alone.
    c.run(QStringLiteral(
              "UPDATE Ks_Zaihyo SET 金額=1, 借方=2, 貸方=3, 改善後残高=4, 仮金額=5, 借方1=6, "
              "貸方3=7, 改善後残高2=8 WHERE 決算期=?;"),
          {k});
    // Here 1 to 10 are to be cleared and 11 to 18 are to stay; convert() checks the two groups
    // separately.
    c.run(QStringLiteral(
              "UPDATE Kandaka_Gj SET 完工高前々期=1, 完工高前期=2, 完工高前平均=3, 完工高基準=4, "
              "完工高平均=5, 評点X1=6, 技術者1前期=7, 技術者他平均=8, 評点Z=9, 総合評点P=10, "
              "元請完工高基準=11, 元請完工高平均=12, 技術者1=13, 技術者6=14, 評点Z1=15, "
              "評点Z2=16, 改0完工高基準=17, 改3総合評点P=18 WHERE 決算期=?;"),
          {k});
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=25, 改善後0=26 WHERE 決算期=? AND 要素CD=111;"),
          {k});
    c.run(QStringLiteral("UPDATE QandA SET 質問='q', アドバイス='a' WHERE 決算期=?;"), {k});
    c.run(QStringLiteral(
              "INSERT OR REPLACE INTO XW_Yoso (決算期, 要素CD, 現状, 改善後, 入力値, 改善後1, "
              "改善後2, 改善後3) VALUES (?, 21, 1, 2, 3, 4, 5, 6);"),
          {k});
    for (const char* t : {"Kandaka_Kz", "Kandaka_KzF", "Kandaka_KzS", "Kandaka_KzT"}) {
        c.run(QStringLiteral("INSERT INTO %1 (決算期, 工種CD, 完工高基準, 評点X1, 技術者他基準) "
                             "VALUES (?, 0, 1, 2, 3);")
                  .arg(QString::fromLatin1(t)),
              {k});
    }
}

}  // namespace

class TestLegalForm : public QObject {
    Q_OBJECT
  private slots:
    // The column line234Editable is the flag expected after the conversion, and wording is the
    // prefix of the name and flag columns that the lines must match then.
    void convert_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("wording");
        QTest::addColumn<int>("line234Editable");
        QTest::newRow("corporation to individual") << 1 << "個人" << 1;
        QTest::newRow("individual to corporation") << 2 << "法人" << 0;
    }
    void convert() {
        QFETCH(int, from);
        QFETCH(QString, wording);
        QFETCH(int, line234Editable);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5, from);
        db::Connection c = db::OpenMainDatabase();
        for (int k = 3; k <= 5; ++k) fill(c, k);
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 科目編集識別=? WHERE 建設科目CD=234;"),
              {1 - line234Editable});

        if (from == 1) {
            ConvertToKojin(c, 0);
        } else {
            ConvertToHojin(c, 0);
        }

        // Periods 3, 4 and 5 were built, and just the newest may remain, in Ks_Ki as well as in
        // the tables that periodTables() lists.
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("5"));
        for (const QString& table : company::periodTables()) {
            QCOMPARE(fixture::periodsOf(c, table), QStringLiteral("5"));
        }
        // Amounts, completed amounts and X1/Z/P are gone ...
        QCOMPARE(
            value(c,
                  QStringLiteral(
                      "SELECT count(*) FROM Ks_Zaihyo WHERE 金額 IS NOT NULL OR 借方 IS NOT NULL "
                      "OR 貸方 IS NOT NULL OR 改善後残高 IS NOT NULL OR 仮金額 IS NOT NULL;"))
                .toInt(),
            0);
        // coalesce returns its first non-null argument, so a row is counted as soon as one of the
        // ten columns still holds a value. A count of 0 shows that they are null in each row.
        QCOMPARE(
            value(c, QStringLiteral(
                         "SELECT count(*) FROM Kandaka_Gj WHERE coalesce(完工高前々期, 完工高前期, "
                         "完工高前平均, 完工高基準, 完工高平均, 評点X1, 技術者1前期, 技術者他平均, "
                         "評点Z, 総合評点P) IS NOT NULL;"))
                .toInt(),
            0);
        for (const char* t : {"Kandaka_Kz", "Kandaka_KzF", "Kandaka_KzS", "Kandaka_KzT"}) {
            QCOMPARE(value(c, QStringLiteral(
                                  "SELECT count(*) FROM %1 WHERE coalesce(完工高基準, 評点X1, "
                                  "技術者他基準) IS NOT NULL;")
                                  .arg(QString::fromLatin1(t)))
                         .toInt(),
                     0);
        }
        QCOMPARE(value(c, QStringLiteral(
                              "SELECT count(*) FROM XW_Yoso WHERE coalesce(現状, 改善後, 入力値, "
                              "改善後1, 改善後2, 改善後3) IS NOT NULL;"))
                     .toInt(),
                 0);
        // ... the rest of the current period stays.
        QCOMPARE(
            value(
                c,
                QStringLiteral(
                    "SELECT count(*) FROM Ks_Zaihyo WHERE 借方1=6 AND 貸方3=7 AND 改善後残高2=8;")),
            value(c, QStringLiteral("SELECT count(*) FROM Ks_Zaihyo;")));
        // Compares with the fixed number of 34 work-type rows, so the check also fails if a row
        // has been lost and not just if a value has changed.
        QCOMPARE(
            value(
                c,
                QStringLiteral(
                    "SELECT count(*) FROM Kandaka_Gj WHERE 元請完工高基準=11 AND 元請完工高平均=12 "
                    "AND 技術者1=13 AND 技術者6=14 AND 評点Z1=15 AND 評点Z2=16 AND "
                    "改0完工高基準=17 AND 改3総合評点P=18;"))
                .toInt(),
            34);
        // In SQL, joining text with null gives null, so one cleared column is enough to make this
        // differ from 25/26.
        QCOMPARE(
            value(c, QStringLiteral("SELECT 現状 || '/' || 改善後0 FROM W_Yoso WHERE 要素CD=111;"))
                .toString(),
            QStringLiteral("25/26"));
        QCOMPARE(value(c, QStringLiteral(
                              "SELECT count(*) FROM QandA WHERE 質問='q' AND アドバイス='a';"))
                     .toInt(),
                 34);

        // The lines take the other form's names and flags; line 234's name
        // is free for an individual only.
        QCOMPARE(value(c, QStringLiteral(
                              "SELECT count(*) FROM Ks_Zaihyo WHERE 建設科目名 IS NOT %1科目名 OR "
                              "非表示識別 IS NOT %1非表示識別 OR 非印刷識別 IS NOT %1非印刷識別;")
                              .arg(wording))
                     .toInt(),
                 0);
        QCOMPARE(
            value(c, QStringLiteral("SELECT 科目編集識別 FROM Ks_Zaihyo WHERE 建設科目CD=234;"))
                .toInt(),
            line234Editable);
    }

    void convertingTwiceKeepsOnePeriodInTheCorporationWording() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 4, 1);
        db::Connection c = db::OpenMainDatabase();
        fill(c, 4);
        ConvertToKojin(c, 0);
        ConvertToHojin(c, 0);
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Zaihyo")), QStringLiteral("4"));
        // IS NOT compares null like an ordinary value, whereas <> would give null and silently
        // skip a line whose name is missing.
        QCOMPARE(value(c, QStringLiteral(
                              "SELECT count(*) FROM Ks_Zaihyo WHERE 建設科目名 IS NOT 法人科目名 "
                              "OR 金額 IS NOT NULL;"))
                     .toInt(),
                 0);
        QCOMPARE(
            value(c, QStringLiteral("SELECT 科目編集識別 FROM Ks_Zaihyo WHERE 建設科目CD=234;"))
                .toInt(),
            0);
    }
};

// Supplies main() with a QCoreApplication and no GUI. The moc file has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLegalForm)
#include "test_legal_form.moc"
