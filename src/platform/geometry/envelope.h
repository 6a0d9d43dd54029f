#pragma once

#include <limits>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/geometry/geometry.h"

namespace platform {

// An axis-aligned rectangle in map units. A new envelope is empty: its corners are not set and
// its Width and Height are NaN. It becomes non-empty once all four corners hold numbers.
struct IEnvelope : IGeometry {
    static constexpr GUID iid = PlatformIid(0x0101);
    using base = IGeometry;

    virtual double XMin() = 0;
    virtual void PutXMin(double value) = 0;
    virtual double XMax() = 0;
    virtual void PutXMax(double value) = 0;
    virtual double YMin() = 0;
    virtual void PutYMin(double value) = 0;
    virtual double YMax() = 0;
    virtual void PutYMax(double value) = 0;

    // XMax - XMin and YMax - YMin, as they stand: negative when the envelope is inverted.
    virtual double Width() = 0;
    virtual double Height() = 0;

    virtual void PutCoords(double xmin, double ymin, double xmax, double ymax) = 0;

protected:
    ~IEnvelope() = default;
};

// The platform's envelope, creatable by clsid or progid once a host registers it.
class Envelope final : public ComObject<IEnvelope> {
public:
    static constexpr GUID clsid = PlatformIid(0x0180);
    static constexpr const char* progid = "Platform.Envelope";

    bool IsEmpty() override;
    void SetEmpty() override;
    double XMin() override;
    void PutXMin(double value) override;
    double XMax() override;
    void PutXMax(double value) override;
    double YMin() override;
    void PutYMin(double value) override;
    double YMax() override;
    void PutYMax(double value) override;
    double Width() override;
    double Height() override;
    void PutCoords(double xmin, double ymin, double xmax, double ymax) override;

private:
    // An unset coordinate; NaN makes every result computed from it NaN as well.
    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    double xmin_ = kUnset, ymin_ = kUnset, xmax_ = kUnset, ymax_ = kUnset;
};

ComPtr<IEnvelope> NewEnvelope();

}  // namespace platform
