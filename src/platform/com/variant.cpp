#include "platform/com/variant.h"

#include "platform/com/com_error.h"
#include "platform/runtime/text_to_number.h"

namespace platform {

const std::string& Variant::Text() const noexcept {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string kNoText;
    return text_ ? *text_ : kNoText;
}

double Variant::SlowToDouble() const {
    switch (type_) {
        case VarType::Empty: return 0.0;
        case VarType::Null: throw ComError(kInvalidUseOfNull);
        case VarType::String: return TextToDouble(Text());
        default: throw ComError(kTypeMismatch);
    }
}

}  // namespace platform
