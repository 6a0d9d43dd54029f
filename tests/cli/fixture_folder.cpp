/*
 * Builds the folder of small inputs and earlier outputs that the command's tests run on. Real
 * GeoTIFFs come first, because the archives, the side-car copy and the hard link are made from the
 * finished good.tif. Virtual rasters are written as XML text, which allows placements and sizes
 * that would be awkward to store as cells. The tar archive is assembled by hand, while zip and
 * gzip go through GDAL's file layer.
 */
#include "tests/cli/fixture_folder.h"

#include <cpl_vsi.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "tests/support/files.h"
#include "tests/support/test_rasters.h"

namespace cli_test {
namespace {

using support::Ramp;
using support::TestRaster;
using support::WriteFile;
using support::WriteGeoTiff;

// `geotransform` and `band` go into the XML unchanged, which is how a term such as "nan" gets in.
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

// A band that takes its cells from another raster.
std::string BandFrom(const std::string& source) {
    // The source is found relative to the virtual raster's own folder, so a copied fixture folder
    // uses its own files. `source` is not escaped for XML.
    return "  <VRTRasterBand dataType=\"Float32\" band=\"1\">\n"
           "    <SimpleSource><SourceFilename relativeToVRT=\"1\">" +
           source +
           "</SourceFilename><SourceBand>1</SourceBand></SimpleSource>\n"
           "  </VRTRasterBand>\n";
}

// Writes `bytes` through one of GDAL's writing handlers (/vsizip/, /vsigzip/).
void WriteThroughGdal(const std::string& path, const std::string& bytes) {
    VSILFILE* file = VSIFOpenL(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    const bool written = VSIFWriteL(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the condition, so the file is closed after a short write as well.
    // Closing can also write remaining data, so its failure counts as a failed write.
    if (VSIFCloseL(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

// A tar archive of one file.
std::string TarOf(const std::string& name, const std::string& bytes) {
    std::array<char, 512> header{};
    // Copies without a terminator or a bounds check; the zero-filled header supplies the byte that
    // ends a shorter field.
    const auto put = [&header](std::size_t at, const std::string& text) {
        std::memcpy(&header[at], text.data(), text.size());
    };
    // Fills from the right with leading zeros: 1000 in 11 digits gives "00000001750". Digits
    // beyond the width are dropped.
    const auto octal = [](std::uint64_t value, int digits) {
        std::string text(static_cast<std::size_t>(digits), '0');
        for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 3)
            text[static_cast<std::size_t>(i)] = static_cast<char>('0' + (value & 7));
        return text;
    };
    put(0, name);
    put(100, octal(0644, 7));
    put(108, octal(0, 7));
    put(116, octal(0, 7));
    put(124, octal(bytes.size(), 11));
    put(136, octal(0, 11));
    // The checksum is defined with its own field read as eight blanks, so they must be in place
    // before the sum is taken.
    put(148, "        ");
    header[156] = '0';
    // The literal is split so that "\0" and "00" do not merge into one octal escape, and the
    // length 8 keeps the text after the zero byte.
    put(257, std::string("ustar\0"
                         "00",
                         8));
    unsigned sum = 0;
    // char may be signed, so bytes are widened as unsigned. The largest sum, 512 x 255 = 130560,
    // still fits six octal digits.
    for (const char c : header) sum += static_cast<unsigned char>(c);
    put(148, octal(sum, 6) + std::string("\0 ", 2));
    std::string tar(header.data(), header.size());
    tar += bytes;
    // Contents fill whole 512-byte blocks: 1000 bytes get 24 of padding, and 1024 get none. Two
    // zero blocks then end the archive.
    tar.append((512 - bytes.size() % 512) % 512, '\0');
    tar.append(1024, '\0');
    return tar;
}

}  // namespace

void WriteFixtureFiles(const std::filesystem::path& folder) {
    TestRaster raster;
    raster.columns = 3;
    raster.rows = 2;
    raster.values = {1, 2, 3, 4, 5, 6};
    WriteGeoTiff(folder / "good.tif", raster);
    // The third term moves x by 0.5 with each row, so the grid is no longer aligned with the axes.
    raster.geotransform = {1000.0, 10.0, 0.5, 2000.0, 0.0, -10.0};
    WriteGeoTiff(folder / "rotated.tif", raster);
    // A positive last term makes y grow with the row number, from 2000 to 2020.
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
    // Uncompressed, 4096 Float32 cells take 16384 bytes, so 3000 bytes cannot hold them.
    std::filesystem::resize_file(folder / "cut.tif", 3000);

    WriteFile(folder / "good.vrt", VirtualRaster(3, 2, "1000, 10, 0, 2000, 0, -10", kGoodBand));
    WriteFile(folder / "nan.vrt", VirtualRaster(3, 2, "nan, 10, 0, 2000, 0, -10", kGoodBand));
    // Both sizes still fit a 32-bit int, while their product is 4 x 10^18 cells. The band has no
    // source, so the file stays tiny.
    WriteFile(folder / "huge.vrt", VirtualRaster(2000000000, 2000000000, "0, 1, 0, 2000000000, 0, -1", kEmptyBand));
    WriteFile(folder / "outer.vrt", VirtualRaster(3, 2, "1000, 10, 0, 2000, 0, -10", BandFrom("inner.vrt")));
    WriteFile(folder / "inner.vrt", VirtualRaster(3, 2, "1000, 10, 0, 2000, 0, -10", BandFrom("good.tif")));
    const std::string good = support::FileBytes(folder / "good.tif");
    WriteThroughGdal("/vsizip/" + (folder / "good.zip").string() + "/good.tif", good);
    WriteThroughGdal("/vsigzip/" + (folder / "good.tif.gz").string(), good);
    WriteFile(folder / "good.tar", TarOf("good.tif", good));
    WriteFile(folder / "sidecar.tif", good);
    WriteFile(folder / "sidecar.tif.aux.xml",
              "<PAMDataset><Metadata><MDI key=\"note\">a side-car file</MDI></Metadata></PAMDataset>\n");
    // A symbolic link's target is resolved from the link's own folder, so the bare name is enough;
    // the hard link needs the full path.
    std::filesystem::create_symlink("good.tif", folder / "link.tif");
    std::filesystem::create_hard_link(folder / "good.tif", folder / "hard.tif");
    WriteFile(folder / "notes.txt", "not a raster at all\n");
    WriteFile(folder / "earlier.dat", kEarlierExport, kEarlierMode);
    std::filesystem::create_symlink("earlier.dat", folder / "earlier-link.dat");
    std::filesystem::create_symlink("made.dat", folder / "dangling.dat");
    std::filesystem::create_directory(folder / "folder");
    // The runner only names this folder in TMPDIR and does not create it.
    std::filesystem::create_directory(folder / "tmp");
}

}  // namespace cli_test
