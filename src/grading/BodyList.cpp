#include "grading/BodyList.h"

#include <QFileInfo>
#include <algorithm>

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

// The vowel a long-vowel mark reads as after `kana` (a plain full-size
// katakana), or `kana` itself for ン and anything that is not kana.
char16_t vowelOf(char16_t kana) {
    static const QString kRows[] = {
        QStringLiteral("アカサタナハマヤラワ"), QStringLiteral("イキシチニヒミリヰ"),
        QStringLiteral("ウクスツヌフムユル"), QStringLiteral("エケセテネヘメレヱ"),
        QStringLiteral("オコソトノホモヨロヲ")};
    static const QString kVowels = QStringLiteral("アイウエオ");
    for (int v = 0; v < 5; ++v) {
        if (kRows[v].contains(QChar(kana))) return kVowels.at(v).unicode();
    }
    return kana;
}

// The reading as the syllabary orders it: in full-width katakana, a voiced
// or semi-voiced kana as its plain kana (ｶﾞ as ｶ), a small kana as its full
// size, a long-vowel mark as the vowel of the kana before it (ﾊﾟｰﾙ as ﾊｱﾙ),
// stray sound marks left out. Compared by code point, full-width katakana
// then run ア … ン as the syllabary does; half-width readings compared as
// they stand would put ﾜ before ﾞ, and so ｶﾜｾﾉ before ｶﾞｸｴﾝ, and ー after
// every kana, and so ﾊﾟｰﾙ after ﾊﾏｶｾﾞ.
QString syllabaryKey(const QString& full) {
    static const QString kSmallKana = QStringLiteral("ァィゥェォッャュョヮヵヶ");
    static const QString kFullKana = QStringLiteral("アイウエオツヤユヨワカケ");
    QString key;
    key.reserve(full.size());
    for (QChar ch : full) {
        char16_t u = ch.unicode();
        if (u >= 0x3041 && u <= 0x3096) u += 0x60;  // hiragana
        if (u >= 0x3099 && u <= 0x309C) continue;   // a mark on its own
        if (u == u'ー' && !key.isEmpty()) u = vowelOf(key.back().unicode());
        const QChar k(u);
        if (k.decompositionTag() == QChar::Canonical) u = k.decomposition().at(0).unicode();
        const qsizetype small = kSmallKana.indexOf(QChar(u));
        if (small >= 0) u = kFullKana.at(small).unicode();
        key += QChar(u);
    }
    return key;
}

// Bodies by reading in the order of the syllabary; equal keys put the plain
// kana before the voiced one, then keep the code order of the query.
void sortBySyllabary(std::vector<BodyRow>& rows, const std::vector<QString>& readings) {
    struct Keyed {
        QString key;
        QString full;
        BodyRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QString full = readings[i].normalized(QString::NormalizationForm_KC);
        QString key = syllabaryKey(full);
        keyed.push_back({std::move(key), std::move(full), std::move(rows[i])});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.full < b.full;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].row);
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
        QString sql = QStringLiteral("SELECT 市町村CD, 市町村名, 検索用ﾌﾘｶﾞﾅ FROM sityoson WHERE ");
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
                       QStringLiteral(") AND 計算可不可識別=1 ORDER BY 市町村CD;");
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
        std::vector<QString> readings;
        while (s.next()) {
            out.push_back({static_cast<qint64>(db::toNumber(s.value(0))),
                           s.isNull(1) ? QString() : s.value(1).toString()});
            readings.push_back(s.isNull(2) ? QString() : s.value(2).toString());
        }
        if (filter.kind == BodyFilter::Kind::Kana) sortBySyllabary(out, readings);
        return out;
    } catch (const db::Error&) {
        throw GradingFileError();
    }
}

}  // namespace grading
