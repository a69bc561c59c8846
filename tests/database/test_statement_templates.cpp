// Contract of the statement-line templates of "dorv_org.dat": the entry,
// improvement and print screens address a sheet's lines by their position
// among the visible lines in code order, and the engine, the carry-over and
// the statement totals read lines by code. A template row added, hidden or
// moved breaks one of them without any error, so the positions are pinned
// here per layout (Zk: every region but "01", Hk: region "01") and legal form.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <set>
#include <utility>

#include "database/Database.h"

namespace {

QString sqlFile(const QString& name) {
    QFile f(QStringLiteral(DORVANE_SOURCE_DIR "/data/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

QString table(const QString& layout) { return QStringLiteral("Ks_Zaihyo_%1_new").arg(layout); }

QList<int> codeList(const QString& text) {
    QList<int> out;
    for (const QString& c : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out << c.toInt();
    return out;
}

QStringList layoutsOf(const QString& which) {
    return which == QLatin1String("both") ? QStringList{QStringLiteral("Zk"), QStringLiteral("Hk")}
                                          : QStringList{which};
}

// One visible line of a sheet, with the flags the row sums of the screens use.
struct SheetRow {
    int code;
    bool excluded;  // 集計識別 0
    bool subtract;  // 内部処理正負 1
};

}  // namespace

class TestStatementTemplates : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::optional<db::Connection> org_;   // dorv_org.dat
    std::optional<db::Connection> seed_;  // dorv_set.dat (class names)

    // Visible lines of a code range for a legal form ("法人" or "個人").
    std::vector<SheetRow> sheet(const QString& layout, const QString& form, int from, int to) {
        db::Statement s = org_->prepare(
            QStringLiteral("SELECT 建設科目CD, 集計識別, 内部処理正負 FROM %1 WHERE 建設科目CD "
                           "BETWEEN ? AND ? AND %2非表示識別 = 0 ORDER BY 建設科目CD;")
                .arg(table(layout), form));
        s.bindAll(from, to);
        std::vector<SheetRow> rows;
        while (s.next()) {
            rows.push_back({s.value(0).toInt(), s.value(1).toInt() == 0, s.value(2).toInt() == 1});
        }
        return rows;
    }

    // With every line holding its own code as amount: the sum the statement
    // totals form over a class (counted, visible, negated when subtracted).
    double classSum(const QString& layout, const QString& form, const QString& cls) {
        return org_
            ->scalar(
                QStringLiteral("SELECT TOTAL(CASE WHEN 内部処理正負 = 1 THEN -建設科目CD ELSE "
                               "建設科目CD END) FROM %1 WHERE 科目分類識別 = ? AND 集計識別 = 1 "
                               "AND %2非表示識別 = 0;")
                    .arg(table(layout), form),
                {cls})
            .toDouble();
    }

    // "Rds", "260+268", "250+251-273": class sums and single lines (whatever
    // their flags) with the same amounts.
    double expected(const QString& layout, const QString& form, const QString& expr) {
        double sum = 0;
        static const QRegularExpression term(QStringLiteral("([+-]?)(\\w+)"));
        for (auto it = term.globalMatch(expr); it.hasNext();) {
            const auto m = it.next();
            bool isCode = false;
            const int code = m.captured(2).toInt(&isCode);
            const double v = isCode ? code : classSum(layout, form, m.captured(2));
            sum += m.captured(1) == QLatin1String("-") ? -v : v;
        }
        return sum;
    }

    db::Statement line(const QString& layout, int code) {
        db::Statement s = org_->prepare(
            QStringLiteral("SELECT * FROM %1 WHERE 建設科目CD = ?;").arg(table(layout)));
        s.bindAll(code);
        return s;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        org_.emplace(db::Connection::openUnkeyed(dir_.filePath(QStringLiteral("org.dat")),
                                                 db::Connection::Mode::Create));
        org_->exec(sqlFile(QStringLiteral("org_statement_templates.sql")));
        seed_.emplace(db::Connection::openUnkeyed(dir_.filePath(QStringLiteral("set.dat")),
                                                  db::Connection::Mode::Create));
        seed_->exec(sqlFile(QStringLiteral("company_schema.sql")));
        seed_->exec(sqlFile(QStringLiteral("kmkbunrui_rows.sql")));
    }

    // The visible lines of every sheet in order: row i of a screen is the
    // i-th code. Corporations in region "01" have two more current assets,
    // one more investment, three more current liabilities, two more expenses
    // and three more extraordinary lines; sales and the cost report have
    // their own regional rows. The improvement screens show the capital sheet
    // as the entry sheet does (250-399) and the side-business report up to
    // 728.
    void sheetRows_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("codes");
        auto add = [](const char* layout, const char* form, int from, int to, const char* codes) {
            QTest::addRow("%s %s %d-%d", layout, form, from, to)
                << QString::fromUtf8(layout) << QString::fromUtf8(form) << from << to
                << QString::fromUtf8(codes);
        };
        const char* tangible =
            "130 131 132 133 134 135 136 137 138 139 140 141 142 143 144 145 146 149";
        const char* tangibleKJ =
            "130 131 132 133 134 135 136 137 138 139 140 142 143 144 145 146 149";
        const char* capital =
            "250 251 260 268 269 270 272 274 281 289 290 291 298 "
            "300 301 302 303 310 319 399";
        const char* capitalKJ = "250 251 273 281 298 299";
        const char* expensesKJ =
            "421 422 423 424 425 426 427 428 429 430 431 432 433 435 436 438 439 444 468 469";
        const char* nonOperating = "470 471 472 479 480 481 482 483 484 488 489";
        const char* nonOperatingKJ = "470 471 472 479 480 483 484 488 489";
        const char* side = "700 701 702 703 704 705 720 721 722 723 724 725 726 727 728";
        const char* sideEntry = "700 701 702 703 704 705 720 721 722 723 724 725 726 727 728 729";
        const char* costZk = "530 531 532 533 534 535 536 539";
        const char* costHk =
            "530 531 532 533 534 539 540 541 542 543 544 545 546 547 548 549 550 "
            "551 552 553 554 555 556 557 558 579";
        const char* salesZk = "400 401 402 403 413 414 417 418 419";
        const char* salesHk = "400 401 409 410 411 418 419";

        add("Zk", "法人", 100, 129, "100 101 103 104 106 107 108 109 110 111 112 113 114 129");
        add("Zk", "法人", 130, 149, tangible);
        add("Zk", "法人", 150, 199,
            "150 151 152 153 154 159 160 161 163 164 165 166 167 177 178 179 "
            "180 181 182 183 184 189 199");
        add("Zk", "法人", 200, 249,
            "200 201 203 204 205 206 207 208 209 210 211 212 213 214 215 229 "
            "230 231 232 233 235 236 237 238 239 248 249");
        add("Zk", "法人", 250, 399, capital);
        add("Zk", "法人", 400, 419, salesZk);
        add("Zk", "法人", 420, 469,
            "420 421 422 423 424 425 426 427 428 429 430 431 432 433 434 435 436 437 438 439 "
            "440 441 444 468 469");
        add("Zk", "法人", 470, 489, nonOperating);
        add("Zk", "法人", 490, 529, "490 491 494 499 500 501 503 509 510 511 512 518 519");
        add("Zk", "法人", 530, 579, costZk);
        add("Zk", "法人", 700, 729, sideEntry);
        add("Zk", "法人", 700, 728, side);

        add("Hk", "法人", 100, 129,
            "100 101 102 103 104 105 106 107 108 109 110 111 112 113 115 129");
        add("Hk", "法人", 130, 149, tangible);
        add("Hk", "法人", 150, 199,
            "150 151 152 153 154 159 160 161 162 163 164 165 166 167 177 178 179 "
            "180 181 182 183 184 189 199");
        add("Hk", "法人", 200, 249,
            "200 201 202 203 204 205 206 207 208 209 210 211 212 213 214 215 216 217 229 "
            "230 231 232 233 235 236 237 238 239 248 249");
        add("Hk", "法人", 250, 399, capital);
        add("Hk", "法人", 400, 419, salesHk);
        add("Hk", "法人", 420, 469,
            "420 421 422 423 424 425 426 427 428 429 430 431 432 433 434 435 436 437 438 439 "
            "440 441 442 443 444 468 469");
        add("Hk", "法人", 470, 489, nonOperating);
        add("Hk", "法人", 490, 529,
            "490 491 492 493 494 499 500 501 502 503 509 510 511 512 518 519");
        add("Hk", "法人", 530, 579, costHk);
        add("Hk", "法人", 700, 729, sideEntry);
        add("Hk", "法人", 700, 728, side);

        add("Zk", "個人", 100, 129, "100 101 103 104 106 107 108 109 111 112 113 114 129");
        add("Zk", "個人", 130, 149, tangibleKJ);
        add("Zk", "個人", 150, 199, "151 153 154 159 160 163 164 165 167 177 178 179 199");
        add("Zk", "個人", 200, 249,
            "200 201 203 204 205 206 209 210 212 215 229 231 232 234 248 249");
        add("Zk", "個人", 250, 399, capitalKJ);
        add("Zk", "個人", 250, 299, capitalKJ);
        add("Zk", "個人", 400, 419, salesZk);
        add("Zk", "個人", 420, 469, expensesKJ);
        add("Zk", "個人", 470, 489, nonOperatingKJ);
        add("Zk", "個人", 490, 529, "");
        add("Zk", "個人", 530, 579, costZk);
        add("Zk", "個人", 700, 729, sideEntry);
        add("Zk", "個人", 700, 728, side);

        add("Hk", "個人", 100, 129, "100 101 103 104 106 107 108 109 111 112 113 115 129");
        add("Hk", "個人", 130, 149, tangibleKJ);
        add("Hk", "個人", 150, 199, "151 153 154 159 160 161 162 163 164 165 167 177 178 179 199");
        add("Hk", "個人", 200, 249,
            "200 201 202 203 204 205 206 210 211 213 217 229 231 234 248 249");
        add("Hk", "個人", 250, 399, capitalKJ);
        add("Hk", "個人", 250, 299, capitalKJ);
        add("Hk", "個人", 400, 419, salesHk);
        add("Hk", "個人", 420, 469, expensesKJ);
        add("Hk", "個人", 470, 489, nonOperatingKJ);
        add("Hk", "個人", 490, 529, "");
        add("Hk", "個人", 530, 579, costHk);
        add("Hk", "個人", 700, 729, sideEntry);
        add("Hk", "個人", 700, 728, side);

        // The individuals' earlier-period screen reads visible lines only and
        // writes its rows back to 820 + row (from 834 on 821 + row).
        const char* prevKJ = "820 821 822 823 824 825 826 827 828 829 830 831 832 833 835 836 837";
        const char* twoBack = "800 801 802 803 804 805 806 807 808";
        add("Zk", "個人", 820, 839, prevKJ);
        add("Hk", "個人", 820, 839, prevKJ);
        add("Zk", "個人", 800, 808, twoBack);
        add("Hk", "個人", 800, 808, twoBack);
    }
    void sheetRows() {
        QFETCH(QString, layout);
        QFETCH(QString, form);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, codes);
        QList<int> actual;
        for (const SheetRow& r : sheet(layout, form, from, to)) actual << r.code;
        QCOMPARE(actual, codeList(codes));
        QVERIFY(actual.size() <= 31);  // the grids have 31 rows
    }

    // The row sums of the sheet screens: rows first..last of the sheet, summed
    // with the line flags as the screens do, equal what the statement totals
    // compute for the same total from the classes, and land on the row that
    // holds that total line. targetCode 0: the value is shown on no row.
    void rowSums_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("targetCode");
        QTest::addColumn<QString>("expr");
        auto add = [](const char* layout, const char* form, int from, int to, int first, int last,
                      int target, int targetCode, const char* expr) {
            QTest::addRow("%s %s %d rows %d-%d %s", layout, form, from, first, last, expr)
                << QString::fromUtf8(layout) << QString::fromUtf8(form) << from << to << first
                << last << target << targetCode << QString::fromUtf8(expr);
        };
        for (const char* l : {"Zk", "Hk"}) {
            const bool hk = l[0] == 'H';
            // Corporations.
            add(l, "法人", 100, 129, 0, hk ? 14 : 12, hk ? 15 : 13, 129, "Rds");
            add(l, "法人", 130, 149, 0, 16, 17, 149, "Yks");
            add(l, "法人", 150, 199, 0, 4, 5, 159, "Mks");
            add(l, "法人", 150, 199, 6, hk ? 14 : 13, hk ? 15 : 14, 178, "Tst");
            add(l, "法人", 150, 199, hk ? 17 : 16, hk ? 21 : 20, hk ? 22 : 21, 189, "Kns");
            add(l, "法人", 200, 249, 0, hk ? 17 : 14, hk ? 18 : 15, 229, "Rdf");
            add(l, "法人", 200, 249, hk ? 19 : 16, hk ? 27 : 24, hk ? 28 : 25, 248, "Ktf");
            add(l, "法人", 250, 399, 0, 3, 0, 0, "Hjk");
            add(l, "法人", 250, 399, 2, 3, 4, 269, "260+268");
            add(l, "法人", 250, 399, 5, 7, 0, 0, "Rjk");
            add(l, "法人", 250, 399, 10, 11, 0, 0, "Jsg");
            add(l, "法人", 250, 399, 13, 15, 16, 303, "Hks");
            add(l, "法人", 250, 399, 17, 17, 0, 0, "Skabu");
            add(l, "法人", 420, 469, 0, hk ? 24 : 22, hk ? 25 : 23, 468, "Ipk");
            add(l, "法人", 470, 489, 0, 2, 3, 479, "Egs");
            add(l, "法人", 470, 489, 4, 8, 9, 488, "Egh");
            add(l, "法人", 490, 529, 0, hk ? 4 : 2, hk ? 5 : 3, 499, "Tbr");
            add(l, "法人", 490, 529, hk ? 6 : 4, hk ? 9 : 6, hk ? 10 : 7, 509, "Tbs");
            add(l, "法人", 490, 529, hk ? 12 : 9, hk ? 13 : 10, hk ? 14 : 11, 518, "SesT");
            add(l, "法人", 700, 729, 0, 2, 3, 703, "KugG");
            add(l, "法人", 700, 729, 4, 4, 0, 0, "KugT");
            add(l, "法人", 700, 729, 6, 11, 12, 726, "SguH");
            add(l, "法人", 700, 729, 13, 13, 0, 0, "SguT");
            // Individuals.
            add(l, "個人", 100, 129, 0, 11, 12, 129, "Rds");
            add(l, "個人", 130, 149, 0, 15, 16, 149, "Yks");
            add(l, "個人", 150, 199, 0, 2, 3, 159, "Mks");
            add(l, "個人", 150, 199, 4, hk ? 11 : 9, hk ? 12 : 10, 178, "Tst");
            add(l, "個人", 200, 249, 0, hk ? 10 : 9, hk ? 11 : 10, 229, "Rdf");
            add(l, "個人", 200, 249, hk ? 12 : 11, 13, 14, 248, "Ktf");
            add(l, "個人", 250, 399, 0, 2, 0, 0, "250+251-273");
            add(l, "個人", 420, 469, 0, 17, 18, 468, "Ipk");
            add(l, "個人", 470, 489, 0, 2, 3, 479, "Egs");
            add(l, "個人", 470, 489, 4, 6, 7, 488, "Egh");
            add(l, "個人", 700, 728, 0, 2, 3, 703, "KugG");
            add(l, "個人", 700, 728, 6, 11, 12, 726, "SguH");
        }
        // Completed-works cost report: one block of cost lines, or in region
        // "01" the cost lines with 経費 (row 4) fed by its breakdown.
        add("Zk", "法人", 530, 579, 0, 6, 7, 539, "Kkg");
        add("Zk", "個人", 530, 579, 0, 6, 7, 539, "Kkg");
        add("Hk", "法人", 530, 579, 6, 24, 25, 579, "Kgu");
        add("Hk", "法人", 530, 579, 0, 4, 5, 539, "Kkg");
        add("Hk", "個人", 530, 579, 6, 24, 25, 579, "Kgu");
        add("Hk", "個人", 530, 579, 0, 4, 5, 539, "Kkg");
    }
    void rowSums() {
        QFETCH(QString, layout);
        QFETCH(QString, form);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, target);
        QFETCH(int, targetCode);
        QFETCH(QString, expr);
        const std::vector<SheetRow> rows = sheet(layout, form, from, to);
        QVERIFY(last < static_cast<int>(rows.size()));
        double sum = 0;
        for (int i = first; i <= last; ++i) {
            if (rows[i].excluded) continue;
            sum += rows[i].subtract ? -rows[i].code : rows[i].code;
        }
        QCOMPARE(sum, expected(layout, form, expr));
        if (targetCode > 0) {
            QVERIFY(target < static_cast<int>(rows.size()));
            QCOMPARE(rows[target].code, targetCode);
        }
    }

    // Asset groups of the tangible-asset sheet (first, derived middle, last):
    // the screens derive the middle as first - last, so the first and the
    // deduction are counted and the middle is neither counted nor entered.
    void assetTriplets_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("rows");
        const QString corp = QStringLiteral("0 1 2 3 4 5 6 7 8 10 11 12 14 15 16");
        const QString indiv = QStringLiteral("0 1 2 3 4 5 6 7 8 13 14 15");
        QTest::newRow("Zk 法人") << "Zk"
                                 << "法人" << corp;
        QTest::newRow("Hk 法人") << "Hk"
                                 << "法人" << corp;
        QTest::newRow("Zk 個人") << "Zk"
                                 << "個人" << indiv;
        QTest::newRow("Hk 個人") << "Hk"
                                 << "個人" << indiv;
    }
    void assetTriplets() {
        QFETCH(QString, layout);
        QFETCH(QString, form);
        QFETCH(QString, rows);
        const std::vector<SheetRow> sheetRows = sheet(layout, form, 130, 149);
        const QList<int> r = codeList(rows);
        for (int i = 0; i < r.size(); i += 3) {
            const int first = sheetRows.at(r[i]).code, mid = sheetRows.at(r[i + 1]).code,
                      last = sheetRows.at(r[i + 2]).code;
            db::Statement f = line(layout, first), m = line(layout, mid), l = line(layout, last);
            QVERIFY(f.next() && m.next() && l.next());
            QCOMPARE(f.value(QStringLiteral("集計識別")).toInt(), 1);
            QCOMPARE(f.value(QStringLiteral("内部処理正負")).toInt(), 0);
            QCOMPARE(m.value(QStringLiteral("集計識別")).toInt(), 0);
            QCOMPARE(m.value(QStringLiteral("金額編集識別")).toInt(), 0);
            QCOMPARE(l.value(QStringLiteral("集計識別")).toInt(), 1);
            QCOMPARE(l.value(QStringLiteral("内部処理正負")).toInt(), 1);
            QCOMPARE(l.value(QStringLiteral("正負識別")).toString(), QStringLiteral("△"));
        }
    }

    // Total and computed lines with their class, and the lines whose class or
    // flags the totals depend on. summed = 集計識別, minus = 内部処理正負,
    // entered = 金額編集識別; class "" = none.
    void lineFlags_data() {
        QTest::addColumn<QString>("layouts");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<int>("summed");
        QTest::addColumn<int>("minus");
        QTest::addColumn<int>("entered");
        auto add = [](const char* layouts, int code, const char* cls, int summed, int minus,
                      int entered) {
            QTest::addRow("%s %d", layouts, code)
                << QString::fromUtf8(layouts) << code << QString::fromUtf8(cls) << summed << minus
                << entered;
        };
        // Totals: computed, never counted in a class.
        for (auto [code, cls] : std::initializer_list<std::pair<int, const char*>>{
                 {129, "Rds"}, {149, "Yks"}, {159, "Mks"},  {178, "Tst"},  {179, ""},
                 {189, "Kns"}, {199, ""},    {229, "Rdf"},  {248, "Ktf"},  {249, ""},
                 {269, "Hjk"}, {281, "Rjk"}, {289, "Rjk"},  {298, ""},     {299, ""},
                 {303, "Hks"}, {319, ""},    {399, ""},     {418, ""},     {419, ""},
                 {468, "Ipk"}, {469, ""},    {479, "Egs"},  {488, "Egh"},  {489, ""},
                 {499, "Tbr"}, {509, "Tbs"}, {510, ""},     {518, "SesT"}, {519, ""},
                 {529, ""},    {539, "Kkg"}, {703, "KugG"}, {705, "KugG"}, {726, "SguH"},
                 {728, "SguH"}}) {
            add("both", code, cls, 0, 0, 0);
        }
        add("Zk", 402, "", 0, 0, 0);
        add("Zk", 403, "Kkg", 0, 0, 0);
        add("Zk", 413, "KugG", 0, 0, 0);
        add("Zk", 414, "", 0, 0, 0);
        add("Zk", 417, "", 0, 0, 0);
        add("Hk", 401, "Kkg", 0, 0, 0);
        add("Hk", 409, "", 0, 0, 0);
        add("Hk", 411, "KugG", 0, 0, 0);
        add("Hk", 579, "Kgu", 0, 0, 0);
        // Written in the first pass of the totals and counted in the second.
        add("both", 702, "KugG", 1, 0, 0);
        add("Hk", 534, "Kkg", 1, 0, 0);
        // Sales and the lines the formulas take apart.
        add("Zk", 400, "Kku_u", 1, 0, 1);
        add("Zk", 401, "Knu_u", 1, 0, 1);
        add("Hk", 400, "Kku", 1, 0, 1);
        add("Hk", 410, "Knu", 1, 0, 1);
        add("both", 704, "KugT", 1, 1, 1);
        add("both", 727, "SguT", 1, 1, 1);
        add("both", 511, "SesT", 1, 0, 1);
        add("both", 512, "SesT", 1, 0, 1);
        add("both", 290, "Jsg", 1, 1, 1);
        add("both", 273, "Hjk", 1, 1, 1);
        add("both", 310, "Skabu", 1, 0, 1);
        // Deductions and depreciation that the engine reads.
        add("Zk", 114, "Rds", 1, 1, 1);
        add("Hk", 115, "Rds", 1, 1, 1);
        add("both", 177, "Tst", 1, 1, 1);
        add("both", 436, "Ipk", 1, 0, 1);
        add("Zk", 536, "Kkg", 0, 0, 1);
        add("Hk", 552, "Kgu", 1, 0, 1);
        add("both", 724, "SguH", 0, 0, 1);
        add("both", 729, "", 0, 0, 1);
        // Fixed by the 2010 layouts: 161 is not counted, 232 is a fixed liability.
        add("both", 161, "Tst", 0, 0, 1);
        add("both", 232, "Ktf", 1, 0, 1);
    }
    void lineFlags() {
        QFETCH(QString, layouts);
        QFETCH(int, code);
        QFETCH(QString, cls);
        QFETCH(int, summed);
        QFETCH(int, minus);
        QFETCH(int, entered);
        for (const QString& layout : layoutsOf(layouts)) {
            db::Statement s = line(layout, code);
            QVERIFY2(s.next(), qPrintable(layout));
            QCOMPARE(s.value(QStringLiteral("科目分類識別")).toString(), cls);
            QCOMPARE(s.value(QStringLiteral("集計識別")).toInt(), summed);
            QCOMPARE(s.value(QStringLiteral("内部処理正負")).toInt(), minus);
            QCOMPARE(s.value(QStringLiteral("正負識別")).toString(),
                     minus ? QStringLiteral("△") : QString());
            QCOMPARE(s.value(QStringLiteral("金額編集識別")).toInt(), entered);
        }
    }

    // Lines read by code: the score engine, the carry-over of earlier
    // periods (which takes the same layout lines as the engine) and the
    // summary panels and balance checks of the statement screens.
    void linesReadByCode_data() {
        QTest::addColumn<QString>("layouts");
        QTest::addColumn<QString>("codes");
        QTest::newRow("engine, both")
            << "both"
            << "101 103 106 107 177 179 200 201 229 248 281 289 319 399 419 436 469 470 480 "
               "489 511 724 729";
        QTest::newRow("engine, Zk") << "Zk"
                                    << "114 209 402 536";
        QTest::newRow("engine, Hk") << "Hk"
                                    << "115 210 400 410 552";
        QTest::newRow("earlier periods")
            << "both"
            << "800 801 802 803 804 805 806 807 808 820 821 822 823 824 825 826 827 828 829 830 "
               "831 832 833 834 835 836 837 838";
        QTest::newRow("screens, both")
            << "both"
            << "99 129 149 159 178 189 199 250 251 260 268 269 270 272 273 274 290 291 298 "
               "299 303 310 418 468 479 488 499 509 510 512 518 519 529 539 702 703 705 726 "
               "728 901";
        QTest::newRow("screens, Zk") << "Zk"
                                     << "400 401 403 413 414 417";
        QTest::newRow("screens, Hk") << "Hk"
                                     << "401 409 411 534 579";
    }
    void linesReadByCode() {
        QFETCH(QString, layouts);
        QFETCH(QString, codes);
        for (const QString& layout : layoutsOf(layouts)) {
            for (int code : codeList(codes)) {
                QVERIFY2(line(layout, code).next(),
                         qPrintable(QStringLiteral("%1 lacks %2").arg(layout).arg(code)));
            }
        }
    }

    // Lines outside the sheets: stored per period, never summed or printed.
    // Corporations enter the earlier periods' amounts on a screen that reads
    // every line; the individuals' screen reads visible lines only and leaves
    // out 834 and 838.
    void linesOutsideTheSheets() {
        for (const QString& layout : layoutsOf(QStringLiteral("both"))) {
            QList<int> lines{99, 901};
            for (int c = 800; c <= 808; ++c) lines << c;
            for (int c = 820; c <= 838; ++c) lines << c;
            for (int code : lines) {
                const QString where = QStringLiteral("%1 %2").arg(layout).arg(code);
                db::Statement s = line(layout, code);
                QVERIFY2(s.next(), qPrintable(where));
                QVERIFY2(s.isNull(s.columnIndex(QStringLiteral("科目分類識別"))),
                         qPrintable(where));
                QCOMPARE(s.value(QStringLiteral("集計識別")).toInt(), 0);
                QCOMPARE(s.value(QStringLiteral("金額編集識別")).toInt(), code == 99 ? 0 : 1);
                QCOMPARE(s.value(QStringLiteral("法人非表示識別")).toInt(), 1);
                QCOMPARE(s.value(QStringLiteral("法人非印刷識別")).toInt(), 1);
                QCOMPARE(s.value(QStringLiteral("個人非印刷識別")).toInt(), 1);
                const bool hiddenKJ = code < 800 || code > 837 || code == 834;
                QCOMPARE(s.value(QStringLiteral("個人非表示識別")).toInt(), hiddenKJ ? 1 : 0);
            }
        }
    }

    // Line 234 is the one fixed liability whose name an individual business
    // writes itself; corporations never see it. Besides it only the two
    // reserve lines of a corporation take a name of the company's own.
    void editableNames() {
        for (const QString& layout : layoutsOf(QStringLiteral("both"))) {
            QList<int> editable;
            db::Statement s = org_->prepare(
                QStringLiteral("SELECT 建設科目CD FROM %1 WHERE 科目編集識別 = 1 ORDER BY 1;")
                    .arg(table(layout)));
            while (s.next()) editable << s.value(0).toInt();
            QCOMPARE(editable, (QList<int>{234, 272, 274}));
            db::Statement l = line(layout, 234);
            QVERIFY(l.next());
            QCOMPARE(l.value(QStringLiteral("個人非表示識別")).toInt(), 0);
            QCOMPARE(l.value(QStringLiteral("法人非表示識別")).toInt(), 1);
        }
    }

    // Every line has both wordings and all flags; a printed section fits the
    // 42 lines of its page; every class has the name the print shows.
    void everyLineIsComplete() {
        const QList<std::pair<int, int>> sections{{100, 129}, {130, 149}, {150, 199}, {200, 249},
                                                  {250, 399}, {400, 419}, {420, 469}, {470, 489},
                                                  {490, 529}, {530, 579}, {700, 728}, {600, 639}};
        std::set<QString> classes;
        for (const QString& layout : layoutsOf(QStringLiteral("both"))) {
            QCOMPARE(
                org_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 法人科目名 IS NULL "
                                            "OR 法人科目名 = '' OR 個人科目名 IS NULL OR "
                                            "個人科目名 = '' OR 科目分類No IS NULL OR "
                                            "内部処理正負 IS NULL OR 集計識別 IS NULL OR "
                                            "科目編集識別 IS NULL OR 金額編集識別 IS NULL OR "
                                            "個人非表示識別 IS NULL OR 個人非印刷識別 IS NULL OR "
                                            "法人非表示識別 IS NULL OR 法人非印刷識別 IS NULL;")
                                 .arg(table(layout)))
                    .toInt(),
                0);
            for (const QString& form : {QStringLiteral("法人"), QStringLiteral("個人")}) {
                for (auto [from, to] : sections) {
                    const int printed =
                        org_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 建設科目CD "
                                                    "BETWEEN ? AND ? AND %2非印刷識別 = 0;")
                                         .arg(table(layout), form),
                                     {from, to})
                            .toInt();
                    QVERIFY2(printed <= 42,
                             qPrintable(QStringLiteral("%1 %2 %3").arg(layout, form).arg(from)));
                }
            }
            db::Statement s = org_->prepare(
                QStringLiteral(
                    "SELECT DISTINCT 科目分類識別 FROM %1 WHERE 科目分類識別 IS NOT NULL;")
                    .arg(table(layout)));
            while (s.next()) classes.insert(s.value(0).toString());
        }
        QCOMPARE(static_cast<int>(classes.size()), 28);
        for (const QString& cls : classes) {
            const QString name = seed_
                                     ->scalar(QStringLiteral("SELECT 分類名 FROM KmkBunrui WHERE "
                                                             "科目分類識別 = ?;"),
                                              {cls})
                                     .toString();
            QVERIFY2(!name.isEmpty(), qPrintable(cls));
        }
    }
};

QTEST_GUILESS_MAIN(TestStatementTemplates)
#include "test_statement_templates.moc"
