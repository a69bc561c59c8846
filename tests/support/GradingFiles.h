#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "database/Database.h"

// Grading databases for the tests of the update: one body (13101) whose
// name marks the edition, with the tables and columns the grading windows
// read, or with one flaw that the check must catch.
namespace gradingfiles {

enum class Flaw {
    None,
    NoKakuduke,       // the grade table is missing
    PrefectureThird,  // 都道府県CD is not the second column of sityoson
    NoneOffered,      // no body is offered for grading
    Unkeyed,          // a plain SQLite file
    OtherKey,         // keyed with another password
    NoSinsapt,        // no settings of any grading method
};

inline void write(const QString& path, const QString& edition, Flaw flaw = Flaw::None) {
    QFile::remove(path);
    QStringList kakuduke = {QStringLiteral("市町村CD INTEGER"),
                            QStringLiteral("業種分類CD INTEGER"), QStringLiteral("業種分類 TEXT")};
    for (int i = 1; i <= 5; ++i) {
        kakuduke << QStringLiteral("格付%1 TEXT").arg(i)
                 << QStringLiteral("格付%1点数以上 REAL").arg(i)
                 << QStringLiteral("格付%1点数以下 REAL").arg(i);
    }
    for (int i = 1; i <= 16; ++i) kakuduke << QStringLiteral("対応工種%1 INTEGER").arg(i);
    const QString sityoson =
        flaw == Flaw::PrefectureThird
            ? QStringLiteral("市町村CD INTEGER PRIMARY KEY, 市町村名 TEXT, 都道府県CD TEXT")
            : QStringLiteral("市町村CD INTEGER PRIMARY KEY, 都道府県CD TEXT, 市町村名 TEXT");
    QString sql =
        QStringLiteral(
            "CREATE TABLE sityoson (%1, 検索用ﾌﾘｶﾞﾅ TEXT, 計算可不可識別 INTEGER, "
            "客観点ｺﾒﾝﾄ TEXT, 主観点ｺﾒﾝﾄ TEXT, その他ｺﾒﾝﾄ TEXT, 格付審査識別 INTEGER);"
            "CREATE TABLE tiiki (都道府県CD TEXT PRIMARY KEY, 都道府県名 TEXT, データ有無 INTEGER);"
            "CREATE TABLE sinsapt (格付審査識別 INTEGER PRIMARY KEY, 保存有無 INTEGER, "
            "表示識別 INTEGER, 完工高表示有無 INTEGER);"
            "INSERT INTO tiiki VALUES ('13', '東京都', 1);")
            .arg(sityoson);
    if (flaw != Flaw::NoSinsapt) sql += QStringLiteral("INSERT INTO sinsapt VALUES (1, 0, 1, 1);");
    if (flaw != Flaw::NoKakuduke) {
        sql += QStringLiteral(
                   "CREATE TABLE Kakuduke (%1);"
                   "INSERT INTO Kakuduke (市町村CD, 業種分類CD, 業種分類, 格付1, "
                   "格付1点数以上) VALUES (13101, 1, '土木一式', 'Ａ', 850);")
                   .arg(kakuduke.join(QStringLiteral(", ")));
    }
    if (flaw == Flaw::OtherKey) db::setPassword(QStringLiteral("another"));
    {
        db::Connection c = flaw == Flaw::Unkeyed
                               ? db::Connection::openUnkeyed(path, db::Connection::Mode::Create)
                               : db::Connection::open(path, db::Connection::Mode::Create);
        c.exec(sql);
        c.run(
            QStringLiteral("INSERT INTO sityoson (市町村CD, 都道府県CD, 市町村名, 計算可不可識別, "
                           "格付審査識別) VALUES (13101, '13', ?, ?, 1);"),
            {edition, flaw == Flaw::NoneOffered ? 0 : 1});
    }
    if (flaw == Flaw::OtherKey) db::setPassword(QString::fromLatin1(db::kDbPassword));
}

// The edition the file holds: the name of its body; "" when it cannot be
// read.
inline QString edition(const QString& path) {
    try {
        db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly);
        return c.scalar(QStringLiteral("SELECT 市町村名 FROM sityoson WHERE 市町村CD=13101;"))
            .toString();
    } catch (const db::Error&) {
        return {};
    }
}

}  // namespace gradingfiles
