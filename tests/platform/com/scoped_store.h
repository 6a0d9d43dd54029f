#pragma once

#include <memory>
#include <utility>

#include "platform/com/registration_store.h"

namespace com_test {

// Makes `store` (an empty in-memory store by default) the current registration store for the
// life of the object and then puts back the one before it.
class ScopedRegistrationStore {
public:
    explicit ScopedRegistrationStore(std::shared_ptr<platform::RegistrationStore> store = nullptr)
        : previous_(platform::SetRegistrationStore(std::move(store))) {}
    ~ScopedRegistrationStore() { platform::SetRegistrationStore(std::move(previous_)); }
    ScopedRegistrationStore(const ScopedRegistrationStore&) = delete;
    ScopedRegistrationStore& operator=(const ScopedRegistrationStore&) = delete;

private:
    std::shared_ptr<platform::RegistrationStore> previous_;
};

}  // namespace com_test
