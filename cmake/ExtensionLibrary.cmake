# add_extension_library(NAME OUTPUT file.mfx DEF file.def RC file.rc CORE static-lib [LIBRARIES ...])
# Builds an extension library for the host from a static library of its code, so that tests can
# link the same code directly. Exports come from the .def file only.
function(add_extension_library name)
  cmake_parse_arguments(ARG "" "OUTPUT;DEF;RC;CORE" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES} ${ARG_RC})
  get_filename_component(out_name "${ARG_OUTPUT}" NAME_WE)
  get_filename_component(out_ext "${ARG_OUTPUT}" EXT)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME "${out_name}" SUFFIX "${out_ext}"
                                           LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DEF}")
  target_link_options(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DEF}"
                      -Wl,--enable-stdcall-fixup -Wl,--no-undefined)
  # Every object of the core goes into the library: entry points live there too.
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_CORE}>" ${ARG_LIBRARIES})
endfunction()

# add_wine_test(NAME SOURCES ... LIBRARIES ... [TIMEOUT seconds]): a GoogleTest program run under Wine
# by ctest, each of its tests ended after TIMEOUT (300 s unless given). The program's own watch ends
# a test 30 s sooner, after printing where every thread of it waits.
function(add_wine_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES;DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  math(EXPR deadline "${ARG_TIMEOUT} - 30")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} testcommon gmock)
  target_compile_definitions(${name} PRIVATE MFX_SOURCE_DIR="${MFX_SOURCE_DIR}")
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  include(GoogleTest)
  # ctest names a case as the program does (its name generator), not by a dump of its parameter.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
                       PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT MFX_TEST_DEADLINE_SECONDS=${deadline})
endfunction()
