// What a file is before it may replace one of ours: the answer must never be
// Ok for anything but a sound company file (or client list) of ours.
#include <QFile>
#include <QTest>

#include "GradingFiles.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "company/CompanyRecord.h"
#include "database/CompanyFileCheck.h"
#include "database/Database.h"
#include "database/Openers.h"

// Qt needs these declarations to keep the two enums in a QVariant, which is how addColumn and
// QFETCH carry them.
Q_DECLARE_METATYPE(db::FileCheck)
Q_DECLARE_METATYPE(db::FileKind)

class TestCompanyFileCheck : public QObject {
    Q_OBJECT
  private slots:
    void answers_data();
    void answers();
    void neverWrites();
    void clientFileHoldsItsClient_data();
    void clientFileHoldsItsClient();
};

namespace {

using testfiles::writeBytes;

QString working() { return db::appFile(QLatin1String(db::kMainFile)); }

// Turns the working file into one that passes as a company file. createCompany alone leaves no
// company record, which is what the "norecord" case relies on; the INSERT supplies it. The
// connection closes on return, before a caller copies the file.
void companyFile(TestAppFolder& app) {
    app.createCompany();
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral(
        "INSERT INTO jigyo_mas (管理No, 事業所名, 処理決算期) VALUES (42, 'Ａ', 1);"));
}

}  // namespace

// The make column names the recipe that answers() follows to build the file, and kind is what the
// file is then checked as. One recipe can appear under several kinds with different answers.
void TestCompanyFileCheck::answers_data() {
    QTest::addColumn<QString>("make");
    QTest::addColumn<db::FileKind>("kind");
    QTest::addColumn<db::FileCheck>("expected");
    using K = db::FileKind;
    using C = db::FileCheck;
    QTest::newRow("company file") << "company" << K::Company << C::Ok;
    QTest::newRow("client list") << "list" << K::CompanyList << C::Ok;
    QTest::newRow("missing") << "missing" << K::Company << C::Missing;
    // An empty file is NotCompanyFile for all three kinds, not NotOurs, which the rows below
    // expect for content that does not open with our key.
    QTest::newRow("zero bytes") << "empty" << K::Company << C::NotCompanyFile;
    QTest::newRow("zero bytes as list") << "empty" << K::CompanyList << C::NotCompanyFile;
    QTest::newRow("text file") << "text" << K::Company << C::NotOurs;
    QTest::newRow("unkeyed database") << "unkeyed" << K::Company << C::NotOurs;
    QTest::newRow("another key") << "otherkey" << K::Company << C::NotOurs;
    // The first half still comes from a file written with our key, so the answer is Damaged and
    // not NotOurs.
    QTest::newRow("first half") << "half" << K::Company << C::Damaged;
    QTest::newRow("list as company") << "list" << K::Company << C::NotCompanyFile;
    QTest::newRow("company as list") << "company" << K::CompanyList << C::NotCompanyFile;
    QTest::newRow("no company record") << "norecord" << K::Company << C::NotCompanyFile;
    QTest::newRow("before 2008") << "pre2008" << K::Company << C::Pre2008;
    QTest::newRow("grading database") << "grading" << K::Grading << C::Ok;
    QTest::newRow("grading without Kakuduke")
        << "grading-nokakuduke" << K::Grading << C::NotCompanyFile;
    QTest::newRow("grading, prefecture not second")
        << "grading-third" << K::Grading << C::NotCompanyFile;
    QTest::newRow("grading, no body offered") << "grading-none" << K::Grading << C::NotCompanyFile;
    QTest::newRow("grading, unkeyed") << "grading-unkeyed" << K::Grading << C::NotOurs;
    QTest::newRow("company as grading") << "company" << K::Grading << C::NotCompanyFile;
    QTest::newRow("zero bytes as grading") << "empty" << K::Grading << C::NotCompanyFile;
    QTest::newRow("grading as company") << "grading" << K::Company << C::NotCompanyFile;
}

