/*
 * Checks the registration stores, first for the behaviour they share and then for what concerns
 * the file kind alone. The shared tests run once per StoreKind through the RegistrationStore
 * interface, so the in-memory and the file store have to answer alike. The file tests work on the
 * path given by File() and cover its format, its errors with file and line, and the rule that a
 * refused change leaves it untouched. The last test covers swapping the current store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com_error.h"
#include "platform/com/file_registration_store.h"
#include "platform/com/registration_store.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"

namespace com_test {
namespace {

using platform::ClassRegistration;
using platform::ComError;
using platform::GUID;
using platform::RegistrationStore;
using support::FileBytes;
using support::WriteFile;

// The CLSID depends on n alone: Record(1, "") and Record(1, "Maps.First") share
// {7B000001-2C1D-4A3B-8192-A3B4C5D6E701}, so the tests write Record(n, "").clsid for a lookup key.
ClassRegistration Record(std::uint8_t n, std::string progid) {
    ClassRegistration r;
    r.clsid = GUID{0x7B000000u + n, 0x2C1D, 0x4A3B, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, n}};
    r.library_path = "/opt/servers/lib" + std::to_string(n) + ".so";
    r.progid = std::move(progid);
    r.threading_model = "Apartment";
    r.type_library_id = GUID{0x7C000000u + n, 0x2C1D, 0x4A3B, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, n}};
    r.type_library_version = "1.0";
    r.type_library_path = r.library_path;
    return r;
}

// The behaviour every store shares, run over each kind.
struct StoreKind {
    const char* name;
    // Receives the test's own scratch folder; the memory kind ignores it and the file kind keeps
    // classes.reg there.
    std::function<std::unique_ptr<RegistrationStore>(const std::filesystem::path& directory)> make;
};

class EveryStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // Declared before store_, whose initialiser needs the path; members are destroyed in reverse
    // order, so the store is also gone before the folder.
    support::ScratchFolder directory_;
    std::unique_ptr<RegistrationStore> store_ = GetParam().make(directory_.Path());
};

TEST_P(EveryStoreTest, StartsEmpty) {
    EXPECT_TRUE(store_->Records().empty());
    EXPECT_EQ(store_->Find(Record(1, "").clsid), std::nullopt);
    EXPECT_EQ(store_->FindProgId("Any.Thing"), std::nullopt);
}

TEST_P(EveryStoreTest, FindsARegisteredClassByClsidAndByProgIdInAnyCase) {
    const ClassRegistration record = Record(1, "Maps.Exporter");
    store_->Register(record);
    EXPECT_EQ(store_->Find(record.clsid), record);
    for (const char* progid : {"Maps.Exporter", "maps.exporter", "MAPS.EXPORTER"}) {
        EXPECT_EQ(store_->FindProgId(progid), record.clsid) << progid;
    }
    // A ProgID matches as a whole: one letter fewer, one character more or an empty text finds
    // nothing.
    for (const char* progid : {"Maps.Exporte", "Maps.Exporter2", ""}) {
        EXPECT_EQ(store_->FindProgId(progid), std::nullopt) << progid;
    }
}

TEST_P(EveryStoreTest, RegisteringTwiceLeavesOneRecordHoldingTheLatest) {
    store_->Register(Record(1, "Maps.Exporter"));
    ClassRegistration changed = Record(1, "Maps.Exporter");
    changed.library_path = "/opt/elsewhere/lib1.so";
    changed.type_library_version = "2.3";
    store_->Register(changed);
    // Comparing the whole vector shows both that one record is left and that it holds the changed
    // fields.
    EXPECT_EQ(store_->Records(), std::vector<ClassRegistration>{changed});
}

TEST_P(EveryStoreTest, UnregisteringLeavesTheStoreAsItWasBefore) {
    store_->Register(Record(1, "Maps.First"));
    store_->Register(Record(2, "Maps.Second"));
    const std::vector<ClassRegistration> before = store_->Records();

    store_->Register(Record(3, "Maps.Third"));
    // Registered twice, so a single Unregister must remove what both calls left. The comparison
    // with before also covers the order of the other records.
    store_->Register(Record(3, "Maps.Third"));
    store_->Unregister(Record(3, "").clsid);
    EXPECT_EQ(store_->Records(), before);
    EXPECT_EQ(store_->FindProgId("Maps.Third"), std::nullopt);

    store_->Unregister(Record(9, "").clsid);
    EXPECT_EQ(store_->Records(), before) << "a class that was never registered";
}

TEST_P(EveryStoreTest, AProgIdClaimedTwiceNamesTheClassRegisteredLast) {
    store_->Register(Record(1, "Maps.Shared"));
    // The spellings differ only in case and so claim the same name. It names class 2, then class 1
    // once that is registered again, then class 2 when class 1 is removed: registering again
    // counts as the latest, and an overridden claim is kept.
    store_->Register(Record(2, "maps.shared"));
    EXPECT_EQ(store_->FindProgId("Maps.Shared"), Record(2, "").clsid);
    store_->Register(Record(1, "Maps.Shared"));
    EXPECT_EQ(store_->FindProgId("Maps.Shared"), Record(1, "").clsid);
    store_->Unregister(Record(1, "").clsid);
    EXPECT_EQ(store_->FindProgId("Maps.Shared"), Record(2, "").clsid);
}

// The last argument names each instance after its kind, as in
// Stores/EveryStoreTest.StartsEmpty/Memory.
INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<RegistrationStore> {
                                    return std::make_unique<platform::MemoryRegistrationStore>();
                                }},
                      StoreKind{"File",
                                [](const std::filesystem::path& directory) -> std::unique_ptr<RegistrationStore> {
                                    return std::make_unique<platform::FileRegistrationStore>(directory / "classes.reg");
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& kind) { return std::string(kind.param.name); });

class FileStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return directory_.Path() / "classes.reg"; }

    // The store is both built and read inside the lambda, so an error from either step is caught.
    // Without one, the result is numbered 0 and fails the caller's comparison too.
    ComError RaisedByReading() const {
        const std::optional<ComError> error =
            support::RaisedError([&] { static_cast<void>(platform::FileRegistrationStore(File()).Records()); });
        EXPECT_TRUE(error) << "no error raised";
        return error.value_or(ComError(0, ""));
    }

    support::ScratchFolder directory_;
};

TEST_F(FileStoreTest, EveryFieldSurvivesAReload) {
    // These values collide with the syntax of the file: outer spaces, =, #, a backslash, line
    // breaks and a bracketed line. The version holds a backslash followed by the letter n, which
    // must not come back as a line break.
    ClassRegistration awkward = Record(1, " Maps.Exporter ");
    awkward.library_path = "/opt/odd dir/a=b\\c\nd\re#f/lib.so";
    awkward.threading_model = "";
    awkward.type_library_version = "1.0\\n";
    awkward.type_library_path = "[{not a section}]";
    const std::vector<ClassRegistration> records{awkward, Record(2, "#Maps.Comment"), Record(3, "Ünïcode.Ñame")};
    {
        // The writer is gone before another store reads the file, so nothing can come from its
        // memory.
        platform::FileRegistrationStore writer(File());
        for (const ClassRegistration& r : records) writer.Register(r);
    }
    EXPECT_EQ(platform::FileRegistrationStore(File()).Records(), records);
}

TEST_F(FileStoreTest, TwoStoresOnOneFileSeeEachOthersChanges) {
    platform::FileRegistrationStore first(File());
    platform::FileRegistrationStore second(File());
    first.Register(Record(1, "Maps.First"));
    // second was built before the change, so it must go by the file as it is now and not as it was
    // at construction.
    EXPECT_EQ(second.FindProgId("Maps.First"), Record(1, "").clsid);
    second.Unregister(Record(1, "").clsid);
    EXPECT_TRUE(first.Records().empty());
}

TEST_F(FileStoreTest, ReadsAHandWrittenFile) {
    WriteFile(File(),
              "# written by hand\r\n"
              "\r\n"
              "[{7B000001-2C1D-4A3B-8192-A3B4C5D6E701}]\r\n"
              "ProgID=Maps.Exporter\r\n"
              "LibraryPath=/opt/servers/lib1.so\r\n"
              "# fields in any order, some left out\r\n"
              "TypeLibVersion=1.0\r\n");
    // Fields the file leaves out keep the defaults of a new ClassRegistration, and the carriage
    // returns must not end up in the values.
    ClassRegistration expected;
    expected.clsid = Record(1, "").clsid;
    expected.library_path = "/opt/servers/lib1.so";
    expected.progid = "Maps.Exporter";
    expected.type_library_version = "1.0";
    EXPECT_EQ(platform::FileRegistrationStore(File()).Records(), std::vector<ClassRegistration>{expected});
}

TEST_F(FileStoreTest, AMissingFileIsAnEmptyStoreAndUnregisteringDoesNotCreateIt) {
    platform::FileRegistrationStore store(File());
    EXPECT_TRUE(store.Records().empty());
    store.Unregister(Record(1, "").clsid);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(FileStoreTest, ChangesReplaceTheFileLeavingNothingElseBehind) {
    platform::FileRegistrationStore store(File());
    store.Register(Record(1, "Maps.First"));
    store.Register(Record(2, "Maps.Second"));
    store.Unregister(Record(1, "").clsid);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) files.push_back(entry.path());
    // Exactly one entry is expected, so a temporary file used for the replacement would have to be
    // gone.
    EXPECT_EQ(files, std::vector<std::filesystem::path>{File()});
}

TEST_F(FileStoreTest, AFileThatCannotBeWrittenRaisesAnErrorNamingIt) {
    // The parent folder does not exist, and Register must raise an error instead of creating it.
    const std::filesystem::path nowhere = directory_.Path() / "missing" / "classes.reg";
    const std::optional<platform::ComError> error =
        support::RaisedError([&] { platform::FileRegistrationStore(nowhere).Register(Record(1, "Maps.First")); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), platform::REGDB_E_WRITEREGDB);
    EXPECT_NE(error->Description().find(nowhere.string()), std::string::npos) << error->Description();
    EXPECT_NE(error->Description().find("No such file or directory"), std::string::npos) << error->Description();
}

TEST_F(FileStoreTest, AFileThatCannotBeReadRaisesAnErrorNamingIt) {
    // A directory at the path makes the read fail, unlike a missing file, which counts as an empty
    // store.
    std::filesystem::create_directory(File());
    const ComError error = RaisedByReading();
    EXPECT_EQ(error.Number(), platform::REGDB_E_READREGDB);
    EXPECT_NE(error.Description().find(File().string()), std::string::npos) << error.Description();
}

TEST_F(FileStoreTest, AMalformedFileRaisesAnErrorNamingTheFileAndLine) {
    const std::string section = "[{7B000001-2C1D-4A3B-8192-A3B4C5D6E701}]\n";
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    // The binary case splits its literal after \x7f, since the E that follows would be read as
    // another hex digit, and passes the length 9 because the text holds zero bytes.
    const Case cases[] = {
        {"not a field", section + "LibraryPath=/lib.so\ngarbage\n", "line 3"},
        {"field before any section", "# comment\nProgID=Maps.First\n", "line 2"},
        {"section naming no CLSID", "[{7B000001-2C1D-4A3B-8192}]\n", "line 1"},
        {"section not closed", "[{7B000001-2C1D-4A3B-8192-A3B4C5D6E701}\n", "line 1"},
        {"unknown field", section + "Colour=red\n", "line 2"},
        {"field name in another case", section + "progid=Maps.First\n", "line 2"},
        {"field given twice", section + "ProgID=A\nProgID=B\n", "line 3"},
        {"class given twice", section + "ProgID=A\n" + section, "line 3"},
        {"type library that is no GUID", section + "TypeLib=1.0\n", "line 2"},
        {"unknown escape", section + "LibraryPath=C:\\lib.so\n", "line 2"},
        {"backslash at the end", section + "LibraryPath=/lib.so\\\n", "line 2"},
        {"binary bytes",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0",
                     9),
         "line 1"},
    };
    for (const Case& c : cases) {
        WriteFile(File(), c.text);
        const ComError error = RaisedByReading();
        EXPECT_EQ(error.Number(), platform::REGDB_E_INVALIDVALUE) << c.name;
        EXPECT_NE(error.Description().find(File().string()), std::string::npos)
            << c.name << ": " << error.Description();
        EXPECT_NE(error.Description().find(c.line), std::string::npos) << c.name << ": " << error.Description();
    }
}

TEST_F(FileStoreTest, AMalformedFileIsLeftAsItIsByAChange) {
    const std::string text = "not a registration file\n";
    WriteFile(File(), text);
    // The error has to come before anything is written, so the file keeps its bytes.
    EXPECT_THROW(platform::FileRegistrationStore(File()).Register(Record(1, "Maps.First")), ComError);
    EXPECT_EQ(FileBytes(File()), text);
}

TEST(CurrentRegistrationStoreTest, IsTheStoreAHostSetAndAnEmptyMemoryStoreAfterNullptr) {
    auto mine = std::make_shared<platform::MemoryRegistrationStore>();
    // No fixture restores the store here, so the one replaced is kept and set back at the end; a
    // failed EXPECT does not return early.
    const std::shared_ptr<RegistrationStore> before = platform::SetRegistrationStore(mine);
    EXPECT_EQ(&platform::CurrentRegistrationStore(), mine.get());
    platform::CurrentRegistrationStore().Register(Record(1, "Maps.First"));
    EXPECT_EQ(mine->Records().size(), 1u);

    EXPECT_EQ(platform::SetRegistrationStore(nullptr), mine);
    EXPECT_NE(&platform::CurrentRegistrationStore(), mine.get());
    EXPECT_TRUE(platform::CurrentRegistrationStore().Records().empty());
    platform::SetRegistrationStore(before);
}

}  // namespace
}  // namespace com_test
