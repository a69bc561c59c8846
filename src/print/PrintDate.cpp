/*
 * Formats today's date with a fixed Japanese locale, whatever the machine's regional settings, and
 * labels it.
 */
#include "print/PrintDate.h"

#include <QDate>
#include <QLocale>

namespace print {

QString todayShortDate() {
    return QLocale(QLocale::Japanese, QLocale::Japan)
        .toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString printDateLine(const QString& date) { return QStringLiteral("印刷日：") + date; }

}  // namespace print
