/*
 * Checks how a period's stored version mark and region decide its data version and layout region,
 * and that upgrading an older data file is repeatable. The tests build a company in a temporary
 * folder, bend its tables with SQL into the state under test, then call the database functions and
 * read the tables back. Region, period and data version reach those functions through the global
 * GLB, so they must be set before the call that depends on them. The sys_info records tell whether
 * a patch has already run, and the upgrade tests delete or keep them to steer UpgradeTables.
 */
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "TestAppFolder.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

namespace {

// Puts period `k`'s line 99 into the given state: -1 no line, -2 Null,
// else the version; optionally drops line 552.
void markPeriod(db::Connection& c, int k, int mark, bool with552) {
    // Removing the line and setting its 並び順 to Null are separate states: in version_data the
    // national region gives 51 for the first and 0 for the second.
    if (mark == -1) {
        c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=99;"), {k});
    } else {
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=? WHERE 決算期=? AND 建設科目CD=99;"),
              {mark == -2 ? db::Value() : db::Value(mark), k});
    }
    if (!with552) {
        c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=552;"), {k});
    } else if (!c.scalar(
                     QStringLiteral("SELECT 1 FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=552;"),
                     {k})
                    .isValid()) {
        c.run(QStringLiteral("INSERT INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (?, 552);"), {k});
    }
}

// The SQL must hold exactly one placeholder, which takes the period.
int count(db::Connection& c, const QString& sql, int k) { return c.scalar(sql, {k}).toInt(); }

// Top and left margins of report rows 34 and 35, in this order.
QList<double> margins(db::Connection& c) {
    // A missing report row adds nothing, so the list gets shorter and a comparison with four
    // expected values fails.
    QList<double> m;
    for (int report : {34, 35}) {
        db::Statement s =
            c.prepare(QStringLiteral("SELECT 上余白, 左余白 FROM Report_Info WHERE レポートNo=?;"));
        s.bindAll(report);
        if (s.next()) m << db::toNumber(s.value(0)) << db::toNumber(s.value(1));
    }
    return m;
}

// A file as its bytes and its time of change (any commit also changes the
// bytes: SQLite counts it in the file's header).
QByteArray fileState(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The time is kept to the millisecond beside the hash, so a rewrite with identical bytes can
    // still show.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) +
           QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
}

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. A failed
// QCOMPARE returns from the function it stands in, so the steps after it are skipped for that row
// only.
class TestDataVersion : public QObject {
    Q_OBJECT
  private slots:
    void version_data() {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("mark");
        QTest::addColumn<bool>("with552");
        QTest::addColumn<int>("expected");
        QTest::newRow("national 5") << "13" << 5 << false << 5;
        QTest::newRow("national no line") << "13" << -1 << false << 51;
        QTest::newRow("national Null") << "13" << -2 << false << 0;
        QTest::newRow("national 2 without 552") << "13" << 2 << false << 2;
        QTest::newRow("national 1") << "13" << 1 << true << 1;
        QTest::newRow("01 no line") << "01" << -1 << true << 52;
        QTest::newRow("01 marked 2 without 552") << "01" << 2 << false << 53;
        QTest::newRow("01 marked 2 with 552") << "01" << 2 << true << 2;
        QTest::newRow("01 marked 1") << "01" << 1 << true << 53;
        QTest::newRow("01 marked 6") << "01" << 6 << true << 6;
    }
    void version() {
        QFETCH(QString, region);
        QFETCH(int, mark);
        QFETCH(bool, with552);
        QFETCH(int, expected);
        TestAppFolder app;
        app.createCompany(1, 3, QStringLiteral("13"));
        db::Connection c = db::OpenMainDatabase();
        markPeriod(c, 3, mark, with552);
        GLB.GLB_TiikiCD = region;
        QCOMPARE(int(GetDataVersion(c, 3)), expected);
    }

