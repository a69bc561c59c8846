#pragma once

// Writes W_Yoso rows (column 現状) of one period by 要素CD. A row the period
// lacks is added with the 要素名 the data-set template gives the code, so
// that every reader by code finds it. The caller holds the transaction that
// the writes belong to; values are always bound.

#include <QString>
#include <map>
#include <optional>

#include "database/Database.h"

namespace db {

class ElementWriter {
  public:
    ElementWriter(Connection& c, int period);

    // 現状 := value: the row is updated, and added when no row changed.
    void write(int code, qlonglong value);

  private:
    QString templateName(int code);

    Connection& c_;
    int period_;
    Statement update_;
    std::optional<std::map<int, QString>> names_;
};

}  // namespace db
