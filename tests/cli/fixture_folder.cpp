/*
 * Fills a folder with small rasters, links and plain files, some usable as input and others each
 * unusable in a particular way. Real GeoTIFFs come from the raster writer, virtual ones from XML
 * text built here, and the links from the filesystem library. good.tif has to be written before
 * the hard link to it is made.
 */
#include "tests/cli/fixture_folder.h"

#include "tests/support/files.h"
#include "tests/support/test_rasters.h"

namespace cli_test {
namespace {

using support::Ramp;
using support::TestRaster;
using support::WriteFile;
using support::WriteGeoTiff;

// `geotransform` is six comma-separated numbers: x origin, x step per column, x step per row, y
// origin, y step per column, y step per row.
std::string VirtualRaster(int columns, int rows, const std::string& geotransform, const std::string& band) {
    return "<VRTDataset rasterXSize=\"" + std::to_string(columns) + "\" rasterYSize=\"" + std::to_string(rows) +
           "\">\n  <GeoTransform>" + geotransform + "</GeoTransform>\n" + band + "</VRTDataset>\n";
}

// A band that takes its cells from good.tif.
constexpr const char* kGoodBand =
    "  <VRTRasterBand dataType=\"Float32\" band=\"1\">\n"
    "    <SimpleSource><SourceFilename relativeToVRT=\"1\">good.tif</SourceFilename>"
    "<SourceBand>1</SourceBand></SimpleSource>\n"
    "  </VRTRasterBand>\n";
// A band without sources: every cell reads as 0, and none is read before an export starts.
constexpr const char* kEmptyBand = "  <VRTRasterBand dataType=\"Float32\" band=\"1\"/>\n";

}  // namespace

void WriteFixtureFiles(const std::filesystem::path& folder) {
    TestRaster raster;
    raster.columns = 3;
    raster.rows = 2;
    raster.values = {1, 2, 3, 4, 5, 6};
    WriteGeoTiff(folder / "good.tif", raster);
    // The third number shifts x by 0.5 for each row, so the grid is no longer aligned with the
    // axes.
    raster.geotransform = {1000.0, 10.0, 0.5, 2000.0, 0.0, -10.0};
    WriteGeoTiff(folder / "rotated.tif", raster);
    // A positive last number makes y grow down the rows, here from 2000 to 2020.
    raster.geotransform = {1000.0, 10.0, 0.0, 2000.0, 0.0, 10.0};
    WriteGeoTiff(folder / "south-up.tif", raster);

    TestRaster complex;
    complex.columns = 2;
    complex.rows = 2;
    complex.type = GDT_CFloat32;
    complex.values = {1, 2, 3, 4};
    WriteGeoTiff(folder / "complex.tif", complex);

    TestRaster cut;
    cut.columns = 64;
    cut.rows = 64;
    cut.values = Ramp(64, 64, 0.0, 1.0);
    WriteGeoTiff(folder / "cut.tif", cut);
    // The file is written whole and then shortened to 3000 bytes, fewer than its 64 x 64 = 4096
    // cells.
    std::filesystem::resize_file(folder / "cut.tif", 3000);

    WriteFile(folder / "good.vrt", VirtualRaster(3, 2, "1000, 10, 0, 2000, 0, -10", kGoodBand));
    WriteFile(folder / "nan.vrt", VirtualRaster(3, 2, "nan, 10, 0, 2000, 0, -10", kGoodBand));
    // Each side still fits a 32-bit int, but the product is 4e18 cells, or 1.6e19 bytes at 4 bytes
    // each, beyond a signed 64-bit count.
    WriteFile(folder / "huge.vrt", VirtualRaster(2000000000, 2000000000, "0, 1, 0, 2000000000, 0, -1", kEmptyBand));
    // A symbolic link's target is resolved from the link's own folder, hence the bare name; a hard
    // link needs the path of an existing file.
    std::filesystem::create_symlink("good.tif", folder / "link.tif");
    std::filesystem::create_hard_link(folder / "good.tif", folder / "hard.tif");
    WriteFile(folder / "notes.txt", "not a raster at all\n");
    WriteFile(folder / "earlier.dat", kEarlierExport, kEarlierMode);
    std::filesystem::create_symlink("earlier.dat", folder / "earlier-link.dat");
    std::filesystem::create_symlink("made.dat", folder / "dangling.dat");
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_directory(folder / "tmp");
}

}  // namespace cli_test
