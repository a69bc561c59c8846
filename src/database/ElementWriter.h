#pragma once

// Writes W_Yoso rows of one period by 要素CD, in one value column (現状, or
// 改善後0 for the working improvement case). A row the period
// lacks is added with the 要素名 the data-set template gives the code, so
// that every reader by code finds it; a period that Ks_Ki no longer lists
// (deleted since its screen opened) gets no rows at all. The caller holds
// the transaction that the writes belong to; values are always bound.

#include <QString>
#include <map>
#include <optional>

#include "database/Database.h"

namespace db {

class ElementWriter {
  public:
    // `column` is one of the case columns of W_Yoso, never user text.
    ElementWriter(Connection& c, int period, const QString& column = QStringLiteral("現状"));

    // column := value: the row is updated, and added when no row changed.
    void write(int code, qlonglong value);

  private:
    QString templateName(int code);

    Connection& c_;
    int period_;
    QString column_;
    Statement update_;
    std::optional<std::map<int, QString>> names_;
    std::optional<bool> listed_;
};

}  // namespace db
