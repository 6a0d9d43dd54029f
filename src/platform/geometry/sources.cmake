# Sources of this area are listed here.
target_sources(tallowmere_platform PRIVATE
  geometry/envelope.cpp
  geometry/pnt.cpp
  geometry/point.cpp
)
