target_sources(tallowmere_platform PRIVATE
  framework/progress_dialog.cpp
)
