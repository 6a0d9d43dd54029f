target_sources(tallowmere_platform PRIVATE
  classes/platform_classes.cpp
)
