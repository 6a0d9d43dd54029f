/*
 * Makes requests that the raster interfaces must turn down and checks that each comes back as a
 * ComError with a negative number and a real description. The requests are closures in a parameter
 * table: each builds the rasters it needs when it runs, so the cases share no raster and can run
 * in any order. Further tests throw from inside a source's read and follow the error to the
 * reader, then pin down the pixel-block memory limit. That limit is shared state, so ByteLimit
 * holds each change to one scope.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/raster/pixel_block.h"
#include "platform/raster/raster_band.h"
#include "platform/raster/raster_props.h"
#include "tests/platform/raster/raster_test_support.h"
#include "tests/support/raised_error.h"

namespace {

using platform::ComPtr;
using platform::IRasterProps;
using raster_test::Envelope;
using raster_test::Pnt;

// NaN compares false with every number, so a check such as `columns < 1` lets it through. Infinity
// also passes a lower bound, so each needs a case of its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Six cells holding 1..6. With the default type they take 6 x 8 = 48 bytes, the figure the limit
// test below relies on.
ComPtr<platform::IRaster> SmallRaster(platform::PixelType type = platform::PixelType::Double) {
    headless::MemoryGrid grid;
    grid.columns = 3;
    grid.rows = 2;
    grid.pixel_type = type;
    return headless::MakeMemoryRaster(grid, raster_test::Counting(3, 2));
}

// A pixel block of someone else's making.
class ForeignBlock final : public platform::ComObject<platform::IPixelBlock> {
public:
    // One cell in one plane fits inside SmallRaster, so the block's size gives no ground for
    // refusing it.
    std::int32_t Width() override { return 1; }
    std::int32_t Height() override { return 1; }
    std::int32_t PlaneCount() override { return 1; }
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores.
struct Refusal {
    const char* name;
    std::function<void()> request;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Refusal's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refused : public ::testing::TestWithParam<Refusal> {};

// Every refusal is a ComError whose description says what was wrong; none crashes or aborts.
TEST_P(Refused, AsAComErrorWithADescription) {
    const std::optional<platform::ComError> error = support::RaisedError([&] { GetParam().request(); });
    // Stops here when nothing was raised, because the lines below dereference the optional.
    ASSERT_TRUE(error) << "the request was served";
    // An HRESULT marks failure in its top bit, which makes it negative as a signed number.
    EXPECT_LT(error->Number(), 0) << "a host refusal carries its HRESULT";
    EXPECT_GT(error->Description().size(), 20u) << error->Description();
}

// Takes doubles so that 2.5, NaN and 1e20 reach CreatePixelBlock unconverted. The work waits
// inside the closure: done while the table is being built, the throw would escape the test.
std::function<void()> CreateBlock(double columns, double rows, platform::PixelType type = platform::PixelType::Double) {
    return [=] { SmallRaster(type)->CreatePixelBlock(Pnt(columns, rows).Get()); };
}

// The envelope is also made inside the closure, so a refusal counts whether PutCoords or PutExtent
// raises it.
std::function<void()> PutExtent(double xmin, double ymin, double xmax, double ymax) {
    return [=] { SmallRaster().As<IRasterProps>()->PutExtent(Envelope(xmin, ymin, xmax, ymax).Get()); };
}

std::function<void()> OnBand(std::function<void(IRasterProps&)> request) {
    return [=] { request(*SmallRaster().As<platform::IRasterBandCollection>()->Item(0).As<IRasterProps>()); };
}

// The block is the whole 3 x 2 raster, so plane 0, x 0..2 and y 0..1 are valid. Row 2 in the table
// is the first one past the end.
std::function<void()> GetVal(std::int32_t plane, std::int32_t x, std::int32_t y) {
    return [=] { raster_test::ReadBlock(*SmallRaster(), 0, 0, 3, 2)->GetVal(plane, x, y); };
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Refused,
    ::testing::Values(
        Refusal{"BlockOfZeroColumns", CreateBlock(0, 5)},
        Refusal{"BlockOfNegativeRows", CreateBlock(5, -1)},
        Refusal{"BlockOfPartCells", CreateBlock(2.5, 1)},
        Refusal{"BlockOfNaNCells", CreateBlock(kNaN, 1)},
        Refusal{"BlockOfInfiniteCells", CreateBlock(kInf, 1)},
        Refusal{"BlockWiderThanAGridCanBe", CreateBlock(1e20, 1)},
        // 1.6 PB of doubles: more than half the memory of any machine.
        Refusal{"BlockBeyondTheDefaultLimit", CreateBlock(2000000000, 100000)},
        Refusal{"BlockBeyondTheSetLimit",
                [] {
                    raster_test::ByteLimit limit(1 << 20);
                    // 1000 x 1000 x 8 is 8,000,000 bytes against a limit of 1,048,576. The
                    // trailing call runs the closure while the limit is still in force.
                    CreateBlock(1000, 1000)();
                }},
        Refusal{"HugeBlockWithASmallLimit",
                [] {
                    raster_test::ByteLimit limit(1 << 20);
                    // 10,000,000,000 cells are more than 32 bits can count, so a cell count kept
                    // in 32 bits would wrap.
                    CreateBlock(100000, 100000)();
                }},
        Refusal{"BlockWhoseByteCountOverflows",
                [] {
                    // With the limit at the largest size_t, no byte count can exceed it, so the
                    // overflow itself has to be noticed. About 4.6e18 cells at even 8 bytes each
                    // need 3.7e19 bytes, while a 64-bit size_t ends near 1.8e19.
                    raster_test::ByteLimit limit(std::numeric_limits<std::size_t>::max());
                    CreateBlock(2147483647, 2147483647, platform::PixelType::DComplex)();
                }},
        Refusal{"BlockWithoutASize", [] { SmallRaster()->CreatePixelBlock(nullptr); }},
        Refusal{"ReadWithoutATopLeft",
                [] {
                    auto raster = SmallRaster();
                    // The block is a proper one from the same raster, which leaves the null corner
                    // as the only thing wrong.
                    raster->Read(nullptr, raster->CreatePixelBlock(Pnt(1, 1).Get()).Get());
                }},
        Refusal{"ReadWithoutABlock", [] { SmallRaster()->Read(Pnt(0, 0).Get(), nullptr); }},
        Refusal{"ReadFromAPartCell",
                [] {
                    auto raster = SmallRaster();
                    raster->Read(Pnt(0.5, 0).Get(), raster->CreatePixelBlock(Pnt(1, 1).Get()).Get());
                }},
        Refusal{"ReadIntoAForeignBlock",
                [] {
                    ComPtr<ForeignBlock> foreign = platform::MakeObject<ForeignBlock>();
                    SmallRaster()->Read(Pnt(0, 0).Get(), foreign.Get());
                }},
        Refusal{"ReadIntoABlockOfAnotherType",
                [] {
                    // The two rasters differ in cell type alone. Size and corner fit, so only the
                    // type can be the reason.
                    auto bytes = SmallRaster(platform::PixelType::UChar)->CreatePixelBlock(Pnt(1, 1).Get());
                    SmallRaster(platform::PixelType::Float)->Read(Pnt(0, 0).Get(), bytes.Get());
                }},
        Refusal{"WidthOfZero", [] { SmallRaster().As<IRasterProps>()->PutWidth(0); }},
        Refusal{"NegativeHeight", [] { SmallRaster().As<IRasterProps>()->PutHeight(-3); }},
        Refusal{"EmptyExtent",
                [] { SmallRaster().As<IRasterProps>()->PutExtent(platform::NewEnvelope().Get()); }},
        Refusal{"MissingExtent", [] { SmallRaster().As<IRasterProps>()->PutExtent(nullptr); }},
        Refusal{"InvertedExtent", PutExtent(10, 0, 5, 10)},
        Refusal{"UpsideDownExtent", PutExtent(0, 10, 10, 5)},
        Refusal{"ExtentWithoutWidth", PutExtent(5, 0, 5, 10)},
        Refusal{"ExtentWithAnInfiniteCorner", PutExtent(0, 0, kInf, 10)},
        Refusal{"BandWidth", OnBand([](IRasterProps& band) { band.PutWidth(2); })},
        Refusal{"BandHeight", OnBand([](IRasterProps& band) { band.PutHeight(2); })},
        Refusal{"BandExtent",
                OnBand([](IRasterProps& band) { band.PutExtent(Envelope(0, 0, 1, 1).Get()); })},
        Refusal{"SecondBand", [] { SmallRaster().As<platform::IRasterBandCollection>()->Item(1); }},
        Refusal{"CellLeftOfTheBlock", GetVal(0, -1, 0)},
        Refusal{"CellBelowTheBlock", GetVal(0, 0, 2)},
        Refusal{"SecondPlane", GetVal(1, 0, 0)},
        Refusal{"SourceWithoutCells",
                [] {
                    headless::MemoryGrid grid;
                    grid.columns = 0;
                    // Zero columns go with an empty value list, so the count of values agrees with
                    // the grid.
                    platform::CreateRaster(headless::MemoryRasterSource::FromValues(grid, {}));
                }},
        Refusal{"NoSource", [] { platform::CreateRaster(nullptr); }}),
    [](const auto& test) { return std::string(test.param.name); });

// A source whose reads fail as a host's might: with its own error, or with a plain exception.
class FailingSource final : public platform::RasterSource {
public:
    // `fail` runs on every ReadWindow and is expected to throw, since nothing here fills the
    // cells. The fixed answers below agree with each other (2 cells of size 1 span 0..2), so a
    // raster can be created and the failure comes from the read.
    explicit FailingSource(std::function<void()> fail) : fail_(std::move(fail)) {}
    std::int32_t Width() const override { return 2; }
    std::int32_t Height() const override { return 2; }
    platform::MapExtent Extent() const override { return {0, 0, 2, 2}; }
    double CellWidth() const override { return 1; }
    double CellHeight() const override { return 1; }
    platform::PixelType CellType() const override { return platform::PixelType::Short; }
    std::optional<double> NoData() const override { return std::nullopt; }
    void ReadWindow(std::int32_t, std::int32_t, std::int32_t, std::int32_t, void*) override { fail_(); }

private:
    std::function<void()> fail_;
};

TEST(SourceFailure, ReachesTheReaderAsAComError) {
    auto own = platform::CreateRaster(
        std::make_shared<FailingSource>([] { throw platform::ComError(platform::E_FAIL, "The dataset went away."); }));
    // The raster is created outside the guarded call, so the error caught can only come from
    // reading.
    const std::optional<platform::ComError> error =
        support::RaisedError([&] { raster_test::ReadBlock(*own, 0, 0, 2, 2); });
    ASSERT_TRUE(error) << "the read succeeded";
    // A ComError passes through with number and description unchanged.
    EXPECT_EQ(error->Number(), platform::E_FAIL);
    EXPECT_EQ(error->Description(), "The dataset went away.");

    auto plain =
        platform::CreateRaster(std::make_shared<FailingSource>([] { throw std::runtime_error("disk unreadable"); }));
    const std::optional<platform::ComError> plain_error =
        support::RaisedError([&] { raster_test::ReadBlock(*plain, 0, 0, 2, 2); });
    ASSERT_TRUE(plain_error) << "the read succeeded";
    // A plain exception is turned into a ComError. Only its text is looked for, so other words may
    // surround it.
    EXPECT_NE(plain_error->Description().find("disk unreadable"), std::string::npos) << plain_error->Description();
}

// MemTotal of /proc/meminfo, in bytes: the physical memory as the kernel reports it.
std::size_t MemTotalBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kib = 0;
    // Takes the label and the number. For "MemTotal: 16384000 kB" that gives 16384000, returned as
    // 16,777,216,000 bytes.
    while (meminfo >> key >> kib) {
        if (key == "MemTotal:") return kib * 1024;
        // Drops the rest of the line, unit included, which would otherwise be read as the next
        // label.
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    // Zero stands for a file that could not be opened or has no such entry. The caller asserts
    // against it.
    return 0;
}

TEST(PixelBlockLimit, IsHalfThePhysicalMemoryUnlessSet) {
    const std::size_t physical = MemTotalBytes();
    ASSERT_GT(physical, 0u);
    // /proc/meminfo counts in KiB, the limit in pages.
    EXPECT_NEAR(static_cast<double>(platform::PixelBlockByteLimit()), static_cast<double>(physical) / 2.0, 4096.0);
    {
        raster_test::ByteLimit limit(48);
        EXPECT_EQ(platform::PixelBlockByteLimit(), 48u);
        // Exactly at the limit is allowed: 3 x 2 Double cells take 48 bytes.
        EXPECT_NO_THROW(SmallRaster()->CreatePixelBlock(Pnt(3, 2).Get()));
    }
    // Leaving the scope set the limit to 0, which brings back the machine's default rather than
    // forbidding all blocks.
    EXPECT_NEAR(static_cast<double>(platform::PixelBlockByteLimit()), static_cast<double>(physical) / 2.0, 4096.0);
}

// The block of a 600 000-row float raster exported as ZMAP (1000 columns by every row) takes
// 2.4 GB: more than a fixed 2 GiB, well within half of a 24 GiB machine.
TEST(PixelBlockLimit, OfHalfA24GibibyteMachineHoldsAColumnBlockOf600000FloatRows) {
    // Starting from size_t keeps the product out of int, whose maximum of 2,147,483,647 is below
    // 2,400,000,000.
    const std::size_t block = std::size_t{1000} * 600000 * 4;
    EXPECT_EQ(platform::PixelBlockBytes(platform::PixelType::Float, 1000, 600000), block);
    {
        raster_test::ByteLimit limit(std::size_t{12} << 30);
        EXPECT_NO_THROW(platform::PixelBlockBytes(platform::PixelType::Float, 1000, 600000));
    }
    {
        raster_test::ByteLimit limit(std::size_t{2} << 30);
        // 2 GiB is 2,147,483,648 bytes, less than the block's 2,400,000,000. PixelBlockBytes
        // applies the limit as well as working out the size, so no block has to be created here.
        EXPECT_THROW(platform::PixelBlockBytes(platform::PixelType::Float, 1000, 600000), platform::ComError);
    }
}

}  // namespace
