/*
 * Stores two coordinates, with NaN standing for one that is not set, and derives emptiness from
 * them.
 */
#include "platform/geometry/point.h"

#include <cmath>

#include "platform/com/host_call.h"

namespace platform {

bool Point::IsEmpty() {
    HostCall("IGeometry.IsEmpty");
    // Setting X alone leaves the point empty; it takes a number in both, and a NaN put later
    // empties it again.
    return std::isnan(x_) || std::isnan(y_);
}

void Point::SetEmpty() {
    HostCall("IGeometry.SetEmpty");
    x_ = y_ = kUnset;
}

double Point::X() {
    HostCall("IPoint.X");
    return x_;
}

void Point::PutX(double value) {
    HostCall("IPoint.PutX");
    x_ = value;
}

double Point::Y() {
    HostCall("IPoint.Y");
    return y_;
}

void Point::PutY(double value) {
    HostCall("IPoint.PutY");
    y_ = value;
}

void Point::PutCoords(double x, double y) {
    HostCall("IPoint.PutCoords");
    x_ = x;
    y_ = y;
}

ComPtr<IPoint> NewPoint() { return MakeObject<Point>(); }

}  // namespace platform
