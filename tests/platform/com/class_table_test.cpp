/*
 * Creates COM objects by ProgID and by CLSID, and checks which class is made, which error is
 * raised and how many references are left. A test registers Probe, or a class whose constructor
 * throws, and then calls CreateObject or CreateInstance. The class table outlives a test, so the
 * fixture removes its entries in TearDown, while store_ swaps in an empty registration store for
 * the table to fall back on. By then g_live_probes must be back at zero.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "tests/platform/com/scoped_store.h"
#include "tests/platform/com/test_interfaces.h"
#include "tests/support/raised_error.h"

namespace com_test {
namespace {

using platform::ComError;
using platform::GUID;

constexpr GUID kProbeClass{0x3C2D9E10, 0x1A4B, 0x4E5F, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x01}};
constexpr GUID kOtherClass{0x3C2D9E10, 0x1A4B, 0x4E5F, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x02}};
constexpr GUID kUnknownClass{0x3C2D9E10, 0x1A4B, 0x4E5F, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x03}};

// The constructor throws, so no instance ever exists; a creation that raises kOutOfMemory shows
// that this class, and not Probe, was chosen.
class OutOfMemoryObject final : public platform::ComObject<IOther> {
public:
    OutOfMemoryObject() { throw ComError(platform::kOutOfMemory); }
    int OtherValue() override { return 0; }
};

// Each test starts with an empty store and leaves the class table as it found it.
class ClassTableTest : public ::testing::Test {
protected:
    // Unregisters both classes whether or not the test registered them, so a test may leave either
    // in the table, even when an ASSERT ends it early.
    void TearDown() override {
        platform::UnregisterClass(kProbeClass);
        platform::UnregisterClass(kOtherClass);
        EXPECT_EQ(g_live_probes, 0) << "a probe was not released";
    }

    // Returns an error numbered 0 when nothing was raised, so the caller's comparisons fail too
    // instead of reading an empty optional. The check is EXPECT_TRUE because ASSERT_TRUE needs a
    // function returning void.
    static ComError RaisedByCreateObject(const std::string& progid) {
        const std::optional<ComError> error =
            support::RaisedError([&] { static_cast<void>(platform::CreateObject(progid)); });
        EXPECT_TRUE(error) << progid << ": no error raised";
        return error.value_or(ComError(0, ""));
    }

    ScopedRegistrationStore store_;
};

TEST_F(ClassTableTest, CreateObjectFindsTheProgIdWhateverTheCaseOfItsLetters) {
    platform::RegisterClass<Probe>(kProbeClass, "Test.ProbeObject");
    for (const char* progid : {"Test.ProbeObject", "test.probeobject", "TEST.PROBEOBJECT", "tEsT.pRoBeObJeCt"}) {
        const platform::ComPtr<platform::IUnknown> object = platform::CreateObject(progid);
        ASSERT_TRUE(object) << progid;
        EXPECT_EQ(object.As<IOther>()->OtherValue(), 3) << progid;
        // The reference taken by As ended with its temporary on the line above, so object holds
        // the only one.
        EXPECT_EQ(References(object.Get()), 1u) << progid;
    }
}

TEST_F(ClassTableTest, AProgIdKnownNowhereCannotBeCreated) {
    platform::RegisterClass<Probe>(kProbeClass, "Test.ProbeObject");
    for (const char* progid : {"Test.ProbeObjec", "Test.ProbeObjects", "Test.Probe Object", ""}) {
        const ComError error = RaisedByCreateObject(progid);
        EXPECT_EQ(error.Number(), 429) << progid;
        EXPECT_EQ(error.Description(), "ActiveX component can't create object") << progid;
    }
}

TEST_F(ClassTableTest, CreateInstanceTakesTheNewObjectAsTheInterfaceAskedFor) {
    platform::RegisterClass<Probe>(kProbeClass, "");
    const platform::ComPtr<IBase> base = platform::CreateInstance<IBase>(kProbeClass);
    EXPECT_EQ(base->BaseValue(), 1);
    EXPECT_EQ(References(base.Get()), 1u);
}

TEST_F(ClassTableTest, CreateInstanceOfAnInterfaceTheClassLacksRaisesNoInterface) {
    platform::RegisterClass<Probe>(kProbeClass, "");
    // A probe built before the refusal must be released by the failing call, or the count in
    // TearDown is off.
    const std::optional<platform::ComError> error =
        support::RaisedError([&] { static_cast<void>(platform::CreateInstance<IMissing>(kProbeClass)); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), platform::E_NOINTERFACE);
}

TEST_F(ClassTableTest, AClassKnownNowhereIsNotRegistered) {
    // Asks for IUnknown, so the failure is about the class and not about an interface it lacks.
    const std::optional<platform::ComError> error =
        support::RaisedError([&] { static_cast<void>(platform::CreateInstance<platform::IUnknown>(kUnknownClass)); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), platform::REGDB_E_CLASSNOTREG);
    EXPECT_NE(error->Description().find(platform::GuidToString(kUnknownClass)), std::string::npos)
        << error->Description();
}

TEST_F(ClassTableTest, UnregisteringRemovesTheClassByEitherName) {
    platform::RegisterClass<Probe>(kProbeClass, "Test.ProbeObject");
    platform::UnregisterClass(kProbeClass);
    EXPECT_EQ(RaisedByCreateObject("Test.ProbeObject").Number(), 429);
    EXPECT_THROW(static_cast<void>(platform::CreateInstance<IBase>(kProbeClass)), ComError);
}

TEST_F(ClassTableTest, RegisteringAClassAgainReplacesItsEntry) {
    // Entries are keyed by CLSID, so the second call for kProbeClass drops "Test.OldName" together
    // with the old entry.
    platform::RegisterClass<Probe>(kProbeClass, "Test.OldName");
    platform::RegisterClass<Probe>(kProbeClass, "Test.NewName");
    EXPECT_EQ(RaisedByCreateObject("Test.OldName").Number(), 429);
    EXPECT_TRUE(platform::CreateObject("Test.NewName"));
}

TEST_F(ClassTableTest, AProgIdClaimedTwiceNamesTheClassRegisteredLast) {
    platform::RegisterClass<Probe>(kProbeClass, "Test.Shared");
    // The two classes now share a ProgID. The number kOutOfMemory means kOtherClass was tried;
    // once that is unregistered, the earlier claim of kProbeClass counts again.
    platform::RegisterClass<OutOfMemoryObject>(kOtherClass, "Test.Shared");
    EXPECT_EQ(RaisedByCreateObject("Test.Shared").Number(), platform::kOutOfMemory);
    platform::UnregisterClass(kOtherClass);
    EXPECT_TRUE(platform::CreateObject("Test.Shared"));
}

TEST_F(ClassTableTest, ARuntimeErrorOfConstructionKeepsItsNumberAndText) {
    platform::RegisterClass<OutOfMemoryObject>(kOtherClass, "Test.OutOfMemory");
    const ComError error = RaisedByCreateObject("Test.OutOfMemory");
    EXPECT_EQ(error.Number(), 7);
    EXPECT_EQ(error.Description(), "Out of memory");
}

TEST_F(ClassTableTest, TheTableComesBeforeTheStore) {
    platform::ClassRegistration record;
    record.clsid = kProbeClass;
    // No such library exists, so creation can succeed only through the factory in the table.
    record.library_path = "/nonexistent/libnothing.so";
    record.progid = "Test.FromTheStore";
    platform::CurrentRegistrationStore().Register(record);
    platform::RegisterClass<Probe>(kProbeClass, "Test.FromTheTable");

    EXPECT_TRUE(platform::CreateInstance<IBase>(kProbeClass));
    // The store's ProgID names the class, which the table then makes.
    EXPECT_TRUE(platform::CreateObject("test.fromthestore"));
}

TEST_F(ClassTableTest, AClassNeedsAFactory) {
    // The refused call must leave no entry behind, or the ProgID would be found with no factory to
    // call.
    EXPECT_THROW(platform::RegisterClass(kProbeClass, "Test.Nothing", nullptr), ComError);
    EXPECT_EQ(RaisedByCreateObject("Test.Nothing").Number(), 429);
}

}  // namespace
}  // namespace com_test
