/*
 * Drives ClassFactoryFor through IClassFactory and checks what CreateInstance returns, what it
 * leaves in the result pointer, and how a ServerLifetime counts locks and objects. The fixture
 * makes a factory for Probe without a server; tests that need a server or a failing class build
 * their own factory. Where a refusal has to clear the result pointer, the test starts it at a
 * non-null address, so a null seen afterwards must have been written by the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "platform/com/class_factory.h"
#include "platform/com/com_error.h"
#include "tests/platform/com/test_interfaces.h"

namespace com_test {
namespace {

using platform::ComPtr;
using platform::HRESULT;
using platform::IClassFactory;
using platform::MakeObject;

// What the next FailingObject's constructor throws.
std::function<void()> g_construction_failure;

class FailingObject final : public platform::ComObject<IOther> {
public:
    // The function must be set before an object is made: calling an empty std::function throws
    // std::bad_function_call instead of the failure under test.
    FailingObject() { g_construction_failure(); }
    int OtherValue() override { return 0; }
};

class ClassFactoryTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed, so a probe still counted here has a
    // reference nobody let go of.
    void TearDown() override { EXPECT_EQ(g_live_probes, 0) << "a probe was not released"; }

    ComPtr<IClassFactory> probes_ = MakeObject<platform::ClassFactoryFor<Probe>>();
};

TEST_F(ClassFactoryTest, CreatesAnObjectAndHandsOutTheInterfaceAskedFor) {
    void* object = nullptr;
    ASSERT_EQ(probes_->CreateInstance(nullptr, IBase::iid, &object), platform::S_OK);
    // CreateInstance hands over a reference that is already counted. Attach adopts it without
    // adding one, which is why the count below is 1.
    const auto base = ComPtr<IBase>::Attach(static_cast<IBase*>(object));
    EXPECT_EQ(base->BaseValue(), 1);
    EXPECT_EQ(References(base.Get()), 1u);
}

TEST_F(ClassFactoryTest, RefusesAggregationWithoutMakingAnObject) {
    const ComPtr<Probe> outer = MakeObject<Probe>();
    void* object = outer.Get();
    EXPECT_EQ(probes_->CreateInstance(static_cast<IOther*>(outer.Get()), platform::IUnknown::iid, &object),
              platform::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    // The one live probe is `outer` itself; a count of 2 would mean the factory had made an object
    // before refusing.
    EXPECT_EQ(g_live_probes, 1);
}

TEST_F(ClassFactoryTest, AnInterfaceTheClassLacksLeavesNoObjectBehind) {
    void* object = probes_.Get();
    EXPECT_EQ(probes_->CreateInstance(nullptr, IMissing::iid, &object), platform::E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_live_probes, 0);
}

TEST_F(ClassFactoryTest, RefusesANullResultPointer) {
    EXPECT_EQ(probes_->CreateInstance(nullptr, IBase::iid, nullptr), platform::E_POINTER);
    EXPECT_EQ(g_live_probes, 0);
}

TEST_F(ClassFactoryTest, TurnsEveryExceptionOfConstructionIntoAnHresult) {
    struct Case {
        const char* name;
        std::function<void()> failure;
        HRESULT expected;
    };
    // A runtime error number lands in the low 16 bits, so 7 becomes 0x800A0007, while an error
    // that already carries an HRESULT keeps it. The thrown int does not derive from
    // std::exception, so only a catch-all handler can turn it into E_FAIL.
    const Case cases[] = {
        {"runtime error", [] { throw platform::ComError(platform::kOutOfMemory); }, static_cast<HRESULT>(0x800A0007u)},
        {"host HRESULT", [] { throw platform::ComError(platform::E_NOTIMPL, "not here"); }, platform::E_NOTIMPL},
        {"bad_alloc", [] { throw std::bad_alloc(); }, platform::E_OUTOFMEMORY},
        {"standard exception", [] { throw std::runtime_error("broken"); }, platform::E_FAIL},
        {"anything else", [] { throw 42; }, platform::E_FAIL},
    };
    const ComPtr<IClassFactory> factory = MakeObject<platform::ClassFactoryFor<FailingObject>>();
    for (const Case& c : cases) {
        g_construction_failure = c.failure;
        void* object = factory.Get();
        EXPECT_EQ(factory->CreateInstance(nullptr, IOther::iid, &object), c.expected) << c.name;
        EXPECT_EQ(object, nullptr) << c.name;
    }
    g_construction_failure = nullptr;
}

TEST_F(ClassFactoryTest, LocksHoldTheServerOfTheFactory) {
    platform::ServerLifetime server;
    // The factory keeps using the server, so the server is declared first and is destroyed last.
    const ComPtr<IClassFactory> factory = MakeObject<platform::ClassFactoryFor<Probe>>(&server);
    EXPECT_EQ(server.CanUnloadNow(), platform::S_OK);
    EXPECT_EQ(factory->LockServer(true), platform::S_OK);
    EXPECT_EQ(factory->LockServer(true), platform::S_OK);
    EXPECT_EQ(server.CanUnloadNow(), platform::S_FALSE);
    EXPECT_EQ(factory->LockServer(false), platform::S_OK);
    // Two locks were taken and one let go, so one still holds the server.
    EXPECT_EQ(server.CanUnloadNow(), platform::S_FALSE);
    EXPECT_EQ(factory->LockServer(false), platform::S_OK);
    EXPECT_EQ(server.CanUnloadNow(), platform::S_OK);
    EXPECT_EQ(factory->LockServer(false), platform::E_UNEXPECTED) << "no lock is left to let go of";
    // The refused unlock must leave the count at zero rather than wrap it around.
    EXPECT_EQ(server.Locks(), 0u);
}

TEST_F(ClassFactoryTest, ObjectsHoldTheirServerWhileTheyLive) {
    platform::ServerLifetime server;
    {
        // Both holds end with this block, before the server is asked again.
        const platform::ServerLifetime::ObjectHold first(server);
        const platform::ServerLifetime::ObjectHold second(server);
        EXPECT_EQ(server.LiveObjects(), 2u);
        EXPECT_EQ(server.CanUnloadNow(), platform::S_FALSE);
    }
    EXPECT_EQ(server.CanUnloadNow(), platform::S_OK);
}

}  // namespace
}  // namespace com_test
