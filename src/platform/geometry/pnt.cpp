/*
 * Stores and returns two doubles exactly as given, calling HostCall before each access; there is
 * no unset state, so a new pair cannot be told from one set to (0, 0).
 */
#include "platform/geometry/pnt.h"

#include "platform/com/host_call.h"

namespace platform {

double DblPnt::X() {
    HostCall("IPnt.X");
    return x_;
}

void DblPnt::PutX(double value) {
    HostCall("IPnt.PutX");
    x_ = value;
}

double DblPnt::Y() {
    HostCall("IPnt.Y");
    return y_;
}

void DblPnt::PutY(double value) {
    HostCall("IPnt.PutY");
    y_ = value;
}

void DblPnt::SetCoords(double x, double y) {
    HostCall("IPnt.SetCoords");
    x_ = x;
    y_ = y;
}

ComPtr<IPnt> NewDblPnt() { return MakeObject<DblPnt>(); }

}  // namespace platform
