// The cells of QGIS raster layers as the add-in reads them: GDAL layers through the GDAL source the
// command reads with, other providers through their block reads.
#include <gtest/gtest.h>
#include <qgsrasterblock.h>
#include <qgsrasterdataprovider.h>
#include <qgsrasterlayer.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/gdal_raster_source.h"
#include "hosts/qgis/raster/layer_raster.h"
#include "platform/com/com_error.h"
#include "platform/raster/pixel_type.h"
#include "tests/qgis/qgis_test_support.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"

namespace {

using platform::PixelType;
using support::TestRaster;

// The upper-left cell and the size of a piece of the grid, all counted in cells, with row 0 at the
// top.
struct Window {
    std::int32_t column, row, columns, rows;
};

// Returns the window's raw bytes, whatever the cell type, so that two sources can be compared bit
// for bit. The buffer holds columns × rows × bytes per cell, which is what ReadWindow fills.
std::vector<unsigned char> Cells(platform::RasterSource& source, const Window& window) {
    std::vector<unsigned char> cells(static_cast<std::size_t>(window.columns) * static_cast<std::size_t>(window.rows) *
                                     platform::PixelByteSize(source.CellType()));
    source.ReadWindow(window.column, window.row, window.columns, window.rows, cells.data());
    return cells;
}

// The windows an export asks for: the whole grid, one cell, an inner piece and the last corner.
std::vector<Window> WindowsOf(const platform::RasterSource& source) {
    // The grid must be at least 3 × 3, or the inner piece, which leaves out a border of one cell,
    // would be empty. A grid of 6 × 4 gives an inner piece of 4 × 2 from (1, 1), and a last window
    // of columns 4 and 5 over all 4 rows.
    const std::int32_t w = source.Width();
    const std::int32_t h = source.Height();
    return {{0, 0, w, h}, {0, 0, 1, 1}, {1, 1, w - 2, h - 2}, {w - 1, h - 1, 1, 1}, {w - 2, 0, 2, h}};
}

// Runs an action that must raise a ComError with E_FAIL and returns its description. When nothing
// is raised it records a failure and returns an empty text, so the caller's own checks still run.
std::string Description(const std::function<void()>& action) {
    const std::optional<platform::ComError> error = support::RaisedError(action);
    if (!error) {
        ADD_FAILURE() << "no ComError";
        return {};
    }
    EXPECT_EQ(error->Number(), platform::E_FAIL);
    return error->Description();
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits
// and underscores.
struct GdalCase {
    const char* name;
    TestRaster raster;
};

// Rasters that QGIS's own GDAL provider shows otherwise than GDAL: a scaled integer band, a signed
// byte, 64-bit integers, complex integers; and a plain float band with no-data.
std::vector<GdalCase> GdalCases() {
    TestRaster floats = qgis_test::Raster(6, 4, GDT_Float32, support::Ramp(6, 4, -3.25, 1.5));
    floats.no_data = -9999.0;
    // Index 7 in rows of 6 cells is column 1 of row 1, which lies in the inner window as well as
    // in the whole grid.
    floats.values[7] = -9999.0;
    TestRaster scaled = qgis_test::Raster(5, 3, GDT_Int16, support::Ramp(5, 3, -700.0, 97.0));
    // With this scale and offset a stored 100 stands for 100 × 0.5 + 5.0 = 55.
    scaled.scale_and_offset = {{0.5, 5.0}};
    TestRaster signed_byte = qgis_test::Raster(4, 3, GDT_Byte, support::Ramp(4, 3, 0.0, 21.0));
    signed_byte.signed_byte = true;
    // The ramp starts just below 2^53 = 9007199254740992, up to which a double holds every integer
    // exactly. A reader that went through float would round these cells.
    TestRaster int64 = qgis_test::Raster(4, 3, GDT_Int64, support::Ramp(4, 3, 9007199254740000.0, 1.0));
    int64.no_data = -1.0;
    TestRaster complex = qgis_test::Raster(3, 3, GDT_CInt16, support::Ramp(3, 3, -4.0, 3.0));
    return {{"float32_with_no_data", floats},
            {"scaled_int16", scaled},
            {"signed_byte", signed_byte},
            {"int64", int64},
            {"complex_int16", complex}};
}

class GdalLayerTest : public testing::TestWithParam<GdalCase> {};

// The command's source, opened on the same file, supplies the expected values, so the test holds
// the two readers together without writing out any grid or cell. The comparisons are exact, for
// the extents and cell sizes too.
TEST_P(GdalLayerTest, ReadsTheSameGridAndCellsAsTheCommand) {
    const support::ScratchFolder folder;
    const std::string path = (folder.Path() / "raster.tif").string();
    support::WriteGeoTiff(path, GetParam().raster);
    const std::unique_ptr<QgsRasterLayer> layer = qgis_test::GdalLayer(path);

    const std::shared_ptr<platform::RasterSource> ours = qgishost::OpenLayerRaster(*layer);
    const std::shared_ptr<host::GdalRasterSource> command = host::GdalRasterSource::Open(path);
    EXPECT_EQ(ours->Width(), command->Width());
    EXPECT_EQ(ours->Height(), command->Height());
    EXPECT_EQ(ours->Extent().xmin, command->Extent().xmin);
    EXPECT_EQ(ours->Extent().ymin, command->Extent().ymin);
    EXPECT_EQ(ours->Extent().xmax, command->Extent().xmax);
    EXPECT_EQ(ours->Extent().ymax, command->Extent().ymax);
    EXPECT_EQ(ours->CellWidth(), command->CellWidth());
    EXPECT_EQ(ours->CellHeight(), command->CellHeight());
    EXPECT_EQ(ours->CellType(), command->CellType());
    EXPECT_EQ(ours->NoData(), command->NoData());
    // Both sources are asked for the same windows, worked out from the command's grid.
    for (const Window& window : WindowsOf(*command)) {
        EXPECT_EQ(Cells(*ours, window), Cells(*command, window))
            << "window at " << window.column << ", " << window.row << " of " << window.columns << " x " << window.rows;
    }
}

INSTANTIATE_TEST_SUITE_P(Rasters, GdalLayerTest, testing::ValuesIn(GdalCases()),
                         [](const testing::TestParamInfo<GdalCase>& param) { return param.param.name; });

// QGIS warps grids that are not north-up and shows them; the export refuses them as the command does.
TEST(GdalLayerRefusalTest, RefusesWhatTheCommandRefusesWithItsReason) {
    // In GDAL's order: x of the origin, cell width, x shift per row, y of the origin, y shift per
    // column, cell height. In the first, each row lies 2 units further along x than the one above.
    // In the second, the positive height makes y grow with the row number, so row 0 is the
    // southernmost.
    const std::array<double, 6> geotransforms[] = {
        {500000.0, 10.0, 2.0, 6000030.0, 0.0, -10.0},  // rotated
        {500000.0, 10.0, 0.0, 6000000.0, 0.0, 10.0},   // south-up
    };
    for (const auto& geotransform : geotransforms) {
        const support::ScratchFolder folder;
        const std::string path = (folder.Path() / "raster.tif").string();
        TestRaster raster = qgis_test::Raster(3, 2, GDT_Float32, support::Ramp(3, 2, 1.0, 1.0));
        raster.geotransform = geotransform;
        support::WriteGeoTiff(path, raster);
        const std::unique_ptr<QgsRasterLayer> layer = qgis_test::GdalLayer(path, "Warped");

        // The command's source opens such a file and reports the reason through Refusal(), while
        // OpenLayerRaster raises an error. Taking the reason from the command keeps the two in
        // step whatever its wording; it must not be empty, or the comparison would check the
        // opening words alone.
        const std::string command_reason = host::GdalRasterSource::Open(path)->Refusal();
        ASSERT_FALSE(command_reason.empty());
        const std::string ours = Description([&] { qgishost::OpenLayerRaster(*layer); });
        EXPECT_EQ(ours, "The layer \"Warped\" cannot be exported: " + command_reason);
    }
}

TEST(GdalLayerRefusalTest, RefusesGdalOpenOptionsItCannotApply) {
    const support::ScratchFolder folder;
    const std::string path = (folder.Path() / "raster.tif").string();
    TestRaster raster = qgis_test::Raster(2, 2, GDT_Float32, {1, 2, 3, 4});
    support::WriteGeoTiff(path, raster);
    // The layer is built here by hand because the open option travels in its source text, after
    // the path.
    QgsRasterLayer layer(QString::fromStdString(path + "|option:NUM_THREADS=2"), QStringLiteral("Opened"),
                         QStringLiteral("gdal"));
    // QGIS itself must accept the option, so that the refusal below is known to come from
    // OpenLayerRaster.
    ASSERT_TRUE(layer.isValid());
    const std::string reason = Description([&] { qgishost::OpenLayerRaster(layer); });
    EXPECT_NE(reason.find("NUM_THREADS=2"), std::string::npos) << reason;
    EXPECT_NE(reason.find("\"Opened\""), std::string::npos) << reason;
}

// QGIS's virtual raster provider, which computes its cells from other layers, as a provider
// that is not GDAL: its blocks give the cells of each window asked for. (The provider loses
// objects of each read; the made-up provider below has the source's own memory checked.)
TEST(ProviderLayerTest, ReadsEachWindowWithTheProvidersBlockReads) {
    // Declared first, so it is destroyed last and outlives the layers and the source below.
    const qgis_test::UncountedLeaks virtual_raster_provider;
    const support::ScratchFolder folder;
    const std::string path = (folder.Path() / "raster.tif").string();
    TestRaster raster = qgis_test::Raster(7, 5, GDT_Float32, support::Ramp(7, 5, 100.25, -3.5));
    support::WriteGeoTiff(path, raster);
    const std::unique_ptr<QgsRasterLayer> input = qgis_test::GdalLayer(path);

    QgsRasterDataProvider::VirtualRasterParameters parameters;
    // The output takes the input's extent and its 7 × 5 size, so each computed cell falls on
    // exactly one input cell and can be checked against it.
    parameters.crs = input->crs();
    parameters.extent = input->extent();
    parameters.width = 7;
    parameters.height = 5;
    // Here r1@1 is band 1 of the input called r1; the name given to the input layer below must
    // match it.
    parameters.formula = QStringLiteral("\"r1@1\" * 2");
    QgsRasterDataProvider::VirtualRasterInputLayers r1;
    r1.name = QStringLiteral("r1");
    r1.uri = input->source();
    r1.provider = QStringLiteral("gdal");
    parameters.rInputLayers = {r1};
    QgsRasterLayer layer(QgsRasterDataProvider::encodeVirtualRasterProviderUri(parameters), QStringLiteral("Doubled"),
                         QStringLiteral("virtualraster"));
    ASSERT_TRUE(layer.isValid());

    const std::shared_ptr<platform::RasterSource> source = qgishost::OpenLayerRaster(layer);
    ASSERT_EQ(source->Width(), 7);
    ASSERT_EQ(source->Height(), 5);
    // The type is that of the computed cells, not the Float32 of the input file.
    EXPECT_EQ(source->CellType(), PixelType::Double);
    EXPECT_EQ(source->Extent().xmin, 500000.0);
    EXPECT_EQ(source->Extent().ymax, 6000030.0);
    EXPECT_DOUBLE_EQ(source->CellWidth(), 10.0);
    EXPECT_DOUBLE_EQ(source->CellHeight(), 10.0);
    EXPECT_FALSE(source->NoData().has_value());
    for (const Window& window : WindowsOf(*source)) {
        std::vector<double> cells(static_cast<std::size_t>(window.columns * window.rows));
        source->ReadWindow(window.column, window.row, window.columns, window.rows, cells.data());
        for (std::int32_t r = 0; r < window.rows; ++r) {
            for (std::int32_t c = 0; c < window.columns; ++c) {
                // Turns a cell of the window into its index in the whole raster, in rows of 7. In
                // the window {5, 0, 2, 5}, r = 1 and c = 0 give 1 × 7 + 5 = 12, while the same
                // cell sits at 1 × 2 + 0 = 2 in the window's own buffer.
                const std::size_t at = static_cast<std::size_t>((window.row + r) * 7 + window.column + c);
                // The file stores floats, so the expected value is narrowed to float first;
                // doubling it as a double then adds no rounding.
                EXPECT_EQ(cells[static_cast<std::size_t>(r * window.columns + c)],
                          2.0 * static_cast<double>(static_cast<float>(raster.values[at])))
                    << "cell " << window.column + c << ", " << window.row + r;
            }
        }
    }
}

// A provider made up for the test: a grid of 4 × 3 cells of 2 m from (100, 200), each cell
// holding 10 × its column + its row as a complex integer (and its negative), read back from the extent each block
// asks for; or one without a fixed grid.
class MadeUpProvider final : public QgsRasterDataProvider {
public:
    MadeUpProvider(Qgis::DataType type, bool fixed_grid) : type_(type), fixed_grid_(fixed_grid) {}

    // A copy keeps both settings, so it answers like the original. As with QGIS's own providers,
    // the caller owns it.
    QgsRasterDataProvider* clone() const override { return new MadeUpProvider(type_, fixed_grid_); }
    // 8 m by 6 m, which over 4 × 3 cells makes each cell 2 m square.
    QgsRectangle extent() const override { return QgsRectangle(100.0, 200.0, 108.0, 206.0); }
    Qgis::DataType dataType(int) const override { return type_; }
    Qgis::DataType sourceDataType(int) const override { return type_; }
    int bandCount() const override { return 1; }
    int xSize() const override { return fixed_grid_ ? 4 : 0; }
    int ySize() const override { return fixed_grid_ ? 3 : 0; }
    // A provider without a fixed grid shows it in two ways that must agree: it lacks the Size
    // capability, and its sizes above are 0.
    int capabilities() const override {
        return fixed_grid_ ? QgsRasterInterface::Size : QgsRasterInterface::NoCapabilities;
    }
    QgsCoordinateReferenceSystem crs() const override { return QgsCoordinateReferenceSystem(); }
    bool isValid() const override { return true; }
    QString name() const override { return QStringLiteral("madeup"); }
    QString description() const override { return name(); }
    QString htmlMetadata() override { return {}; }
    QString lastErrorTitle() override { return {}; }
    QString lastError() override { return {}; }

protected:
    bool readBlock(int, const QgsRectangle& extent, int width, int height, void* data,
                   QgsRasterBlockFeedback*) override {
        if (type_ != Qgis::DataType::CInt16) return false;  // the other types are never read
        // Works back from the block's extent to its first cell. Columns count from the left edge
        // at 100 and rows from the top edge at 206: a block with xMinimum 104 and yMaximum 204
        // starts at column 2, row 1. Rounding, rather than cutting off, absorbs small errors in
        // the extent's doubles.
        const int first_column = static_cast<int>(std::lround((extent.xMinimum() - 100.0) / 2.0));
        const int first_row = static_cast<int>(std::lround((206.0 - extent.yMaximum()) / 2.0));
        auto* cells = static_cast<std::int16_t*>(data);
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const auto value = static_cast<std::int16_t>(10 * (first_column + c) + first_row + r);
                // Each cell takes two 16-bit integers, the real part and then the imaginary. The
                // negated second part makes swapped or dropped halves visible.
                cells[2 * (r * width + c)] = value;
                cells[2 * (r * width + c) + 1] = static_cast<std::int16_t>(-value);
            }
        }
        return true;
    }

private:
    Qgis::DataType type_;
    bool fixed_grid_;
};

