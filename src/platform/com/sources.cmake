target_sources(tallowmere_platform PRIVATE
  com/com_error.cpp
  com/guid.cpp
  com/host_call.cpp
  com/variant.cpp
)