// Builds probe.dat by the row's recipe, then checks it once. "missing" matches no branch, so no
// file is written; a misspelt recipe name would end up the same way.
void TestCompanyFileCheck::answers() {
    QFETCH(QString, make);
    QFETCH(db::FileKind, kind);
    QFETCH(db::FileCheck, expected);
    TestAppFolder app;
    const QString path = app.file(QStringLiteral("probe.dat"));
    if (make == QLatin1String("company") || make == QLatin1String("half") ||
        make == QLatin1String("pre2008")) {
        companyFile(app);
        // The row must go before the copy is made, and this block closes the connection first.
        // Without sys_info row 11 the file is answered as Pre2008, although its company record is
        // still there.
        if (make == QLatin1String("pre2008")) {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("DELETE FROM sys_info WHERE Info_No=11;"));
        }
        QVERIFY(QFile::copy(working(), path));
        if (make == QLatin1String("half")) {
            // Cut only after a full copy, so the working file stays whole and just the probe loses
            // its second half.
            QFile f(path);
            QVERIFY(f.resize(f.size() / 2));
        }
    } else if (make == QLatin1String("norecord")) {
        app.createCompany();
        QVERIFY(QFile::copy(working(), path));
    } else if (make == QLatin1String("list")) {
        QVERIFY(QFile::copy(app.file(QLatin1String(db::kJgmasFile)), path));
    } else if (make == QLatin1String("empty")) {
        writeBytes(path, {});
    } else if (make == QLatin1String("text")) {
        writeBytes(path, QByteArray("事業所一覧\r\n42,ＡＢＣ建設\r\n").repeated(200));
    } else if (make == QLatin1String("unkeyed")) {
        // The table and its record 42 are there, so the missing key is what sets this file apart.
        // The connection closes at the end of the branch, before the check.
        db::Connection c = db::Connection::openUnkeyed(path, db::Connection::Mode::Create);
        c.exec(
            QStringLiteral("CREATE TABLE jigyo_mas (管理No INTEGER); INSERT INTO jigyo_mas "
                           "VALUES (42);"));
    } else if (make.startsWith(QLatin1String("grading"))) {
        using F = gradingfiles::Flaw;
        // Chosen by the end of the recipe name: "grading-third" gives PrefectureThird, and plain
        // "grading" matches no suffix and gives None, a file without a flaw. A new flaw needs its
        // own suffix here, or its row would silently test a sound file.
        const F flaw = make.endsWith(QLatin1String("nokakuduke")) ? F::NoKakuduke
                       : make.endsWith(QLatin1String("third"))    ? F::PrefectureThird
                       : make.endsWith(QLatin1String("none"))     ? F::NoneOffered
                       : make.endsWith(QLatin1String("unkeyed"))  ? F::Unkeyed
                                                                  : F::None;
        gradingfiles::write(path, QStringLiteral("第1版"), flaw);
    } else if (make == QLatin1String("otherkey")) {
        // The password applies to connections opened later, so it is changed before the file is
        // created and put back before checkCompanyFile runs. Left at "another", the check would
        // use the very key the file was made with.
        db::setPassword(QStringLiteral("another"));
        {
            // The inner block closes this connection before the password is restored.
            db::Connection c = db::Connection::open(path, db::Connection::Mode::Create);
            c.exec(QStringLiteral("CREATE TABLE jigyo_mas (管理No INTEGER);"));
        }
        db::setPassword(QString::fromLatin1(db::kDbPassword));
    }
    QCOMPARE(db::checkCompanyFile(path, kind), expected);
}

// Opening a database can create the file or write into it. The empty file must still have 0 bytes
// after the check, and the absent one must still be absent.
void TestCompanyFileCheck::neverWrites() {
    TestAppFolder app;
    const QString path = app.file(QStringLiteral("empty.dat"));
    writeBytes(path, {});
    QCOMPARE(db::checkCompanyFile(path, db::FileKind::Company), db::FileCheck::NotCompanyFile);
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(db::checkCompanyFile(app.file(QStringLiteral("none.dat")), db::FileKind::Company),
             db::FileCheck::Missing);
    QVERIFY(!QFileInfo::exists(app.file(QStringLiteral("none.dat"))));
}

// A client's file must hold the client whose code names it: one of
// another company, taken into the working file, could be saved back under
// neither code.
void TestCompanyFileCheck::clientFileHoldsItsClient_data() {
    // This is SQL text, not a value: "NULL" becomes a real Null in the INSERT, and an empty string
    // means that the client list is copied instead of a company file.
    QTest::addColumn<QString>("record");  // 管理No of the file's company record
    QTest::addColumn<bool>("pre2008");
    QTest::addColumn<int>("code");
    QTest::addColumn<db::FileCheck>("expected");
    QTest::addColumn<qint64>("held");  // -1: no number
    using C = db::FileCheck;
    QTest::newRow("its own client") << "42" << false << 42 << C::Ok << qint64(42);
    // The file holds client 42 but is checked as client 7. The number found is reported even
    // though the file is refused.
    QTest::newRow("another client") << "42" << false << 7 << C::OtherCompany << qint64(42);
    QTest::newRow("a record without a number")
        << "NULL" << false << 42 << C::OtherCompany << qint64(-1);
    // Whose data it is comes before its age.
    QTest::newRow("older than 2008, its own client")
        << "42" << true << 42 << C::Pre2008 << qint64(42);
    QTest::newRow("older than 2008, another client")
        << "42" << true << 7 << C::OtherCompany << qint64(42);
    // The list is not a company file at all, so no number is reported and held is -1.
    QTest::newRow("the client list") << "" << false << 42 << C::NotCompanyFile << qint64(-1);
}

void TestCompanyFileCheck::clientFileHoldsItsClient() {
    QFETCH(QString, record);
    QFETCH(bool, pre2008);
    QFETCH(int, code);
    QFETCH(db::FileCheck, expected);
    QFETCH(qint64, held);
    TestAppFolder app;
    const QString path = app.file(QStringLiteral("probe.dat"));
    if (record.isEmpty()) {
        QVERIFY(QFile::copy(app.file(QLatin1String(db::kJgmasFile)), path));
    } else {
        app.createCompany();
        db::Connection c = db::OpenMainDatabase();
        // The record text replaces %1 without quotes, so "42" is inserted as a number and "NULL"
        // as Null.
        c.run(QStringLiteral("INSERT INTO jigyo_mas (管理No, 事業所名, 処理決算期) VALUES (%1, "
                             "'Ａ', 1);")
                  .arg(record));
        if (pre2008) c.run(QStringLiteral("DELETE FROM sys_info WHERE Info_No=11;"));
    }
    // Copied after the block above has closed its connection. The list case must skip this, since
    // its probe.dat already exists and QFile::copy does not overwrite.
    if (!record.isEmpty()) QVERIFY(QFile::copy(working(), path));
    // A start value that no row expects. If checkClientFile left it alone, the comparison below
    // would see -99, whereas a cleared optional becomes -1 and a number found stays as it is, such
    // as 42.
    std::optional<qint64> found = qint64(-99);
    QCOMPARE(db::checkClientFile(path, code, &found), expected);
    QCOMPARE(found.value_or(-1), held);
}

QTEST_GUILESS_MAIN(TestCompanyFileCheck)
#include "test_company_file_check.moc"
