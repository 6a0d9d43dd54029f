#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace qgishost {

// The 32-bit window handles that the platform passes around (IApplication.hWnd, the owner given
// to a progress dialog) for Qt's widgets, whose own window ids do not fit in 32 bits on X11.
class WindowHandles {
public:
    // The handle of `window`, the same each time for the same widget; never 0.
    std::int32_t HandleOf(QWidget* window);
    // The widget a handle stands for; nullptr for 0, for a handle never given out and for a
    // widget that has been destroyed since.
    QWidget* WindowOf(std::int32_t handle) const;

private:
    std::vector<QPointer<QWidget>> windows_;  // handle n is windows_[n - 1]
};

}  // namespace qgishost
