target_sources(tallowmere_platform PRIVATE
  carto/new_envelope_feedback.cpp
)
