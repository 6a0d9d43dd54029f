# The headless forms backend: a scripted user, a recorder of all that is shown, form snapshots.
target_sources(tallowmere_headless PRIVATE
  forms/form_snapshot.cpp
  forms/forms_recorder.cpp
  forms/headless_forms.cpp
  forms/scripted_user.cpp
  forms/shown_form.cpp
)
