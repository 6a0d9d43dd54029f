#pragma once

#include <qgsprocessingprovider.h>

namespace qgishost {

// The "Tallowmere" provider (id `tallowmere`) of QGIS Processing: the three exports as
// algorithms (ExportAlgorithm).
class TallowmereProvider final : public QgsProcessingProvider {
    Q_OBJECT

public:
    QString id() const override;
    QString name() const override;
    QString longName() const override;
    QIcon icon() const override;

protected:
    void loadAlgorithms() override;
};

// The provider is in QGIS's processing registry while anyone holds it: the plugin from initGui to
// unload, and the Python plugin that brings it to qgis_process (which loads no C++ plugin) from
// its initProcessing to its unload, so that in desktop QGIS it is there once whichever of them is
// enabled. The first hold adds it; the last release removes it. A hold gives false, and holds
// nothing, when the registry refuses the provider (another one has its id) or there is no
// registry; call both on QGIS's main thread.
bool HoldProcessingProvider();
void ReleaseProcessingProvider();

}  // namespace qgishost
