#pragma once

#include <cstddef>
#include <vector>

namespace tallowmere::testing_samples {

// Kinds of doubles the number texts must get right, each drawn from its own fixed seed. Every
// kind holds both signs.
std::vector<double> AnyFiniteBits(std::size_t count);   // every magnitude, uniform over the bits
std::vector<double> Subnormals(std::size_t count);      // below 2^-1022, with few to 52 bits
std::vector<double> WidenedFloats(std::size_t count);   // any finite float, widened
std::vector<double> CellValues(std::size_t count);      // floats of raster-like ranges, widened
std::vector<double> Integers(std::size_t count);        // 1 to 19 digits
std::vector<double> Coordinates(std::size_t count);     // 6 and 7 digits with halves and decimals
std::vector<double> HalfwayLooking(std::size_t count);  // nearest doubles of ...5, ...5000, ...4999
std::vector<double> ExactTies(std::size_t count);       // exactly halfway at 7, 8, 9 or 15 digits,
                                                        // with their neighbours
std::vector<double> DenseFloats(std::size_t count);     // runs of consecutive floats at the ranges
                                                        // where the texts change their arithmetic
std::vector<double> FloatTies(std::size_t count);       // floats exactly halfway at 8, 9 or 15
                                                        // digits, with float and double neighbours
// Fixed set: the powers of ten of every exponent with their neighbours, and the range limits.
std::vector<double> PowersOfTenAndLimits();

}  // namespace tallowmere::testing_samples
