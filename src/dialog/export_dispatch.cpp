#include "contract/host_contract.h"
#include "dialog/frm_tallowmere.h"

namespace tallowmere {

// Six ordered tests; each reads the chosen option and the combo's edit text afresh and compares
// the text exactly. The first that holds runs its export; when none holds nothing happens.
void frmTallowmere::cmdConvert_Click() {
    auto chosen = [this](std::int16_t option, std::string_view format) {
        return optExportType(option).Value() && comboDataType->Text() == format;
    };
    if (chosen(1, kZmapGridFormat)) {
        ExportZmapGrid();
    } else if (chosen(1, kZmapXyzFormat)) {
        ExportZmapXyz();
    } else if (chosen(1, kGxfFormat)) {
        ExportGxf();
    } else if (chosen(2, kZmapGridFormat)) {
        ExportZmapGridSubset();
    } else if (chosen(2, kZmapXyzFormat)) {
        ExportZmapXyzSubset();
    } else if (chosen(2, kGxfFormat)) {
        ExportGxfSubset();
    }
}

}  // namespace tallowmere