    // The region a period was laid out for, told by the data alone, and
    // whether an installation of either region refuses it.
    void layoutRegion_data() {
        QTest::addColumn<int>("mark");                // as markPeriod; -3 no statement lines at all
        QTest::addColumn<QVariant>("companyRegion");  // 地域CD
        QTest::addColumn<int>("expected");            // LayoutRegion
        const int unknown = int(LayoutRegion::Unknown);
        const int national = int(LayoutRegion::National);
        const int regional = int(LayoutRegion::Regional);
        // A mark from 3 to 6 outweighs the company's 地域CD: 3 stays national although the company
        // says 01, and 4 stays regional although it says 13.
        QTest::newRow("marked 3") << 3 << QVariant("01") << national;
        QTest::newRow("marked 4") << 4 << QVariant("13") << regional;
        QTest::newRow("marked 5") << 5 << QVariant() << national;
        QTest::newRow("marked 6") << 6 << QVariant() << regional;
        QTest::newRow("marked 1, before 2008") << 1 << QVariant("13") << unknown;
        QTest::newRow("Null mark") << -2 << QVariant("01") << unknown;
        QTest::newRow("no line, 地域CD 01") << -1 << QVariant("01") << regional;
        // The leading blank is deliberate test data: 地域CD must be recognised as 13 in spite of it.
        QTest::newRow("no line, 地域CD 13") << -1 << QVariant(" 13") << national;
        QTest::newRow("no line, no 地域CD") << -1 << QVariant() << unknown;
        QTest::newRow("no statements") << -3 << QVariant("01") << unknown;
    }
    void layoutRegion() {
        QFETCH(int, mark);
        QFETCH(QVariant, companyRegion);
        QFETCH(int, expected);
        TestAppFolder app;
        app.createCompany(1, 3, QStringLiteral("13"));
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("INSERT INTO jigyo_mas (処理決算期, 地域CD) VALUES (3, ?);"),
              {companyRegion});
        if (mark == -3) {
            c.run(QStringLiteral("DELETE FROM Ks_Zaihyo;"));
        } else {
            markPeriod(c, 3, mark, true);
        }
        QCOMPARE(int(periodLayoutRegion(c, 3)), expected);
        for (const QString& region : {QStringLiteral("13"), QStringLiteral("01")}) {
            // Both installation regions are tried on the same data, and the region is set before
            // the calls below read it.
            GLB.GLB_TiikiCD = region;
            const std::optional<RegionMismatch> m = currentRegionMismatch(c);
            // An unknown layout is accepted by both regions. A known one is refused just when it
            // differs from installationRegion(), and the mismatch must then name period 3.
            QCOMPARE(m.has_value(), expected != int(LayoutRegion::Unknown) &&
                                        expected != int(installationRegion()));
            if (m) QCOMPARE(m->period, 3);
        }
    }

    void upgradeTwiceEqualsOnce() {
        TestAppFolder app;
        app.createCompany(1, 4);
        db::Connection c = db::OpenMainDatabase();
        // An older file: no records, the 32-row work types, no 235-241.
        c.exec(QStringLiteral(
            "DELETE FROM sys_info WHERE Info_No IN (14, 15, 21);"
            "DELETE FROM Kandaka_Gj WHERE 決算期=4 AND 工種CD IN (31, 32);"
            "UPDATE Kandaka_Gj SET 工種CD=31, 完工高基準=777 WHERE 決算期=4 AND 工種CD=33;"
            "DELETE FROM W_Yoso WHERE 決算期=4 AND 要素CD BETWEEN 235 AND 241;"
            "UPDATE Ks_Zaihyo SET 集計識別=1 WHERE 建設科目CD=161;"));
        // A second period of the same layout gets the 161 mend too.
        c.exec(
            QStringLiteral("INSERT INTO Ks_Zaihyo (決算期, 建設科目CD, 並び順, 集計識別) "
                           "VALUES (3, 99, 5, NULL), (3, 161, NULL, 1);"));
        QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM Kandaka_Gj WHERE 決算期=?;"), 4),
                 32);

        // UpgradeTables takes only the connection, so the period and its version are put in GLB
        // first.
        GLB.GLB_Kessanki = 4;
        GLB.GLB_DataVer = GetDataVersion(c, 4);
        UpgradeTables(c);
        const auto snapshot = [&] {
            return c
                .scalar(
                    QStringLiteral("SELECT (SELECT count(*) FROM Kandaka_Gj) || '/' || "
                                   "(SELECT count(*) FROM W_Yoso) || '/' || "
                                   "(SELECT group_concat(Info_No) FROM sys_info) || '/' || "
                                   "(SELECT sum(集計識別) FROM Ks_Zaihyo WHERE 建設科目CD=161);"))
                .toString();
        };
        const QString once = snapshot();
        UpgradeTables(c);
        QCOMPARE(snapshot(), once);

        QCOMPARE(count(c, QStringLiteral("SELECT count(*) FROM Kandaka_Gj WHERE 決算期=?;"), 4),
                 34);
        // The old row 31 must move back to 33 with its amounts, and the new row 31 must be 解体. The
        // 777 found at 33 proves the row was renumbered and not just replaced by an empty one.
        QCOMPARE(c.scalar(QStringLiteral("SELECT 完工高基準 FROM Kandaka_Gj WHERE 決算期=4 AND "
                                         "工種CD=33;"))
                     .toInt(),
                 777);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 工種略 FROM Kandaka_Gj WHERE 決算期=4 AND 工種CD=31;"))
                .toString(),
            QStringLiteral("解体"));
        QCOMPARE(count(c,
                       QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=? AND 要素CD "
                                      "BETWEEN 235 AND 241;"),
                       4),
                 7);
        // Covers period 3 as well as the current period 4, so the mend must not stop at the period
        // set in GLB.
        QCOMPARE(count(c,
                       QStringLiteral("SELECT count(*) FROM Ks_Zaihyo WHERE 建設科目CD=161 AND "
                                      "集計識別<>0 AND 決算期 IN (3, ?);"),
                       4),
                 0);
        QVERIFY(!IsPatchPending(c, 14));
        QVERIFY(!IsPatchPending(c, 21));
        QVERIFY(IsPatchPending(c, 15));  // region "01" layouts only
    }

    // Margins an earlier template gave rows 34 and 35 take today's
    // template's (34: 0/0, 35: 7/7) when the file is opened; margins a user
    // chose stay, and a file with nothing to move is not written at all.
    void earlierTemplateMargins_data() {
        QTest::addColumn<QList<double>>("before");  // top, left of 34, then of 35
        QTest::addColumn<QList<double>>("after");
        QTest::addColumn<bool>("recorded");
        using M = QList<double>;
        // Row 34 is recognised by either earlier pair, 10/10 or 5/10, and row 35 by 2/3. The two
        // rows are judged separately, so one may move while the other keeps its chosen margins.
        QTest::newRow("first template") << M{10, 10, 2, 3} << M{0, 0, 7, 7} << true;
        QTest::newRow("second template") << M{5, 10, 2, 3} << M{0, 0, 7, 7} << true;
        QTest::newRow("34 chosen") << M{12, 8, 2, 3} << M{12, 8, 7, 7} << true;
        QTest::newRow("35 chosen") << M{5, 10, 4, 4} << M{0, 0, 4, 4} << true;
        // Row 35 keeps 10/10 here, although that pair is an earlier default of row 34: each report
        // is compared with its own defaults.
        QTest::newRow("both chosen") << M{12, 8, 10, 10} << M{12, 8, 10, 10} << false;
        QTest::newRow("today's, unrecorded") << M{0, 0, 7, 7} << M{0, 0, 7, 7} << false;
    }
    void earlierTemplateMargins() {
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        QFETCH(bool, recorded);
        TestAppFolder app;
        app.createCompany(1, 4);
        const QString path = app.file(QStringLiteral("Dorvane.dat"));
        {
            db::Connection c = db::OpenMainDatabase();
            // Without its record the margin patch counts as pending again. The block closes the
            // connection before the file's state is taken below.
            c.run(QStringLiteral("DELETE FROM sys_info WHERE Info_No=?;"), {kSysInfoReportMargins});
            for (int k = 0; k < 2; ++k) {
                // Maps the flat list to rows: k=0 writes items 0 and 1 to report 34, k=1 writes
                // items 2 and 3 to report 35.
                c.run(
                    QStringLiteral("UPDATE Report_Info SET 上余白=?, 左余白=? WHERE レポートNo=?;"),
                    {before[2 * k], before[2 * k + 1], 34 + k});
            }
        }
        const QByteArray unopened = fileState(path);
        {
            db::Connection c = db::OpenMainDatabase();
            GLB.GLB_Kessanki = 4;
            GLB.GLB_DataVer = GetDataVersion(c, 4);
            UpgradeTables(c);
            QCOMPARE(margins(c), after);
            QCOMPARE(!IsPatchPending(c, kSysInfoReportMargins), recorded);
        }
        if (!recorded) {
            // Compared after the upgrading connection has closed and before the next one opens, so
            // it covers the whole open, upgrade and close.
            QCOMPARE(fileState(path), unopened);
            // The preview records the move before it writes a margin the
            // user chose, with nothing to move.
            db::Connection c = db::OpenMainDatabase();
            // Always writes the record even with nothing to move. The last block needs this, since
            // an unrecorded file would have its 10/10 in row 34 taken for the first template.
            MoveEarlierTemplateMargins(c, MarginMove::Always);
            QCOMPARE(margins(c), after);
            QVERIFY(!IsPatchPending(c, kSysInfoReportMargins));
        }
        {
            // Once recorded, margins the user sets to an earlier default stay.
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE Report_Info SET 上余白=10, 左余白=10;"));
            UpgradeTables(c);
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // argument.
            QCOMPARE(margins(c), (QList<double>{10, 10, 10, 10}));
        }
    }

    void recordedPatchIsNotRunAgain() {
        TestAppFolder app;
        app.createCompany(1, 2);
        db::Connection c = db::OpenMainDatabase();
        // Sets the very value patch 14 would mend, while its record is still in place. If the 1
        // survives the upgrade, the record alone held the patch back; upgradeTwiceEqualsOnce shows
        // the other side, with the record deleted.
        c.exec(QStringLiteral("UPDATE Ks_Zaihyo SET 集計識別=1 WHERE 建設科目CD=161;"));
        QVERIFY(!IsPatchPending(c, 14));
        GLB.GLB_Kessanki = 2;
        GLB.GLB_DataVer = 5;
        UpgradeTables(c);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 集計識別 FROM Ks_Zaihyo WHERE 建設科目CD=161;"))
                     .toInt(),
                 1);
    }
};

// Runs without a GUI application. The .moc include is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDataVersion)
#include "test_dataversion.moc"
