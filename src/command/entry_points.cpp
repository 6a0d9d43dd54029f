// The library's four entry points: the only symbols it exports.
#include "command/cls_tallowmere.h"
#include "platform/com/class_factory.h"
#include "platform/com/hresult_boundary.h"
#include "platform/com/registration_store.h"
#include "platform/com/server_entry_points.h"

namespace tallowmere {
namespace {

// The type library that describes the library's one creatable class and its interfaces. It is
// part of the library, so registration records the library's own path as the type library's.
constexpr platform::GUID kTypeLibraryId{0x0d7e5b21, 0x93a4, 0x4f60, {0xb8, 0x2c, 0x51, 0x7a, 0x3e, 0x94, 0x06, 0xcd}};
constexpr const char* kTypeLibraryVersion = "1.0";

platform::ClassRegistration Registration() {
    platform::ClassRegistration record;
    record.clsid = kClsTallowmere;
    record.library_path = platform::ModulePathOf(reinterpret_cast<const void*>(&DllGetClassObject));
    record.progid = kClsTallowmereProgId;
    record.threading_model = "Apartment";
    record.type_library_id = kTypeLibraryId;
    record.type_library_version = kTypeLibraryVersion;
    record.type_library_path = record.library_path;
    return record;
}

}  // namespace
}  // namespace tallowmere

extern "C" platform::HRESULT DllGetClassObject(const platform::GUID& clsid, const platform::GUID& iid, void** object) {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (clsid != tallowmere::kClsTallowmere) return platform::CLASS_E_CLASSNOTAVAILABLE;
    return platform::HresultOf([&] {
        const auto factory =
            platform::MakeObject<platform::ClassFactoryFor<tallowmere::clsTallowmere>>(&tallowmere::LibraryLifetime());
        return factory->QueryInterface(iid, object);
    });
}

extern "C" platform::HRESULT DllCanUnloadNow() { return tallowmere::LibraryLifetime().CanUnloadNow(); }

extern "C" platform::HRESULT DllRegisterServer() {
    return platform::HresultOf([] { platform::CurrentRegistrationStore().Register(tallowmere::Registration()); });
}

extern "C" platform::HRESULT DllUnregisterServer() {
    return platform::HresultOf([] { platform::CurrentRegistrationStore().Unregister(tallowmere::kClsTallowmere); });
}
