/*
 * Empties the order along with the four lists its entries point into.
 */
#include "hosts/headless/forms/forms_recorder.h"

namespace headless {

void FormsRecorder::Clear() noexcept {
    showings_.clear();
    message_boxes_.clear();
    save_dialogs_.clear();
    overwrite_prompts_.clear();
    order_.clear();
}

}  // namespace headless
