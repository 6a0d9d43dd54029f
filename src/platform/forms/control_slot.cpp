/*
 * Enters each slot in its form's list, so that unloading can empty it, and loads the form on
 * access.
 */
#include "platform/forms/control_slot.h"

#include <stdexcept>

#include "platform/forms/form.h"

namespace platform {

ControlSlotBase::ControlSlotBase(Form& form) : form_(form) { form.Register(*this); }

void ControlSlotBase::LoadForm() const { form_.Load(); }

void ControlSlotBase::ThrowNotCreated() {
    throw std::logic_error("the form's design step created no control for this slot");
}

}  // namespace platform
