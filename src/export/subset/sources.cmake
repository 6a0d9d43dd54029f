target_sources(tallowmere_export PRIVATE
  subset/narrowing.cpp
  subset/window_snap.cpp
)
