# Sources of this area are listed here.
target_sources(tallowmere_platform PRIVATE
  raster/block_reader.cpp
  raster/grid_sampling.cpp
  raster/pixel_block_cursor.cpp
  raster/pixel_block_limit.cpp
  raster/pixel_block_object.cpp
  raster/pixel_type.cpp
  raster/source_raster.cpp
)
