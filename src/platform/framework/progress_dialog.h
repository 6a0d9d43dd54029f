#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/framework/progressor.h"

namespace platform {

// The platform's creatable progress classes: a cancel tracker and a factory of progress dialogs
// that a host's ProgressBackend presents.
struct CancelTrackerClass {
    static constexpr GUID clsid = PlatformIid(0x0481);
    static constexpr const char* progid = "Platform.CancelTracker";
};
struct ProgressDialogFactoryClass {
    static constexpr GUID clsid = PlatformIid(0x0482);
    static constexpr const char* progid = "Platform.ProgressDialogFactory";
};

ComPtr<ITrackCancel> NewCancelTracker();
ComPtr<IProgressDialogFactory> NewProgressDialogFactory();

}  // namespace platform
