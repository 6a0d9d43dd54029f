target_sources(tallowmere_headless PRIVATE
  progress/progress_recorder.cpp
)
