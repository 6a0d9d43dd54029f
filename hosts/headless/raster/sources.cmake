# Sources of this area are listed here.
target_sources(tallowmere_headless PRIVATE
  raster/memory_raster_source.cpp
)
