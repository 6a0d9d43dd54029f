#pragma once

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

namespace platform {

// A plain pair of doubles, not a shape: a cell position, a block size or a cell size. A new one
// holds (0, 0).
struct IPnt : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0102);
    using base = IUnknown;

    virtual double X() = 0;
    virtual void PutX(double value) = 0;
    virtual double Y() = 0;
    virtual void PutY(double value) = 0;
    virtual void SetCoords(double x, double y) = 0;

protected:
    ~IPnt() = default;
};

// The platform's pair of doubles, creatable by clsid or progid once a host registers it.
class DblPnt final : public ComObject<IPnt> {
public:
    static constexpr GUID clsid = PlatformIid(0x0182);
    static constexpr const char* progid = "Platform.DblPnt";

    double X() override;
    void PutX(double value) override;
    double Y() override;
    void PutY(double value) override;
    void SetCoords(double x, double y) override;

private:
    double x_ = 0.0, y_ = 0.0;
};

ComPtr<IPnt> NewDblPnt();

}  // namespace platform
