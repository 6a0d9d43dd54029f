#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

#include "hosts/common/map_document.h"
#include "hosts/qgis/carto/qgis_view.h"
#include "platform/carto/application.h"
#include "platform/carto/layer.h"
#include "platform/com/com_object.h"

class QgsMapCanvas;
class QgsMapLayer;
class QgsRasterLayer;

namespace qgishost {

// What the QGIS-backed application stands on: the map canvas, the layer QGIS calls current (the
// one highlighted in its layer panel) and the handle of the window the add-in's boxes belong to.
struct QgisContext {
    QPointer<QgsMapCanvas> canvas;
    std::function<QgsMapLayer*()> current_layer;
    std::int32_t window_handle = 0;

    QgsMapLayer* CurrentLayer() const { return current_layer ? current_layer() : nullptr; }
};

// A raster layer of QGIS. Its raster is opened on first use (see OpenLayerRaster) and kept, so
// that what an export narrows stays narrowed until the export gives it back.
class RasterLayer final : public platform::ComObject<platform::IRasterLayer> {
public:
    explicit RasterLayer(QgsRasterLayer* layer);
    std::string Name() override;
    platform::ComPtr<platform::IRaster> Raster() override;

private:
    QPointer<QgsRasterLayer> layer_;
    platform::ComPtr<platform::IRaster> raster_;
};

// Any other layer of QGIS (vector, mesh, point cloud, ...): a layer, but not a raster layer.
class PlainLayer final : public platform::ComObject<platform::ILayer> {
public:
    explicit PlainLayer(QgsMapLayer* layer);
    std::string Name() override;

private:
    QPointer<QgsMapLayer> layer_;
};

// The layer as the add-in sees it: a raster layer for QGIS's raster layers, a plain layer for
// every other kind; empty for none.
platform::ComPtr<platform::ILayer> AddinLayerOf(QgsMapLayer* layer);

// The map document: QGIS's current layer as the selected layer, and the canvas as the active view.
// While the same layer stays current, the selected layer is the same object, as a map's layer
// is: what an export has narrowed of its raster is what the host sees of it too.
class MapDocument final : public host::OwnedDocument {
public:
    explicit MapDocument(std::shared_ptr<const QgisContext> context);

    platform::ComPtr<platform::ILayer> SelectedLayer() override;
    platform::ComPtr<platform::IActiveView> ActiveView() override;

    qgishost::ActiveView& View() { return *view_; }

private:
    std::shared_ptr<const QgisContext> context_;
    platform::ComPtr<qgishost::ActiveView> view_;
    QPointer<QgsMapLayer> selected_layer_;
    platform::ComPtr<platform::ILayer> selected_;  // the add-in's object of selected_layer_
};

// The application the add-in's button is handed at its creation.
class Application final : public host::ApplicationOf<MapDocument> {
public:
    explicit Application(QgisContext context);

    std::int32_t hWnd() override;

private:
    explicit Application(std::shared_ptr<const QgisContext> context);

    std::shared_ptr<const QgisContext> context_;
};

}  // namespace qgishost
