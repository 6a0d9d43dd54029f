#pragma once

#include <thread>

// Process-wide marks of the hosts that run the add-in, kept in the platform library so that every
// door in a process (a QGIS plugin, a GDAL driver, a Processing provider, each its own binary)
// sees the same ones.
namespace platform {

// The thread on which the running host session was started; a default id when none runs.
std::thread::id HostSessionThread() noexcept;
// Marks a session started on the calling thread: false, marking nothing, when one runs already.
bool MarkHostSession() noexcept;
// Marks the session gone.
void UnmarkHostSession() noexcept;

// The process's one place for an export: true when it was free and is now taken by the caller,
// who gives it back with ReleaseExportPlace.
bool TakeExportPlace() noexcept;
void ReleaseExportPlace() noexcept;

}  // namespace platform
