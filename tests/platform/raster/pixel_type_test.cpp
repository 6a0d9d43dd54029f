/*
 * Checks, for each pixel type in a table, its numeric code, cell size and variant type, and how
 * its cells and no-data values read back through a raster. Most tests build a tiny memory raster
 * of one type, read a block from it and compare GetVal with the table's entry. No-data values get
 * the closest look: the default, a declared one, and what cells outside the source read as.
 * Separate tests cover 64-bit integers too large for a double to hold exactly, and complex cells,
 * which read as their real part.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/raster/pixel_type.h"
#include "platform/raster/raster_band.h"
#include "platform/raster/raster_props.h"
#include "tests/platform/raster/raster_test_support.h"

namespace {

using platform::PixelType;
using platform::VarType;

struct PixelTypeCase {
    PixelType type;
    std::int32_t code;
    // Storage for one cell of a block: the types narrower than a byte still take a whole one, and
    // a complex cell counts both of its halves.
    std::size_t bytes;
    // The type GetVal answers with. For complex types it is that of one half, R4 or R8.
    VarType var_type;
    double sample;  // a value the type holds, read back unchanged
    double lowest;  // the least value a cell of the type reads as
};

// Negated max, because numeric_limits<float>::min() is the smallest positive normal value, not the
// most negative one.
constexpr double kFloatLowest = -static_cast<double>(std::numeric_limits<float>::max());

// The samples sit at the edge of the range where a double allows it, such as -128 for Char and
// 65535 for UShort, so a wrong sign or width shows. The 64-bit samples are powers of two, which a
// double holds exactly; 2^63 for UInt64 is also one more than a signed 64-bit integer can hold.
const PixelTypeCase kPixelTypes[] = {
    {PixelType::U1, 0, 1, VarType::UI1, 1, 0},
    {PixelType::U2, 1, 1, VarType::UI1, 3, 0},
    {PixelType::U4, 2, 1, VarType::UI1, 15, 0},
    {PixelType::UChar, 3, 1, VarType::UI1, 255, 0},
    {PixelType::Char, 4, 1, VarType::I1, -128, -128},
    {PixelType::UShort, 5, 2, VarType::UI2, 65535, 0},
    {PixelType::Short, 6, 2, VarType::I2, -32768, -32768},
    {PixelType::ULong, 7, 4, VarType::UI4, 4294967295.0, 0},
    {PixelType::Long, 8, 4, VarType::I4, -2147483648.0, -2147483648.0},
    {PixelType::Float, 9, 4, VarType::R4, -1.5, kFloatLowest},
    {PixelType::Double, 10, 8, VarType::R8, -1.0e300, -std::numeric_limits<double>::max()},
    {PixelType::Complex, 11, 8, VarType::R4, 2.25, kFloatLowest},
    {PixelType::DComplex, 12, 16, VarType::R8, -7.125, -std::numeric_limits<double>::max()},
    {PixelType::Int64, 13, 8, VarType::I8, -0x1p62, -0x1p63},
    {PixelType::UInt64, 14, 8, VarType::UI8, 0x1p63, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PixelTypeCase. Failures then name the pixel type instead of dumping the struct's bytes.
void PrintTo(const PixelTypeCase& c, std::ostream* os) { *os << platform::PixelTypeName(c.type); }

// The same value, NaN included.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

class PixelTypes : public ::testing::TestWithParam<PixelTypeCase> {};

TEST_P(PixelTypes, CodeAndCellSize) {
    const PixelTypeCase& c = GetParam();
    // Pins the enumerators' numeric values, so reordering the enum fails here.
    EXPECT_EQ(static_cast<std::int32_t>(c.type), c.code);
    EXPECT_EQ(platform::PixelByteSize(c.type), c.bytes);
    EXPECT_EQ(platform::PixelVarType(c.type), c.var_type);
}

TEST_P(PixelTypes, GetValGivesAVariantOfTheCellType) {
    const PixelTypeCase& c = GetParam();
    headless::MemoryGrid grid;
    grid.columns = 2;
    grid.pixel_type = c.type;
    auto raster = headless::MakeMemoryRaster(grid, {c.sample, 0});
    auto block = raster_test::ReadBlock(*raster, 0, 0, 2, 1);
    EXPECT_EQ(block->PixelType(0), c.type);
    const platform::Variant value = block->GetVal(0, 0, 0);
    EXPECT_EQ(value.Type(), c.var_type);
    EXPECT_EQ(value.ToDouble(), c.sample);
    // The zero beside the sample shows a wrong cell stride, which would pick up part of the
    // sample's bytes.
    EXPECT_EQ(block->GetVal(0, 1, 0).ToDouble(), 0.0);
}

// A band without a no-data value must report one that no cell can be mistaken for.
TEST_P(PixelTypes, DefaultNoDataIsAValueNoCellHolds) {
    const PixelTypeCase& c = GetParam();
    headless::MemoryGrid grid;
    grid.pixel_type = c.type;
    auto raster = headless::MakeMemoryRaster(grid, {0});
    auto band = raster.As<platform::IRasterBandCollection>()->Item(0).As<platform::IRasterProps>();
    const platform::Variant no_data = band->NoDataValue();
    // The default is a double whatever the cell type, since it has to lie outside the range of the
    // cells.
    EXPECT_EQ(no_data.Type(), VarType::R8);
    const double value = no_data.ToDouble();
    // No finite number is free for double cells, so they get NaN. The other types have room below
    // their lowest value: for UChar anything under 0 will do, and for Float a double below the
    // lowest float.
    if (c.type == PixelType::Double || c.type == PixelType::DComplex) {
        EXPECT_TRUE(std::isnan(value));
    } else {
        EXPECT_LT(value, c.lowest);
        EXPECT_TRUE(std::isfinite(value));
    }
}

TEST_P(PixelTypes, CellsOutsideTheSourceReadAsTheBandsNoData) {
    const PixelTypeCase& c = GetParam();
    headless::MemoryGrid grid;
    grid.pixel_type = c.type;
    auto raster = headless::MakeMemoryRaster(grid, {c.sample});
    auto props = raster.As<platform::IRasterProps>();
    // The source has one cell. Doubling both the width and the extent keeps cells 1 unit wide, so
    // column 0 still falls on the source and column 1 lies beyond it.
    props->PutWidth(2);
    props->PutExtent(raster_test::Envelope(0, 0, 2, 1).Get());
    auto block = raster_test::ReadBlock(*raster, 0, 0, 2, 1);
    EXPECT_EQ(block->GetVal(0, 0, 0).Type(), c.var_type);
    EXPECT_EQ(block->GetVal(0, 0, 0).ToDouble(), c.sample);
    // Compared with Same because the default for Double and DComplex is NaN, which fails an
    // ordinary equality check.
    EXPECT_TRUE(Same(block->GetVal(0, 1, 0).ToDouble(), props->NoDataValue().ToDouble()));
}

TEST_P(PixelTypes, DeclaredNoDataIsReportedAsItIs) {
    const PixelTypeCase& c = GetParam();
    headless::MemoryGrid grid;
    grid.pixel_type = c.type;
    // 1 fits every type, even U1, and the only cell holds it too: a declared value may coincide
    // with real cells, unlike the default.
    grid.no_data = 1;
    auto raster = headless::MakeMemoryRaster(grid, {1});
    auto band = raster.As<platform::IRasterBandCollection>()->Item(0).As<platform::IRasterProps>();
    EXPECT_EQ(band->NoDataValue().ToDouble(), 1.0);
    EXPECT_EQ(raster.As<platform::IRasterProps>()->NoDataValue().ToDouble(), 1.0);
    EXPECT_EQ(band->PixelType(), c.type);
}

// The generated names become part of the test names, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryType, PixelTypes, ::testing::ValuesIn(kPixelTypes),
                         [](const auto& test) { return std::string(platform::PixelTypeName(test.param.type)); });

// Cells of a 64-bit integer type, as raw bytes: a double cannot carry every such value.
template <class T>
std::shared_ptr<headless::MemoryRasterSource> WholeCells(PixelType type, const std::vector<T>& cells,
                                                         std::optional<double> no_data = std::nullopt) {
    headless::MemoryGrid grid;
    grid.no_data = no_data;
    grid.columns = static_cast<std::int32_t>(cells.size());
    grid.pixel_type = type;
    // The bytes are copied as they are, so T must be as wide as a cell of the given type, 8 bytes
    // for both types used here.
    std::vector<std::byte> bytes(cells.size() * sizeof(T));
    std::memcpy(bytes.data(), cells.data(), bytes.size());
    return std::make_shared<headless::MemoryRasterSource>(grid, std::move(bytes));
}

// The band's no-data value, a cell just beside it and a cell outside the source, for a 64-bit
// integer type whose no-data value no double holds: the no-data value and the outside cell are
// of the cells' type and the same number, exactly; the cell beside it is another.
TEST(SixtyFourBitCells, NoDataAndOutsideCellsKeepTheirExactValue) {
    // 9007199254740992 is 2^53, and the next integer has no double of its own: converted, it
    // rounds back to 2^53. Passing through a double would make these two cells equal.
    auto int64 = WholeCells<std::int64_t>(PixelType::Int64, {9007199254740992, 9007199254740993});
    int64->SetNoDataExactly(std::int64_t{9007199254740993});
    // The same trap at the top of the unsigned range: 2^64 - 2 and 2^64 - 1 both round to 2^64 as
    // doubles.
    auto uint64 = WholeCells<std::uint64_t>(PixelType::UInt64, {18446744073709551614u, 18446744073709551615u});
    uint64->SetNoDataExactly(std::uint64_t{18446744073709551615u});
    // A whole double no-data value is taken as the integer it is.
    auto declared = WholeCells<std::int64_t>(PixelType::Int64, {1, -9999}, -9999.0);
    const struct {
        const char* what;
        std::shared_ptr<headless::MemoryRasterSource> source;
        VarType type;
    } cases[] = {{"Int64", int64, VarType::I8}, {"UInt64", uint64, VarType::UI8}, {"declared", declared, VarType::I8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ComPtr<platform::IRaster> raster = platform::CreateRaster(c.source);
        auto props = raster.As<platform::IRasterProps>();
        const platform::Variant no_data = props->NoDataValue();
        EXPECT_EQ(no_data.Type(), c.type);
        // Three columns over a two-cell source: column 0 is the neighbouring value, column 1 the
        // no-data value itself and column 2 lies outside.
        props->PutWidth(3);
        props->PutExtent(raster_test::Envelope(0, 0, 3, 1).Get());
        auto block = raster_test::ReadBlock(*raster, 0, 0, 3, 1);
        EXPECT_FALSE(platform::SameNumber(block->GetVal(0, 0, 0), no_data));
        EXPECT_EQ(block->GetVal(0, 1, 0).Type(), c.type);
        EXPECT_EQ(block->GetVal(0, 2, 0).Type(), c.type);
        EXPECT_TRUE(platform::SameNumber(block->GetVal(0, 2, 0), no_data));
    }
    // The loop compares the raster with its own answer. This asks the band and checks against the
    // literal, so a value that was rounded everywhere alike would still fail.
    EXPECT_TRUE(platform::SameNumber(platform::CreateRaster(int64)
                                         .As<platform::IRasterBandCollection>()
                                         ->Item(0)
                                         .As<platform::IRasterProps>()
                                         ->NoDataValue(),
                                     platform::Variant(std::int64_t{9007199254740993})));
}

TEST(ComplexCells, ReadAsTheirRealPart) {
    for (PixelType type : {PixelType::Complex, PixelType::DComplex}) {
        SCOPED_TRACE(platform::PixelTypeName(type));
        headless::MemoryGrid grid;
        grid.columns = 2;
        grid.pixel_type = type;
        // Each imaginary part differs from its real part, so reading the wrong half shows. The
        // real parts are exact as floats, which lets both types share the expected values.
        auto source = headless::MemoryRasterSource::FromComplexValues(grid, {{1.5, -8.0}, {-3.0, 4.0}});
        // The temporary raster lives until the end of this statement, so the block must hold its
        // cells without it.
        auto block = raster_test::ReadBlock(*platform::CreateRaster(source), 0, 0, 2, 1);
        EXPECT_EQ(block->GetVal(0, 0, 0).ToDouble(), 1.5);
        EXPECT_EQ(block->GetVal(0, 1, 0).ToDouble(), -3.0);
    }
}

}  // namespace
