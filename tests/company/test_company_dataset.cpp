/*
 * Runs CreateCompanyDataSet against a temporary application folder and checks what is left there.
 * The success rows start from a copy of the seed as the working file, set the region through the
 * global state, and then query the new database for its period, layout version, names and empty
 * amounts. The failure tests take a digest of the working file first and demand the same digest
 * afterwards, together with one recorded message box. A hook that throws at a chosen step stands
 * for a failure part way, and a seed that already holds statement lines stands for bad input.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "TestAppFolder.h"
#include "company/CompanyDataSet.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "state/GlobalState.h"

namespace {
// An unreadable file gives an empty array, which can't be mistaken for the 32 bytes of a real
// SHA-256 digest.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
}  // namespace

class TestCompanyDataSet : public QObject {
    Q_OBJECT
  private slots:
    void create_data() {
        QTest::addColumn<QVariant>("legalForm");
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("nameColumn");
        // The working file held a client kept private (0600) before.
        QTest::addColumn<bool>("afterPrivate");
        // The expected version depends on the region and not on the legal form: "01" gives 6,
        // while "13" and an empty region both give 5. The name column depends on the legal form,
        // where 1 may come as a number or as text.
        QTest::newRow("corporation") << QVariant(1) << "13" << 5 << "法人科目名" << false;
        QTest::newRow("corporation as text")
            << QVariant(QStringLiteral("1")) << "" << 5 << "法人科目名" << false;
        QTest::newRow("individual") << QVariant(2) << "13" << 5 << "個人科目名" << false;
        QTest::newRow("region 01 individual") << QVariant(2) << "01" << 6 << "個人科目名" << false;
        QTest::newRow("after a private client") << QVariant(1) << "13" << 5 << "法人科目名" << true;
    }
    void create() {
        QFETCH(QVariant, legalForm);
        QFETCH(QString, region);
        QFETCH(int, version);
        QFETCH(QString, nameColumn);
        QFETCH(bool, afterPrivate);
        TestAppFolder app;
        const QString working = app.file(QLatin1String(db::kMainFile));
        const QString seed = app.file(QLatin1String(db::kSetFile));
        QVERIFY(QFile::copy(seed, working));
        // A new company's data take the access of an office's folder (its
        // group reads and writes them, no one else), never the template's
        // nor the private client's.
        QVERIFY(QFile::setPermissions(seed, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ReadOther));
        QVERIFY(QFile::setPermissions(app.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::WriteGroup | QFile::ExeGroup));
        if (afterPrivate)
            QVERIFY(QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner));
        // The region is no argument of CreateCompanyDataSet, so it has to be set here before the
        // call.
        GLB.GLB_TiikiCD = region;
        platform::MessageRecorder boxes;
        QVERIFY(CreateCompanyDataSet(legalForm, 7));
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(int(GLB.GLB_DataVer), version);
        // The mask drops Qt's "User" bits (0x0700), which describe whoever runs the test, and
        // keeps owner, group and others. The expected value is 0x6060, so a read bit for others
        // (0x0004) would fail the comparison.
        QCOMPARE(QFileInfo(working).permissions() & QFileDevice::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);

        db::Connection c = db::OpenMainDatabase();
        // group_concat joins all rows, so this proves that period 7 is there and that it is the
        // only one; a second period 8 would give "7,8".
        QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(決算期) FROM Ks_Ki;")).toString(),
                 QStringLiteral("7"));
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 並び順 FROM Ks_Zaihyo WHERE 建設科目CD=99;")).toInt(),
            version);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 要素CD=210;")).toInt(), 4);
        // IS NOT also counts rows whose 決算期 is NULL, which a plain <> would pass over.
        for (const char* table : {"Ks_Zaihyo", "Kandaka_Gj", "W_Yoso", "QandA", "XW_Yoso"}) {
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 決算期 IS NOT 7;")
                                  .arg(QLatin1String(table)))
                         .toInt(),
                     0);
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Kandaka_Gj;")).toInt(), 34);
        // Names and flags follow the legal form; both wordings travel with the row.
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 建設科目名 IS NOT %1;")
                         .arg(nameColumn))
                .toInt(),
            0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 法人科目名 IS NULL "
                                         "AND 個人科目名 IS NULL AND 建設科目CD<>99;"))
                     .toInt(),
                 0);
        // Amounts of a new company are NULL, not 0.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 金額 IS NOT NULL;"))
                     .toInt(),
                 0);
    }

    void failureLeavesThePreviousFileByteIdentical_data() {
        QTest::addColumn<int>("failingStep");
        // Each step gets a row of its own. A step number that is never reached would let the
        // creation succeed and fail the row, so the rows also prove that all five steps exist.
        for (int step = 1; step <= 5; ++step)
            QTest::newRow(qPrintable(QString::number(step))) << step;
    }
    void failureLeavesThePreviousFileByteIdentical() {
        QFETCH(int, failingStep);
        TestAppFolder app;
        app.createCompany(1, 3);
        const QString working = app.file(QLatin1String(db::kMainFile));
        const QByteArray before = digest(working);

        company::setDataSetStepHook([&](int step) {
            if (step == failingStep) throw std::runtime_error("injected");
        });
        platform::MessageRecorder boxes;
        QVERIFY(!CreateCompanyDataSet(2, 9));
        // The hook captures failingStep by reference, so it must not outlive this function.
        company::setDataSetStepHook(nullptr);

        QCOMPARE(digest(working), before);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("データファイルが異常です。")));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("データ異常"));
        QVERIFY(boxes.boxes()[0].beeped);
        // No temporary file is left behind.
        QCOMPARE(QDir(app.path())
                     .entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden)
                     .size(),
                 0);
    }

    void seedWithStatementLinesIsRefused() {
        TestAppFolder app;
        app.createCompany(1, 3);
        // A damaged seed: it already holds statement lines.
        QFile::remove(app.file(QLatin1String(db::kSetFile)));
        // QFile::copy refuses to overwrite, which is why the old seed is removed first.
        QVERIFY(QFile::copy(app.file(QLatin1String(db::kMainFile)),
                            app.file(QLatin1String(db::kSetFile))));
        const QByteArray before = digest(app.file(QLatin1String(db::kMainFile)));
        platform::MessageRecorder boxes;
        QVERIFY(!CreateCompanyDataSet(1, 4));
        QCOMPARE(digest(app.file(QLatin1String(db::kMainFile))), before);
        QCOMPARE(boxes.boxes().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestCompanyDataSet)
#include "test_company_dataset.moc"
