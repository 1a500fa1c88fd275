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
  # The version block names the release (PackageVersion.h).
  target_include_directories(${name} PRIVATE "${CMAKE_BINARY_DIR}/generated")
  set_property(SOURCE ${ARG_RC} APPEND PROPERTY OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/generated/PackageVersion.h")
endfunction()

# wine_test_environment(TEST_LIST VAR=value...): the environment of the tests that
# gtest_discover_tests registers under TEST_LIST, set by a file that ctest includes after the
# discovery's own, once the tests exist. Its PROPERTIES would not do: the list goes through
# cmake_parse_arguments and is taken apart again on its way into set_tests_properties, so that every
# entry after the first became a property of its own name and reached no test. A value can hold no
# semicolon (WINEDLLOVERRIDES takes commas: "mscoree,mshtml,winealsa.drv=d").
function(wine_test_environment test_list)
  if(NOT ARGN)
    return()
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${test_list}_environment.cmake")
  file(WRITE "${script}"
       "if(${test_list})\n  set_tests_properties(\${${test_list}} PROPERTIES ENVIRONMENT [==[${ARGN}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# add_wine_test(NAME SOURCES ... LIBRARIES ... [TIMEOUT seconds] [FOLDER dir PREFIX prefix]
#               [ENVIRONMENT VAR=value...] [RESOURCE_LOCK name]): a GoogleTest program run
# under Wine by ctest, each of its tests ended after TIMEOUT (300 s unless given). The program's own watch ends a test 30 s sooner, after printing where every thread of it
# waits. With FOLDER the program is built there instead of beside every other (so that it loads the
# DLLs of that folder) and its tests are named after PREFIX. With ENVIRONMENT its tests run with those
# variables set (the listing of its tests does not). With RESOURCE_LOCK name no two tests that name
# the same lock run at once. With FILTER pattern only the tests that GoogleTest's filter lets through
# are registered.
function(add_wine_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;FOLDER;PREFIX;RESOURCE_LOCK;FILTER" "SOURCES;LIBRARIES;DEPENDS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  math(EXPR deadline "${ARG_TIMEOUT} - 30")
  set(folder "${CMAKE_BINARY_DIR}/bin")
  if(ARG_FOLDER)
    set(folder "${ARG_FOLDER}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} testcommon gmock)
  target_compile_definitions(${name} PRIVATE MFX_SOURCE_DIR="${MFX_SOURCE_DIR}")
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  include(GoogleTest)
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  # ctest names a case as the program does (its name generator), not by a dump of its parameter.
  set(test_list "${name}${ARG_PREFIX}_TESTS")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       TEST_PREFIX "${ARG_PREFIX}" WORKING_DIRECTORY "${folder}"
                       TEST_FILTER "${ARG_FILTER}" TEST_LIST "${test_list}"
                       EXTRA_ARGS --mfx_test_deadline_seconds=${deadline}
                       PROPERTIES ${properties})
  wine_test_environment("${test_list}" ${ARG_ENVIRONMENT})
  set_target_properties(${name} PROPERTIES WINE_TEST_TIMEOUT ${ARG_TIMEOUT})
endfunction()

# The Wine prefix kind like a stock Windows (scripts/wine-run): DirectShow there renders no ISO media
# file (MP4, M4V) while Media Foundation plays it, and the audio clock runs in real time.
set(MFX_STOCK_PREFIX_ENVIRONMENT MFX_WINE_PREFIX_KIND=stock)

# add_stock_wine_test(NAME ...): as add_wine_test, its tests run in the stock prefix kind.
function(add_stock_wine_test name)
  add_wine_test(${name} ${ARGN} ENVIRONMENT ${MFX_STOCK_PREFIX_ENVIRONMENT})
endfunction()

# add_stock_wine_test_variant(NAME [FILTER pattern] [PROPERTIES ...]): the tests of the program NAME (made by
# add_wine_test) once more in the stock prefix kind, their names after "stock.".
function(add_stock_wine_test_variant name)
  add_wine_test_variant(${name} PREFIX "stock." ENVIRONMENT ${MFX_STOCK_PREFIX_ENVIRONMENT} ${ARGN})
endfunction()

# add_wine_test_variant(NAME PREFIX prefix [FOLDER dir DEPENDS targets...] [ENVIRONMENT VAR=value...]):
# the tests of the program NAME (made by add_wine_test) registered once more, their names after PREFIX.
# With FOLDER the program is copied there after each build and the copy runs: a Windows program loads
# the DLLs beside it first, so the copy runs on the libraries of that folder (made by DEPENDS). With
# ENVIRONMENT the program runs with those variables set. With FILTER only the tests that GoogleTest's
# filter lets through; PROPERTIES name value... are further test properties of them.
function(add_wine_test_variant name)
  cmake_parse_arguments(ARG "" "PREFIX;FOLDER;FILTER" "DEPENDS;ENVIRONMENT;PROPERTIES" ${ARGN})
  get_target_property(timeout ${name} WINE_TEST_TIMEOUT)
  set(program ${name})
  set(folder "${CMAKE_BINARY_DIR}/bin")
  if(ARG_FOLDER)
    set(folder "${ARG_FOLDER}")
    set(program "${name}.${ARG_PREFIX}copy")
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${name}>" "${folder}/${name}${CMAKE_EXECUTABLE_SUFFIX}"
      VERBATIM)
    if(ARG_DEPENDS)
      add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    add_executable(${program} IMPORTED GLOBAL)
    set_target_properties(${program} PROPERTIES
      IMPORTED_LOCATION "${folder}/${name}${CMAKE_EXECUTABLE_SUFFIX}"
      CROSSCOMPILING_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
  include(GoogleTest)
  set(properties TIMEOUT ${timeout})
  list(APPEND properties ${ARG_PROPERTIES})
  math(EXPR deadline "${timeout} - 30")
  set(test_list "${name}${ARG_PREFIX}_TESTS")
  gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       TEST_PREFIX "${ARG_PREFIX}" WORKING_DIRECTORY "${folder}"
                       TEST_FILTER "${ARG_FILTER}" TEST_LIST "${test_list}"
                       EXTRA_ARGS --mfx_test_deadline_seconds=${deadline}
                       PROPERTIES ${properties})
  wine_test_environment("${test_list}" ${ARG_ENVIRONMENT})
endfunction()
