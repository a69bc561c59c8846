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

// Beep and "エラー:" with the description of the failure and, for an error
// of the data file, its number, under `title`.
void showErrorBox(const std::exception& e, const QString& title);

// Reports a failed operation after its writes were rolled back: the data
// error above, or the error box under the program's name.
void showFailure(const std::exception& e);

}  // namespace company
