#include "grading/BodyList.h"

#include <QFileInfo>

#include "database/Database.h"
#include "database/Openers.h"
#include "grading/GradingModel.h"

namespace grading {

namespace {

db::Connection openGrading() {
    if (!QFileInfo::exists(db::appFile(QLatin1String(db::kKakudukeFile)))) throw GradingFileError();
    try {
        return db::OpenKakudukeDatabase();
    } catch (const db::Error&) {
        throw GradingFileError();
    }
}

}  // namespace

bool prefectureColumnInPlace() {
    try {
        db::Connection c = openGrading();
        db::Statement s = c.prepare(QStringLiteral("SELECT * FROM sityoson LIMIT 0;"));
        return s.columnCount() >= 2 && s.columnName(1) == QStringLiteral("都道府県CD");
    } catch (const db::Error&) {
        throw GradingFileError();
    }
}

std::vector<Prefecture> readPrefectures() {
    try {
        db::Connection c = openGrading();
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 都道府県CD, 都道府県名 FROM tiiki WHERE データ有無<>0 ORDER BY 都道府県CD;"));
        std::vector<Prefecture> out;
        while (s.next()) out.push_back({s.value(0).toString(), s.value(1).toString()});
        return out;
    } catch (const db::Error&) {
        throw GradingFileError();
    }
}

std::vector<BodyRow> readBodies(const BodyFilter& filter) {
    try {
        db::Connection c = openGrading();
        QString sql = QStringLiteral("SELECT 市町村CD, 市町村名 FROM sityoson WHERE ");
        switch (filter.kind) {
            case BodyFilter::Kind::All:
                sql += QStringLiteral("計算可不可識別=1 ORDER BY 市町村CD;");
                break;
            case BodyFilter::Kind::Prefecture:
                sql += QStringLiteral("都道府県CD=? AND 計算可不可識別=1 ORDER BY 市町村CD;");
                break;
            case BodyFilter::Kind::Kana: {
                QStringList conditions;
                for (qsizetype i = 0; i < filter.prefixes.size(); ++i) {
                    conditions << QStringLiteral("検索用ﾌﾘｶﾞﾅ LIKE ?");
                }
                sql += QLatin1Char('(') + conditions.join(QStringLiteral(" OR ")) +
                       QStringLiteral(") AND 計算可不可識別=1 ORDER BY 検索用ﾌﾘｶﾞﾅ, 市町村CD;");
                break;
            }
        }
        db::Statement s = c.prepare(sql);
        if (filter.kind == BodyFilter::Kind::Prefecture) {
            s.bind(1, filter.prefecture);
        } else if (filter.kind == BodyFilter::Kind::Kana) {
            for (qsizetype i = 0; i < filter.prefixes.size(); ++i) {
                s.bind(int(i) + 1, filter.prefixes[i] + QLatin1Char('%'));
            }
        }
        std::vector<BodyRow> out;
        while (s.next()) {
            out.push_back({static_cast<qint64>(db::toNumber(s.value(0))),
                           s.isNull(1) ? QString() : s.value(1).toString()});
        }
        return out;
    } catch (const db::Error&) {
        throw GradingFileError();
    }
}

}  // namespace grading
