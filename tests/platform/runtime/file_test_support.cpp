/*
 * Gives tests a temporary directory of their own and reads or writes whole files as raw bytes.
 * While a TempDirectory lives, TMPDIR names its directory; the destructor puts the old value back
 * and deletes the tree. The environment belongs to the whole process, so such objects must be
 * destroyed in reverse order of creation.
 */
#include "tests/platform/runtime/file_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace runtime_testing {

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallowmere-runtime-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real name only after
    // this call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
    // An unset TMPDIR leaves old_tmpdir_ empty, which tells the destructor to unset it again.
    if (const char* old = getenv("TMPDIR")) old_tmpdir_ = old;
    if (setenv("TMPDIR", path_.c_str(), 1) != 0) throw std::runtime_error("cannot set TMPDIR");
}

TempDirectory::~TempDirectory() {
    const int restored = old_tmpdir_ ? setenv("TMPDIR", old_tmpdir_->c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(restored, 0) << "cannot restore TMPDIR";
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path) {
    // Opening at the end makes tellg give the size, or -1 if the open failed.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size < 0) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return bytes;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

}  // namespace runtime_testing
