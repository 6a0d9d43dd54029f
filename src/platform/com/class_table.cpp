/*
 * Turns a CLSID or ProgID into a class factory, and the factory into a new object. Entries in the
 * process-wide table win over the current registration store, whose record leads to a server
 * library. Creation by CLSID and by ProgID both go through GetClassObject and then NewObject, so a
 * factory's failure is reported alike. The table has no lock, and changing it invalidates pointers
 * into it.
 */
#include "platform/com/class_table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com_error.h"
#include "platform/com/host_call.h"
#include "platform/com/registration_store.h"

namespace platform {
namespace {

struct ClassEntry {
    GUID clsid;
    std::string progid;
    ComPtr<IClassFactory> factory;
};

// Never destroyed, so that no order of static construction or destruction can find it missing.
std::vector<ClassEntry>& Entries() {
    static auto* entries = new std::vector<ClassEntry>;
    return *entries;
}

// The pointer leads into the vector, so it holds only until the next RegisterClass or
// UnregisterClass.
const ClassEntry* EntryFor(const GUID& clsid) {
    const std::vector<ClassEntry>& entries = Entries();
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [&clsid](const ClassEntry& e) { return e.clsid == clsid; });
    return entry == entries.end() ? nullptr : &*entry;
}

// The class a ProgID names: from the table (the latest entry that claims it), else from the store.
std::optional<GUID> ClassNamed(std::string_view progid) {
    // Entries may have an empty ProgID, and SameProgId would match one of them here.
    if (progid.empty()) return std::nullopt;
    const std::vector<ClassEntry>& entries = Entries();
    const auto entry = std::find_if(entries.rbegin(), entries.rend(),
                                    [progid](const ClassEntry& e) { return SameProgId(e.progid, progid); });
    if (entry != entries.rend()) return entry->clsid;
    return CurrentRegistrationStore().FindProgId(progid);
}

// A creation is a call into the host like any other: it announces itself, so that it can be
// counted and made to fail.
void* NewObject(IClassFactory& factory, const GUID& clsid, const GUID& iid) {
    // An observer that throws here does so before any object exists, so nothing has to be
    // released.
    HostCall("IClassFactory.CreateInstance");
    void* object = nullptr;
    const HRESULT hr = factory.CreateInstance(nullptr, iid, &object);
    if (Succeeded(hr) && object != nullptr) return object;
    // A success code with a null object has no error of its own and becomes E_FAIL. A failure
    // 0x800A000D becomes 13, whose text is "Type mismatch".
    const std::int32_t number = Failed(hr) ? ErrorNumberOf(hr) : E_FAIL;
    std::string description = RuntimeErrorText(number);
    if (description.empty()) {
        description = "The factory of " + GuidToString(clsid) + " could not make an object with interface " +
                      GuidToString(iid) + ".";
    }
    throw ComError(number, description);
}

}  // namespace

void RegisterClass(const GUID& clsid, std::string_view progid, ComPtr<IClassFactory> factory) {
    if (!factory) throw ComError(E_POINTER, "A class is entered with no factory.");
    // Removing first keeps one entry per CLSID and puts the new one last, where the backward
    // search in ClassNamed meets it first.
    UnregisterClass(clsid);
    Entries().push_back(ClassEntry{clsid, std::string(progid), std::move(factory)});
}

void UnregisterClass(const GUID& clsid) {
    std::erase_if(Entries(), [&clsid](const ClassEntry& e) { return e.clsid == clsid; });
}

ComPtr<IClassFactory> GetClassObject(const GUID& clsid) {
    if (const ClassEntry* entry = EntryFor(clsid)) return entry->factory;
    const std::optional<ClassRegistration> record = CurrentRegistrationStore().Find(clsid);
    if (!record) throw ComError(REGDB_E_CLASSNOTREG, "Class not registered: " + GuidToString(clsid) + ".");
    return ClassFactoryFromLibrary(record->library_path, clsid);
}

namespace detail {
void* CreateInstanceOf(const GUID& clsid, const GUID& iid) {
    // This reference keeps the factory alive during the call, even if its entry is removed
    // meanwhile.
    const ComPtr<IClassFactory> factory = GetClassObject(clsid);
    return NewObject(*factory, clsid, iid);
}
}  // namespace detail

ComPtr<IUnknown> CreateObject(std::string_view progid) {
    const std::optional<GUID> clsid = ClassNamed(progid);
    if (!clsid) throw ComError(kCannotCreateObject);
    ComPtr<IClassFactory> factory;
    // Only finding the factory is turned into error 429; NewObject runs outside the try, so its
    // errors keep their own numbers.
    try {
        factory = GetClassObject(*clsid);
    } catch (const ComError& error) {
        throw ComError(kCannotCreateObject,
                       std::string(RuntimeErrorText(kCannotCreateObject)) + ": " + error.Description());
    }
    // The object arrives with a reference already counted, so Attach adopts it; the ComPtr
    // constructor would add a second and leak the object.
    return ComPtr<IUnknown>::Attach(static_cast<IUnknown*>(NewObject(*factory, *clsid, IUnknown::iid)));
}

}  // namespace platform
