#pragma once

#include <cstdint>
#include <string>

#include "platform/com/com_ptr.h"

namespace platform {

// Lets a long run ask whether the user has cancelled it.
struct ITrackCancel : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0401);
    using base = IUnknown;

    // False once the user has cancelled. A host may keep its windows responsive while asked.
    virtual bool Continue() = 0;
    virtual void Cancel() = 0;
    virtual void Reset() = 0;

protected:
    ~ITrackCancel() = default;
};

struct IProgressor : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0402);
    using base = IUnknown;

    virtual void PutMessage(const std::string& message) = 0;
    virtual void Show() = 0;
    virtual void Step() = 0;
    virtual void Hide() = 0;

protected:
    ~IProgressor() = default;
};

struct IStepProgressor : IProgressor {
    static constexpr GUID iid = PlatformIid(0x0403);
    using base = IProgressor;

    virtual void PutMinRange(std::int32_t value) = 0;
    virtual void PutMaxRange(std::int32_t value) = 0;
    virtual void PutStepValue(std::int32_t value) = 0;

protected:
    ~IStepProgressor() = default;
};

struct IProgressDialog2 : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0404);
    using base = IUnknown;

    virtual void PutCancelEnabled(bool enabled) = 0;
    virtual void PutTitle(const std::string& title) = 0;
    virtual void PutDescription(const std::string& description) = 0;
    virtual void PutAnimation(std::int32_t animation) = 0;

protected:
    ~IProgressDialog2() = default;
};

struct IProgressDialogFactory : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0405);
    using base = IUnknown;

    // A new progress dialog, not yet shown, whose Cancel button reaches `tracker`.
    virtual ComPtr<IStepProgressor> Create(ITrackCancel* tracker, std::int32_t window) = 0;

protected:
    ~IProgressDialogFactory() = default;
};

}  // namespace platform
