target_sources(tallowmere_platform PRIVATE
  com/class_table.cpp
  com/com_error.cpp
  com/file_registration_store.cpp
  com/guid.cpp
  com/host_call.cpp
  com/module_path.cpp
  com/registration_store.cpp
  com/registration_text.cpp
  com/server_libraries.cpp
  com/server_registration.cpp
  com/variant.cpp
)
