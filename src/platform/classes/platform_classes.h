#pragma once

namespace platform {

// Enters the platform's own creatable classes into the process's class table: Envelope, Point,
// DblPnt, PixelBlockCursor, CancelTracker, ProgressDialogFactory, NewEnvelopeFeedback, the
// scripting file-system object and the common dialog. Entering them again replaces them.
void RegisterPlatformClasses();
void UnregisterPlatformClasses();

}  // namespace platform
