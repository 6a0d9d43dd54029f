#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/guid.h"

namespace platform {

// What registering a class of an in-process server records about it.
struct ClassRegistration {
    GUID clsid;
    std::string library_path;
    std::string progid;
    std::string threading_model;  // "Apartment", "Both", ...
    GUID type_library_id;
    std::string type_library_version;  // "1.0"
    std::string type_library_path;

    friend bool operator==(const ClassRegistration&, const ClassRegistration&) = default;
};

// Where registered classes are recorded: one record per CLSID.
class RegistrationStore {
public:
    virtual ~RegistrationStore() = default;
    RegistrationStore(const RegistrationStore&) = delete;
    RegistrationStore& operator=(const RegistrationStore&) = delete;

    // Every record, in the order their classes were last registered.
    virtual std::vector<ClassRegistration> Records() const = 0;
    // Records the class, replacing the record it had.
    virtual void Register(const ClassRegistration& record) = 0;
    // Removes the class's record; a class that has none is left as it is.
    virtual void Unregister(const GUID& clsid) = 0;

    std::optional<ClassRegistration> Find(const GUID& clsid) const;
    // The class a ProgID names, whatever the case of its letters; when several classes claim
    // the ProgID, the one registered last.
    std::optional<GUID> FindProgId(std::string_view progid) const;

protected:
    RegistrationStore() = default;
};

// A store that lives as long as the process.
class MemoryRegistrationStore final : public RegistrationStore {
public:
    MemoryRegistrationStore() = default;
    explicit MemoryRegistrationStore(std::vector<ClassRegistration> records);

    std::vector<ClassRegistration> Records() const override { return records_; }
    void Register(const ClassRegistration& record) override;
    void Unregister(const GUID& clsid) override;

private:
    std::vector<ClassRegistration> records_;
};

// The store that registration and creation use. It starts as an empty in-memory store until a
// host sets another; setting nullptr puts back an empty in-memory store. Gives the store it
// replaces.
std::shared_ptr<RegistrationStore> SetRegistrationStore(std::shared_ptr<RegistrationStore> store);
RegistrationStore& CurrentRegistrationStore();

}  // namespace platform
