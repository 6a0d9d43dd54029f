/*
 * Keeps the open output files in a fixed table indexed by file number, where an empty pointer
 * means that the number is free. OpenForOutput fills a slot, prints reach the file through
 * OpenFile, and Close, CloseAll or a guard's destructor empties the slot again. No lock protects
 * the table, so calls from several threads at once would race.
 */
#include "platform/runtime/sequential_file.h"

#include <array>
#include <charconv>
#include <memory>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/runtime/buffered_file.h"
#include "platform/runtime/host_path.h"

namespace platform {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::int32_t kTooManyFiles = 67;

using FileTable = std::array<std::unique_ptr<BufferedFile>, kMaxFileNumber + 1>;  // [0] unused

// Initialised before any code runs, so that a print, one for each line of a file, finds its
// file without a check of whether the table is made yet.
constinit FileTable g_files;

FileTable& Files() { return g_files; }

bool IsFileNumber(int number) { return number >= 1 && number <= kMaxFileNumber; }

[[noreturn, gnu::cold, gnu::noinline]] void ThrowBadFileNumber() { throw ComError(kBadFileNameOrNumber); }

std::unique_ptr<BufferedFile>& Slot(int number) {
    if (!IsFileNumber(number)) [[unlikely]]
        ThrowBadFileNumber();
    return Files()[static_cast<std::size_t>(number)];
}

[[gnu::always_inline]] inline BufferedFile& OpenFile(int number) {
    const std::unique_ptr<BufferedFile>& file = Slot(number);
    if (!file) [[unlikely]]
        ThrowBadFileNumber();
    return *file;
}

}  // namespace

// Reserves nothing: a second call before OpenForOutput gives the same number again.
int FreeFile() {
    for (int number = 1; number <= kMaxFileNumber; ++number) {
        if (!Files()[static_cast<std::size_t>(number)]) return number;
    }
    throw ComError(kTooManyFiles, "Too many files");
}

void OpenForOutput(int number, const std::string& path) {
    std::unique_ptr<BufferedFile>& slot = Slot(number);
    if (slot) throw ComError(kFileAlreadyOpen);
    // The slot is assigned after the path is resolved and the file is built, so a throw from
    // either leaves the number free.
    slot = std::make_unique<BufferedFile>(ResolveHostPath(path), BufferedFile::Existing::kReplace);
}

void PrintLine(int number, std::string_view text) { OpenFile(number).WriteText(text, kLineEnd); }

std::string PrintForm(std::int32_t value) {
    char digits[16];
    // to_chars writes no terminating null, hence the append up to result.ptr; the longest value,
    // -2147483648, takes 11 of the 16 characters.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    std::string text;
    if (value >= 0) text += ' ';
    text.append(digits, result.ptr);
    text += ' ';
    return text;
}

void PrintNumber(int number, std::int32_t value) { OpenFile(number).WriteText(PrintForm(value), kLineEnd); }

void Close(int number) {
    // Moving the file out first empties the slot, so the number is free even if closing throws.
    std::unique_ptr<BufferedFile> file = std::move(Slot(number));
    if (file) file->Close();
}

void CloseAll() noexcept {
    for (std::unique_ptr<BufferedFile>& file : Files()) file.reset();
}

FileNumberGuard::~FileNumberGuard() {
    if (IsFileNumber(number_)) Files()[static_cast<std::size_t>(number_)].reset();
}

// The guard gives up its number before closing, so its destructor leaves the table alone, even
// when Close throws or the number has since been opened again.
void FileNumberGuard::Close() { platform::Close(std::exchange(number_, 0)); }

}  // namespace platform
