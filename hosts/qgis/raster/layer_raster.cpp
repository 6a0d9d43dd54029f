/*
 * Opens a QGIS raster layer as a source of cells, by one of two paths. A layer of the GDAL
 * provider is opened again by its dataset name, while another provider is cloned and wrapped in
 * ProviderRasterSource. That class settles size, cell size, cell type and no-data value once in
 * its constructor, and its window reads then rely on those values to turn cell positions into map
 * rectangles. Layers that cannot be exported end in one helper that throws an error naming the
 * layer.
 */
#include "hosts/qgis/raster/layer_raster.h"

#include <qgsproviderregistry.h>
#include <qgsrasterblock.h>
#include <qgsrasterdataprovider.h>
#include <qgsrasterlayer.h>

#include <QStringList>
#include <QVariantMap>

#include <cassert>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "hosts/common/gdal_raster_source.h"
#include "platform/com/com_error.h"

namespace qgishost {
namespace {

// Callers rely on this not returning: they go on to use the provider, band or source they have
// just tested.
[[noreturn]] void Refuse(const std::string& layer_name, const std::string& why) {
    throw platform::ComError(platform::E_FAIL, "The layer \"" + layer_name + "\" cannot be exported: " + why);
}

// The provider's source is GDAL's own name for the dataset (a file, a /vsi path, a subdataset
// such as GPKG:file:table), followed by "|option:..." parts when there are any.
std::string GdalDatasetOf(const QgsMapLayer& layer) {
    return layer.source().section(QLatin1Char('|'), 0, 0).toStdString();
}

std::shared_ptr<platform::RasterSource> OpenGdalLayer(const QgsRasterLayer& layer, int band) {
    const std::string name = layer.name().toStdString();
    const QVariantMap parts = QgsProviderRegistry::instance()->decodeUri(QStringLiteral("gdal"), layer.source());
    const QStringList options = parts.value(QStringLiteral("openOptions")).toStringList();
    // Just the dataset name is passed on to GDAL below, so open options would be lost without
    // notice and the cells could differ from those QGIS shows.
    if (!options.isEmpty()) {
        Refuse(name, "QGIS opens it with the GDAL open options " + options.join(QStringLiteral(", ")).toStdString() +
                         ", which the export does not apply; add the file again without them.");
    }
    std::shared_ptr<host::GdalRasterSource> source;
    // GDAL's failure is turned into the same error as the other refusals, so callers meet one kind
    // that names the layer.
    try {
        source = host::GdalRasterSource::Open(GdalDatasetOf(layer), band);
    } catch (const std::runtime_error& error) {
        Refuse(name, error.what());
    }
    // A dataset can open and still be one the export does not take; the source then carries the
    // reason as text.
    if (!source->Refusal().empty()) Refuse(name, source->Refusal());
    return source;
}

// The pixel type of a provider's cells; complex integers are widened to floating-point pairs of
// their size when read.
std::optional<platform::PixelType> PixelTypeOf(Qgis::DataType type) {
    using platform::PixelType;
    switch (type) {
        case Qgis::DataType::Byte: return PixelType::UChar;
        case Qgis::DataType::UInt16: return PixelType::UShort;
        case Qgis::DataType::Int16: return PixelType::Short;
        case Qgis::DataType::UInt32: return PixelType::ULong;
        case Qgis::DataType::Int32: return PixelType::Long;
        case Qgis::DataType::Float32: return PixelType::Float;
        case Qgis::DataType::Float64: return PixelType::Double;
        case Qgis::DataType::CInt16: return PixelType::Complex;
        // A float holds 16-bit integers exactly but not all 32-bit ones (16777217 would become
        // 16777216), so these parts need doubles.
        case Qgis::DataType::CInt32: return PixelType::DComplex;
        case Qgis::DataType::CFloat32: return PixelType::Complex;
        case Qgis::DataType::CFloat64: return PixelType::DComplex;
        default: return std::nullopt;  // colours, or a type the provider does not know
    }
}

// Widens `count` complex integer cells of `Integer` parts to pairs of `Real`.
template <class Integer, class Real>
void WidenPairs(const char* from, std::size_t count, void* to) {
    // The target must have room for 2 * count values of Real. Three cells give six parts, real
    // ones at even positions and imaginary ones at odd.
    auto* out = static_cast<Real*>(to);
    for (std::size_t part = 0; part < 2 * count; ++part) {
        Integer value;
        // Copying the bytes avoids reading an Integer through a pointer that may not be aligned
        // for it.
        std::memcpy(&value, from + part * sizeof(Integer), sizeof(Integer));
        out[part] = static_cast<Real>(value);
    }
}

}  // namespace

std::shared_ptr<platform::RasterSource> OpenLayerRaster(QgsRasterLayer& layer, int band) {
    QgsRasterDataProvider* provider = layer.dataProvider();
    const std::string name = layer.name().toStdString();
    if (!layer.isValid() || provider == nullptr) Refuse(name, "QGIS cannot read its data source.");
    if (provider->name() == QLatin1String("gdal")) return OpenGdalLayer(layer, band);
    // The clone belongs to the source alone, so reads do not go through the provider object that
    // the layer itself uses.
    std::unique_ptr<QgsRasterDataProvider> own(provider->clone());
    if (!own) Refuse(name, "its " + provider->name().toStdString() + " provider cannot be opened a second time.");
    return std::make_shared<ProviderRasterSource>(std::move(own), name, band);
}

std::vector<std::string> LayerFiles(QgsMapLayer* layer) {
    auto* raster = qobject_cast<QgsRasterLayer*>(layer);
    if (raster == nullptr || raster->dataProvider() == nullptr ||
        raster->dataProvider()->name() != QLatin1String("gdal")) {
        return {};
    }
    // A failure gives an empty list here instead of an error, so an empty answer does not prove
    // that the layer has no files.
    try {
        return host::GdalRasterSource::Open(GdalDatasetOf(*raster))->Files();
    } catch (const std::runtime_error&) {
        return {};
    }
}

ProviderRasterSource::ProviderRasterSource(std::unique_ptr<QgsRasterDataProvider> provider,
                                           const std::string& layer_name, int band)
    : provider_(std::move(provider)), layer_name_(layer_name), band_(band) {
    assert(provider_);
    const std::string provider_name = provider_->name().toStdString();
    const QgsRectangle extent = provider_->extent();
    // These tests also protect the divisions below: width, height and extent are known to be above
    // zero when the cell size is worked out.
    if ((provider_->capabilities() & QgsRasterInterface::Size) == 0 || provider_->xSize() <= 0 ||
        provider_->ySize() <= 0 || extent.isEmpty()) {
        Refuse(layer_name_, "its " + provider_name +
                                " provider gives no fixed grid of cells, only pictures drawn at the scale of the map.");
    }
    if (provider_->bandCount() < 1) Refuse(layer_name_, "it has no band.");
    // The band must be known to exist before the provider is asked for its type and no-data value.
    if (band_ < 1 || band_ > provider_->bandCount()) {
        Refuse(layer_name_, "it has no band " + std::to_string(band_) + "; its bands are 1 to " +
                                std::to_string(provider_->bandCount()) + ".");
    }
    const Qgis::DataType type = provider_->dataType(band_);
    const std::optional<platform::PixelType> pixel_type = PixelTypeOf(type);
    if (!pixel_type) {
        Refuse(layer_name_,
               "its " + provider_name + " provider gives colours or cells of an unknown type, not values.");
    }
    width_ = provider_->xSize();
    height_ = provider_->ySize();
    extent_ = platform::MapExtent{extent.xMinimum(), extent.yMinimum(), extent.xMaximum(), extent.yMaximum()};
    // An extent 1000 units wide with 200 columns gives cells 5 units wide. Width and height are
    // divided separately, so cells need not be square.
    cell_width_ = extent.width() / width_;
    cell_height_ = extent.height() / height_;
    pixel_type_ = *pixel_type;
    // Without a no-data value in the source, the optional stays empty, which callers can tell
    // apart from a value of 0.
    if (provider_->sourceHasNoDataValue(band_)) no_data_ = provider_->sourceNoDataValue(band_);
}

// Defined here, where the provider's class is complete; the header just declares its name, and the
// owning pointer needs the full type to delete it.
ProviderRasterSource::~ProviderRasterSource() = default;

// Fills `cells` row by row with columns * rows cells of CellType(). The caller provides a buffer
// of that size and a window inside the raster; the asserts that check the window vanish in builds
// without them.
void ProviderRasterSource::ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                                      void* cells) {
    assert(column >= 0 && row >= 0 && columns > 0 && rows > 0);
    assert(column + columns <= width_ && row + rows <= height_);
    const double west = extent_.xmin + column * cell_width_;
    // Row 0 is the northern edge, so rows count downwards from ymax. With xmin 500, ymax 2000 and
    // cells of 10, column 3, row 2, 4 columns and 5 rows give x 530 to 570 and y 1930 to 1980: 40
    // by 50 units for 4 by 5 cells, so one block cell falls on each source cell.
    const double north = extent_.ymax - row * cell_height_;
    const QgsRectangle window(west, north - rows * cell_height_, west + columns * cell_width_, north);
    const std::unique_ptr<QgsRasterBlock> block(provider_->block(band_, window, columns, rows));
    const std::string reading = provider_->name().toStdString() + " provider of the layer \"" + layer_name_ + "\"";
    if (!block || !block->isValid() || block->isEmpty() || block->width() != columns || block->height() != rows) {
        const QString why =
            provider_->error().isEmpty() ? QStringLiteral("it gave no block of cells") : provider_->error().summary();
        throw platform::ComError(platform::E_FAIL,
                                 "Reading cells from the " + reading + " failed: " + why.toStdString());
    }
    // Both factors are widened before multiplying: 50000 by 50000 cells is 2.5 billion, more than
    // a 32-bit signed integer holds.
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    const QByteArray bytes = block->data();
    const std::size_t cell_bytes = static_cast<std::size_t>(block->dataTypeSize());
    // The copies below trust `count`, so a shorter block would make them read past its end.
    if (static_cast<std::size_t>(bytes.size()) != count * cell_bytes) {
        throw platform::ComError(platform::E_FAIL, "The " + reading + " gave a block of another size than asked for.");
    }
    // The block's own type decides, since the constructor has already announced complex integers
    // under their wider floating-point type and their raw size differs from it.
    switch (block->dataType()) {
        case Qgis::DataType::CInt16: WidenPairs<std::int16_t, float>(bytes.constData(), count, cells); break;
        case Qgis::DataType::CInt32: WidenPairs<std::int32_t, double>(bytes.constData(), count, cells); break;
        default:
            // Other cells are copied as they are, so their size must match the announced type. A
            // block of 4-byte cells for a source announced as Double would fill half the buffer
            // with misread values.
            if (cell_bytes != platform::PixelByteSize(pixel_type_)) {
                throw platform::ComError(platform::E_FAIL, "The " + reading + " changed its cell type.");
            }
            std::memcpy(cells, bytes.constData(), count * cell_bytes);
            break;
    }
}

}  // namespace qgishost
