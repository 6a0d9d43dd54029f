#include "platform/forms/command_button.h"

namespace platform {

void CommandButton::Click() {
    // The handler may unload the form and with it this button: run a copy, touch nothing after.
    const std::function<void()> handler = click_;
    if (handler) handler();
}

}  // namespace platform
