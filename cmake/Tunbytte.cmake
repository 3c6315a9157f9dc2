# tb_library(<target> [PARTS <sub-folders...>] [DEPS <libs...>])
# A static library of every source file in the current folder and in the
# sub-folders named as PARTS (their headers are included by name, like the
# folder's own). Adding a file needs no edit here; CMake globs again when a
# folder changes.
function(tb_library target)
  cmake_parse_arguments(ARG "" "" "PARTS;DEPS" ${ARGN})
  set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(_part ${ARG_PARTS})
    list(APPEND _dirs ${CMAKE_CURRENT_SOURCE_DIR}/${_part})
  endforeach()
  set(_src "")
  foreach(_dir ${_dirs})
    file(GLOB _dirsrc CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h ${_dir}/*.qrc)
    list(APPEND _src ${_dirsrc})
  endforeach()
  if(NOT _src)
    # Nothing here yet: an empty library keeps the link lines stable.
    set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${_stub} "// no sources yet\n")
    set(_src ${_stub})
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${_dirs})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TB_LINK_TARGETS ${target})
endfunction()

# tb_write_links(<file>)
# Writes "target: link;link;..." for every target listed in TB_LINK_TARGETS,
# for the test that checks the links against cmake/layers.txt.
function(tb_write_links file)
  get_property(_targets GLOBAL PROPERTY TB_LINK_TARGETS)
  set(_lines "")
  foreach(_t ${_targets})
    get_target_property(_links ${_t} LINK_LIBRARIES)
    if(NOT _links)
      set(_links "")
    endif()
    string(APPEND _lines "${_t}: ${_links}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${_lines}")
endfunction()

# tb_tests(<folder-name> LIBS <libs...>)
# One test program per *_test.cpp in the current folder, so a broken test file
# stops only its own program.
function(tb_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB _extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h)
  foreach(_t ${_tests})
    get_filename_component(_base ${_t} NAME_WE)
    set(_exe ${name}_${_base})
    add_executable(${_exe} ${_t} ${_extra})
    target_link_libraries(${_exe} PRIVATE tb_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${_exe} PRIVATE
      TB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TB_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # One CTest entry per test program; its output names every failing case.
    add_test(NAME ${_exe} COMMAND ${_exe})
    set_tests_properties(${_exe} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=Europe/Oslo;TB_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()

# tb_qpdf_sources(<files...>)
# clang 14 with libstdc++ 12 rejects qpdf 11's JSON.hh in C++20 (a defaulted
# destructor of a nested class needs std::vector<JSON> while JSON is still
# incomplete; gcc accepts it). Files that include qpdf's headers build as
# C++17 under clang. Call it in the folder whose targets hold the files.
function(tb_qpdf_sources)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-std=c++17")
  endif()
endfunction()
