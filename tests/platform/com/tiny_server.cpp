// A minimal in-process server: one class, the four entry points, and a lifetime that answers
// DllCanUnloadNow.
#include "tests/platform/com/tiny_server.h"

#include "platform/com/class_factory.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/hresult_boundary.h"
#include "platform/com/registration_store.h"
#include "platform/com/server_entry_points.h"
#include "platform/com/server_lifetime.h"

namespace tiny_server {
namespace {

// One count for the whole library, shared by its objects, factories and DllCanUnloadNow. constinit
// guarantees that it is initialized at compile time, before any entry point can run.
constinit platform::ServerLifetime g_lifetime;

class TinyCounter final : public platform::ComObject<ITinyCounter> {
public:
    int Next() override { return ++calls_; }

private:
    // Held from construction to destruction, so DllCanUnloadNow answers S_FALSE while a counter is
    // alive.
    platform::ServerLifetime::ObjectHold hold_{g_lifetime};
    int calls_ = 0;
};

platform::ClassRegistration Registration() {
    platform::ClassRegistration record;
    record.clsid = kClsid;
    // The address of a function in this library leads to the library's own path, not to that of
    // the program that loaded it.
    record.library_path = platform::ModulePathOf(reinterpret_cast<const void*>(&DllGetClassObject));
    record.progid = kProgId;
    record.threading_model = "Apartment";
    record.type_library_id = kTypeLibrary;
    record.type_library_version = "1.0";
    record.type_library_path = record.library_path;
    return record;
}

}  // namespace
}  // namespace tiny_server

extern "C" platform::HRESULT DllGetClassObject(const platform::GUID& clsid, const platform::GUID& iid, void** object) {
    // Tested before the out pointer is cleared, and the pointer is cleared before the class is
    // checked, so a refused class leaves null behind.
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (clsid != tiny_server::kClsid) return platform::CLASS_E_CLASSNOTAVAILABLE;
    return platform::HresultOf([&iid, object] {
        // The local reference ends on return. The caller's own reference comes from
        // QueryInterface; if the interface is refused, the factory goes away here.
        const auto factory =
            platform::MakeObject<platform::ClassFactoryFor<tiny_server::TinyCounter>>(&tiny_server::g_lifetime);
        return factory->QueryInterface(iid, object);
    });
}

extern "C" platform::HRESULT DllCanUnloadNow() { return tiny_server::g_lifetime.CanUnloadNow(); }

extern "C" platform::HRESULT DllRegisterServer() {
    return platform::HresultOf([] {
        platform::CurrentRegistrationStore().Register(tiny_server::Registration());
        return platform::S_OK;
    });
}

extern "C" platform::HRESULT DllUnregisterServer() {
    return platform::HresultOf([] {
        platform::CurrentRegistrationStore().Unregister(tiny_server::kClsid);
        return platform::S_OK;
    });
}
