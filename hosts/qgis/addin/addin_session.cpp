/*
 * Runs the add-in's button on a platform set up for it, and works out the library, locale and
 * store file for such a run. AddinSession sets up platform_ first, registers the library if
 * needed, then creates the button and passes it the application. Teardown runs the other way:
 * ReleaseButton drops the interfaces and offers the library for unloading before platform_
 * restores the earlier store and locale.
 */
#include "hosts/qgis/addin/addin_session.h"

#include <QLocale>
#include <QStandardPaths>

#include <string>
#include <system_error>

#include "contract/host_contract.h"
#include "platform/classes/platform_classes.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/file_registration_store.h"
#include "platform/com/module_path.h"
#include "platform/com/prog_id.h"
#include "platform/com/server_libraries.h"
#include "platform/com/server_registration.h"
#include "platform/runtime/sequential_file.h"

namespace qgishost {
namespace {

// The paths are compared as text, so two spellings of one file count as different libraries;
// AddinLibraryPath helps by returning a canonical path.
bool HoldsRegistrationOf(const platform::RegistrationStore& store, const std::string& library_path) {
    const std::optional<platform::ClassRegistration> record = store.Find(tallowmere::kClsTallowmere);
    return record && record->library_path == library_path &&
           platform::SameProgId(record->progid, tallowmere::kClsTallowmereProgId);
}

}  // namespace

AddinSession::PlatformSetup::PlatformSetup(const std::filesystem::path& store_file, const platform::UserLocale& locale)
    : replaced_store_(platform::SetRegistrationStore(std::make_shared<platform::FileRegistrationStore>(store_file))),
      replaced_locale_(platform::CurrentUserLocale()) {
    platform::RegisterPlatformClasses();
    platform::SetUserLocale(locale);
}

// Undoes the constructor's steps last to first: locale, class table, then store.
AddinSession::PlatformSetup::~PlatformSetup() {
    platform::CloseAll();
    platform::SetUserLocale(replaced_locale_);
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
}

AddinSession::AddinSession(const std::filesystem::path& store_file, const platform::UserLocale& locale,
                           const std::string& library_path, platform::IUnknown* application)
    : platform_(store_file, locale) {
    try {
        if (!HoldsRegistrationOf(platform::CurrentRegistrationStore(), library_path)) {
            platform::RegisterServer(library_path);
        }
        // This local reference lives inside the try block, so a failure releases it before the
        // handler calls ReleaseButton.
        const platform::ComPtr<platform::IUnknown> button = platform::CreateObject(tallowmere::kClsTallowmereProgId);
        command_ = button.As<platform::ICommand>();
        tool_ = button.As<platform::ITool>();
        platform::ThrowIfFailed(command_->OnCreate(application), "The Tallowmere button refused the application");
    } catch (...) {
        // The destructor does not run when the constructor throws, so the interfaces are dropped
        // here, while platform_ is still in place.
        ReleaseButton();
        throw;
    }
}

AddinSession::~AddinSession() { ReleaseButton(); }

void AddinSession::ReleaseButton() noexcept {
    // The references go first, because a COM server's DllCanUnloadNow refuses while its objects
    // are alive.
    tool_ = nullptr;
    command_ = nullptr;
    try {
        platform::FreeUnusedLibraries();
    } catch (...) {
        // A library that cannot be closed stays loaded until the process ends.
    }
}

std::string AddinLibraryPath() {
    // The address of a function in the platform library identifies the loaded module that holds
    // it, whatever the working directory is.
    const std::filesystem::path platform_library =
        platform::ModulePathOf(reinterpret_cast<const void*>(&platform::RegisterPlatformClasses));
    const std::filesystem::path folder = platform_library.parent_path();
    std::error_code error;
    const std::string name(tallowmere::kAddInLibraryName);
    // canonical fails when the file does not exist, so this is also the existence check.
    const std::filesystem::path library = std::filesystem::canonical(folder / name, error);
    if (error) {
        throw platform::ComError(platform::CO_E_DLLNOTFOUND, "The add-in's library " + name + " is not in " +
                                                                 folder.string() + ": " + error.message() + ".");
    }
    return library.string();
}

platform::UserLocale QgisUserLocale(const QLocale& locale) {
    platform::UserLocale settings;
    settings.decimal_separator = QString(locale.decimalPoint()).toStdString();
    // Qt counts months from 1 and the array from 0, so month 3 goes to index 2.
    for (int month = 1; month <= 12; ++month) {
        settings.month_abbreviations[static_cast<std::size_t>(month - 1)] =
            locale.standaloneMonthName(month, QLocale::ShortFormat).toStdString();
    }
    return settings;
}

std::filesystem::path UserRegistrationStoreFile() {
    const std::filesystem::path folder =
        std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) /
        "tallowmere";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw platform::ComError(platform::REGDB_E_WRITEREGDB,
                                 "The folder of the registration store, " + folder.string() + ", cannot be made: " +
                                     error.message() + ".");
    }
    return folder / "classes.reg";
}

}  // namespace qgishost
