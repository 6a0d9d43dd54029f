target_sources(tallowmere_export PRIVATE
  run/cell_walk.cpp
  run/error_report.cpp
  run/export_run.cpp
  run/output_files.cpp
  run/progress.cpp
)
