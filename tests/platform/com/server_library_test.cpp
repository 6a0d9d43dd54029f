/*
 * Checks how the class table loads a real shared library, takes objects from it and lets it go.
 * The tiny server is first called directly to write its registration into the current store;
 * creation then finds that record and loads the library it names. OwnHandle opens the library for
 * the test's own calls and closes it right after, so that it does not keep the server loaded
 * itself. A test must start and end with the server unloaded, which SetUp and TearDown check.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/file_registration_store.h"
#include "platform/com/registration_store.h"
#include "platform/com/server_entry_points.h"
#include "tests/platform/com/scoped_store.h"
#include "tests/platform/com/tiny_server.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"

namespace com_test {
namespace {

using platform::ComError;
using platform::ComPtr;
using platform::HRESULT;
using tiny_server::ITinyCounter;

const std::string kServerPath = TINY_SERVER_PATH;

// Opens the tiny server for one call of the test's own, apart from the class table's load.
class OwnHandle {
public:
    // dlopen counts its opens, and a successful one with RTLD_NOLOAD counts too, so the destructor
    // owes a dlclose in either mode.
    explicit OwnHandle(int mode) : handle_(dlopen(kServerPath.c_str(), mode)) {}
    ~OwnHandle() {
        if (handle_ != nullptr) {
            EXPECT_EQ(dlclose(handle_), 0) << dlerror();
        }
    }
    OwnHandle(const OwnHandle&) = delete;
    OwnHandle& operator=(const OwnHandle&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }

    // Needs an open handle: with glibc a null one means RTLD_DEFAULT and would search the whole
    // program. The cast fits entry points that take no arguments and return an HRESULT, so
    // DllGetClassObject must not be called this way.
    HRESULT Call(const char* entry_point) const {
        void* symbol = dlsym(handle_, entry_point);
        if (symbol == nullptr) {
            ADD_FAILURE() << entry_point << ": " << dlerror();
            return platform::E_FAIL;
        }
        return reinterpret_cast<HRESULT (*)()>(symbol)();
    }

private:
    void* handle_;
};

// The temporary handle is closed before the function returns, so asking does not keep the library
// loaded.
bool ServerLoaded() { return static_cast<bool>(OwnHandle(RTLD_NOW | RTLD_NOLOAD)); }

// What the loaded server answers to DllCanUnloadNow, asked without loading it.
HRESULT ServerCanUnloadNow() {
    const OwnHandle loaded(RTLD_NOW | RTLD_NOLOAD);
    if (!loaded) {
        ADD_FAILURE() << "the server is not loaded";
        return platform::E_FAIL;
    }
    return loaded.Call(platform::kDllCanUnloadNowName);
}

// Loads the server if need be and drops that hold on return; unless something else holds the
// library, it is then unloaded again.
HRESULT CallServer(const char* entry_point) {
    const OwnHandle opened(RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        ADD_FAILURE() << dlerror();
        return platform::E_FAIL;
    }
    return opened.Call(entry_point);
}

class ServerLibraryTest : public ::testing::Test {
protected:
    // A server left loaded would spoil the checks on unloading, so the test body is skipped when
    // this assertion fails.
    void SetUp() override { ASSERT_FALSE(ServerLoaded()) << "an earlier test left the server loaded"; }
    void TearDown() override {
        // The test's local pointers are gone by now, so this one call must be enough to unload the
        // server.
        platform::FreeUnusedLibraries();
        EXPECT_FALSE(ServerLoaded()) << "the server is still in use";
    }

    // Lets the server register itself and then points the record at path; the other fields,
    // type_library_path among them, stay as the server wrote them. An ASSERT that fails here
    // leaves only this helper, and the caller goes on.
    static void RegisterServerAt(const std::string& path) {
        ASSERT_EQ(CallServer(platform::kDllRegisterServerName), platform::S_OK);
        platform::ClassRegistration record = *platform::CurrentRegistrationStore().Find(tiny_server::kClsid);
        record.library_path = path;
        platform::CurrentRegistrationStore().Register(record);
    }

    static ComError RaisedByCreateInstance(const platform::GUID& clsid) {
        const std::optional<ComError> error =
            support::RaisedError([&] { static_cast<void>(platform::CreateInstance<platform::IUnknown>(clsid)); });
        EXPECT_TRUE(error) << "no error raised";
        return error.value_or(ComError(0, ""));
    }

    ScopedRegistrationStore store_;
};

TEST_F(ServerLibraryTest, RegisteringRecordsTheClassWithItsLibraryAndTypeLibrary) {
    ASSERT_EQ(CallServer(platform::kDllRegisterServerName), platform::S_OK);
    const auto record = platform::CurrentRegistrationStore().Find(tiny_server::kClsid);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->library_path, kServerPath);
    EXPECT_EQ(record->progid, tiny_server::kProgId);
    EXPECT_EQ(record->threading_model, "Apartment");
    EXPECT_EQ(record->type_library_id, tiny_server::kTypeLibrary);
    EXPECT_EQ(record->type_library_version, "1.0");
    EXPECT_EQ(record->type_library_path, kServerPath);
}

TEST_F(ServerLibraryTest, RegisteringTwiceAndUnregisteringLeavesTheStoreAsItWas) {
    // An unrelated record makes the store non-empty, so the comparison also shows that
    // unregistering the server leaves others alone.
    platform::ClassRegistration other;
    other.clsid = platform::PlatformIid(0x00F1);
    other.progid = "Other.Class";
    platform::CurrentRegistrationStore().Register(other);
    const auto before = platform::CurrentRegistrationStore().Records();

    ASSERT_EQ(CallServer(platform::kDllRegisterServerName), platform::S_OK);
    ASSERT_EQ(CallServer(platform::kDllRegisterServerName), platform::S_OK);
    EXPECT_EQ(platform::CurrentRegistrationStore().Records().size(), before.size() + 1);
    ASSERT_EQ(CallServer(platform::kDllUnregisterServerName), platform::S_OK);
    EXPECT_EQ(platform::CurrentRegistrationStore().Records(), before);
}

TEST_F(ServerLibraryTest, CreatesTheRegisteredClassAndUnloadsTheLibraryOnceItsObjectIsGone) {
    ASSERT_EQ(CallServer(platform::kDllRegisterServerName), platform::S_OK);
    // The registering call has let go of the library, so the next load is the class table's own.
    ASSERT_FALSE(ServerLoaded());

    ComPtr<ITinyCounter> counter = platform::CreateObject("tinyserver.COUNTER").As<ITinyCounter>();
    EXPECT_EQ(counter->Next(), 1);
    EXPECT_EQ(counter->Next(), 2);
    // While the object lives the server answers S_FALSE and FreeUnusedLibraries must leave it
    // loaded. After the release it answers S_OK, yet it stays loaded until FreeUnusedLibraries is
    // called again.
    EXPECT_EQ(ServerCanUnloadNow(), platform::S_FALSE);
    platform::FreeUnusedLibraries();
    ASSERT_TRUE(ServerLoaded()) << "unloaded while its object lives";

    counter = nullptr;
    EXPECT_EQ(ServerCanUnloadNow(), platform::S_OK);
    platform::FreeUnusedLibraries();
    EXPECT_FALSE(ServerLoaded());

    // And it loads again for the next object.
    EXPECT_EQ(platform::CreateInstance<ITinyCounter>(tiny_server::kClsid)->Next(), 1);
}

TEST_F(ServerLibraryTest, ALockKeepsTheLibraryLoadedWithoutAnyObject) {
    ASSERT_EQ(CallServer(platform::kDllRegisterServerName), platform::S_OK);
    ComPtr<platform::IClassFactory> factory = platform::GetClassObject(tiny_server::kClsid);
    ASSERT_EQ(factory->LockServer(true), platform::S_OK);
    // With the factory gone, the lock is all that holds the library.
    factory = nullptr;

    EXPECT_EQ(ServerCanUnloadNow(), platform::S_FALSE);
    platform::FreeUnusedLibraries();
    ASSERT_TRUE(ServerLoaded()) << "unloaded while locked";

    // The lock outlives the factory that set it, so a new factory can undo it; without this
    // TearDown would find the server still loaded.
    factory = platform::GetClassObject(tiny_server::kClsid);
    ASSERT_EQ(factory->LockServer(false), platform::S_OK);
    factory = nullptr;
    EXPECT_EQ(ServerCanUnloadNow(), platform::S_OK);
}

TEST_F(ServerLibraryTest, LoadsALibraryOnceUnderAnyOfItsNames) {
    RegisterServerAt(kServerPath);
    const ComPtr<ITinyCounter> first = platform::CreateInstance<ITinyCounter>(tiny_server::kClsid);
    const std::filesystem::path path(kServerPath);
    // Puts "." before the file name, as in /dir/./x.so for /dir/x.so: a different string for the
    // same file, for which dlopen returns another counted reference to the library already loaded.
    RegisterServerAt((path.parent_path() / "." / path.filename()).string());
    const ComPtr<ITinyCounter> second = platform::CreateInstance<ITinyCounter>(tiny_server::kClsid);
    EXPECT_EQ(ServerCanUnloadNow(), platform::S_FALSE);
    // TearDown finds it unloaded after one FreeUnusedLibraries only if no second reference to
    // the library was kept.
}

TEST_F(ServerLibraryTest, TheRegistrationReachesThroughAFileStoreToTheNextProcess) {
    support::ScratchFolder directory;
    const std::filesystem::path file = directory.Path() / "classes.reg";
    {
        // The block ends this scope before the next one begins, so each puts back the store it
        // replaced. The next process is played by a second store object that shares only the file
        // with the first.
        const ScopedRegistrationStore registering(std::make_shared<platform::FileRegistrationStore>(file));
        ASSERT_EQ(CallServer(platform::kDllRegisterServerName), platform::S_OK);
    }
    const ScopedRegistrationStore creating(std::make_shared<platform::FileRegistrationStore>(file));
    EXPECT_EQ(platform::CreateObject(tiny_server::kProgId).As<ITinyCounter>()->Next(), 1);
}

TEST_F(ServerLibraryTest, ALibraryThatCannotBeLoadedIsNamedWithTheReason) {
    const std::string missing = "/nonexistent/directory/libno_server.so";
    RegisterServerAt(missing);

    // By CLSID the load error keeps its own number; by ProgID, below, the number becomes 429 and
    // the path is still found in the description.
    const ComError by_clsid = RaisedByCreateInstance(tiny_server::kClsid);
    EXPECT_EQ(by_clsid.Number(), platform::CO_E_DLLNOTFOUND);
    EXPECT_NE(by_clsid.Description().find(missing), std::string::npos) << by_clsid.Description();
    EXPECT_NE(by_clsid.Description().find("No such file or directory"), std::string::npos) << by_clsid.Description();

    const std::optional<platform::ComError> error =
        support::RaisedError([&] { static_cast<void>(platform::CreateObject(tiny_server::kProgId)); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), 429);
    EXPECT_NE(error->Description().find("ActiveX component can't create object"), std::string::npos);
    EXPECT_NE(error->Description().find(missing), std::string::npos) << error->Description();
}

TEST_F(ServerLibraryTest, ALibraryWithoutTheEntryPointsIsNamedWithTheMissingOne) {
    // The platform library can be loaded but is no server, so the failure comes from the lookup of
    // DllGetClassObject and not from the load.
    const std::string platform_library = platform::ModulePathOf(reinterpret_cast<const void*>(&platform::GuidToString));
    RegisterServerAt(platform_library);
    const ComError error = RaisedByCreateInstance(tiny_server::kClsid);
    EXPECT_EQ(error.Number(), platform::CO_E_ERRORINDLL);
    EXPECT_NE(error.Description().find(platform_library), std::string::npos) << error.Description();
    EXPECT_NE(error.Description().find("DllGetClassObject"), std::string::npos) << error.Description();
}

TEST_F(ServerLibraryTest, AClassTheLibraryDoesNotServeCarriesTheLibrarysAnswer) {
    RegisterServerAt(kServerPath);
    platform::ClassRegistration stranger = *platform::CurrentRegistrationStore().Find(tiny_server::kClsid);
    stranger.clsid = platform::PlatformIid(0x00F2);
    // Cleared so that the copied record does not claim the server's own ProgID.
    stranger.progid.clear();
    platform::CurrentRegistrationStore().Register(stranger);
    const ComError error = RaisedByCreateInstance(stranger.clsid);
    EXPECT_EQ(error.Number(), platform::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_NE(error.Description().find(kServerPath), std::string::npos) << error.Description();
}

TEST(ModulePathTest, NamesTheLibraryOrProgramHoldingAnAddress) {
    EXPECT_EQ(std::filesystem::path(platform::ModulePathOf(reinterpret_cast<const void*>(&platform::GuidToString)))
                  .filename(),
              "libtallowmere_platform.so");
    // Static, so it lies in the program's own image; a local on the stack would belong to no
    // module.
    static const int inside_the_program = 0;
    EXPECT_EQ(platform::ModulePathOf(&inside_the_program), std::filesystem::read_symlink("/proc/self/exe").string());
}

}  // namespace
}  // namespace com_test
