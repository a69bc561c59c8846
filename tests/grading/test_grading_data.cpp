// The grading database as the program ships it and as the grading screen
// and the picker read it, the inputs kept per body in the company file, and
// the cutting of comments into printed lines.

#include <QFile>
#include <QtTest>

#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "grading/BodyList.h"
#include "grading/GradingModel.h"
#include "grading/GradingReport.h"

using grading::BodyFilter;

namespace {

// Puts the file at source in place as the grading database of the app folder. The readers in
// grading take no path, so a test has to call this after making its TestAppFolder and before its
// first read. A failed copy ends the whole test program through qFatal, as no later check would
// mean anything.
void installGradingFile(const TestAppFolder& app, const QString& source) {
    // QFile::copy does not overwrite, so a file already there has to go first. The result is
    // ignored because having nothing to remove is fine.
    QFile::remove(app.file(QLatin1String(db::kKakudukeFile)));
    if (!QFile::copy(source, app.file(QLatin1String(db::kKakudukeFile)))) {
        qFatal("no grading database %s", qPrintable(source));
    }
}

QString sampleFile() { return TestAppFolder::templateDir() + QStringLiteral("/kakuduke.dat"); }

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the selection.
QList<qint64> codes(const std::vector<grading::BodyRow>& rows) {
    QList<qint64> out;
    for (const grading::BodyRow& r : rows) out << r.code;
    return out;
}

}  // namespace

// Qt Test runs the private slots one by one and calls a slot ending in _data first to fill the
// table for its namesake. Tests that need files make their own TestAppFolder, so none relies on
// what another one left behind.
class TestGradingData : public QObject {
    Q_OBJECT
  private slots:
    void bodySettingsAndClasses();
    void gradeTables();
    void unreadableFileOrRow_data();
    void unreadableFileOrRow();
    void secondEditionChangesOneTable();
    void inputsKeptPerBody();
    void pickerLists_data();
    void pickerLists();
    void prefectures();
    void prefectureColumnOutOfPlace();
    void splitComment_data();
    void splitComment();
};

void TestGradingData::bodySettingsAndClasses() {
    TestAppFolder app;
    installGradingFile(app, sampleFile());
    const grading::LoadedBody b = grading::readBody(1101);
    QCOMPARE(b.settings.method, 1);
    QCOMPARE(b.settings.saves, false);
    QCOMPARE(b.settings.display, 1);
    QCOMPARE(b.settings.amountPanel, 1);
    QVERIFY(b.settings.objectiveComment.startsWith(QStringLiteral("経営事項審査")));
    QCOMPARE(b.settings.subjectiveComment, QString());
    // Class 3 has no name: it takes no place in the list.
    QList<int> classCodes;
    QStringList names;
    for (const grading::GradingClass& k : b.classes) {
        classCodes << k.code;
        names << k.name;
    }
    // The place in the list is not the class code: index 2 holds code 4. Look a class up by its
    // code, not by its index.
    QCOMPARE(classCodes, (QList<int>{1, 2, 4, 5}));
    QCOMPARE(names, (QStringList{"土木一式", "建築一式", "ほ装", "解体・その他"}));

    const grading::LoadedBody m101 = grading::readBody(1104);
    QCOMPARE(m101.settings.method, 101);
    QCOMPARE(m101.settings.saves, true);
    QCOMPARE(m101.settings.display, 101);
    QCOMPARE(m101.settings.amountPanel, 3);
    // The line breaks come out of the database as CR LF, the form in which splitComment feeds them
    // to SplitComment.
    QVERIFY(m101.settings.objectiveComment.contains(QStringLiteral("\r\n")));
}

void TestGradingData::gradeTables() {
    TestAppFolder app;
    installGradingFile(app, sampleFile());
    const grading::GradeTable three = grading::readGradeTable(1101, 1);
    QCOMPARE(three.gradeCount, 3);
    // The arrays count from 0 and hold optionals. With three grades, indexes 0 to 2 are filled and
    // index 3 is empty. value_or turns a missing value into a failed comparison instead of a read
    // of an empty optional.
    QCOMPARE(three.names[0].value_or(QString()), QStringLiteral("見本Ａ"));
    QVERIFY(!three.names[3]);
    QCOMPARE(three.lower[1].value_or(-1), 800);
    QVERIFY(!three.upper[0]);
    QVERIFY(!three.lower[3]);

    QCOMPARE(grading::readGradeTable(1101, 2).gradeCount, 5);
    const grading::GradeTable gap = grading::readGradeTable(1101, 4);
    QCOMPARE(gap.gradeCount, 4);
    // A missing lower limit in the middle does not end the table: index 1 is empty, yet four
    // grades are counted.
    QVERIFY(!gap.lower[1]);

    // Entries 3, 5 and 8 hold the last three positions; the others are Null.
    const grading::GradeTable last = grading::readGradeTable(1101, 5);
    const std::vector<std::pair<int, int>> expected{{3, 31}, {5, 32}, {8, 33}};
    // Comparing the vectors also compares their length, so a Null entry that slipped into
    // entries() would fail here.
    QVERIFY(last.entries() == expected);
    QCOMPARE(last.className, QStringLiteral("解体・その他"));
}

