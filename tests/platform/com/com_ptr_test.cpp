/*
 * Checks the reference counting of ComPtr and the interface lookup of the objects it points to.
 * The tests build a Probe with MakeObject, copy, move, detach or convert the pointer, and read the
 * count through References. After each test the fixture expects g_live_probes to be zero, which
 * catches a leak that the counts inside the test did not show. Errors are caught through
 * RaisedError so that their number and text can be compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "platform/com/com_ptr.h"
#include "tests/platform/com/test_interfaces.h"
#include "tests/support/raised_error.h"

namespace com_test {
namespace {

using platform::ComError;
using platform::ComPtr;
using platform::MakeObject;

class ComPtrTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(g_live_probes, 0) << "a probe was not released"; }
};

TEST_F(ComPtrTest, MakeObjectHandsOutTheOnlyReference) {
    const ComPtr<Probe> probe = MakeObject<Probe>();
    EXPECT_EQ(References(probe.Get()), 1u);
    // AddRef and Release are called by hand as a pair; each returns the new count, 2 and then 1,
    // which leaves the pointer's own reference in place.
    EXPECT_EQ(probe->AddRef(), 2u);
    EXPECT_EQ(probe->Release(), 1u);
}

TEST_F(ComPtrTest, CopiesCountAndEachReleasesItsOwn) {
    ComPtr<Probe> probe = MakeObject<Probe>();
    {
        // Inside the block probe, copy and assigned share the object; the end of the block drops
        // two of them, hence 3 and then 1.
        const ComPtr<Probe> copy = probe;
        ComPtr<Probe> assigned;
        assigned = probe;
        EXPECT_EQ(References(probe.Get()), 3u);
    }
    EXPECT_EQ(References(probe.Get()), 1u);
    probe = nullptr;
    EXPECT_FALSE(probe);
    EXPECT_EQ(g_live_probes, 0);
}

TEST_F(ComPtrTest, MovingHandsTheReferenceOverWithoutCounting) {
    ComPtr<Probe> probe = MakeObject<Probe>();
    Probe* const raw = probe.Get();
    ComPtr<Probe> moved = std::move(probe);
    EXPECT_EQ(probe.Get(), nullptr);
    EXPECT_EQ(moved.Get(), raw);
    EXPECT_EQ(References(raw), 1u);

    ComPtr<Probe> target = MakeObject<Probe>();
    // Two probes live before this line. The one target held loses its only reference here, leaving
    // 1.
    target = std::move(moved);
    EXPECT_EQ(g_live_probes, 1) << "the object assigned over is released";
    EXPECT_EQ(References(raw), 1u);
}

TEST_F(ComPtrTest, AssigningReleasesTheObjectAssignedOver) {
    ComPtr<Probe> first = MakeObject<Probe>();
    const ComPtr<Probe> second = MakeObject<Probe>();
    first = second;
    EXPECT_EQ(g_live_probes, 1);
    EXPECT_EQ(References(second.Get()), 2u);
}

TEST_F(ComPtrTest, SelfAssignmentKeepsTheObject) {
    ComPtr<Probe> probe = MakeObject<Probe>();
    const ComPtr<Probe>& same = probe;
    // The count is 1, so releasing the old object before counting the new one would destroy it
    // here.
    probe = same;
    EXPECT_EQ(References(probe.Get()), 1u);
}

TEST_F(ComPtrTest, AttachAdoptsAndDetachGivesUpWithoutCounting) {
    ComPtr<Probe> probe = MakeObject<Probe>();
    Probe* const raw = probe.Detach();
    EXPECT_FALSE(probe);
    EXPECT_EQ(References(raw), 1u);
    // Between Detach and Attach no pointer object owns the reference; without the Attach the probe
    // would stay alive and TearDown would fail.
    const ComPtr<Probe> adopted = ComPtr<Probe>::Attach(raw);
    EXPECT_EQ(References(raw), 1u);
}

TEST_F(ComPtrTest, ConvertingToABaseInterfaceCounts) {
    const ComPtr<IDerived> derived = MakeObject<Probe>();
    const ComPtr<IBase> base = derived;
    EXPECT_EQ(References(base.Get()), 2u);
    EXPECT_EQ(base->BaseValue(), 1);
}

TEST_F(ComPtrTest, QueryInterfaceHandsOutTheSubobjectOfEachInterfaceAndItsBases) {
    const ComPtr<Probe> probe = MakeObject<Probe>();
    // Pointers are compared as void*, so each expected value is cast to its interface first: the
    // cast yields the address of that base subobject, which can differ from the address of the
    // Probe.
    struct Case {
        platform::GUID iid;
        void* expected;
    };
    const Case cases[] = {
        {IDerived::iid, static_cast<IDerived*>(probe.Get())},
        {IBase::iid, static_cast<IBase*>(static_cast<IDerived*>(probe.Get()))},
        {IOther::iid, static_cast<IOther*>(probe.Get())},
    };
    for (const Case& c : cases) {
        void* object = nullptr;
        ASSERT_EQ(probe->QueryInterface(c.iid, &object), platform::S_OK) << platform::GuidToString(c.iid);
        EXPECT_EQ(object, c.expected) << platform::GuidToString(c.iid);
        EXPECT_EQ(References(probe.Get()), 2u);
        // Gives back the reference QueryInterface added, so the count is 2 again in the next
        // round.
        probe->Release();
    }
    EXPECT_EQ(probe.As<IBase>()->BaseValue(), 1);
    EXPECT_EQ(probe.As<IDerived>()->DerivedValue(), 2);
    EXPECT_EQ(probe.As<IOther>()->OtherValue(), 3);
}

TEST_F(ComPtrTest, EveryInterfaceAnswersWithTheSameIUnknown) {
    const ComPtr<Probe> probe = MakeObject<Probe>();
    const ComPtr<IOther> other = probe.As<IOther>();
    const ComPtr<IBase> base = probe.As<IBase>();
    // The two interfaces sit at different addresses in one object, so unequal pointers do not mean
    // different objects; what each returns for IUnknown settles it.
    EXPECT_NE(static_cast<void*>(other.Get()), static_cast<void*>(base.Get()));
    EXPECT_EQ(other.As<platform::IUnknown>().Get(), base.As<platform::IUnknown>().Get());
    EXPECT_TRUE(platform::SameObject(other, base));
    EXPECT_FALSE(platform::SameObject(other, MakeObject<Probe>()));
}

TEST_F(ComPtrTest, AnInterfaceNotImplementedIsRefusedWithoutCounting) {
    const ComPtr<Probe> probe = MakeObject<Probe>();
    // Starts out non-null, so the nullptr found below must have been written by the refused call.
    void* object = probe.Get();
    EXPECT_EQ(probe->QueryInterface(IMissing::iid, &object), platform::E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // IBase is implemented, so the error comes from the null out pointer alone.
    EXPECT_EQ(probe->QueryInterface(IBase::iid, nullptr), platform::E_POINTER);
    EXPECT_EQ(References(probe.Get()), 1u);
    EXPECT_FALSE(probe.TryAs<IMissing>());
    EXPECT_FALSE(probe.Is<IMissing>());
    EXPECT_TRUE(probe.Is<IBase>());
}

TEST_F(ComPtrTest, TakingAsAnInterfaceNotImplementedRaisesTypeMismatch) {
    const ComPtr<Probe> probe = MakeObject<Probe>();
    const std::optional<platform::ComError> error =
        support::RaisedError([&] { static_cast<void>(probe.As<IMissing>()); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), 13);
    EXPECT_EQ(error->Description(), "Type mismatch");
    EXPECT_EQ(References(probe.Get()), 1u);
}

TEST_F(ComPtrTest, AnEmptyReferenceStaysEmptyWhenTakenAsAnother) {
    const ComPtr<IOther> empty;
    EXPECT_FALSE(empty.As<IBase>());
    EXPECT_FALSE(empty.Is<IBase>());
}

TEST_F(ComPtrTest, UsingAnEmptyReferenceRaisesObjectNotSet) {
    const ComPtr<IOther> empty;
    const std::optional<platform::ComError> error =
        support::RaisedError([&] { static_cast<void>(empty->OtherValue()); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), 91);
    EXPECT_EQ(error->Description(), "Object variable or With block variable not set");
    // Dereferencing with * is checked just as -> is.
    EXPECT_THROW(static_cast<void>(*empty), ComError);
}

}  // namespace
}  // namespace com_test
