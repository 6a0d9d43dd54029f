#pragma once

#include <gdal.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/cli/gdal/gdal_cell_layout.h"
#include "hosts/cli/gdal/grid_placement.h"
#include "platform/raster/raster_source.h"

namespace cli {

// The first band of a raster GDAL opens, as a raster source. Each window is read from GDAL when
// it is asked for, so an export holds one block of cells, never the raster.
class GdalRasterSource final : public platform::RasterSource {
public:
    // Opens the raster at `path` read-only. Raises CommandError, naming the file, when GDAL
    // cannot open it as a raster, when it has no band, or when its cell type holds no cells. A
    // grid that the exports cannot take (see PlaceGrid) opens with its Refusal.
    static std::shared_ptr<GdalRasterSource> Open(const std::string& path);

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    platform::MapExtent Extent() const override { return placement_.extent; }
    double CellWidth() const override { return placement_.cell_width; }
    double CellHeight() const override { return placement_.cell_height; }
    platform::PixelType CellType() const override { return layout_.pixel_type; }
    std::optional<double> NoData() const override { return no_data_; }
    void ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                    void* cells) override;

    const std::string& Path() const noexcept { return path_; }
    // GDAL's short name of the driver that opened the file ("GTiff").
    std::string DriverName() const;
    // GDAL's name of the band's own cell type ("Int16", "CFloat32").
    std::string GdalTypeName() const;
    bool Georeferenced() const noexcept { return placement_.georeferenced; }
    // Why the exports cannot take this grid; empty when they can.
    const std::string& Refusal() const noexcept { return placement_.refusal; }
    const std::optional<std::array<double, 6>>& GeoTransform() const noexcept { return geotransform_; }
    int BandCount() const;
    // The first band's scale and offset, when it declares either; the exports write the cells
    // as stored.
    std::optional<std::array<double, 2>> ScaleAndOffset() const;
    // What masks the first band beyond its no-data value ("an alpha band", "a mask of the whole
    // dataset", "a mask band of its own"); none when nothing does. The exports ignore it.
    std::optional<std::string> MaskBand() const;
    // Whether a read of cells has failed.
    bool ReadFailed() const noexcept { return read_failed_; }
    // Every file GDAL reads for the raster: the one opened, its side files, the sources of a
    // virtual raster.
    std::vector<std::string> Files() const;

    struct DatasetCloser {
        void operator()(void* dataset) const noexcept { GDALClose(dataset); }
    };
    using Dataset = std::unique_ptr<void, DatasetCloser>;

    // Use Open; public only for make_shared.
    GdalRasterSource(std::string path, Dataset dataset);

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

}  // namespace cli
