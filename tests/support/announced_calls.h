#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "hosts/headless/faults/fault_injector.h"
#include "platform/com/com_error.h"

namespace support {

// A member of a host object, by the name of the host call it announces, and a call of it.
struct AnnouncedCall {
    const char* member;
    std::function<void()> call;
};

// Each member announces its host call before it does anything, so that the fault injector can make
// that call fail: made to fail, the first call of each raises a ComError and names its member.
inline void ExpectEachAnnouncesItsCall(std::initializer_list<AnnouncedCall> calls) {
    for (const AnnouncedCall& c : calls) {
        SCOPED_TRACE(c.member);
        headless::FaultInjector injector;
        injector.FailCall(1);
        EXPECT_THROW(c.call(), platform::ComError);
        EXPECT_EQ(injector.FailedCall(), c.member);
    }
}

}  // namespace support
