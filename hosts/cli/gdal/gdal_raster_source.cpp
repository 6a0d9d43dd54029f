/*
 * Opens a raster through GDAL and serves its first band to the platform one window at a time. Open
 * checks that GDAL takes the file, then the constructor gathers the band, its cell layout,
 * placement and no-data value once, so the plain getters answer without asking GDAL again.
 * ReadWindow goes back to GDAL on each call, using the buffer type chosen at opening. Failures
 * while opening are raised as CommandError, while a failed read is raised as ComError and also
 * remembered in read_failed_.
 */
#include "hosts/cli/gdal/gdal_raster_source.h"

#include <cpl_error.h>
#include <cpl_string.h>

#include <array>
#include <cstring>

#include "hosts/cli/command_error.h"
#include "platform/com/com_error.h"

namespace cli {
namespace {

// GDAL's last error message, or `otherwise` when it left none.
std::string LastGdalMessage(const char* otherwise) {
    // The message is copied into a string because GDAL keeps it in a buffer of its own that a
    // later error overwrites.
    const char* message = CPLGetLastErrorMsg();
    return message != nullptr && *message != '\0' ? std::string(message) : std::string(otherwise);
}

// Older GDAL has no signed 8-bit type and marks such a band as Byte with this metadata item.
// CellLayoutOf looks at the answer only for GDT_Byte, so it does not matter for other types.
bool IsSignedByte(GDALRasterBandH band) {
    const char* pixel_type = GDALGetMetadataItem(band, "PIXELTYPE", "IMAGE_STRUCTURE");
    return pixel_type != nullptr && std::strcmp(pixel_type, "SIGNEDBYTE") == 0;
}

// The band's no-data value, read through the call that holds the band's own type; 64-bit
// integers have calls of their own.
std::optional<double> ReadNoData(GDALRasterBandH band) {
    // GDAL reports through this flag whether a no-data value exists; the value alone cannot tell,
    // since 0 is a valid no-data value.
    int declared = 0;
    double value = 0.0;
    switch (GDALGetRasterDataType(band)) {
        case GDT_Int64: value = static_cast<double>(GDALGetRasterNoDataValueAsInt64(band, &declared)); break;
        case GDT_UInt64: value = static_cast<double>(GDALGetRasterNoDataValueAsUInt64(band, &declared)); break;
        default: value = GDALGetRasterNoDataValue(band, &declared); break;
    }
    if (declared == 0) return std::nullopt;
    return value;
}

std::optional<std::array<double, 6>> ReadGeoTransform(GDALDatasetH dataset) {
    std::array<double, 6> gt{};
    // The return code has to be checked: on failure GDAL still fills in the default (0, 1, 0, 0,
    // 0, 1), whose row step of +1 PlaceGrid would refuse as not north-up instead of giving unit
    // cells.
    if (GDALGetGeoTransform(dataset, gt.data()) != CE_None) return std::nullopt;
    return gt;
}

GDALRasterBandH FirstBand(const std::string& path, GDALDatasetH dataset) {
    if (GDALGetRasterCount(dataset) < 1) throw CommandError(path + ": the file holds no raster band");
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    if (band == nullptr) throw CommandError(path + ": " + LastGdalMessage("its first band cannot be read"));
    return band;
}

CellLayout LayoutOf(const std::string& path, GDALRasterBandH band) {
    const GDALDataType type = GDALGetRasterDataType(band);
    const std::optional<CellLayout> layout = CellLayoutOf(type, IsSignedByte(band));
    if (!layout) {
        const char* name = GDALGetDataTypeName(type);
        throw CommandError(path + ": the first band's cell type " + (name != nullptr ? name : "Unknown") +
                           " holds no cells");
    }
    return *layout;
}

}  // namespace

std::shared_ptr<GdalRasterSource> GdalRasterSource::Open(const std::string& path) {
    // Clears any earlier error, so that the message raised below belongs to this open.
    CPLErrorReset();
    // GDAL_OF_VERBOSE_ERROR makes GDAL leave an error message even when no driver recognises the
    // file.
    Dataset dataset(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr,
                               nullptr, nullptr));
    if (!dataset) throw CommandError("cannot open " + path + " as a raster: " + LastGdalMessage("GDAL gave no reason"));
    return std::make_shared<GdalRasterSource>(path, std::move(dataset));
}

