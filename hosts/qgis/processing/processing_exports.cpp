// The plugin module's entry points for the Python plugin that brings the Processing provider to
// qgis_process, which loads Python plugins only: it loads this module with ctypes and holds the
// provider from its initProcessing to its unload. In desktop QGIS the module is the one QGIS
// loaded for the C++ plugin (the same file), so both share one provider, session and export
// place.
#include <qgis.h>

#include "hosts/qgis/processing/tallowmere_provider.h"

QGISEXTERN bool tallowmere_hold_processing_provider() {
    try {
        return qgishost::HoldProcessingProvider();
    } catch (...) {
        return false;  // nothing unwinds into Python
    }
}
QGISEXTERN void tallowmere_release_processing_provider() { qgishost::ReleaseProcessingProvider(); }
