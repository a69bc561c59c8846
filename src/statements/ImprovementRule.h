#pragma once

// The after-improvement balance of one statement line, shared by the
// recomputation of the stored balances and the improvement grid.
//
// Plain doubles, no Qt: the caller reads an empty amount, debit or credit as
// 0 before calling.

namespace statements {

// amount: 金額, debit: 借方, credit: 貸方 (each 0 when empty);
// debitLine: 貸借正負 = 1; subtracted: 内部処理正負 = 1.
//
// A debit entry raises a line of the debit side (assets, costs, expenses) and
// lowers one of the credit side; a credit entry does the reverse. A line that
// its section subtracts (貸倒引当金, 減価償却累計額, 自己株式, 事業主貸勘定, closing
// inventories) keeps its amount positive and works like a line of the other
// side: a debit to 減価償却累計額 lowers it, a credit to 事業主貸勘定 (a
// subtracted line of the credit side) lowers it. No line has a rule of its
// own beyond these two flags.
constexpr double AfterImprovementBalance(double amount, double debit, double credit, bool debitLine,
                                         bool subtracted) {
    const bool growsWithDebit = debitLine != subtracted;
    return growsWithDebit ? amount + debit - credit : amount - debit + credit;
}

}  // namespace statements
