#pragma once

#include <string_view>

#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/server_libraries.h"
#include "platform/com/unknown.h"

namespace platform {

namespace detail {
constexpr char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace detail

// ProgIDs name the same class whatever the case of their letters, as the runtime compares them.
constexpr bool SameProgId(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (detail::AsciiLower(a[i]) != detail::AsciiLower(b[i])) return false;
    }
    return true;
}

// The process's table of creatable classes: CLSID and ProgID to class factory. A class not in
// the table is looked up in the current registration store and made by the in-process server
// library recorded for it. Used on the UI thread only.

// Enters a class; a class entered before has its entry replaced. The ProgID may be empty.
void RegisterClass(const GUID& clsid, std::string_view progid, ComPtr<IClassFactory> factory);
template <class T>
void RegisterClass(const GUID& clsid, std::string_view progid) {
    RegisterClass(clsid, progid, ComPtr<IClassFactory>(MakeObject<ClassFactoryFor<T>>()));
}
// Removes a class from the table; a class not in it is left alone.
void UnregisterClass(const GUID& clsid);

// The factory of a class, from the table or from the library the store records for it. Raises
// ComError REGDB_E_CLASSNOTREG for a class known to neither, and the errors of
// ClassFactoryFromLibrary for a library that cannot serve it.
ComPtr<IClassFactory> GetClassObject(const GUID& clsid);

namespace detail {
// Interface `iid` of a new object of class `clsid`, owning one reference.
void* CreateInstanceOf(const GUID& clsid, const GUID& iid);
}  // namespace detail

// A new object of class `clsid`, taken as I. Raises what GetClassObject raises, and the
// factory's failure (a runtime error keeps its own number) when it cannot make the object.
template <class I>
ComPtr<I> CreateInstance(const GUID& clsid) {
    return ComPtr<I>::Attach(static_cast<I*>(detail::CreateInstanceOf(clsid, I::iid)));
}

// The runtime's CreateObject: a new object of the class a ProgID names, whatever the case of its
// letters. A ProgID known nowhere, or a class whose library cannot serve it, raises error 429
// "ActiveX component can't create object" (with the library and the reason in the description
// for the latter).
ComPtr<IUnknown> CreateObject(std::string_view progid);

}  // namespace platform
