/*
 * Keeps one provider object in QGIS's processing registry for as long as its count of holds is
 * above zero, and fills it with one export algorithm for each of three format texts. The count and
 * the guarded pointer are plain shared state without a lock, so holds and releases must come from
 * one thread, each successful hold paired with one release.
 */
#include "hosts/qgis/processing/tallowmere_provider.h"

#include <qgsapplication.h>
#include <qgsprocessingregistry.h>

#include <QIcon>
#include <QPointer>

#include <cassert>

#include "contract/host_contract.h"
#include "hosts/qgis/plugin/plugin_identity.h"
#include "hosts/qgis/processing/export_algorithm.h"

namespace qgishost {
namespace {

int holders = 0;
QPointer<TallowmereProvider> registered;  // the registry owns it, and deletes it when QGIS ends

}  // namespace

QString TallowmereProvider::id() const { return QStringLiteral("tallowmere"); }

QString TallowmereProvider::name() const { return PluginName(); }

QString TallowmereProvider::longName() const {
    return QStringLiteral("Tallowmere: rasters to ZMAP grid, ZMAP XYZ and GXF files");
}

QIcon TallowmereProvider::icon() const { return QIcon(PluginIconPath()); }

void TallowmereProvider::loadAlgorithms() {
    for (const std::string_view format :
         {tallowmere::kZmapGridFormat, tallowmere::kZmapXyzFormat, tallowmere::kGxfFormat}) {
        addAlgorithm(new ExportAlgorithm(format));
    }
}

bool HoldProcessingProvider() {
    // The test is on the pointer, not the count: if the registry has deleted the provider, the
    // next hold registers a new one.
    if (registered.isNull()) {
        QgsProcessingRegistry* registry = QgsApplication::processingRegistry();
        if (registry == nullptr) return false;
        const QPointer<TallowmereProvider> provider = new TallowmereProvider;
        if (!registry->addProvider(provider)) {
            delete provider.data();  // the registry keeps none it refuses (and may have deleted it)
            return false;
        }
        registered = provider;
    }
    ++holders;
    return true;
}

void ReleaseProcessingProvider() {
    assert(holders > 0);
    // With two holds, the first release stops here at 1 and the second goes on at 0.
    if (holders <= 0 || --holders > 0) return;
    if (!registered.isNull()) {
        if (QgsProcessingRegistry* registry = QgsApplication::processingRegistry())
            registry->removeProvider(registered);
    }
    registered.clear();
}

}  // namespace qgishost
