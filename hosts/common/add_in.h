#pragma once

#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/framework/command.h"

namespace host {

// The add-in's button as a host loads it: the server library is registered in the current
// registration store, the button is created through the class table (which loads the library and
// asks its DllGetClassObject) and, when an application is given, handed to it with OnCreate.
// When it goes, the button is released and the process frees the libraries nothing uses any more,
// so the next AddIn starts from a freshly loaded library.
class AddIn {
public:
    // Raises ComError when the library cannot be registered or the button not created, and
    // ComError with OnCreate's HRESULT when the button refuses `hook`.
    AddIn(const std::string& library_path, const platform::GUID& clsid, platform::IUnknown* hook = nullptr);
    ~AddIn();
    AddIn(const AddIn&) = delete;
    AddIn& operator=(const AddIn&) = delete;

    platform::ICommand& Command() const { return *command_; }
    platform::ITool& Tool() const { return *tool_; }

private:
    void Release() noexcept;

    platform::ComPtr<platform::ICommand> command_;
    platform::ComPtr<platform::ITool> tool_;
};

}  // namespace host
