#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The runtime's sequential text files: one process-wide table of file numbers from 1 to 511,
// used from the host's user-interface thread. Text is written in Windows-1252, each print
// ending its line with CR LF, and buffered in large chunks. Failures raise the runtime's file
// errors (file_error.h).

constexpr int kMaxFileNumber = 511;

// The lowest file number not in use; 67 "Too many files" when all are.
int FreeFile();

// Opens `path` ("C:\Temp\..." names the temporary directory) for output under `number`, creating
// the file or emptying an existing one. A number in use raises 55 "File already open", a number
// outside 1 to 511 raises 52 "Bad file name or number".
void OpenForOutput(int number, const std::string& path);

// Print statements of one item each, ending the line with CR LF; PrintLine writes its text
// unchanged. A number that is not open raises 52.
void PrintLine(int number, std::string_view text);
// The number's print form, then CR LF: "-2 " for -2.
void PrintNumber(int number, std::int32_t value);

// The runtime's print form of a whole number, as a print statement writes it: a blank where the
// minus sign would stand when the number is not negative, the digits, and one blank behind them
// (" 5 ", "-2 ").
std::string PrintForm(std::int32_t value);

// Writes out what is buffered, closes the file and frees its number, which is freed even when
// writing out fails and raises its error. A number that is not open is left alone; one outside
// 1 to 511 raises 52.
void Close(int number);

// Closes every open file, for a host's teardown; failures are dropped.
void CloseAll() noexcept;

// Closes a file number when it goes out of scope, so that a run that fails still closes its
// file; Close closes it before then and reports failures.
class FileNumberGuard {
public:
    explicit FileNumberGuard(int number) noexcept : number_(number) {}
    ~FileNumberGuard();
    FileNumberGuard(const FileNumberGuard&) = delete;
    FileNumberGuard& operator=(const FileNumberGuard&) = delete;

    void Close();

private:
    int number_;
};

}  // namespace platform
