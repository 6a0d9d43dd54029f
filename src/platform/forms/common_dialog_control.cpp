/*
 * Builds the form control around a common-dialog object of its own.
 */
#include "platform/forms/common_dialog_control.h"

namespace platform {

CommonDialog::CommonDialog(const ControlSite& site) : Control(site, kKind), object_(NewCommonDialog()) {}

}  // namespace platform