TEST(ProviderSourceTest, WidensComplexIntegersToFloatPairsOfEachWindow) {
    // The source takes over the provider; the text is the layer's name, which its refusals quote.
    qgishost::ProviderRasterSource source(std::make_unique<MadeUpProvider>(Qgis::DataType::CInt16, true), "Made up");
    EXPECT_EQ(source.CellType(), PixelType::Complex);
    EXPECT_EQ(source.Width(), 4);
    EXPECT_EQ(source.Height(), 3);
    EXPECT_EQ(source.CellWidth(), 2.0);
    // 2 columns × 2 rows × 2 floats per complex cell.
    std::vector<float> pairs(2 * 2 * 2);
    source.ReadWindow(2, 1, 2, 2, pairs.data());
    // The window starts at column 2, row 1, so its first cell is 10 × 2 + 1 = 21. The next column
    // adds 10 and the next row adds 1, giving 31, then 22 and 32.
    EXPECT_EQ(pairs, (std::vector<float>{21, -21, 31, -31, 22, -22, 32, -32}));
}

TEST(ProviderSourceTest, RefusesProvidersWithoutAFixedGridOfValues) {
    struct Case {
        Qgis::DataType type;
        bool fixed_grid;
        const char* reason;
    };
    // Each case breaks one condition only: the first has a readable type but no grid, and the
    // others have a grid but a type that holds no plain values.
    const Case cases[] = {
        {Qgis::DataType::Float32, false, "no fixed grid of cells"},
        {Qgis::DataType::ARGB32, true, "colours"},
        {Qgis::DataType::UnknownDataType, true, "unknown type"},
    };
    for (const Case& c : cases) {
        // The refusal comes from the constructor itself, before any cell is asked for, so making a
        // temporary source is enough.
        const std::string reason = Description(
            [&] { qgishost::ProviderRasterSource(std::make_unique<MadeUpProvider>(c.type, c.fixed_grid), "Web map"); });
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // text begins. The word "madeup" in it is the provider's name().
        EXPECT_EQ(reason.rfind("The layer \"Web map\" cannot be exported: its madeup provider gives ", 0), 0) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

}  // namespace
