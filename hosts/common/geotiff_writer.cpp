/*
 * Creates a one-band GeoTIFF through GDAL in a fixed sequence: create, describe, write the rows,
 * close. Each step reports failure as text, and the first failure skips the steps after it, except
 * that a created dataset is closed in either case. Closing is part of writing, since GDAL may
 * flush data only then, so the error state is examined once more afterwards.
 */
#include "hosts/common/geotiff_writer.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <ogr_srs_api.h>

#include <cassert>
#include <cstdint>

namespace host {
namespace {

// Call this right after the step that failed, before another GDAL call can replace the recorded
// message.
std::string Failure(const char* what) {
    std::string failure = what;
    if (const char* message = CPLGetLastErrorMsg(); message != nullptr && *message != '\0') {
        failure += ": ";
        failure += message;
    }
    return failure;
}

// Everything but the cells, in the order a GeoTIFF's writer expects: placement, then the band.
std::optional<std::string> Describe(GDALDatasetH dataset, const GeoTiffLayout& layout) {
    if (layout.geotransform) {
        // GDAL's call may take a pointer to non-const terms, and the layout is const, so it gets a
        // copy.
        std::array<double, 6> geotransform = *layout.geotransform;
        if (GDALSetGeoTransform(dataset, geotransform.data()) != CE_None) return Failure("cannot set the geotransform");
    }
    if (!layout.crs.empty()) {
        OGRSpatialReferenceH system = OSRNewSpatialReference(nullptr);
        // The second call runs only if the text was understood. The dataset keeps its own copy of
        // the system, so the handle is freed on both paths.
        const bool set = OSRSetFromUserInput(system, layout.crs.c_str()) == OGRERR_NONE &&
                         GDALSetSpatialRef(dataset, system) == CE_None;
        OSRDestroySpatialReference(system);
        if (!set) return Failure("cannot set the coordinate system");
    }
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    if (layout.no_data) {
        // An Int64 band needs GDAL's call for that type; the cast drops any fraction, so -9999.0
        // is set as -9999.
        const CPLErr set = layout.type == GDT_Int64
                               ? GDALSetRasterNoDataValueAsInt64(band, static_cast<std::int64_t>(*layout.no_data))
                               : GDALSetRasterNoDataValue(band, *layout.no_data);
        if (set != CE_None) return Failure("cannot set the no-data value");
    }
    if (layout.scale_and_offset && (GDALSetRasterScale(band, (*layout.scale_and_offset)[0]) != CE_None ||
                                    GDALSetRasterOffset(band, (*layout.scale_and_offset)[1]) != CE_None)) {
        return Failure("cannot set the scale and offset");
    }
    return std::nullopt;
}

std::optional<std::string> WriteCells(GDALDatasetH dataset, const GeoTiffLayout& layout,
                                      const GeoTiffRowCells& row_cells) {
    const bool complex = GDALDataTypeIsComplex(layout.type) != 0;
    // One buffer serves all rows. A complex row of 1000 columns takes 2000 doubles; widening to
    // size_t first keeps the product out of int range limits.
    std::vector<double> cells(static_cast<std::size_t>(layout.columns) * (complex ? 2 : 1));
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    for (int row = 0; row < layout.rows; ++row) {
        // The callback must leave the vector's size alone, since the write below reads a full row
        // from it. Values from the previous row are still there, so every cell has to be set.
        row_cells(row, cells);
        // GDAL converts the doubles to the band's type, rounding and clamping for integers: 300 in
        // a Byte band is stored as 255.
        if (GDALRasterIO(band, GF_Write, 0, row, layout.columns, 1, cells.data(), layout.columns, 1,
                         complex ? GDT_CFloat64 : GDT_Float64, 0, 0) != CE_None) {
            return Failure("cannot write the cells");
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteGeoTiff(const std::string& path, const GeoTiffLayout& layout,
                                        const GeoTiffRowCells& row_cells) {
    assert(layout.columns > 0 && layout.rows > 0);
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    if (driver == nullptr) return "GDAL has no GTiff driver";
    // Needed for the check after closing, which would otherwise take an old error for a failure of
    // this file.
    CPLErrorReset();
    char** options = nullptr;
    for (const std::string& option : layout.creation_options) options = CSLAddString(options, option.c_str());
    GDALDatasetH dataset = GDALCreate(driver, path.c_str(), layout.columns, layout.rows, 1, layout.type, options);
    CSLDestroy(options);
    if (dataset == nullptr) return Failure("cannot create the file");
    std::optional<std::string> failure = Describe(dataset, layout);
    if (!failure) failure = WriteCells(dataset, layout, row_cells);
    // The failure text is already a copy, so errors raised while closing do not replace the first
    // reason.
    GDALClose(dataset);
    // GDALClose's result is not used here; a write that fails during the final flush, such as on a
    // full disk, shows up through the recorded error type.
    if (!failure && CPLGetLastErrorType() == CE_Failure) failure = Failure("cannot finish the file");
    return failure;
}

}  // namespace host
