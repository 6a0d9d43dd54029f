/*
 * Answers the platform's document and layer calls out of live QGIS objects. Application builds one
 * MapDocument and both keep the same QgisContext, whose callback is asked for the current layer at
 * each SelectedLayer call. The wrappers hold their layers weakly, so a name asked for after the
 * layer has gone raises ComError instead of reading freed memory.
 */
#include "hosts/qgis/carto/qgis_application.h"

#include <qgsmaplayer.h>
#include <qgsrasterlayer.h>

#include "hosts/qgis/raster/layer_raster.h"
#include "platform/com/com_error.h"
#include "platform/com/host_call.h"
#include "platform/raster/raster_source.h"

namespace qgishost {
namespace {

template <class Layer>
Layer& StillThere(const QPointer<Layer>& layer) {
    if (layer.isNull()) throw platform::ComError(platform::E_FAIL, "The layer has been removed from the project.");
    return *layer;
}

}  // namespace

RasterLayer::RasterLayer(QgsRasterLayer* layer) : layer_(layer) {}

std::string RasterLayer::Name() {
    platform::HostCall("ILayer.Name");
    return StillThere(layer_).name().toStdString();
}

platform::ComPtr<platform::IRaster> RasterLayer::Raster() {
    platform::HostCall("IRasterLayer.Raster");
    if (!raster_) raster_ = platform::CreateRaster(OpenLayerRaster(StillThere(layer_)));
    return raster_;
}

PlainLayer::PlainLayer(QgsMapLayer* layer) : layer_(layer) {}

std::string PlainLayer::Name() {
    platform::HostCall("ILayer.Name");
    return StillThere(layer_).name().toStdString();
}

platform::ComPtr<platform::ILayer> AddinLayerOf(QgsMapLayer* layer) {
    if (layer == nullptr) return nullptr;
    if (auto* raster = qobject_cast<QgsRasterLayer*>(layer)) return platform::MakeObject<RasterLayer>(raster);
    return platform::MakeObject<PlainLayer>(layer);
}

MapDocument::MapDocument(std::shared_ptr<const QgisContext> context)
    : context_(std::move(context)), view_(platform::MakeObject<qgishost::ActiveView>(context_)) {}

platform::ComPtr<platform::ILayer> MapDocument::SelectedLayer() {
    platform::HostCall("IMxDocument.SelectedLayer");
    QgsMapLayer* current = context_->CurrentLayer();
    // A layer deleted by QGIS leaves selected_layer_ null, which would equal a null current layer.
    // The null test forces AddinLayerOf to run then, so the answer becomes empty and the wrapper
    // of the deleted layer is dropped.
    if (current == nullptr || current != selected_layer_.data()) {
        selected_ = AddinLayerOf(current);
        selected_layer_ = current;
    }
    return selected_;
}

platform::ComPtr<platform::IActiveView> MapDocument::ActiveView() {
    platform::HostCall("IMxDocument.ActiveView");
    return view_;
}

Application::Application(QgisContext context) : Application(std::make_shared<const QgisContext>(std::move(context))) {}

// The base class is built before context_, so the document gets its copy of the pointer before the
// move empties the parameter.
Application::Application(std::shared_ptr<const QgisContext> context)
    : ApplicationOf(platform::MakeObject<MapDocument>(context)), context_(std::move(context)) {}

std::int32_t Application::hWnd() {
    platform::HostCall("IApplication.hWnd");
    return context_->window_handle;
}

}  // namespace qgishost
