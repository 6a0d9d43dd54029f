target_sources(tallowmere_export PRIVATE
  gxf/gxf_job.cpp
)
