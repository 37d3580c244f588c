# A subsystem of the system's own code: a static, position-independent library with hidden
# symbols, compiled into each plug-in that uses it. Hidden visibility keeps every plug-in's
# singletons its own when two plug-ins live in one process.
function(plant_subsystem_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# A GoogleTest program registered with CTest: it links the subsystem libraries it tests and the
# test-support library, whose main runs it. Tests run on the offscreen platform in a UTF-8
# locale, whatever the machine's.
function(plant_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} plant_testsupport)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;PLANT_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 600)
endfunction()

# A plug-in library: one entry source, everything hidden but what its version script
# (<name>.map beside the source) exports, and no symbol left undefined.
#   plant_plugin(NAME SOURCE file.cpp LINKS lib...)
function(plant_plugin name)
  cmake_parse_arguments(P "" "SOURCE" "LINKS" ${ARGN})
  set(map ${CMAKE_CURRENT_SOURCE_DIR}/${name}.map)
  add_library(${name} SHARED ${P_SOURCE})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                                           LINK_DEPENDS ${map})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${P_LINKS})
  target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  # Beside the engine, in the lib/ where the host looks for its plug-ins.
  install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()
