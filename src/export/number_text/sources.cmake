target_sources(tallowmere_export PRIVATE
  number_text/date_time_text.cpp
  number_text/general_text.cpp
  number_text/power_of_ten_table.cpp
  number_text/significant_digits.cpp
  number_text/text_line.cpp
  number_text/text_assembly.cpp
  number_text/whole_number_text.cpp
  number_text/zmap_value_text.cpp
)
