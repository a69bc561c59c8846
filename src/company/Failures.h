#pragma once

#include <QString>
#include <stdexcept>

namespace company {

// The company file lacks what an operation needs (a template without lines,
// a neighbouring period without rows) or already holds what it would build.
struct DataFileError : std::runtime_error {
    DataFileError();
};

// Beep and "データファイルが異常です。…ユーザーサポートまでご連絡下さい。".
void showDataFileError();

// Reports a failed operation after its writes were rolled back: the data
// error above, or "エラー:" with the description and the number.
void showFailure(const std::exception& e);

}  // namespace company
