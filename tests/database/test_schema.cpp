/*
 * Checks the SQL scripts in the data folder against the constants in codes:: and against the
 * tables, columns and unique keys that the program relies on. Each test runs the scripts into a
 * fresh unencrypted database in its own temporary folder, then queries it, so no test sees the
 * rows another one added. Most use the company schema together with its seed rows; the last two
 * load the rule template and the company list instead. A change to a script or to the matching
 * constants has to be made on both sides, or these tests fail.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "database/CodeLists.h"
#include "database/Database.h"

namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

QString sqlFile(const QString& name) {
    // DORVANE_SOURCE_DIR must be a string literal set by the build, since it is joined with the
    // folder name at compile time.
    QFile f(QStringLiteral(DORVANE_SOURCE_DIR "/data/") + name);
    // Ends the whole run at once. An empty string would instead run as valid SQL and show up later
    // as puzzling missing tables.
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

// A plain database built from the given SQL files, in order.
db::Connection load(const QTemporaryDir& dir, const QStringList& files) {
    // The callers declare the folder before the connection, so the connection is destroyed first
    // and the file is closed before the folder is removed. Keep that order in new tests.
    db::Connection c = db::Connection::openUnkeyed(dir.filePath(QStringLiteral("t.dat")),
                                                   db::Connection::Mode::Create);
    // A statement that fails throws db::Error, so a broken script fails the test while loading,
    // before any check.
    for (const QString& f : files) c.exec(sqlFile(f));
    return c;
}

db::Connection loadSeed(const QTemporaryDir& dir) {
    // The schema must come first, because the second script fills the tables it creates.
    return load(dir, {QStringLiteral("company_schema.sql"), QStringLiteral("set_rows.sql")});
}

int count(db::Connection& c, const QString& sql) { return c.scalar(sql).toInt(); }

// Keeps the order of the query, so a caller that expects more than one value needs ORDER BY. A
// Null would read as 0.
std::vector<int> ints(db::Connection& c, const QString& sql) {
    std::vector<int> out;
    db::Statement s = c.prepare(sql);
    while (s.next()) out.push_back(s.value(0).toInt());
    return out;
}

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, and each of
// those runs loads its database anew.
class TestSchema : public QObject {
    Q_OBJECT
  private slots:
    // A new data set builds its statements from the templates and refuses a
    // seed that already holds statement lines.
    void seedTablesWithoutRows() {
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        for (const char* t : {"jigyo_mas", "Ks_Ki", "Ks_Zaihyo", "Ip_Zaihyo", "Hatu_dt",
                              "Kandaka_Kz", "Kandaka_KzF", "Kandaka_KzS", "Kandaka_KzT"}) {
            // The table name is put in by arg because SQL cannot bind a name as a parameter. The
            // second argument of QVERIFY2 names the failing table in the output.
            QVERIFY2(count(c, QStringLiteral("SELECT COUNT(*) FROM %1;").arg(t)) == 0, t);
        }
    }

    void workTypeRows() {
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 決算期, 工種CD, 工種略, 完工高基準, 技術者6 FROM Kandaka_Gj ORDER BY 工種CD;"));
        // n is both the expected 工種CD and the index into kWorkTypes, so the codes must run from 0
        // without gaps. The final count catches rows missing at the end, which the loop alone
        // would not notice.
        int n = 0;
        while (s.next()) {
            QCOMPARE(s.value(0).toInt(), 1);
            QCOMPARE(s.value(1).toInt(), n);
            QCOMPARE(s.value(2).toString(), text(codes::kWorkTypes[n].shortName));
            // Amounts and staff numbers must be Null in the seed, not 0.
            QVERIFY(s.isNull(3) && s.isNull(4));
            ++n;
        }
        QCOMPARE(n, codes::kWorkTypeCount);
    }

    // The savers write W rows by position: from code 100 up the seed holds
    // exactly the layout of the rules from 2015 on.
    void elementRows() {
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        const auto codes100 =
            ints(c, QStringLiteral("SELECT 要素CD FROM W_Yoso WHERE 要素CD>=100 ORDER BY 要素CD;"));
        // The whole list is compared, not just its length: one code too many or too few would
        // shift the position of each row after it.
        const auto layout = codes::elementLayout(codes::kRule2015);
        QCOMPARE(codes100, std::vector<int>(layout.begin(), layout.end()));
        // Below 100 the seed may hold only code 1. With a single expected value the query needs no
        // ORDER BY.
        QCOMPARE(ints(c, QStringLiteral("SELECT 要素CD FROM W_Yoso WHERE 要素CD<100;")),
                 std::vector<int>{1});
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM W_Yoso WHERE 決算期<>1;")), 0);

        // Just three elements start with a value: 210 with 4, 201 with 2 and 1 with 1. The query
        // after them makes sure that 現状 is Null everywhere else.
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 要素CD=210;")).toInt(), 4);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 要素CD=201;")).toInt(), 2);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 要素CD=1;")).toInt(), 1);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM W_Yoso WHERE 要素CD NOT IN (1, 201, "
                                         "210) AND 現状 IS NOT NULL;")),
                 0);
        // All four improvement columns must start as Null and each element needs a name; an empty
        // name counts as missing.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM W_Yoso WHERE 改善後0 IS NOT NULL "
                                         "OR 改善後1 IS NOT NULL OR 改善後2 IS NOT NULL OR 改善後3 "
                                         "IS NOT NULL OR 要素名 IS NULL OR 要素名='';")),
                 0);
    }

    // Rows that the system adds itself elsewhere carry the same names in the
    // seed, so a period looks the same however it got its rows.
    void elementNames() {
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        // A code missing from the seed reads as an empty name and fails too. QCOMPARE returns only
        // from the lambda, so the later lists are still checked after a mismatch.
        auto check = [&](std::span<const codes::ElementName> names) {
            for (const auto& e : names) {
                QCOMPARE(
                    c.scalar(QStringLiteral("SELECT 要素名 FROM W_Yoso WHERE 要素CD=?;"), {e.code})
                        .toString(),
                    text(e.name));
            }
        };
        check(codes::kYoungStaffElements);
        check(codes::kSkillImprovementElements);
        check(codes::kWorkLifeElements);
        // Code 103 is checked apart because its name is a single constant and not part of a list
        // of code and name pairs.
        QCOMPARE(c.scalar(QStringLiteral("SELECT 要素名 FROM W_Yoso WHERE 要素CD=103;")).toString(),
                 text(codes::kPensionElementName));
    }

    void questionRows() {
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        // The query sorts by QNo, so kScreenNumbers must be in ascending order for the two lists
        // to match.
        QCOMPARE(ints(c, QStringLiteral("SELECT QNo FROM QandA WHERE 決算期=1 ORDER BY QNo;")),
                 std::vector<int>(codes::kScreenNumbers.begin(), codes::kScreenNumbers.end()));
        // Titles come with the seed, while the question and advice texts must stay Null; an empty
        // string there would fail.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM QandA WHERE タイトル IS NULL OR "
                                         "タイトル='' OR 質問 IS NOT NULL OR アドバイス IS NOT "
                                         "NULL;")),
                 0);
    }

    void reportRows_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("orientation");
        // Takes the cases from kReportForms itself, so a form added to the constants without a
        // seed row fails by its number.
        for (const auto& r : codes::kReportForms) {
            QTest::newRow(qPrintable(QString::number(r.number))) << r.number << r.orientation;
        }
    }
    void reportRows() {
        QFETCH(int, number);
        QFETCH(int, orientation);
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 用紙サイズ, 用紙向き, 用紙高, 用紙幅, 上余白, 左余白 FROM Report_Info WHERE "
            "レポートNo=?;"));
        s.bindAll(number);
        QVERIFY(s.next());
        QCOMPARE(s.value(0).toInt(), codes::kPaperA4);
        QCOMPARE(s.value(1).toInt(), orientation);
        const bool portrait = orientation == codes::kPortrait;
        // Height and width swap with the orientation: portrait has the long side as its height,
        // landscape has it as its width. A row whose orientation alone is changed fails here.
        QCOMPARE(s.value(2).toInt(), portrait ? codes::kA4LongTwips : codes::kA4ShortTwips);
        QCOMPARE(s.value(3).toInt(), portrait ? codes::kA4ShortTwips : codes::kA4LongTwips);
        // Margins differ between reports, so only their presence is checked; reportRow35 checks
        // the values for one of them.
        QVERIFY(!s.isNull(4) && !s.isNull(5));
    }

    // Row 35 equals the default that the result sheets write when it is missing.
    void reportRow35() {
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 書式名称, オブジェクト名, 左余白, 上余白, 用紙サイズ, 用紙向き, 用紙高, 用紙幅 "
            "FROM Report_Info WHERE レポートNo=35;"));
        QVERIFY(s.next());
        // The expected values are literals, not codes:: constants, so a change to a constant does
        // not silently move what this test expects.
        QCOMPARE(s.value(0).toString(), QStringLiteral("結果通知書(2011)"));
        QCOMPARE(s.value(1).toString(), QStringLiteral("Rpt_Kekka_2011"));
        QCOMPARE(s.value(2).toDouble(), 7.0);
        QCOMPARE(s.value(3).toDouble(), 7.0);
        QCOMPARE(s.value(4).toInt(), 9);
        QCOMPARE(s.value(5).toInt(), 2);
        // The height is less than the width, so the sheet is landscape. In twips, 1440 to the
        // inch, 11907 is about 210 mm and 16840 about 297 mm, which is A4.
        QCOMPARE(s.value(6).toDouble(), 11907.0);
        QCOMPARE(s.value(7).toDouble(), 16840.0);
        // reportRows proves that each known form has a row; the equal total proves that there are
        // no further rows.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM Report_Info;")),
                 int(codes::kReportForms.size()));
    }

    void dataMarks_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("info");
        // The numbers are patch records: test_dataversion.cpp deletes 14, 15 and 21 to make an
        // older file. The texts are compared exactly, including their full-width spaces.
        QTest::newRow("14") << 14 << "2010/05/24"
                            << "2010版　科目No.161 集計識別をFalse にセット";
        QTest::newRow("15") << 15 << "2010/07/11"
                            << "2010版　科目No.232 科目分類識別をKtf に修正";
        QTest::newRow("21") << 21 << "2021/05/13"
                            << "2021版　管理技術者補佐関連　フィールド追加";
        QTest::newRow("22") << 22 << "2026/12/13"
                            << "2026版　帳票余白を現行の既定値に変更";
    }
    void dataMarks() {
        QFETCH(int, number);
        QFETCH(QString, date);
        QFETCH(QString, info);
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        db::Statement s =
            c.prepare(QStringLiteral("SELECT Info_Date, Info FROM sys_info WHERE Info_No=?;"));
        s.bindAll(number);
        QVERIFY(s.next());
        QCOMPARE(s.value(0).toString(), date);
        QCOMPARE(s.value(1).toString(), info);
        // The restore accepts only files marked as 2008 layout or later.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM sys_info WHERE Info_No=11;")), 1);
    }

    // Columns the readers name; the older tables must carry them too, since
    // the legal-form conversion clears them by name.
    void columns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Names that differ only in the case of a Latin letter, such as 総合評点p and 総合評点P, are the
        // same column to SQLite.
        const char* rows[][2] = {
            {"jigyo_mas", "管理No"},
            {"jigyo_mas", "ビル名"},
            {"jigyo_mas", "許可番号4"},
            {"jigyo_mas", "UserID"},
            {"Ks_Zaihyo", "並び順"},
            {"Ks_Zaihyo", "仮金額"},
            {"Ks_Zaihyo", "改善後残高3"},
            {"Ks_Zaihyo", "法人非印刷識別"},
            {"Ip_Zaihyo", "非表示識別"},
            {"KmkBunrui", "分類名"},
            {"Hatu_dt", "市内外識別"},
            {"Report_Info", "用紙幅"},
            {"QandA", "アドバイス"},
            {"Kandaka_Gj", "評点x1"},
            {"Kandaka_Gj", "総合評点p"},
            {"Kandaka_Gj", "技術者6"},
            {"Kandaka_Gj", "改0技術者6"},
            {"Kandaka_Gj", "改3技術者6"},
            {"Kandaka_Gj", "改3元請完工高前平均"},
            {"Kandaka_Gj", "改2評点Z2"},
            {"Kandaka_Gj", "技術者他平均"},
            {"Kandaka_Kz", "評点z1"},
            {"Kandaka_Kz", "元請完工高基準"},
            {"Kandaka_KzF", "技術者他平均"},
            {"Kandaka_KzS", "総合評点P"},
            {"Kandaka_KzT", "完工高前平均"},
            {"W_Yoso", "改善後3"},
            {"XW_Yoso", "入力値"},
            {"XW_Yoso", "改善後"},
        };
        for (const auto& r : rows) {
            QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(r[0], QString::fromUtf8(r[1]))))
                << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
        }
    }
    void columns() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        try {
            // Preparing is enough, since SQLite resolves column names at that point and needs no
            // rows. The name must stay unquoted: in double quotes SQLite may take an unknown name
            // for a string and accept it.
            c.prepare(QStringLiteral("SELECT %1 FROM %2;").arg(column, table));
        } catch (const db::Error& e) {
            // Reports the database's own message as the failure of this one table and column.
            QFAIL(e.what());
        }
    }

    // A second row with the key of an existing one is refused.
    void uniqueKeys_data() {
        QTest::addColumn<QString>("insert");
        // Cases with period 7, and those for KmkBunrui and Hatu_dt, repeat a row that uniqueKeys
        // inserts first. The others, such as sys_info 11 or W_Yoso 1/210, repeat a row of the
        // seed, so dropping that row from the seed makes the case fail.
        QTest::newRow("Ks_Ki") << "INSERT INTO Ks_Ki (決算期) VALUES (7);";
        QTest::newRow("Ks_Zaihyo") << "INSERT INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (7, 100);";
        QTest::newRow("Ip_Zaihyo") << "INSERT INTO Ip_Zaihyo (決算期, 建設科目CD) VALUES (7, 100);";
        QTest::newRow("KmkBunrui") << "INSERT INTO KmkBunrui (科目分類識別) VALUES ('Rds');";
        QTest::newRow("sys_info") << "INSERT INTO sys_info (Info_No) VALUES (11);";
        QTest::newRow("Hatu_dt") << "INSERT INTO Hatu_dt (市町村CD) VALUES (123);";
        QTest::newRow("Report_Info") << "INSERT INTO Report_Info (レポートNo) VALUES (35);";
        QTest::newRow("QandA") << "INSERT INTO QandA (決算期, QNo) VALUES (1, 40);";
        QTest::newRow("Kandaka_Gj") << "INSERT INTO Kandaka_Gj (決算期, 工種CD) VALUES (1, 0);";
        QTest::newRow("Kandaka_Kz") << "INSERT INTO Kandaka_Kz (決算期, 工種CD) VALUES (7, 0);";
        QTest::newRow("Kandaka_KzF") << "INSERT INTO Kandaka_KzF (決算期, 工種CD) VALUES (7, 0);";
        QTest::newRow("Kandaka_KzS") << "INSERT INTO Kandaka_KzS (決算期, 工種CD) VALUES (7, 0);";
        QTest::newRow("Kandaka_KzT") << "INSERT INTO Kandaka_KzT (決算期, 工種CD) VALUES (7, 0);";
        QTest::newRow("W_Yoso") << "INSERT INTO W_Yoso (決算期, 要素CD) VALUES (1, 210);";
        QTest::newRow("XW_Yoso") << "INSERT INTO XW_Yoso (決算期, 要素CD) VALUES (1, 21);";
    }
    void uniqueKeys() {
        QFETCH(QString, insert);
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        // Tables without seed rows get their first row here.
        c.exec(
            QStringLiteral("INSERT INTO Ks_Ki (決算期) VALUES (7);"
                           "INSERT INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (7, 100);"
                           "INSERT INTO Ip_Zaihyo (決算期, 建設科目CD) VALUES (7, 100);"
                           "INSERT INTO KmkBunrui (科目分類識別) VALUES ('Rds');"
                           "INSERT INTO Hatu_dt (市町村CD) VALUES (123);"
                           "INSERT INTO Kandaka_Kz (決算期, 工種CD) VALUES (7, 0);"
                           "INSERT INTO Kandaka_KzF (決算期, 工種CD) VALUES (7, 0);"
                           "INSERT INTO Kandaka_KzS (決算期, 工種CD) VALUES (7, 0);"
                           "INSERT INTO Kandaka_KzT (決算期, 工種CD) VALUES (7, 0);"));
        // Only the repeated insert stands inside the check; an error in the setup above must not
        // pass for the expected one.
        QVERIFY_THROWS_EXCEPTION(db::Error, c.exec(insert));
    }

    // The keys are per period: the same code in another period is a new row.
    void keysArePerPeriod() {
        QTemporaryDir dir;
        db::Connection c = loadSeed(dir);
        // The main check is that none of these inserts throws. Ks_Zaihyo gets both periods here
        // because the seed has no statement lines to repeat.
        c.exec(
            QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD) VALUES (2, 210);"
                           "INSERT INTO Kandaka_Gj (決算期, 工種CD) VALUES (2, 0);"
                           "INSERT INTO QandA (決算期, QNo) VALUES (2, 40);"
                           "INSERT INTO XW_Yoso (決算期, 要素CD) VALUES (2, 21);"
                           "INSERT INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (1, 99), (2, 99);"));
        // One row comes from the seed's period 1 and one from the insert for period 2.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM W_Yoso WHERE 要素CD=210;")), 2);
    }

    // A new period whose source lacks the rule-version element takes the
    // template rows 210 to 219 of "dorv_org.dat".
    void ruleTemplateRows() {
        QTemporaryDir dir;
        // Only this script is loaded, so it has to create W_Yoso itself.
        db::Connection c = load(dir, {QStringLiteral("org_wyoso.sql")});
        // The range asks up to 219, but the template holds just 210 to 216; a row added at 217 to
        // 219 would fail until the expected list follows.
        QCOMPARE(ints(c, QStringLiteral("SELECT 要素CD FROM W_Yoso WHERE 要素CD>=210 and "
                                        "要素CD<=219 ORDER BY 要素CD;")),
                 (std::vector<int>{210, 211, 212, 213, 214, 215, 216}));
        // 現状 must be Null for each template row, unlike the company seed, where element 210 starts
        // with 4.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM W_Yoso WHERE 要素名 IS NULL OR "
                                         "現状 IS NOT NULL;")),
                 0);
    }

    void companyList() {
        QTemporaryDir dir;
        db::Connection c = load(dir, {QStringLiteral("jgmas_schema.sql")});
        // Without a column list the insert must supply every column, so it also fails if the table
        // gains or loses one of its three.
        c.exec(
            QStringLiteral("INSERT INTO jgmas VALUES (123, '株式会社テスト', 'ｶﾌﾞｼｷｶﾞｲｼｬﾃｽﾄ');"));
        // 事業所CD is the key, so a second company with number 123 must be refused even though its
        // names are left out.
        QVERIFY_THROWS_EXCEPTION(
            db::Error, c.exec(QStringLiteral("INSERT INTO jgmas (事業所CD) VALUES (123);")));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
