target_sources(tallowmere_export PRIVATE
  zmap_grid/zmap_grid_job.cpp
)
