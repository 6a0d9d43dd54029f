# The forms runtime: forms and their controls, MsgBox, the save-file common dialog, and the
# backend interface through which a host presents them.
target_sources(tallowmere_platform PRIVATE
  forms/combo_box.cpp
  forms/command_button.cpp
  forms/common_dialog.cpp
  forms/common_dialog_control.cpp
  forms/control.cpp
  forms/control_slot.cpp
  forms/form.cpp
  forms/forms_backend.cpp
  forms/forms_error.cpp
  forms/msg_box.cpp
  forms/option_button.cpp
)
