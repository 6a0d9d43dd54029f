target_sources(tallowmere_export PRIVATE
  zmap_xyz/zmap_xyz_job.cpp
)
