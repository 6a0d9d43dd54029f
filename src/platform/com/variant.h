#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace platform {

enum class VarType : std::uint8_t { Empty, Null, Bool, I1, UI1, I2, UI2, I4, UI4, I8, UI8, R4, R8, String };

// A small tagged value: empty, null, one of the integer or floating types, a boolean or a text.
//
// A Variant is trivially copyable and two words long, so that the numeric ones a raster hands
// out per cell are returned in registers and cost nothing to let go of. A text is therefore not
// owned by its Variant: each distinct text is kept once for the life of the process (texts are
// rare in Variants: a form's value now and then, never a raster's cell).
class Variant {
public:
    Variant() noexcept = default;
    static Variant Null() noexcept { return Variant(VarType::Null); }

    explicit Variant(bool v) noexcept : type_(VarType::Bool) { integer_ = v ? -1 : 0; }
    explicit Variant(std::int8_t v) noexcept : type_(VarType::I1) { integer_ = v; }
    explicit Variant(std::uint8_t v) noexcept : type_(VarType::UI1) { integer_ = v; }
    explicit Variant(std::int16_t v) noexcept : type_(VarType::I2) { integer_ = v; }
    explicit Variant(std::uint16_t v) noexcept : type_(VarType::UI2) { integer_ = v; }
    explicit Variant(std::int32_t v) noexcept : type_(VarType::I4) { integer_ = v; }
    explicit Variant(std::uint32_t v) noexcept : type_(VarType::UI4) { integer_ = v; }
    explicit Variant(std::int64_t v) noexcept : type_(VarType::I8) { integer_ = v; }
    explicit Variant(std::uint64_t v) noexcept : type_(VarType::UI8) { unsigned_ = v; }
    explicit Variant(float v) noexcept : type_(VarType::R4) { real_ = v; }
    explicit Variant(double v) noexcept : type_(VarType::R8) { real_ = v; }
    explicit Variant(const std::string& v);
    explicit Variant(const char* v) : Variant(std::string(v)) {}

    VarType Type() const noexcept { return type_; }
    bool IsEmpty() const noexcept { return type_ == VarType::Empty; }
    bool IsNull() const noexcept { return type_ == VarType::Null; }
    // Whether it holds a single- or double-precision number.
    bool IsReal() const noexcept { return type_ == VarType::R4 || type_ == VarType::R8; }

    // The numeric conversion of everything but a text: numbers as they are, true as -1 and
    // false as 0, empty as 0, null raising error 94, a text raising error 13 "Type mismatch".
    // A text's number needs the user's locale, which the runtime reads: ValueToDouble
    // (runtime/text_to_number.h) converts any Variant as the runtime does, a text included.
    double ToDouble() const {
        // A raster's cells are mostly real: they are told apart first.
        if (IsReal()) [[likely]]
            return real_;
        switch (type_) {
            case VarType::UI8: return static_cast<double>(unsigned_);
            case VarType::Bool:
            case VarType::I1:
            case VarType::UI1:
            case VarType::I2:
            case VarType::UI2:
            case VarType::I4:
            case VarType::UI4:
            case VarType::I8: return static_cast<double>(integer_);
            default: return SlowToDouble();
        }
    }

    // The number held, for R4 and R8.
    double RealValue() const noexcept { return real_; }
    // The text held, for the string type; empty for any other.
    const std::string& Text() const noexcept;

private:
    explicit Variant(VarType type) noexcept : type_(type) {}
    double SlowToDouble() const;
    friend bool SameNumber(const Variant& a, const Variant& b) noexcept;

    VarType type_ = VarType::Empty;
    union {
        std::int64_t integer_ = 0;
        std::uint64_t unsigned_;
        double real_;
        const std::string* text_;  // kept for the life of the process
    };
};

static_assert(std::is_trivially_copyable_v<Variant>);

// Whether two Variants hold the same number, exactly: unlike their ToDouble, a 64-bit integer is
// not rounded first, so 9007199254740993 and 9007199254740992 differ, and a real equals an
// integer only when it is that whole number. False when either holds no number (empty, null, a
// text); NaN equals nothing.
bool SameNumber(const Variant& a, const Variant& b) noexcept;

}  // namespace platform
