#pragma once

#include <cstdint>

#include "platform/com/com_error.h"

namespace platform {

// The errors the forms runtime raises itself, with the runtime's texts.
enum FormsError : std::int32_t {
    kControlArrayElementMissing = 340,
    kInvalidPropertyValue = 380,
    kInvalidPropertyArrayIndex = 381,
    kFormAlreadyDisplayed = 400,
};

ComError MakeFormsError(FormsError number);

}  // namespace platform
