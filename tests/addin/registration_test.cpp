// How a host that keeps its registrations (a file-backed store, from one session to the next)
// loads the add-in: registered once, by this very library, and created by its ProgID.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "contract/host_contract.h"
#include "hosts/common/add_in.h"
#include "hosts/common/map_document.h"
#include "hosts/common/platform_session.h"
#include "platform/com/com_error.h"
#include "platform/com/file_registration_store.h"
#include "platform/com/registration_store.h"
#include "tests/addin/add_in_fixture.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"

namespace addin_test {
namespace {

constexpr platform::GUID kButton = tallowmere::kClsTallowmere;

class FileRegistrationTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(LibraryLoaded(kLibraryPath)); }
    void TearDown() override { EXPECT_FALSE(LibraryLoaded(kLibraryPath)) << "the library stayed loaded"; }

    std::filesystem::path Store() const { return folder_.Path() / "classes.reg"; }
    platform::ClassRegistration Recorded() const {
        const std::optional<platform::ClassRegistration> record =
            platform::FileRegistrationStore(Store()).Find(kButton);
        EXPECT_TRUE(record.has_value());
        return record.value_or(platform::ClassRegistration{});
    }
    // A record of the button as another build (or this one, by `path`) left it in the store.
    void Leave(const std::string& path, const std::string& threading_model) const {
        platform::ClassRegistration record;
        record.clsid = kButton;
        record.library_path = path;
        record.progid = tallowmere::kClsTallowmereProgId;
        record.threading_model = threading_model;
        platform::FileRegistrationStore(Store()).Register(record);
    }
    // Starts a session on the store, loads the button by `prog_id` and gives its name.
    std::string LoadAndName(const std::string& library, const char* prog_id = tallowmere::kClsTallowmereProgId) {
        const host::PlatformSession session(std::make_shared<platform::FileRegistrationStore>(Store()),
                                            platform::UserLocale{});
        const host::AddIn button(library, prog_id, application_.Get());
        std::string name;
        EXPECT_EQ(button.Command().Name(&name), platform::S_OK);
        return name;
    }

    const support::ScratchFolder folder_;
    const std::string library_ = std::filesystem::canonical(kLibraryPath).string();
    const platform::ComPtr<host::Application> application_ = platform::MakeObject<host::Application>();
};

// The session puts the store it replaced back as it ends.
TEST_F(FileRegistrationTest, RegistersTheLibraryAndCreatesTheButtonByItsProgIdInAnyLetterCase) {
    const platform::RegistrationStore* before = &platform::CurrentRegistrationStore();
    EXPECT_EQ(LoadAndName(library_, "TALLOWMERE.CLSTALLOWMERE"), "Tallow_Mere");
    EXPECT_EQ(&platform::CurrentRegistrationStore(), before);
    const platform::ClassRegistration record = Recorded();
    EXPECT_EQ(record.library_path, library_);
    EXPECT_EQ(record.progid, "Tallowmere.clsTallowmere");
    EXPECT_EQ(record.threading_model, "Apartment");
}

TEST_F(FileRegistrationTest, KeepsTheStoresRegistrationOfThisVeryLibrary) {
    Leave(library_, "Marked");  // what the library itself records says "Apartment"
    EXPECT_EQ(LoadAndName(library_), "Tallow_Mere");
    EXPECT_EQ(Recorded().threading_model, "Marked");
}

TEST_F(FileRegistrationTest, ReplacesARegistrationThatNamesAnotherLibrary) {
    Leave((folder_.Path() / "old-build" / "libtallowmere.so").string(), "Apartment");
    EXPECT_EQ(LoadAndName(library_), "Tallow_Mere");
    EXPECT_EQ(Recorded().library_path, library_);
}

TEST_F(FileRegistrationTest, ALibraryThatCannotBeLoadedFailsNamingItAndPutsThePlatformBack) {
    const platform::RegistrationStore* before = &platform::CurrentRegistrationStore();
    const std::string missing = folder_.File("libtallowmere.so");
    const std::optional<platform::ComError> error = support::RaisedError([&] { LoadAndName(missing); });
    ASSERT_TRUE(error) << "the button was made";
    EXPECT_EQ(error->Number(), platform::CO_E_DLLNOTFOUND);
    EXPECT_NE(error->Description().find(missing), std::string::npos) << error->Description();
    EXPECT_EQ(&platform::CurrentRegistrationStore(), before);
}

}  // namespace
}  // namespace addin_test
