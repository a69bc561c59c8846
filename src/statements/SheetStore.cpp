/*
 * Moves a statement sheet between Ks_Zaihyo and the memory the screen works on. One load fills the
 * grid rows from a code range; the other adds up summary values over the whole period, so hidden
 * lines count there too. The save goes back by the account code each row received when loaded, so
 * rows must keep their codes in between. No function here opens a transaction: a caller that needs
 * rows and totals to stand or fall together must hold one.
 */
#include "statements/SheetStore.h"

#include <QStringList>
#include <array>

namespace statements {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// A flag column that is False (0); Null counts as not set.
bool isFalse(const db::Value& v) { return v.isValid() && !v.isNull() && db::toNumber(v) == 0; }

}  // namespace

// The name is spliced into the SQL text, since a column cannot be bound as a parameter. A column
// outside the table throws std::out_of_range; a negative one does too, as the cast makes it huge.
QString valueColumnName(int column) {
    static const std::array<QString, kValueColumns> kNames{
        QStringLiteral("金額"), QStringLiteral("借方"), QStringLiteral("貸方"),
        QStringLiteral("改善後残高")};
    return kNames.at(size_t(column));
}

void loadSheetLines(db::Connection& c, int period, int from, int to, SheetModel& model,
                    int column) {
    db::Statement s = c.prepare(
        QStringLiteral("SELECT 建設科目CD, 建設科目名, 正負識別, %1, 科目編集識別, 金額編集識別, "
                       "集計識別, 内部処理正負 FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD>=? "
                       "AND 建設科目CD<=? AND 非表示識別=0 ORDER BY 建設科目CD;")
            .arg(valueColumnName(column)));
    s.bindAll(period, from, to);
    model.clearLines();
    int row = 0;
    // The row count is tested first, so a full grid stops before another line is fetched.
    while (row < kSheetRows && s.next()) {
        SheetLine& line = model.lines[size_t(row)];
        line.code = s.value(0).toInt();
        line.name = s.isNull(1) ? std::string() : s.value(1).toString().toStdString();
        line.mark = s.isNull(2) ? std::string() : s.value(2).toString().toStdString();
        // Null becomes an empty text rather than a zero, so that saving an untouched empty cell
        // writes Null again.
        line.text[size_t(column)] =
            s.isNull(3) ? std::string() : commaText(db::toNumber(s.value(3)));
        line.nameLocked = isFalse(s.value(4));
        line.amountLocked = isFalse(s.value(5));
        line.excluded = isFalse(s.value(6));
        line.subtract = db::toNumber(s.value(7)) == 1;
        ++row;
    }
    model.lineCount = row;
}

bool loadSummaryValues(db::Connection& c, int period, bool regional, SheetModel& model,
                       int column) {
    // A span of one element over the model's own column, so the shared loader writes straight into
    // the model.
    return loadSummaryValues(c, period, regional, model.design(),
                             std::span<Values>(&model.values[size_t(column)], 1), column);
}

bool loadSummaryValues(db::Connection& c, int period, bool regional, const SheetDesign& design,
                       std::span<Values> values, int first) {
    QStringList names;
    for (size_t k = 0; k < values.size(); ++k) names << valueColumnName(first + int(k));
    db::RowSet rows(c,
                    QStringLiteral("SELECT 建設科目CD, %1 FROM Ks_Zaihyo WHERE 決算期=? ORDER BY "
                                   "建設科目CD;")
                        .arg(names.join(QStringLiteral(", "))),
                    {period}, QStringLiteral("建設科目CD"));
    // Leaves before the first assignment, which keeps the old values whole for a period without
    // lines.
    if (rows.size() == 0) return false;
    for (const SummaryEntry& e : design.summary) {
        const bool own = regional && e.regional[0] != 0;
        const LoadCodes& codes = own ? e.regional : e.standard;
        if (codes[0] == kNotLoaded) continue;
        for (size_t k = 0; k < values.size(); ++k) {
            double v = 0;
            // With codes {250, 251, -273} and amounts 500, 30 and 20 the value becomes 500 + 30 -
            // 20 = 510.
            for (int code : codes) {
                if (code == 0) break;
                const double amount = rows.number(code < 0 ? -code : code, names[qsizetype(k)]);
                if (code < 0) {
                    v -= amount;
                } else {
                    v += amount;
                }
            }
            values[k][size_t(e.value)] = v;
        }
    }
    return true;
}

void saveSheetLines(db::Connection& c, int period, const SheetModel& model, int column,
                    bool names) {
    db::Statement s = c.prepare(
        names ? QStringLiteral("UPDATE Ks_Zaihyo SET 建設科目名=?, %1=? WHERE 決算期=? AND "
                               "建設科目CD=?;")
                    .arg(valueColumnName(column))
              : QStringLiteral("UPDATE Ks_Zaihyo SET %1=? WHERE 決算期=? AND 建設科目CD=?;")
                    .arg(valueColumnName(column)));
    for (const SheetLine& line : model.lines) {
        // Code 0 marks a grid row that holds no line.
        if (line.code == 0) continue;
        const std::optional<double> amount = amountOf(line.text[size_t(column)]);
        const db::Value amountValue = amount ? db::Value(*amount) : db::Value();
        if (names) {
            const db::Value name = line.name.empty() ? db::Value() : db::Value(text(line.name));
            s.bindList({name, amountValue, period, line.code});
        } else {
            s.bindList({amountValue, period, line.code});
        }
        s.run();
        // Readies the one prepared statement for the next row's values.
        s.reset();
    }
}

}  // namespace statements
