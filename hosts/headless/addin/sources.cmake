# Loading the add-in's library as a host does: registration, creation, release and unloading.
target_sources(tallowmere_headless PRIVATE
  addin/add_in.cpp
)
