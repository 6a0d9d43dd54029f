target_sources(tallowmere_headless PRIVATE
  carto/map_document.cpp
  carto/map_view.cpp
)
