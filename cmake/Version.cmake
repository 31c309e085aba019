# The program's version in one place: project(... VERSION ...) in the
# top-level CMakeLists.txt. ProgramVersion.h is generated from it into the
# build tree and seen by the base library and everything above it.
set(ZOR_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated/include)
configure_file(${PROJECT_SOURCE_DIR}/src/core/base/ProgramVersion.h.in
               ${ZOR_GENERATED_INCLUDE_DIR}/ProgramVersion.h @ONLY)
foreach(lib zorbase zorbase_san zorbase_tsan)
  if(TARGET ${lib})
    target_include_directories(${lib} PUBLIC ${ZOR_GENERATED_INCLUDE_DIR})
  endif()
endforeach()
