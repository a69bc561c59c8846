#include "analysis/models/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "database/CommonRoutines.h"

namespace analysis {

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

}  // namespace

QString commaOrBlank(int64_t value) {
    if (value == 0) return QString();
    return FormatComma(QVariant(static_cast<qlonglong>(value)));
}

QString fixedText(float value, int decimals, bool grouped) {
    if (!std::isfinite(value)) return QString();
    Decimal d = shortestDecimal(value);
    roundTo(d, decimals < 0 ? 0 : decimals);
    return render(d, grouped, false);
}

QString percentText(float fraction) {
    if (!std::isfinite(fraction)) return QString();
    Decimal d = shortestDecimal(fraction);
    shiftLeft(d, 2);
    roundTo(d, 1);
    return render(d, false, false) + QLatin1Char('%');
}

QString singleText(float value) {
    if (!std::isfinite(value)) return QString();
    Decimal d = shortestDecimal(value);
    if (isZero(d)) return QStringLiteral("0");
    // At most seven significant digits, as a single value is written out.
    constexpr int kSignificant = 7;
    const int first = static_cast<int>(d.digits.find_first_not_of('0'));
    const int lastKept = first + kSignificant;
    if (static_cast<int>(d.digits.size()) > lastKept) {
        roundTo(d, std::max(0, lastKept - d.intDigits));
    }
    return render(d, false, true);
}

}  // namespace analysis
