/*
 * Tests the add-in's library as a COM server: what it registers, which classes it makes and when
 * it may be unloaded. The tests register the library directly or through StartAddIn, create
 * objects by class id, ProgID or factory, and ask the loaded library whether it can go. An answer
 * of S_OK doesn't unload anything by itself; FreeUnusedLibraries does that, so the tests release
 * their pointers first and free afterwards.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "command/cls_tallowmere.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/registration_store.h"
#include "platform/com/server_entry_points.h"
#include "platform/com/server_libraries.h"
#include "tests/addin/add_in_fixture.h"
#include "tests/support/raised_error.h"

namespace addin_test {
namespace {

using platform::ComPtr;
using platform::HRESULT;

// The answer of DllCanUnloadNow of the library as the process has it loaded, asked without
// loading it.
HRESULT LoadedLibraryCanUnloadNow() {
    // RTLD_NOLOAD gives null for a library that isn't loaded, where a plain dlopen would load it
    // and spoil the question. A handle that is returned counts as one more reference.
    void* handle = dlopen(kLibraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        ADD_FAILURE() << "the add-in's library is not loaded";
        return platform::E_FAIL;
    }
    // E_FAIL is neither S_OK nor S_FALSE, so a missing entry point also fails the caller's
    // comparison.
    HRESULT answer = platform::E_FAIL;
    if (void* entry = dlsym(handle, platform::kDllCanUnloadNowName)) {
        answer = reinterpret_cast<platform::DllCanUnloadNowFunction>(entry)();
    } else {
        ADD_FAILURE() << dlerror();
    }
    // Gives back the reference taken by dlopen; if it were kept, the library would stay loaded
    // after FreeUnusedLibraries.
    EXPECT_EQ(dlclose(handle), 0) << dlerror();
    return answer;
}

using AddInEntryPointsTest = AddInTest;

TEST_F(AddInEntryPointsTest, RegistrationRecordsTheButtonWithItsLibraryAndTypeLibrary) {
    platform::RegisterServer(kLibraryPath);
    const auto record = platform::CurrentRegistrationStore().Find(tallowmere::kClsTallowmere);
    ASSERT_TRUE(record);
    // Compares the files and not the spelling of the paths, so a recorded absolute path matches a
    // relative one.
    EXPECT_TRUE(std::filesystem::equivalent(record->library_path, kLibraryPath)) << record->library_path;
    EXPECT_EQ(record->progid, "Tallowmere.clsTallowmere");
    EXPECT_EQ(record->threading_model, "Apartment");  // called on the host's user-interface thread alone
    EXPECT_NE(record->type_library_id, platform::GUID{});
    EXPECT_FALSE(record->type_library_version.empty());
    EXPECT_TRUE(std::filesystem::equivalent(record->type_library_path, kLibraryPath)) << record->type_library_path;

    // The recorded ProgID is enough to make the button.
    const ComPtr<platform::IUnknown> button = platform::CreateObject("tallowmere.clstallowmere");
    // The button was asked for in lower case although the record says "Tallowmere.clsTallowmere",
    // so the lookup has to ignore case. Both interfaces must come from the one object.
    EXPECT_TRUE(button.Is<platform::ICommand>());
    EXPECT_TRUE(button.Is<platform::ITool>());
}

TEST_F(AddInEntryPointsTest, RegisteringTwiceAndUnregisteringLeavesTheStoreAsItWas) {
    // An unrelated class goes in first, so that an unregistration that cleared too much would be
    // noticed.
    platform::ClassRegistration other;
    other.clsid = platform::PlatformIid(0x00F7);
    other.library_path = "/nowhere/libother.so";
    other.progid = "Other.Class";
    platform::CurrentRegistrationStore().Register(other);
    const auto before = platform::CurrentRegistrationStore().Records();

    platform::RegisterServer(kLibraryPath);
    const auto once = platform::CurrentRegistrationStore().Records();
    platform::RegisterServer(kLibraryPath);
    // Registering again replaces the record and adds none: the store holds one more than before,
    // not two.
    EXPECT_EQ(platform::CurrentRegistrationStore().Records(), once);
    EXPECT_EQ(once.size(), before.size() + 1);

    platform::UnregisterServer(kLibraryPath);
    EXPECT_EQ(platform::CurrentRegistrationStore().Records(), before);
    // Unregistering what is no longer there must leave the other record alone and raise nothing.
    platform::UnregisterServer(kLibraryPath);
    EXPECT_EQ(platform::CurrentRegistrationStore().Records(), before);
}

TEST_F(AddInEntryPointsTest, TheLibraryHasNoFactoryForAnotherClass) {
    platform::RegisterServer(kLibraryPath);
    // The failure arrives as a raised ComError, which RaisedError hands back as a value; the cast
    // drops the factory that isn't expected.
    const std::optional<platform::ComError> error = support::RaisedError(
        [&] { static_cast<void>(platform::ClassFactoryFromLibrary(kLibraryPath, platform::PlatformIid(0x00F8))); });
    ASSERT_TRUE(error) << "a factory for another class";
    EXPECT_EQ(error->Number(), platform::CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(AddInEntryPointsTest, ALiveButtonKeepsTheLibraryLoaded) {
    StartAddIn();
    // A second button beside the one in add_in_, so that a reference to the library's code remains
    // when the first is released.
    ComPtr<platform::ICommand> second = platform::CreateInstance<platform::ICommand>(tallowmere::kClsTallowmere);
    EXPECT_EQ(LoadedLibraryCanUnloadNow(), platform::S_FALSE);

    add_in_.reset();  // releases its button and frees unused libraries
    // Has to stop the test on failure, because the call through `second` below would run code that
    // is no longer mapped.
    ASSERT_TRUE(LibraryLoaded(kLibraryPath));
    EXPECT_EQ(LoadedLibraryCanUnloadNow(), platform::S_FALSE);
    std::string caption;
    EXPECT_EQ(second->Caption(&caption), platform::S_OK);
    EXPECT_EQ(caption, "Tallowmere");

    // The last button goes before the library is asked again: the answer changes from S_FALSE to
    // S_OK, and the next call may unload it.
    second = nullptr;
    EXPECT_EQ(LoadedLibraryCanUnloadNow(), platform::S_OK);
    platform::FreeUnusedLibraries();
    EXPECT_FALSE(LibraryLoaded(kLibraryPath));
}

TEST_F(AddInEntryPointsTest, AFactoryLockKeepsTheLibraryLoaded) {
    platform::RegisterServer(kLibraryPath);
    ComPtr<platform::IClassFactory> factory = platform::GetClassObject(tallowmere::kClsTallowmere);
    // LockServer(true) needs its matching LockServer(false) below; until then the library must
    // answer S_FALSE even with no button alive.
    ASSERT_EQ(factory->LockServer(true), platform::S_OK);
    EXPECT_EQ(LoadedLibraryCanUnloadNow(), platform::S_FALSE);

    platform::FreeUnusedLibraries();
    ASSERT_TRUE(LibraryLoaded(kLibraryPath));
    void* made = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, platform::ICommand::iid, &made), platform::S_OK);
    // CreateInstance returns a pointer that already carries a reference. Attach takes that one
    // over without adding another, so setting `button` to null releases the object.
    ComPtr<platform::ICommand> button = ComPtr<platform::ICommand>::Attach(static_cast<platform::ICommand*>(made));
    button = nullptr;
    EXPECT_EQ(LoadedLibraryCanUnloadNow(), platform::S_FALSE);

    ASSERT_EQ(factory->LockServer(false), platform::S_OK);
    // The answer is S_OK while `factory` is still held, so a factory pointer without a lock
    // doesn't count as a use of the library.
    EXPECT_EQ(LoadedLibraryCanUnloadNow(), platform::S_OK);
}

// The shared dialog lives as long as the loaded library: a library loaded again starts a new one.
TEST_F(AddInEntryPointsTest, ALibraryLoadedAgainHasANewDialog) {
    // This fixture starts without a layer, unlike the small-grid one, so the grid is selected
    // before the button is clicked.
    SelectSmallGrid();
    StartAddIn();
    host_.User().WhenShown([](headless::ShownForm& dialog) {
        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        EXPECT_TRUE(dialog.Pick("comboDataType", 2));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    // The state from before the script, so the choices made in it are not included.
    const auto first_load = VisibleState(Shown().Showings().at(0).on_show);

    add_in_.reset();
    // If the library were still loaded, StartAddIn would meet the old dialog and the comparison at
    // the end would mean nothing.
    ASSERT_FALSE(LibraryLoaded(kLibraryPath));
    StartAddIn();
    host_.User().WhenShown([](headless::ShownForm& dialog) { EXPECT_TRUE(dialog.Click("cmdCancel")); });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    // Cancel keeps "Subset" and GXF ASCII within one loaded library, so finding the first state
    // again shows that the dialog is a new one.
    EXPECT_EQ(VisibleState(Shown().Showings().at(1).on_show), first_load);
}

}  // namespace
}  // namespace addin_test
