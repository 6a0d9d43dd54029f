#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/framework/command.h"

namespace host {

// The add-in's button as a host loads it: the server library is registered in the current
// registration store, unless the store holds this very library's registration of the class
// already (a registration that names another library, another build or installation, is
// replaced); the button is created through the class table (which loads the library and asks
// its DllGetClassObject) by its class id or by its ProgID and, when an application is given,
// handed to it with OnCreate. When it goes, the button is released and the process frees the
// libraries nothing uses any more, so the next AddIn starts from a freshly loaded library.
class AddIn {
public:
    // Raises ComError when the library cannot be registered or the button not created, and
    // ComError with OnCreate's HRESULT when the button refuses `hook`.
    AddIn(const std::string& library_path, const platform::GUID& clsid, platform::IUnknown* hook = nullptr);
    // The same, the class named by its ProgID (whatever the case of its letters), as a host that
    // lists its buttons by name creates them.
    AddIn(const std::string& library_path, std::string_view prog_id, platform::IUnknown* hook = nullptr);
    ~AddIn();
    AddIn(const AddIn&) = delete;
    AddIn& operator=(const AddIn&) = delete;

    platform::ICommand& Command() const { return *command_; }
    platform::ITool& Tool() const { return *tool_; }

private:
    // Registers the library unless the store records it for `recorded_class` already (none: the
    // class is not in the store), makes the button with `create` and hands it `hook`.
    void Start(const std::string& library_path, const std::optional<platform::GUID>& recorded_class,
               const std::function<platform::ComPtr<platform::ICommand>()>& create, platform::IUnknown* hook);
    void Release() noexcept;

    platform::ComPtr<platform::ICommand> command_;
    platform::ComPtr<platform::ITool> tool_;
};

// The add-in's server library as both hosts install it: beside the platform library that this
// process runs on (each host finds that one through its run path, relative to its own file, in
// the build as in an installation), so that the add-in binds to that very platform library. The
// path is absolute, with every link resolved where the file exists, so that a registration of it
// is recognised from one run to the next.
std::string AddInLibraryPath();

}  // namespace host
