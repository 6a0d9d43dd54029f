#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/common/map_view.h"
#include "platform/carto/application.h"
#include "platform/carto/layer.h"
#include "platform/com/com_object.h"
#include "platform/com/host_call.h"

// The in-memory map model that a host fills: an application whose map document holds layers, the
// one selected in the table of contents, and the active view; and the application–document pair
// that a host with a map model of its own (QGIS's) builds on. Every member the add-in calls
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

// The application–document pair every host has: the application owns its map document, which
// points back at it (IDocument.Parent) without a counted reference, so that the two do not keep
// each other alive; the application clears the pointer when it goes. A host's document derives
// from OwnedDocument and its application from ApplicationOf<that document>.
class OwnedDocument : public platform::ComObject<platform::IMxDocument, platform::IDocument> {
public:
    platform::ComPtr<platform::IApplication> Parent() override;

protected:
    OwnedDocument() = default;

private:
    template <class HostDocument>
    friend class ApplicationOf;
    platform::IApplication* parent_ = nullptr;
};

template <class HostDocument>
class ApplicationOf : public platform::ComObject<platform::IApplication> {
public:
    platform::ComPtr<platform::IDocument> Document() override {
        platform::HostCall("IApplication.Document");
        return document_;
    }

    HostDocument& Map() { return *document_.Get(); }

protected:
    explicit ApplicationOf(platform::ComPtr<HostDocument> document) : document_(std::move(document)) {
        document_->parent_ = this;
    }
    ~ApplicationOf() override { document_->parent_ = nullptr; }

private:
    platform::ComPtr<HostDocument> document_;
};

// The map document of the in-memory model: its layers, the one selected in the table of
// contents, and the active view.
class MapDocument final : public OwnedDocument {
public:
    MapDocument();

    platform::ComPtr<platform::ILayer> SelectedLayer() override;
    platform::ComPtr<platform::IActiveView> ActiveView() override;

    // Adds a layer and gives its index.
    std::size_t AddLayer(platform::ComPtr<platform::ILayer> layer);
    // Highlights the layer of that index in the table of contents.
    void SelectLayer(std::size_t index);
    void SelectNoLayer();
    const std::vector<platform::ComPtr<platform::ILayer>>& Layers() const { return layers_; }
    host::ActiveView& View() { return *view_.Get(); }

private:
    std::vector<platform::ComPtr<platform::ILayer>> layers_;
    platform::ComPtr<platform::ILayer> selected_;
    platform::ComPtr<host::ActiveView> view_;
};

class Application final : public ApplicationOf<MapDocument> {
public:
    Application();

    std::int32_t hWnd() override;
};

}  // namespace host
