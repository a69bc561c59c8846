#pragma once

#include <QString>

namespace print {

// The heading a report prints, taken once when the report loads.
struct ReportHeader {
    QString jigyoMei;  // company name
    int kessanki = 0;  // the period named in the heading
    bool officeMode = false;
    QString jimusyoMei;  // office name, printed in office mode only
    QString printDate;   // today in the short date form, "2024/04/01"

    // From the shared state as it stands.
    static ReportHeader load();
    // "事業所名：" name " （第" n "期決算）"
    QString companyLine() const;
    // "印刷日：" date
    QString dateLine() const;
};

}  // namespace print
