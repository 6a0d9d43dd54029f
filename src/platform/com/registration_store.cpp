#include "platform/com/registration_store.h"

#include <algorithm>
#include <utility>

#include "platform/com/class_table.h"

namespace platform {
namespace {

// The process's store. Never destroyed, so that code running at exit can still use it.
std::shared_ptr<RegistrationStore>& CurrentStoreSlot() {
    static auto* slot = new std::shared_ptr<RegistrationStore>(std::make_shared<MemoryRegistrationStore>());
    return *slot;
}

}  // namespace

std::optional<ClassRegistration> RegistrationStore::Find(const GUID& clsid) const {
    for (ClassRegistration& record : Records()) {
        if (record.clsid == clsid) return std::move(record);
    }
    return std::nullopt;
}

std::optional<GUID> RegistrationStore::FindProgId(std::string_view progid) const {
    if (progid.empty()) return std::nullopt;
    const std::vector<ClassRegistration> records = Records();
    const auto named = std::find_if(records.rbegin(), records.rend(), [progid](const ClassRegistration& record) {
        return SameProgId(record.progid, progid);
    });
    if (named == records.rend()) return std::nullopt;
    return named->clsid;
}

MemoryRegistrationStore::MemoryRegistrationStore(std::vector<ClassRegistration> records)
    : records_(std::move(records)) {}

void MemoryRegistrationStore::Register(const ClassRegistration& record) {
    // The record moves to the end, so that a ProgID claimed by several classes names the one
    // registered last.
    Unregister(record.clsid);
    records_.push_back(record);
}

void MemoryRegistrationStore::Unregister(const GUID& clsid) {
    std::erase_if(records_, [&clsid](const ClassRegistration& r) { return r.clsid == clsid; });
}

std::shared_ptr<RegistrationStore> SetRegistrationStore(std::shared_ptr<RegistrationStore> store) {
    if (store == nullptr) store = std::make_shared<MemoryRegistrationStore>();
    return std::exchange(CurrentStoreSlot(), std::move(store));
}

RegistrationStore& CurrentRegistrationStore() { return *CurrentStoreSlot(); }

}  // namespace platform
