#pragma once

#include <QString>

namespace print {

// Today in the short date form every printed page carries ("2024/04/01").
QString todayShortDate();
// The date line of a page: "印刷日：" and the date.
QString printDateLine(const QString& date);

}  // namespace print
