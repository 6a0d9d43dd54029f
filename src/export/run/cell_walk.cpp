/*
 * Looks at the pixel type of the block's plane 0 and shows one exclamation box for either complex
 * type; the cells themselves are not read.
 */
#include "export/run/cell_walk.h"

#include <string>

#include "contract/host_contract.h"
#include "platform/forms/msg_box.h"
#include "platform/raster/pixel_type.h"

namespace tallowmere {

void WarnOfComplexCells(platform::IPixelBlock3& block) {
    const platform::PixelType type = block.PixelType(0);
    if (type == platform::PixelType::Complex || type == platform::PixelType::DComplex) {
        platform::MsgBox(std::string(kComplexCellsWarning), platform::kMsgBoxExclamation);
    }
}

}  // namespace tallowmere
