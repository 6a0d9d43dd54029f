#include "platform/classes/platform_classes.h"

#include <new>

#include "platform/carto/feedback.h"
#include "platform/com/class_table.h"
#include "platform/forms/common_dialog.h"
#include "platform/framework/progress_dialog.h"
#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"
#include "platform/geometry/point.h"
#include "platform/raster/pixel_block_cursor.h"
#include "platform/runtime/file_system_object.h"

namespace platform {
namespace {

// The factory of a class whose objects a function makes.
template <auto kMake>
class MakerFactory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, const GUID& id, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        try {
            auto instance = kMake();
            return instance->QueryInterface(id, object);
        } catch (const ComError& error) {
            return error.ToHresult();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }
    HRESULT LockServer(bool) override { return S_OK; }
};

template <auto kMake>
void RegisterMade(const GUID& clsid, const char* progid) {
    RegisterClass(clsid, progid, ComPtr<IClassFactory>(MakeObject<MakerFactory<kMake>>()));
}

}  // namespace

void RegisterPlatformClasses() {
    RegisterClass<Envelope>(Envelope::clsid, Envelope::progid);
    RegisterClass<Point>(Point::clsid, Point::progid);
    RegisterClass<DblPnt>(DblPnt::clsid, DblPnt::progid);
    RegisterClass<PixelBlockCursor>(PixelBlockCursor::clsid, PixelBlockCursor::progid);
    RegisterMade<&NewCancelTracker>(CancelTrackerClass::clsid, CancelTrackerClass::progid);
    RegisterMade<&NewProgressDialogFactory>(ProgressDialogFactoryClass::clsid, ProgressDialogFactoryClass::progid);
    RegisterMade<&NewNewEnvelopeFeedback>(NewEnvelopeFeedbackClass::clsid, NewEnvelopeFeedbackClass::progid);
    RegisterMade<&NewFileSystemObject>(FileSystemObject::clsid, FileSystemObject::progid);
    RegisterMade<&NewCommonDialog>(CommonDialogClass::clsid, CommonDialogClass::progid);
}

void UnregisterPlatformClasses() {
    for (const GUID& clsid : {Envelope::clsid, Point::clsid, DblPnt::clsid, PixelBlockCursor::clsid,
                              CancelTrackerClass::clsid, ProgressDialogFactoryClass::clsid,
                              NewEnvelopeFeedbackClass::clsid, FileSystemObject::clsid, CommonDialogClass::clsid}) {
        UnregisterClass(clsid);
    }
}

}  // namespace platform
