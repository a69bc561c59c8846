#pragma once

// The code lists and caption tables hold their texts as UTF-8, as string
// views or as C strings; `qText` turns one into a QString (a null C string
// gives an empty one).

#include <QString>
#include <string_view>

namespace db {

inline QString qText(const char* utf8) { return QString::fromUtf8(utf8); }

inline QString qText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace db
