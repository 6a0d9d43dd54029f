#pragma once

#include <limits>

#include "export/number_text/number_text.h"
#include "platform/com/variant.h"

namespace tallowmere {

// How the walk turns the cells the host hands over into the values the texts are made of, and
// which of those values the texts' workers take as null.
//
// The texts are made of doubles, which cannot hold every 64-bit integer: compared as doubles, a
// no-data value of 9007199254740993 would make the cell 9007199254740992 null. A band whose
// no-data value is a 64-bit integer is therefore told apart on the calling thread, where the
// cells are still the host's Variants: a cell that is exactly the no-data value becomes NaN,
// every other one its double, and the workers take only the values that are not finite as null.
// For every other band the workers compare with the no-data value, which is exact there.
class NullCells {
public:
    NullCells() = default;
    explicit NullCells(const platform::Variant& no_data)
        : no_data_(no_data),
          exact_(no_data.Type() == platform::VarType::I8 || no_data.Type() == platform::VarType::UI8),
          test_(exact_ ? std::numeric_limits<double>::quiet_NaN() : no_data.ToDouble()) {}

    // Whether the walk compares each cell with the no-data value (ComparedValueOf); when not, a
    // cell's value for the texts is its ToDouble.
    bool ComparesCells() const noexcept { return exact_; }
    // The cell's value for the texts, of a band that ComparesCells: NaN for a cell that is exactly
    // the no-data value, its ToDouble for any other; raises what ToDouble raises for a cell that
    // holds no number.
    double ComparedValueOf(const platform::Variant& cell) const {
        const double value = cell.ToDouble();
        return platform::SameNumber(cell, no_data_) ? std::numeric_limits<double>::quiet_NaN() : value;
    }
    // What the texts' workers take as null, among the values the walk gives them.
    NullTest Test() const noexcept { return test_; }

private:
    platform::Variant no_data_;
    bool exact_ = false;  // the no-data value is a 64-bit integer
    NullTest test_{0.0};
};

}  // namespace tallowmere
