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

MapDocument::MapDocument() : view_(platform::MakeObject<host::ActiveView>()) {}

platform::ComPtr<platform::ILayer> MapDocument::SelectedLayer() {
    platform::HostCall("IMxDocument.SelectedLayer");
    return selected_;
}

platform::ComPtr<platform::IActiveView> MapDocument::ActiveView() {
    platform::HostCall("IMxDocument.ActiveView");
    return view_;
}

platform::ComPtr<platform::IApplication> MapDocument::Parent() {
    platform::HostCall("IDocument.Parent");
    return platform::ComPtr<platform::IApplication>(parent_);
}

std::size_t MapDocument::AddLayer(platform::ComPtr<platform::ILayer> layer) {
    layers_.push_back(std::move(layer));
    return layers_.size() - 1;
}

void MapDocument::SelectLayer(std::size_t index) { selected_ = layers_.at(index); }

void MapDocument::SelectNoLayer() { selected_ = nullptr; }

// The document points back at its application without a counted reference, so that the two
// do not keep each other alive; the application clears the pointer when it goes.
Application::Application() : document_(platform::MakeObject<MapDocument>()) { document_->parent_ = this; }

Application::~Application() { document_->parent_ = nullptr; }

platform::ComPtr<platform::IDocument> Application::Document() {
    platform::HostCall("IApplication.Document");
    return document_;
}

std::int32_t Application::hWnd() {
    platform::HostCall("IApplication.hWnd");
    return 0x1000;
}

}  // namespace host
