#include "platform/com/variant.h"

#include <cmath>
#include <mutex>
#include <unordered_set>

#include "platform/com/com_error.h"

namespace platform {
namespace {

// Each distinct text once; a node-based set keeps every text where it is as others are added.
const std::string* KeptText(const std::string& text) {
    static std::mutex mutex;
    static std::unordered_set<std::string> texts;
    const std::lock_guard lock(mutex);
    return &*texts.insert(text).first;
}

// A number as a sign and a magnitude, exactly: what every integer type and every whole real
// within 64 bits can be told apart by.
struct Whole {
    bool negative;
    std::uint64_t magnitude;
    friend bool operator==(const Whole&, const Whole&) = default;
};

bool IsInteger(VarType type) {
    switch (type) {
        case VarType::Bool:
        case VarType::I1:
        case VarType::UI1:
        case VarType::I2:
        case VarType::UI2:
        case VarType::I4:
        case VarType::UI4:
        case VarType::I8:
        case VarType::UI8: return true;
        default: return false;
    }
}

Whole WholeOfSigned(std::int64_t v) {
    // The magnitude of the least int64 does not fit in it; in uint64 arithmetic it does.
    return v < 0 ? Whole{true, 0 - static_cast<std::uint64_t>(v)} : Whole{false, static_cast<std::uint64_t>(v)};
}

// The real as a whole number within 64 bits, when it is one.
bool WholeOfReal(double v, Whole& whole) {
    if (!(std::trunc(v) == v) || !(std::fabs(v) < 0x1p64)) return false;
    whole = {v < 0.0, static_cast<std::uint64_t>(std::fabs(v))};
    if (whole.magnitude == 0) whole.negative = false;
    return true;
}

}  // namespace

Variant::Variant(const std::string& v) : type_(VarType::String) { text_ = KeptText(v); }

const std::string& Variant::Text() const noexcept {
    static const std::string kNoText;
    return type_ == VarType::String ? *text_ : kNoText;
}

double Variant::SlowToDouble() const {
    switch (type_) {
        case VarType::Empty: return 0.0;
        case VarType::Null: throw ComError(kInvalidUseOfNull);
        default: throw ComError(kTypeMismatch);
    }
}

bool SameNumber(const Variant& a, const Variant& b) noexcept {
    const bool a_integer = IsInteger(a.type_);
    const bool b_integer = IsInteger(b.type_);
    if ((!a_integer && !a.IsReal()) || (!b_integer && !b.IsReal())) return false;
    if (a.IsReal() && b.IsReal()) return a.real_ == b.real_;
    const auto whole_of = [](const Variant& v, Whole& whole) {
        if (v.IsReal()) return WholeOfReal(v.real_, whole);
        whole = v.type_ == VarType::UI8 ? Whole{false, v.unsigned_} : WholeOfSigned(v.integer_);
        return true;
    };
    Whole x{};
    Whole y{};
    return whole_of(a, x) && whole_of(b, y) && x == y;
}

}  // namespace platform
