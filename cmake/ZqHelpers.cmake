# One precompiled header of the Qt headers, built once and reused by every area.
add_library(zq_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/zqpch.cpp)
target_link_libraries(zq_pch PUBLIC Qt5::Widgets Qt5::Network Qt5::Sql)
if(ZQ_PCH)
  target_precompile_headers(zq_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/zqpch.h)
endif()

# zq_area(<name> SOURCES ... LIBS ...): one static library per area.
function(zq_area name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  zq_use_pch(${name})
endfunction()

function(zq_use_pch target)
  if(ZQ_PCH)
    target_link_libraries(${target} PRIVATE Qt5::Widgets Qt5::Network Qt5::Sql)
    target_precompile_headers(${target} REUSE_FROM zq_pch)
  endif()
endfunction()
