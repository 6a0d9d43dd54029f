#pragma once

#include <filesystem>

#include "platform/com/registration_store.h"

namespace platform {

// A store kept in a small text file (see registration_text.h) at a place the host chooses. Each
// call reads the file afresh, so stores of several processes on the same file agree; a missing
// file is an empty store. A change replaces the whole file at once (a temporary file in the same
// directory, renamed over it), so that a reader never sees half a file.
//
// A file that cannot be read raises ComError REGDB_E_READREGDB, a malformed one
// REGDB_E_INVALIDVALUE, and one that cannot be written REGDB_E_WRITEREGDB; each names the file
// and the reason.
class FileRegistrationStore final : public RegistrationStore {
public:
    explicit FileRegistrationStore(std::filesystem::path path);

    const std::filesystem::path& Path() const noexcept { return path_; }

    std::vector<ClassRegistration> Records() const override;
    void Register(const ClassRegistration& record) override;
    void Unregister(const GUID& clsid) override;

private:
    void Save(const std::vector<ClassRegistration>& records) const;

    std::filesystem::path path_;
};

}  // namespace platform
