// What the plugin takes of the user's QGIS: its locale, the configuration folder that keeps the
// add-in's registration, and the add-in's library beside the platform library it runs on.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "hosts/common/add_in.h"
#include "hosts/qgis/plugin/user_settings.h"
#include "platform/com/com_error.h"
#include "platform/runtime/user_locale.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"

namespace {

TEST(QgisUserLocaleTest, TakesTheDecimalSeparatorAndMonthNamesOfQgissLocale) {
    // Month names are indexed from zero, so 2 is March, whose German short form also shows that a
    // letter outside ASCII survives the conversion.
    const platform::UserLocale german = qgishost::QgisUserLocale(QLocale(QLocale::German));
    EXPECT_EQ(german.decimal_separator, ",");
    EXPECT_EQ(german.month_abbreviations[2], "Mär");
    // The C locale has to yield the same month names as a default-constructed UserLocale.
    const platform::UserLocale english = qgishost::QgisUserLocale(QLocale::c());
    EXPECT_EQ(english.decimal_separator, ".");
    EXPECT_EQ(english.month_abbreviations, platform::UserLocale{}.month_abbreviations);
}

// Sets XDG_CONFIG_HOME while it lives.
class ConfigurationFolder {
public:
    explicit ConfigurationFolder(const std::string& path) {
        // The value is copied before setenv, which may invalidate the pointer getenv returned. An
        // unset variable leaves replaced_ empty, so it stays distinct from one set to an empty
        // string.
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) replaced_ = value;
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~ConfigurationFolder() {
        if (replaced_) {
            setenv("XDG_CONFIG_HOME", replaced_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    // A copy would put the old value back a second time, possibly while another object still holds
    // the variable.
    ConfigurationFolder(const ConfigurationFolder&) = delete;
    ConfigurationFolder& operator=(const ConfigurationFolder&) = delete;

private:
    std::optional<std::string> replaced_;
};

TEST(UserRegistrationStoreTest, LiesInTheUsersConfigurationFolderWhichItMakes) {
    const support::ScratchFolder folder;
    // Declared after the scratch folder, so the variable is restored before the folder is removed.
    // "config" does not exist yet, which makes the directory check below prove that the call
    // created it.
    const ConfigurationFolder configuration(folder.File("config"));
    const std::filesystem::path store = qgishost::UserRegistrationStoreFile();
    EXPECT_EQ(store, folder.Path() / "config" / "tallowmere" / "classes.reg");
    EXPECT_TRUE(std::filesystem::is_directory(store.parent_path()));
}

TEST(UserRegistrationStoreTest, AFolderThatCannotBeMadeIsNamed) {
    const support::ScratchFolder folder;
    support::WriteFile(folder.Path() / "config", "a file where the folder would be");
    const ConfigurationFolder configuration(folder.File("config"));
    const std::optional<platform::ComError> error =
        support::RaisedError([&] { static_cast<void>(qgishost::UserRegistrationStoreFile()); });
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->Number(), platform::REGDB_E_WRITEREGDB);
    EXPECT_NE(error->Description().find(folder.File("config/tallowmere")), std::string::npos) << error->Description();
}

// The folder of the file last chosen in the save dialog lasts in QGIS's settings; a file name
// without a folder names the current one.
TEST(SaveFolderTest, TheFolderOfTheLastFileChosenIsKept) {
    const support::ScratchFolder folder;
    qgishost::RememberSaveFolder(folder.File("grids/depth.dat"));
    EXPECT_EQ(qgishost::LastSaveFolder().toStdString(), folder.File("grids"));
    qgishost::RememberSaveFolder(folder.File("depth.gxf"));
    EXPECT_EQ(qgishost::LastSaveFolder().toStdString(), folder.Path().string());
    qgishost::RememberSaveFolder("bare.dat");
    EXPECT_EQ(qgishost::LastSaveFolder(), QDir::currentPath());
}

// The add-in lies beside the platform library this process runs on, as the build puts both.
TEST(AddInLibraryPathTest, IsTheLibraryBesideThePlatformLibrary) {
    // canonical resolves symbolic links and throws when the library does not exist, so the path
    // compared is the real one.
    EXPECT_EQ(host::AddInLibraryPath(), std::filesystem::canonical(TALLOWMERE_LIBRARY_PATH).string());
}

}  // namespace
