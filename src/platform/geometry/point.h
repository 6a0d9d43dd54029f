#pragma once

#include <limits>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/geometry/geometry.h"

namespace platform {

// A point shape in map units. A new point is empty until both coordinates hold numbers.
struct IPoint : IGeometry {
    static constexpr GUID iid = PlatformIid(0x0103);
    using base = IGeometry;

    virtual double X() = 0;
    virtual void PutX(double value) = 0;
    virtual double Y() = 0;
    virtual void PutY(double value) = 0;
    virtual void PutCoords(double x, double y) = 0;

protected:
    ~IPoint() = default;
};

// The platform's point, creatable by clsid or progid once a host registers it.
class Point final : public ComObject<IPoint> {
public:
    static constexpr GUID clsid = PlatformIid(0x0181);
    static constexpr const char* progid = "Platform.Point";

    bool IsEmpty() override;
    void SetEmpty() override;
    double X() override;
    void PutX(double value) override;
    double Y() override;
    void PutY(double value) override;
    void PutCoords(double x, double y) override;

private:
    // An unset coordinate; NaN makes every result computed from it NaN as well.
    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    double x_ = kUnset, y_ = kUnset;
};

ComPtr<IPoint> NewPoint();

}  // namespace platform
