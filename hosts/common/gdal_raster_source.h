#pragma once

#include <gdal.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/read_plan.h"
#include "platform/raster/pixel_type.h"
#include "platform/raster/raster_source.h"

namespace host {

// GDAL for the life of a host that reads rasters with it: every driver registered, GDAL's own
// error printing turned off (each failure is worded from GDAL's last error message), a block
// cache of the size the exports need, and at the end every driver and cache GDAL holds let go.
// Create one before any dataset is opened and keep it until the last one is closed; a host in
// which GDAL is set up already (QGIS) does without.
class GdalLibrary {
public:
    GdalLibrary();
    ~GdalLibrary();
    GdalLibrary(const GdalLibrary&) = delete;
    GdalLibrary& operator=(const GdalLibrary&) = delete;
};

// How the cells of a GDAL band reach the platform: the platform's pixel type, and the GDAL type
// a window is read in so that its bytes are that pixel type's own. Complex cells are read as
// (real, imaginary) pairs of floats or doubles, wide enough for every integer part they hold.
struct CellLayout {
    platform::PixelType pixel_type;
    GDALDataType buffer_type;
};

// Where a GDAL raster's grid lies in map units: the west edge is gt[0], the north edge gt[3],
// the cell width gt[1] and the cell height -gt[5] of its geotransform gt.
struct GridPlacement {
    platform::MapExtent extent;
    double cell_width = 1.0;
    double cell_height = 1.0;
    bool georeferenced = false;  // false: unit cells from (0, 0), the file having no geotransform
    // Why the exports cannot take the grid; empty when they can. A refused grid is placed as unit
    // cells from (0, 0), so that its cells can still be described.
    std::string refusal;
};

// One band of a raster GDAL opens (the first unless told another), as a raster source: the
// exports see it as the raster's first band. Each window is read from GDAL when it is asked for,
// so an export holds one block of cells, never the raster.
class GdalRasterSource final : public platform::RasterSource {
public:
    // Opens band `band` (counted from 1) of the raster at `path` read-only. Raises
    // std::runtime_error, naming the file, when GDAL cannot open it as a raster, when it has no
    // such band, or when the band's cell type holds no cells. A grid that the exports cannot take
    // opens all the same, with its Refusal: a caller checks it before it hands the source to an
    // export.
    static std::shared_ptr<GdalRasterSource> Open(const std::string& path, int band = 1);
    // Reads the first band of `dataset`, an open raster that stays its opener's (GDAL's, for a
    // driver handed a source): it is never closed here and must outlive the source. `name` names
    // it in messages. Raises as Open does when the dataset has no band or no cells.
    static std::shared_ptr<GdalRasterSource> OverDataset(GDALDatasetH dataset, const std::string& name);

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    platform::MapExtent Extent() const override { return placement_.extent; }
    double CellWidth() const override { return placement_.cell_width; }
    double CellHeight() const override { return placement_.cell_height; }
    platform::PixelType CellType() const override { return layout_.pixel_type; }
    std::optional<double> NoData() const override { return no_data_; }
    // Read from GDAL's own calls for 64-bit integers, for a band of that type.
    std::optional<std::int64_t> NoDataAsInt64() const override;
    std::optional<std::uint64_t> NoDataAsUInt64() const override;
    void ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                    void* cells) override;
    // The dataset is this source's own, and GDAL's error state is each thread's.
    bool ReadsFromAnyThread() const override { return true; }

    const std::string& Path() const noexcept { return path_; }
    // GDAL's short name of the driver that opened the file ("GTiff").
    std::string DriverName() const;
    // GDAL's name of the band's own cell type ("Int16", "CFloat32").
    std::string GdalTypeName() const;
    // Whether the file has a geotransform; a raster without one gets unit cells whose lower-left
    // corner is (0, 0).
    bool Georeferenced() const noexcept { return placement_.georeferenced; }
    // Why the exports cannot take this grid, worded for the user; empty when they can. They take
    // only north-up rasters placed by finite numbers: a geotransform with a term that is not a
    // finite number, a rotated or sheared one (gt[2] or gt[4] not 0), one that is not north-up
    // (gt[1] or -gt[5] not positive) and one whose extent is beyond the largest number are
    // refused.
    const std::string& Refusal() const noexcept { return placement_.refusal; }
    const std::optional<std::array<double, 6>>& GeoTransform() const noexcept { return geotransform_; }
    int BandCount() const;
    // The band's scale and offset, when it declares either; the exports write the cells as
    // stored.
    std::optional<std::array<double, 2>> ScaleAndOffset() const;
    // What masks the band beyond its no-data value ("an alpha band", "a mask of the whole
    // dataset", "a mask band of its own"); none when nothing does. The exports ignore it.
    std::optional<std::string> MaskBand() const;
    // Whether a read of cells has failed.
    bool ReadFailed() const noexcept { return read_failed_; }
    // Every file GDAL reads for the raster: the one opened, its side files, the sources of a
    // virtual raster and theirs in turn to any depth, and for a path of GDAL's archive and
    // slicing handlers (/vsizip/, /vsigzip/, /vsitar/, /vsi7z/, /vsirar/, /vsisubfile/, ...)
    // the file it lies in as well, each level of a nested one. Paths as GDAL names them; those
    // of this system's files can be compared by device and inode.
    std::vector<std::string> Files() const;

    struct DatasetCloser {
        DatasetCloser() noexcept : owned(true) {}
        explicit DatasetCloser(bool closes) noexcept : owned(closes) {}
        bool owned;  // false: a dataset its opener closes
        void operator()(void* dataset) const noexcept {
            if (owned) GDALClose(dataset);
        }
    };
    using Dataset = std::unique_ptr<void, DatasetCloser>;

    // Use Open; public only for make_shared.
    GdalRasterSource(std::string path, Dataset dataset, int band);

private:
    std::string path_;
    Dataset dataset_;
    GDALRasterBandH band_;
    std::int32_t width_;
    std::int32_t height_;
    CellLayout layout_;
    std::optional<std::array<double, 6>> geotransform_;
    GridPlacement placement_;
    std::optional<double> no_data_;
    bool read_failed_ = false;
};

}  // namespace host