// Members are initialised in the order the class declares them, and later ones use earlier ones:
// band_ needs path_ and dataset_, and placement_ needs the size and geotransform_. Keep that order
// when adding a member. If FirstBand or LayoutOf throws, dataset_ already owns the handle and
// closes it.
GdalRasterSource::GdalRasterSource(std::string path, Dataset dataset)
    : path_(std::move(path)),
      dataset_(std::move(dataset)),
      band_(FirstBand(path_, dataset_.get())),
      width_(GDALGetRasterXSize(dataset_.get())),
      height_(GDALGetRasterYSize(dataset_.get())),
      layout_(LayoutOf(path_, band_)),
      geotransform_(ReadGeoTransform(dataset_.get())),
      placement_(PlaceGrid(width_, height_, geotransform_)),
      no_data_(ReadNoData(band_)) {}

// The caller's buffer must hold columns x rows cells of layout_.buffer_type: a window of 3 x 2
// Int16 cells fills 12 bytes.
void GdalRasterSource::ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                                  void* cells) {
    CPLErrorReset();
    // The buffer has the same size as the window, so GDAL does not resample, and the two zero
    // spacings pack the cells row after row without gaps.
    const CPLErr read = GDALRasterIO(band_, GF_Read, column, row, columns, rows, cells, columns, rows,
                                     layout_.buffer_type, 0, 0);
    if (read != CE_None) {
        // Set before the throw and not reset by later reads, so ReadFailed still answers true once
        // the exception has been handled.
        read_failed_ = true;
        throw platform::ComError(platform::E_FAIL, path_ + ": reading cells failed: " +
                                                       LastGdalMessage("GDAL gave no reason"));
    }
}

std::string GdalRasterSource::DriverName() const {
    const char* name = GDALGetDriverShortName(GDALGetDatasetDriver(dataset_.get()));
    return name != nullptr ? name : "";
}

std::string GdalRasterSource::GdalTypeName() const {
    const char* name = GDALGetDataTypeName(GDALGetRasterDataType(band_));
    return name != nullptr ? name : "";
}

int GdalRasterSource::BandCount() const { return GDALGetRasterCount(dataset_.get()); }

std::optional<std::array<double, 2>> GdalRasterSource::ScaleAndOffset() const {
    int has_scale = 0;
    int has_offset = 0;
    const double scale = GDALGetRasterScale(band_, &has_scale);
    const double offset = GDALGetRasterOffset(band_, &has_offset);
    // A declared scale of 1 and offset of 0 change no cell and count as none. When only one is
    // declared the other gets its neutral value: a scale of 0.1 alone gives {0.1, 0}.
    if ((has_scale == 0 || scale == 1.0) && (has_offset == 0 || offset == 0.0)) return std::nullopt;
    return std::array<double, 2>{has_scale != 0 ? scale : 1.0, has_offset != 0 ? offset : 0.0};
}

std::optional<std::string> GdalRasterSource::MaskBand() const {
    const int flags = GDALGetMaskFlags(band_);
    // With GMF_ALL_VALID nothing is masked, and with GMF_NODATA the mask only restates the no-data
    // value that NoData already gives.
    if ((flags & (GMF_ALL_VALID | GMF_NODATA)) != 0) return std::nullopt;
    // Tested before GMF_PER_DATASET, because GDAL sets both flags for an alpha band.
    if ((flags & GMF_ALPHA) != 0) return "an alpha band";
    if ((flags & GMF_PER_DATASET) != 0) return "a mask of the whole dataset";
    return "a mask band of its own";
}

std::vector<std::string> GdalRasterSource::Files() const {
    std::vector<std::string> files;
    // GDAL hands over ownership of this list, which may be null for no files; the names are copied
    // out before CSLDestroy frees it.
    char** list = GDALGetFileList(dataset_.get());
    for (char** file = list; file != nullptr && *file != nullptr; ++file) files.emplace_back(*file);
    CSLDestroy(list);
    return files;
}

}  // namespace cli
