#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/registration_store.h"
#include "platform/framework/command.h"
#include "platform/runtime/user_locale.h"

class QLocale;

namespace qgishost {

// The add-in as the plugin runs it, from the plugin's load to its unload.
//
// Starting sets the platform up: the registration store is the file-backed one at `store_file`
// (the user's, so that the add-in's registration lasts from one QGIS session to the next, as it
// would in the host platform's registry), the platform's own classes are in the class table and
// the user's locale is `locale`.
// The add-in's server library at `library_path` is registered, through its DllRegisterServer,
// unless the store already holds this very library's registration; a registration that names
// another library (another build or installation) is replaced. The button is then created by
// its ProgID through the library's DllGetClassObject, and handed `application` with OnCreate.
//
// Ending releases the button, lets the process unload the add-in's library once its
// DllCanUnloadNow agrees (the library's statics, its shared dialog among them, go with it) and
// puts the platform back as it was. The forms and progress backends the add-in used must still
// be installed while that happens.
class AddinSession {
public:
    // Raises ComError when the store cannot be read or written, the library cannot be registered
    // or loaded, the class cannot be created, or OnCreate refuses the application (its HRESULT).
    AddinSession(const std::filesystem::path& store_file, const platform::UserLocale& locale,
                 const std::string& library_path, platform::IUnknown* application);
    ~AddinSession();
    AddinSession(const AddinSession&) = delete;
    AddinSession& operator=(const AddinSession&) = delete;

    const platform::ComPtr<platform::ICommand>& Command() const noexcept { return command_; }
    const platform::ComPtr<platform::ITool>& Tool() const noexcept { return tool_; }

private:
    // The platform as the session sets it up and puts it back.
    class PlatformSetup {
    public:
        PlatformSetup(const std::filesystem::path& store_file, const platform::UserLocale& locale);
        ~PlatformSetup();
        PlatformSetup(const PlatformSetup&) = delete;
        PlatformSetup& operator=(const PlatformSetup&) = delete;

    private:
        std::shared_ptr<platform::RegistrationStore> replaced_store_;
        platform::UserLocale replaced_locale_;
    };

    void ReleaseButton() noexcept;

    PlatformSetup platform_;
    platform::ComPtr<platform::ICommand> command_;
    platform::ComPtr<platform::ITool> tool_;
};

// The add-in's server library, libtallowmere.so: beside the platform library that this process
// runs on, which the plugin finds through its run path relative to its own file, in the build
// (lib/qgis/ under lib/) as in an installation (lib/qgis/plugins/ under lib/). It is the add-in
// that binds to that very platform library. Raises ComError CO_E_DLLNOTFOUND, naming the folder,
// when it is not there.
std::string AddinLibraryPath();

// The user's locale as QGIS has it (QGIS makes its own locale setting Qt's default at its start):
// its decimal separator and its month abbreviations.
platform::UserLocale QgisUserLocale(const QLocale& locale);

// The user's registration store: tallowmere/classes.reg in the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config), whose folder is made when it is missing.
std::filesystem::path UserRegistrationStoreFile();

}  // namespace qgishost
