/*
 * Hands out the pieces of the in-memory map model, from the application to its document and on to
 * the layers and the view. The interface members report a host call before they touch their state,
 * so an observer that throws ends the call with nothing returned. AddLayer, SelectLayer and
 * SelectNoLayer are the host's own setup and report nothing.
 */
#include "hosts/common/map_document.h"

#include "platform/com/host_call.h"

namespace host {

RasterLayer::RasterLayer(std::string name, platform::ComPtr<platform::IRaster> raster)
    : name_(std::move(name)), raster_(std::move(raster)) {}

std::string RasterLayer::Name() {
    platform::HostCall("ILayer.Name");
    return name_;
}

platform::ComPtr<platform::IRaster> RasterLayer::Raster() {
    platform::HostCall("IRasterLayer.Raster");
    return raster_;
}

std::string FeatureLayer::Name() {
    platform::HostCall("ILayer.Name");
    return name_;
}

// Null once the application has gone, since its destructor clears the pointer.
platform::ComPtr<platform::IApplication> OwnedDocument::Parent() {
    platform::HostCall("IDocument.Parent");
    return platform::ComPtr<platform::IApplication>(parent_);
}

MapDocument::MapDocument() : view_(platform::MakeObject<host::ActiveView>()) {}

platform::ComPtr<platform::ILayer> MapDocument::SelectedLayer() {
    platform::HostCall("IMxDocument.SelectedLayer");
    return selected_;
}

platform::ComPtr<platform::IActiveView> MapDocument::ActiveView() {
    platform::HostCall("IMxDocument.ActiveView");
    return view_;
}

std::size_t MapDocument::AddLayer(platform::ComPtr<platform::ILayer> layer) {
    layers_.push_back(std::move(layer));
    return layers_.size() - 1;
}

// An index past the last layer raises std::out_of_range and leaves the earlier selection in place.
void MapDocument::SelectLayer(std::size_t index) { selected_ = layers_.at(index); }

void MapDocument::SelectNoLayer() { selected_ = nullptr; }

Application::Application() : ApplicationOf(platform::MakeObject<MapDocument>()) {}

std::int32_t Application::hWnd() {
    platform::HostCall("IApplication.hWnd");
    return 0x1000;
}

}  // namespace host
