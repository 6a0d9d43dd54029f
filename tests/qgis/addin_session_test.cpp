// The add-in as the plugin starts and ends it: registration in the user's file-backed store,
// creation by ProgID through the library's entry points, the locale, and the library let go.
#include <gtest/gtest.h>

#include <QLocale>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "contract/host_contract.h"
#include "hosts/headless/addin/add_in.h"
#include "hosts/headless/carto/map_document.h"
#include "hosts/qgis/addin/addin_session.h"
#include "platform/com/com_error.h"
#include "platform/com/file_registration_store.h"
#include "platform/com/registration_store.h"
#include "platform/runtime/user_locale.h"
#include "tests/platform/com/temporary_directory.h"

namespace {

// canonical resolves symbolic links and relative parts, so the path can be compared as text with
// the one recorded in the store. It needs the file to exist and throws otherwise, here while the
// program's globals are initialised, before a test runs.
const std::string kLibrary = std::filesystem::canonical(TALLOWMERE_LIBRARY_PATH).string();
constexpr platform::GUID kButton = tallowmere::kClsTallowmere;

// Gives each test its own temporary folder and so its own store file; a registration left by one
// test cannot be found by another.
class AddinSessionTest : public testing::Test {
protected:
    std::filesystem::path Store() const { return folder_.Path() / "classes.reg"; }
    std::string StoreText() const {
        std::ifstream in(Store());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Reads through a new store object on the same file, so the answer does not come from an
    // object the session used. If no record is found the test is marked failed and an empty record
    // is returned, which lets the caller's comparisons go on without touching an empty optional.
    platform::ClassRegistration Recorded() const {
        const std::optional<platform::ClassRegistration> record = platform::FileRegistrationStore(Store()).Find(kButton);
        EXPECT_TRUE(record.has_value());
        return record.value_or(platform::ClassRegistration{});
    }
    // A record for the button as another build (or this one, by `path`) left it.
    void Leave(const std::string& path, const std::string& threading_model) const {
        // A test calls this before it starts a session, so the session finds the record already in
        // the file.
        platform::ClassRegistration record;
        record.clsid = kButton;
        record.library_path = path;
        record.progid = tallowmere::kClsTallowmereProgId;
        record.threading_model = threading_model;
        platform::FileRegistrationStore(Store()).Register(record);
    }
    // Runs one whole session: the session is a local object and ends when this method returns.
    // What callers check afterwards, such as the store's file or whether the library is loaded, is
    // therefore the state after the end.
    std::string StartAndName() const {
        const qgishost::AddinSession session(Store(), platform::UserLocale{}, kLibrary, application_.Get());
        std::string name;
        EXPECT_EQ(session.Command()->Name(&name), platform::S_OK);
        EXPECT_TRUE(session.Tool());
        return name;
    }

    const com_test::TemporaryDirectory folder_;
    const platform::ComPtr<headless::Application> application_ = platform::MakeObject<headless::Application>();
};

TEST_F(AddinSessionTest, RegistersTheLibraryCreatesTheButtonByItsProgIdAndLetsTheLibraryGo) {
    // The address is kept, not the contents: the session must put back the very store object that
    // was current before it.
    platform::RegistrationStore* before = &platform::CurrentRegistrationStore();
    EXPECT_EQ(StartAndName(), "Tallow_Mere");
    const platform::ClassRegistration record = Recorded();
    EXPECT_EQ(record.library_path, kLibrary);
    EXPECT_EQ(record.progid, "Tallowmere.clsTallowmere");
    EXPECT_EQ(record.threading_model, "Apartment");
    EXPECT_FALSE(headless::LibraryLoaded(kLibrary));
    EXPECT_EQ(&platform::CurrentRegistrationStore(), before);
}

TEST_F(AddinSessionTest, KeepsTheStoresRegistrationOfThisVeryLibrary) {
    Leave(kLibrary, "Marked");  // what the library itself would record says "Apartment"
    // Had the session registered the library again, the marker would have been overwritten with
    // "Apartment"; its survival shows that the record was left alone.
    EXPECT_EQ(StartAndName(), "Tallow_Mere");
    EXPECT_EQ(Recorded().threading_model, "Marked");
}

TEST_F(AddinSessionTest, ReplacesARegistrationThatNamesAnotherLibrary) {
    // The path need not exist: that it differs from this library's path is enough for the record
    // to be replaced.
    Leave((folder_.Path() / "old-build" / "libtallowmere.so").string(), "Apartment");
    EXPECT_EQ(StartAndName(), "Tallow_Mere");
    EXPECT_EQ(Recorded().library_path, kLibrary);
}

TEST_F(AddinSessionTest, ALibraryThatCannotBeLoadedFailsTheStartAndPutsThePlatformBack) {
    platform::RegistrationStore* before = &platform::CurrentRegistrationStore();
    const std::string missing = (folder_.Path() / "libtallowmere.so").string();
    try {
        // A constructor that throws leaves no object, so the session's own destructor does not
        // run. The check after the catch thus shows that the failed start itself restores the
        // current store.
        qgishost::AddinSession session(Store(), platform::UserLocale{}, missing, application_.Get());
        ADD_FAILURE() << "the session started";
    } catch (const platform::ComError& error) {
        EXPECT_EQ(error.Number(), platform::CO_E_DLLNOTFOUND);
        EXPECT_NE(error.Description().find(missing), std::string::npos) << error.Description();
    }
    EXPECT_EQ(&platform::CurrentRegistrationStore(), before);
}

TEST_F(AddinSessionTest, TheUsersLocaleIsQgissWhileTheSessionLasts) {
    const std::string before = platform::CurrentUserLocale().decimal_separator;
    {
        // The inner block ends the session before the old separator is compared again. German is
        // used because its decimal comma differs from the English point.
        const qgishost::AddinSession session(Store(), qgishost::QgisUserLocale(QLocale(QLocale::German)), kLibrary,
                                             application_.Get());
        EXPECT_EQ(platform::CurrentUserLocale().decimal_separator, ",");
    }
    EXPECT_EQ(platform::CurrentUserLocale().decimal_separator, before);
    const platform::UserLocale english = qgishost::QgisUserLocale(QLocale::c());
    EXPECT_EQ(english.decimal_separator, ".");
    EXPECT_EQ(english.month_abbreviations, platform::UserLocale{}.month_abbreviations);
}

// The add-in lies beside the platform library this process runs on, as the build puts both.
TEST(AddinLibraryPathTest, IsTheLibraryBesideThePlatformLibrary) { EXPECT_EQ(qgishost::AddinLibraryPath(), kLibrary); }

}  // namespace
