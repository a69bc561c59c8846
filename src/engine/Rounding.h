#pragma once

// Rounding and unit helpers shared by every score formula.
//
// The review publishes its scores as whole points, and a point off is a wrong
// result, so every step keeps the exact rounding of the official formulas:
//   Int(x)  rounds down (floor), also for negative x;
//   Fix(x)  cuts toward zero;
//   Int(x + 0.501) is the review's "round half up" (a fraction of .499 or more
//   goes up), used for P, Y, A and the Y ratios.
// Amounts are thousand yen in 64-bit integers: a sum or an average over work
// types of a large contractor passes the 32-bit range.

#include <cmath>
#include <cstdint>

namespace engine {

using Amount = std::int64_t;  // yen or thousand yen

// Int(x): the largest whole number not above x.
inline double Int(double x) { return std::floor(x); }

// Fix(x): x cut toward zero.
inline double Fix(double x) { return std::trunc(x); }

// Int(n / d) for whole numbers, exactly (d > 0). C++ division cuts toward
// zero, which differs from Int for negative quotients.
constexpr std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}

// A statement line in yen becomes thousand yen by Fix(yen / 1000), line by
// line, before any sum. Readers call this on every line they take.
constexpr Amount toThousandYen(std::int64_t yen) { return yen / 1000; }

// The same for an amount stored as a floating value (a database column may
// hand one over). Whole amounts take the exact integer path.
// Values beyond any real amount are held at the 64-bit limits rather than
// left to an undefined conversion.
inline Amount toThousandYen(double yen) {
    if (std::isnan(yen)) return 0;
    if (std::fabs(yen) < 9.0e18 && yen == std::trunc(yen)) {
        return toThousandYen(static_cast<std::int64_t>(yen));
    }
    const double q = std::trunc(yen / 1000.0);
    if (q >= 9.0e18) return INT64_MAX;
    if (q <= -9.0e18) return INT64_MIN;
    return static_cast<Amount>(q);
}

}  // namespace engine
