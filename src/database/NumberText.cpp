#include "database/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "database/CommonRoutines.h"

namespace db {

namespace {

// A decimal number as digits with the place of the point: digits "012345"
// with intDigits 2 is 01.2345.
struct Decimal {
    bool negative = false;
    std::string digits;
    int intDigits = 0;
};

// The shortest fixed text that reads back as the same single value.
Decimal shortestDecimal(float value) {
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    Decimal d;
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.erase(0, 1);
    }
    const auto dot = s.find('.');
    if (dot == std::string::npos) {
        d.digits = s;
        d.intDigits = static_cast<int>(s.size());
    } else {
        d.digits = s.substr(0, dot) + s.substr(dot + 1);
        d.intDigits = static_cast<int>(dot);
    }
    return d;
}

// Multiplies by 10^places (places >= 0) by moving the point.
void shiftLeft(Decimal& d, int places) {
    d.intDigits += places;
    if (static_cast<int>(d.digits.size()) < d.intDigits) {
        d.digits.append(static_cast<std::size_t>(d.intDigits) - d.digits.size(), '0');
    }
}

// Keeps `decimals` places (>= 0), a half and more going away from zero.
// The fixed text always has a digit before the point, so `keep` >= 1.
void roundTo(Decimal& d, int decimals) {
    const int keep = d.intDigits + decimals;
    const int size = static_cast<int>(d.digits.size());
    if (size <= keep) {
        d.digits.append(static_cast<std::size_t>(keep - size), '0');
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        char& ch = d.digits[static_cast<std::size_t>(i)];
        if (ch == '9') {
            ch = '0';
            continue;
        }
        ++ch;
        break;
    }
    if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.intDigits;
    }
}

bool isZero(const Decimal& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

// The text of a rounded decimal: one digit at least before the point, no
// sign on zero, `decimals` places (fewer when trailing zeros are dropped).
QString render(const Decimal& d, bool grouped, bool dropTrailingZeros) {
    std::string intPart = d.digits.substr(0, static_cast<std::size_t>(d.intDigits));
    std::string fraction = d.digits.substr(static_cast<std::size_t>(d.intDigits));
    const auto first = intPart.find_first_not_of('0');
    intPart = first == std::string::npos ? std::string("0") : intPart.substr(first);
    if (dropTrailingZeros) {
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    }
    QString text = QString::fromLatin1(intPart.data(), static_cast<qsizetype>(intPart.size()));
    if (grouped) text = FormatComma(text);
    if (!fraction.empty()) {
        text += QLatin1Char('.') +
                QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    if (d.negative && !isZero(d)) text.prepend(QLatin1Char('-'));
    return text;
}

QString roundedText(float value, int decimals, bool grouped, bool dropTrailingZeros) {
    if (!std::isfinite(value)) return QString();
    Decimal d = shortestDecimal(value);
    roundTo(d, decimals < 0 ? 0 : decimals);
    return render(d, grouped, dropTrailingZeros);
}

}  // namespace

QString commaText(int64_t value) { return FormatComma(QVariant::fromValue<qlonglong>(value)); }

QString commaOrBlank(int64_t value) { return value == 0 ? QString() : commaText(value); }

QString fixedText(float value, int decimals, bool grouped) {
    return roundedText(value, decimals, grouped, false);
}

QString fixedTextTrimmed(float value, int decimals) {
    return roundedText(value, decimals, false, true);
}

QString percentText(float fraction) {
    if (!std::isfinite(fraction)) return QString();
    Decimal d = shortestDecimal(fraction);
    shiftLeft(d, 2);
    roundTo(d, 1);
    return render(d, false, false) + QLatin1Char('%');
}

QString singleText(float value) {
    if (value == 0) return QStringLiteral("0");
    if (!std::isfinite(value)) return QString();
    const Decimal d = shortestDecimal(value);
    const auto first = d.digits.find_first_not_of('0');
    const auto last = d.digits.find_last_not_of('0');
    // Trailing zeros of a whole number are not significant ("1500" has two
    // digits); those of a fraction never reach the shortest text.
    const bool fraction = static_cast<int>(d.digits.size()) > d.intDigits;
    const std::size_t significant = (fraction ? d.digits.size() : last + 1) - first;
    if (significant <= 7) return render(d, false, true);

    // More is needed to tell it apart: seven significant digits of the value
    // itself, as a single value is written.
    const double v = static_cast<double>(value);
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    QString rounded = QString::number(v, 'f', std::max(0, 6 - exponent));
    if (rounded.contains(QLatin1Char('.'))) {
        while (rounded.endsWith(QLatin1Char('0'))) rounded.chop(1);
        if (rounded.endsWith(QLatin1Char('.'))) rounded.chop(1);
    }
    return rounded;
}

}  // namespace db
