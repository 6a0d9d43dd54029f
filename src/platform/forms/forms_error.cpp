/*
 * Pairs a forms error number with its fixed text and returns the ComError for the caller to throw;
 * nothing is thrown here.
 */
#include "platform/forms/forms_error.h"

namespace platform {

ComError MakeFormsError(FormsError number) {
    switch (number) {
        case kControlArrayElementMissing: return ComError(number, "Control array element doesn't exist");
        case kInvalidPropertyValue: return ComError(number, "Invalid property value");
        case kInvalidPropertyArrayIndex: return ComError(number, "Invalid property array index");
        case kFormAlreadyDisplayed: return ComError(number, "Form already displayed; can't show modally");
    }
    // Reached only by a value that matches no enumerator, whose number is still carried.
    return ComError(number, "");
}

}  // namespace platform
