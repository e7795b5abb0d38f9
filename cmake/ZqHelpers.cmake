# One precompiled header of the Qt headers, built once and reused by every area.
add_library(zq_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/zqpch.cpp)
target_link_libraries(zq_pch PUBLIC Qt5::Widgets Qt5::Network Qt5::Sql)
if(ZQ_PCH)
  target_precompile_headers(zq_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/zqpch.h)
endif()

# zq_area(<name> SOURCES ... [PUBLIC ...] [PRIVATE ...]): one static library per area. PUBLIC lists what the
# area's own headers expose to its users, PRIVATE what only its sources use.
function(zq_area name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zq_area(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  zq_use_pch(${name})
endfunction()

function(zq_use_pch target)
  if(ZQ_PCH)
    target_link_libraries(${target} PRIVATE Qt5::Widgets Qt5::Network Qt5::Sql)
    target_precompile_headers(${target} REUSE_FROM zq_pch)
  endif()
endfunction()
