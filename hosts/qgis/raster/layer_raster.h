#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/raster_source.h"

class QgsMapLayer;
class QgsRasterDataProvider;
class QgsRasterLayer;

namespace qgishost {

// The cells of one band of a QGIS raster layer (the first unless told another), as the add-in
// reads them: the add-in sees that band as the raster's first.
//
// A layer of QGIS's GDAL provider is read by GDAL itself, through the same raster source as the
// `tallowmere` command, on the layer's file: the same cells, cell types, no-data value, cell size
// and refusals (a rotated, sheared or south-up grid) as the command. QGIS's own provider would
// apply scale and offset, turn 64-bit integers into NaN and warp rotated grids.
//
// A layer of any other provider is read with that provider's block reads (see
// ProviderRasterSource).
//
// Raises ComError E_FAIL, with a description that names the layer, when the layer's cells
// cannot be exported: a file GDAL cannot open or refuses, GDAL open options that the export
// cannot apply, a provider without a fixed grid of cells or with colours instead of values, a
// band the layer does not have.
std::shared_ptr<platform::RasterSource> OpenLayerRaster(QgsRasterLayer& layer, int band = 1);

// The files GDAL reads for a layer of QGIS's GDAL provider, for an export not to write over its
// own input; none for any other layer, or when GDAL cannot open it.
std::vector<std::string> LayerFiles(QgsMapLayer* layer);

// A raster provider's band (counted from 1) read with its own block reads: each window the add-in asks
// for is one block of exactly its cells, the extent of those cells being cut from the provider's
// extent in steps of its cell size (extent ÷ size, which QGIS gives instead of a geotransform).
// Complex integer cells come as (real, imaginary) pairs of floats or doubles, as from the
// command's GDAL source. The source owns the provider it is given (a clone of the layer's, so
// that it outlives any change to the layer).
class ProviderRasterSource final : public platform::RasterSource {
public:
    // Raises ComError naming `layer_name` when the provider gives no fixed grid of cells (no
    // size, as a web map service that draws at any scale), has no band `band`, or gives no cell
    // values (colours, or an unknown type).
    ProviderRasterSource(std::unique_ptr<QgsRasterDataProvider> provider, const std::string& layer_name, int band = 1);
    ~ProviderRasterSource() override;

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    platform::MapExtent Extent() const override { return extent_; }
    double CellWidth() const override { return cell_width_; }
    double CellHeight() const override { return cell_height_; }
    platform::PixelType CellType() const override { return pixel_type_; }
    std::optional<double> NoData() const override { return no_data_; }
    void ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                    void* cells) override;

private:
    std::unique_ptr<QgsRasterDataProvider> provider_;
    std::string layer_name_;
    int band_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    platform::MapExtent extent_;
    double cell_width_ = 0.0;
    double cell_height_ = 0.0;
    platform::PixelType pixel_type_ = platform::PixelType::Float;
    std::optional<double> no_data_;
};

}  // namespace qgishost
