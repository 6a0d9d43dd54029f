#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/map_view.h"
#include "platform/carto/application.h"
#include "platform/carto/layer.h"
#include "platform/com/com_object.h"

// The in-memory map model that a host fills: an application whose map document holds layers, the
// one selected in the table of contents, and the active view. Every member the add-in calls
// reports itself as a host call (platform::HostCall), so that a test can make any of them fail.
namespace host {

// A raster layer over a raster source.
class RasterLayer final : public platform::ComObject<platform::IRasterLayer> {
public:
    RasterLayer(std::string name, platform::ComPtr<platform::IRaster> raster);
    std::string Name() override;
    platform::ComPtr<platform::IRaster> Raster() override;

private:
    std::string name_;
    platform::ComPtr<platform::IRaster> raster_;
};

// A layer of features: a layer, but not a raster layer.
class FeatureLayer final : public platform::ComObject<platform::ILayer> {
public:
    explicit FeatureLayer(std::string name) : name_(std::move(name)) {}
    std::string Name() override;

private:
    std::string name_;
};

class Application;

// The map document: its layers, the one selected in the table of contents, and the active view.
class MapDocument final : public platform::ComObject<platform::IMxDocument, platform::IDocument> {
public:
    MapDocument();

    platform::ComPtr<platform::ILayer> SelectedLayer() override;
    platform::ComPtr<platform::IActiveView> ActiveView() override;
    platform::ComPtr<platform::IApplication> Parent() override;

    // Adds a layer and gives its index.
    std::size_t AddLayer(platform::ComPtr<platform::ILayer> layer);
    // Highlights the layer of that index in the table of contents.
    void SelectLayer(std::size_t index);
    void SelectNoLayer();
    const std::vector<platform::ComPtr<platform::ILayer>>& Layers() const { return layers_; }
    host::ActiveView& View() { return *view_.Get(); }

private:
    friend class Application;
    std::vector<platform::ComPtr<platform::ILayer>> layers_;
    platform::ComPtr<platform::ILayer> selected_;
    platform::ComPtr<host::ActiveView> view_;
    Application* parent_ = nullptr;  // the application owns the document
};

class Application final : public platform::ComObject<platform::IApplication> {
public:
    Application();
    ~Application() override;

    platform::ComPtr<platform::IDocument> Document() override;
    std::int32_t hWnd() override;

    MapDocument& Map() { return *document_.Get(); }

private:
    platform::ComPtr<MapDocument> document_;
};

}  // namespace host
