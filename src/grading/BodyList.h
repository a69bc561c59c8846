#pragma once

// The lists of the ordering-body picker: the prefectures that hold bodies,
// and the offered bodies (計算可不可識別 = 1) under one filter at a time.

#include <QString>
#include <QStringList>
#include <vector>

namespace grading {

struct Prefecture {
    QString code;  // 都道府県CD
    QString name;  // 都道府県名
};

struct BodyRow {
    qint64 code = 0;  // 市町村CD
    QString name;     // 市町村名, "" for Null
};

// Exactly one filter per fill; filters never combine.
struct BodyFilter {
    enum class Kind { All, Prefecture, Kana };
    Kind kind = Kind::All;
    QString prefecture;    // Kind::Prefecture: the 都道府県CD
    QStringList prefixes;  // Kind::Kana: half-width beginnings of the reading
};

// The prefecture filter works only when 都道府県CD is the second column of
// sityoson, named exactly so. Throws GradingFileError.
bool prefectureColumnInPlace();
// The prefectures whose データ有無 is true, in code order.
std::vector<Prefecture> readPrefectures();
// All and prefecture fills in 市町村CD order, kana fills by reading in the
// order of the syllabary (a voiced kana with its plain one).
std::vector<BodyRow> readBodies(const BodyFilter& filter);

}  // namespace grading
