target_sources(tallowmere_platform PRIVATE
  runtime/host_path.cpp
  runtime/text_to_number.cpp
  runtime/user_locale.cpp
)
