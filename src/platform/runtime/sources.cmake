target_sources(tallowmere_platform PRIVATE
  runtime/buffered_file.cpp
  runtime/clock.cpp
  runtime/file_error.cpp
  runtime/file_system_object.cpp
  runtime/host_path.cpp
  runtime/print_form.cpp
  runtime/sequential_file.cpp
  runtime/text_to_number.cpp
  runtime/user_locale.cpp
  runtime/windows1252.cpp
)
