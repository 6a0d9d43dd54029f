target_sources(tallowmere_headless PRIVATE
  faults/fault_injector.cpp
)
