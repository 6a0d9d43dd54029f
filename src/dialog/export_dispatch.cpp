#include "dialog/frm_tallowmere.h"

namespace tallowmere {

// Six ordered tests; each reads the chosen option and the combo's edit text afresh and compares
// the text exactly. The first that holds runs its export; when none holds nothing happens.
void frmTallowmere::cmdConvert_Click() {
    auto chosen = [this](std::int16_t option, const char* format) {
        return optExportType(option).Value() && comboDataType->Text() == format;
    };
    if (chosen(1, "ZMAP GRID")) {
        ExportZmapGrid();
    } else if (chosen(1, "ZMAP XYZ")) {
        ExportZmapXyz();
    } else if (chosen(1, "GXF ASCII")) {
        ExportGxf();
    } else if (chosen(2, "ZMAP GRID")) {
        ExportZmapGridSubset();
    } else if (chosen(2, "ZMAP XYZ")) {
        ExportZmapXyzSubset();
    } else if (chosen(2, "GXF ASCII")) {
        ExportGxfSubset();
    }
}

}  // namespace tallowmere