void TestGradingData::unreadableFileOrRow_data() {
    QTest::addColumn<QString>("file");  // "" none, "garbage", "sample"
    QTest::addColumn<qlonglong>("body");
    QTest::addColumn<int>("classCode");
    QTest::newRow("no file") << "" << 1101LL << 1;
    QTest::newRow("not a database of ours") << "garbage" << 1101LL << 1;
    QTest::newRow("a body without its row") << "sample" << 9999LL << 1;
    QTest::newRow("a class without its row") << "sample" << 1101LL << 99;
}

void TestGradingData::unreadableFileOrRow() {
    QFETCH(QString, file);
    QFETCH(qlonglong, body);
    QFETCH(int, classCode);
    TestAppFolder app;
    if (file == QLatin1String("sample")) installGradingFile(app, sampleFile());
    if (file == QLatin1String("garbage")) {
        // The QFile closes at the end of this block, so the bytes are written out before the
        // readers open the file.
        QFile f(app.file(QLatin1String(db::kKakudukeFile)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QVERIFY_THROWS_EXCEPTION(grading::GradingFileError, grading::readGradeTable(body, classCode));
    // readBody knows nothing of classes. In the row with class 99 the body 1101 does exist and
    // would be read without an exception, so that row is left out.
    if (classCode == 1) {
        QVERIFY_THROWS_EXCEPTION(grading::GradingFileError, grading::readBody(body));
    }
    // With the sample installed the file itself is readable and only a row is absent, so these
    // checks hold just for the missing and the garbage file.
    if (file != QLatin1String("sample")) {
        QVERIFY(!grading::gradingFileReadable());
        QVERIFY_THROWS_EXCEPTION(grading::GradingFileError, grading::readBodies({}));
    }
}

void TestGradingData::secondEditionChangesOneTable() {
    TestAppFolder app;
    // The macro has to expand to a string literal, since it is joined to the file name at compile
    // time.
    installGradingFile(app, QStringLiteral(DORVANE_TESTDATA_DIR "/kakuduke_edition2.dat"));
    const grading::GradeTable t = grading::readGradeTable(1101, 1);
    // The same body and class have three grades in the sample file; here there are four, while the
    // list of bodies still has 20 entries.
    QCOMPARE(t.gradeCount, 4);
    QCOMPARE(t.lower[0].value_or(0), 950);
    QCOMPARE(codes(grading::readBodies({})).size(), 20);
}

void TestGradingData::inputsKeptPerBody() {
    TestAppFolder app;
    app.createCompany();
    db::Connection c = db::OpenMainDatabase();
    // Before anything is stored the result is an empty optional, not a set of zeros.
    QVERIFY(!grading::loadHatuInputs(c, 1104));
    grading::HatuInputs in{5, 1000, 1000, 200, 1};
    grading::storeHatuInputs(c, 1104, in);
    // A second store for the same body replaces the first: one row remains, and it holds the new
    // values.
    grading::storeHatuInputs(c, 1104, {7, 0, 300, 0, 0});
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Hatu_dt;")).toInt(), 1);
    QVERIFY(*grading::loadHatuInputs(c, 1104) == (grading::HatuInputs{7, 0, 300, 0, 0}));
    // Null columns are read back as 0: the leading 7 becomes 0, while the 300, whose column is
    // untouched, stays.
    c.run(QStringLiteral("UPDATE Hatu_dt SET 最高点数=NULL, 付与点数=NULL;"));
    QVERIFY(*grading::loadHatuInputs(c, 1104) == (grading::HatuInputs{0, 0, 300, 0, 0}));
}

void TestGradingData::pickerLists_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("arg");  // prefecture code or prefixes
    QTest::addColumn<QList<qint64>>("expected");
    // The kinds travel through the table as int, and pickerLists casts them back to
    // BodyFilter::Kind.
    const int all = int(BodyFilter::Kind::All);
    const int pref = int(BodyFilter::Kind::Prefecture);
    const int kanaKind = int(BodyFilter::Kind::Kana);
    QTest::newRow("all offered bodies in code order")
        << all << "" << QList<qint64>{1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110,
                                      1111, 1112, 1113, 1115, 1116, 1117, 1118, 1119, 1120, 1228};
    QTest::newRow("one prefecture") << pref << "13" << QList<qint64>{1101, 1102, 1103};
    // In the order of the syllabary, a voiced kana as its plain one: ｶﾞｸｴﾝ
    // before ｶﾜｾﾉ, ﾀﾞｲﾓﾝ before ﾀｷﾉ (by code point ﾞ comes after every kana).
    QTest::newRow("カ: ｶ and ｶﾞ by reading, not the body not offered")
        << kanaKind << "ｶ ｶﾞ" << QList<qint64>{1103, 1102};
    QTest::newRow("ヘ finds ﾍﾞ") << kanaKind << "ﾍ ﾍﾞ ﾍﾟ" << QList<qint64>{1108};
    // ｰ reads as the vowel before it: ﾊﾟｰﾙﾑﾗ as ﾊｱﾙﾑﾗ, before ﾊﾏｶｾﾞﾁｮｳ.
    QTest::newRow("ハ finds ﾊ and ﾊﾟ, ｰ as its vowel")
        << kanaKind << "ﾊ ﾊﾞ ﾊﾟ" << QList<qint64>{1109, 1107};
    QTest::newRow("タ finds ﾀ and ﾀﾞ") << kanaKind << "ﾀ ﾀﾞ" << QList<qint64>{1105, 1104};
    QTest::newRow("ナ lists ﾅ only") << kanaKind << "ﾅ" << QList<qint64>{1106};
    // A filter that matches nothing gives an empty list, unlike an unreadable file, which throws.
    QTest::newRow("no match") << kanaKind << "ｦ" << QList<qint64>{};
}

void TestGradingData::pickerLists() {
    QFETCH(int, kind);
    QFETCH(QString, arg);
    QFETCH(QList<qint64>, expected);
    TestAppFolder app;
    installGradingFile(app, sampleFile());
    BodyFilter f;
    f.kind = BodyFilter::Kind(kind);
    if (f.kind == BodyFilter::Kind::Prefecture) f.prefecture = arg;
    // The prefixes are parted by single blanks: "ﾀ ﾀﾞ" gives two, "ﾅ" gives one.
    if (f.kind == BodyFilter::Kind::Kana) f.prefixes = arg.split(QLatin1Char(' '));
    const std::vector<grading::BodyRow> rows = grading::readBodies(f);
    QCOMPARE(codes(rows), expected);
    // The sample's bodies say they are samples wherever they are listed.
    for (const grading::BodyRow& r : rows) {
        QVERIFY2(r.name.startsWith(QStringLiteral("【見本】")), qPrintable(r.name));
    }
}

void TestGradingData::prefectures() {
    TestAppFolder app;
    installGradingFile(app, sampleFile());
    QVERIFY(grading::prefectureColumnInPlace());
    QStringList shown;
    for (const grading::Prefecture& p : grading::readPrefectures()) shown << p.code;
    // The table tiiki has 47 rows, as checked below, but only these eight are offered, so
    // readPrefectures leaves the others out.
    QCOMPARE(shown, (QStringList{"01", "04", "11", "13", "14", "23", "27", "40"}));
    {
        db::Connection c = db::OpenKakudukeDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tiiki;")).toInt(), 47);
    }
}

void TestGradingData::prefectureColumnOutOfPlace() {
    TestAppFolder app;
    {
        // The block closes this connection before the readers open the same file.
        db::Connection c = db::Connection::open(app.file(QLatin1String(db::kKakudukeFile)),
                                                db::Connection::Mode::Create);
        c.exec(QStringLiteral(
            "CREATE TABLE sityoson (市町村CD INTEGER, 市町村名 TEXT, 都道府県CD TEXT, "
            "検索用ﾌﾘｶﾞﾅ TEXT, 計算可不可識別 INTEGER);"
            "INSERT INTO sityoson VALUES (7, '試験町', '13', 'ｼｹﾝﾁｮｳ', 1), "
            "(8, NULL, '13', 'ﾒｲｼｮｳﾅｼ', 1);"));
    }
    QVERIFY(!grading::prefectureColumnInPlace());
    // The unfiltered list still works when the prefecture column is reported as out of place.
    const std::vector<grading::BodyRow> rows = grading::readBodies({});
    QCOMPARE(codes(rows), (QList<qint64>{7, 8}));
    // A body without a name is listed with an empty one.
    QCOMPARE(rows[1].name, QString());
}

void TestGradingData::splitComment_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QString a56(56, QChar(0x3042));
    QTest::newRow("empty: one empty line") << "" << QStringList{""};
    QTest::newRow("56 characters: one line") << a56 << QStringList{a56};
    QTest::newRow("57 characters: 56 and 1") << a56 + "い" << QStringList{a56, "い"};
    // The 57th character would start a new line, but CR LF comes first, so that line stays empty
    // and is given as one blank.
    QTest::newRow("56, CR LF and text: a line of one blank between")
        << a56 + "\r\nうえ" << QStringList{a56, " ", "うえ"};
    // Only an empty line with another after it becomes a blank; the last one stays an empty
    // string.
    QTest::newRow("a final CR LF adds an empty line")
        << QStringLiteral("あ\r\n") << QStringList{"あ", ""};
    QTest::newRow("an empty line inside")
        << QStringLiteral("あ\r\n\r\nい") << QStringList{"あ", " ", "い"};
    QStringList forty;
    QString text;
    for (int i = 1; i <= 40; ++i) {
        forty << QStringLiteral("行%1").arg(i);
        text += QStringLiteral("行%1").arg(i) + (i < 40 ? QStringLiteral("\r\n") : QString());
    }
    QTest::newRow("40 lines whole") << text << forty;
}

void TestGradingData::splitComment() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(grading::SplitComment(text), lines);
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestGradingData)
#include "test_grading_data.moc"
