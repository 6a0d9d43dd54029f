/*
 * Maps widgets to handles by their position in a list that only grows, so a handle is not given to
 * another widget later.
 */
#include "hosts/qgis/carto/window_handles.h"

#include <algorithm>
#include <cassert>

namespace qgishost {

std::int32_t WindowHandles::HandleOf(QWidget* window) {
    assert(window != nullptr);
    auto known = std::find_if(windows_.begin(), windows_.end(),
                              [window](const QPointer<QWidget>& w) { return w.data() == window; });
    // A destroyed widget's entry reads null, so a new widget at the same address gets a new
    // handle.
    if (known == windows_.end()) known = windows_.insert(windows_.end(), QPointer<QWidget>(window));
    return static_cast<std::int32_t>(known - windows_.begin()) + 1;
}

QWidget* WindowHandles::WindowOf(std::int32_t handle) const {
    if (handle < 1 || static_cast<std::size_t>(handle) > windows_.size()) return nullptr;
    return windows_[static_cast<std::size_t>(handle) - 1].data();
}

}  // namespace qgishost
