/*
 * Fills the class table with a factory for each creatable platform class and takes the same
 * classes out again. Types that can be named here are registered directly, while the others go
 * through RegisterMade, which wraps their maker function in a class factory.
 */
#include "platform/classes/platform_classes.h"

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

// Calls a function that makes an object of a platform class.
template <auto kMake>
struct CallMaker {
    // The maker is a template argument, not a member, because ClassFactoryOf creates its callable
    // with Make{}() and can pass it nothing.
    auto operator()() const { return kMake(); }
};

template <auto kMake>
void RegisterMade(const GUID& clsid, const char* progid) {
    // The factory gets no server lifetime, so its LockServer answers S_OK and holds nothing.
    RegisterClass(clsid, progid, ComPtr<IClassFactory>(MakeObject<ClassFactoryOf<CallMaker<kMake>>>()));
}

}  // namespace

void RegisterPlatformClasses() {
    RegisterClass<Envelope>(Envelope::clsid, Envelope::progid);
    RegisterClass<Point>(Point::clsid, Point::progid);
    RegisterClass<DblPnt>(DblPnt::clsid, DblPnt::progid);
    RegisterClass<PixelBlockCursor>(PixelBlockCursor::clsid, PixelBlockCursor::progid);
    RegisterMade<&NewCancelTracker>(CancelTrackerClass::clsid, CancelTrackerClass::progid);
    RegisterMade<&NewProgressDialogFactory>(ProgressDialogFactoryClass::clsid, ProgressDialogFactoryClass::progid);
    // The implementing class sits in an unnamed namespace of its own source, so only its maker
    // function can be reached from here.
    RegisterMade<&NewNewEnvelopeFeedback>(NewEnvelopeFeedbackClass::clsid, NewEnvelopeFeedbackClass::progid);
    RegisterMade<&NewFileSystemObject>(FileSystemObject::clsid, FileSystemObject::progid);
    RegisterMade<&NewCommonDialog>(CommonDialogClass::clsid, CommonDialogClass::progid);
}

void UnregisterPlatformClasses() {
    // Has to list the same classes as RegisterPlatformClasses: one added only there would stay in
    // the table after this call.
    for (const GUID& clsid : {Envelope::clsid, Point::clsid, DblPnt::clsid, PixelBlockCursor::clsid,
                              CancelTrackerClass::clsid, ProgressDialogFactoryClass::clsid,
                              NewEnvelopeFeedbackClass::clsid, FileSystemObject::clsid, CommonDialogClass::clsid}) {
        UnregisterClass(clsid);
    }
}

}  // namespace platform
