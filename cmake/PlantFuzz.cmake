# The fuzz build (PLANT_FUZZ): clang compiles the engine, the frame, the devices and the
# production screen's decisions with coverage for libFuzzer and with the address and
# undefined-behaviour sanitizers, then the targets of tests/fuzz. The screens, the plug-ins and
# the unit tests are not part of it: the normal build compiles those, and this one stays small
# enough to run beside it in CI.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "PLANT_FUZZ needs clang: configure a build folder of its own with "
                      "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ (scripts/fuzz.sh does)")
endif()

set(PLANT_FUZZ_FLAGS -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                     -fno-omit-frame-pointer -gline-tables-only)
add_compile_options(${PLANT_FUZZ_FLAGS})
add_link_options(-fsanitize=address,undefined)

add_subdirectory(platform/db)
add_subdirectory(platform/plantdb)
# The fuzz targets call the engine's parsers, which the library keeps to itself elsewhere.
set_target_properties(plantdb plant_dbclient PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
add_subdirectory(platform/ui)
# The workstation's name, which the frame's settings and routines ask.
add_subdirectory(platform/station)
add_subdirectory(frame)
add_subdirectory(devices)
# Only the production screen's decisions, not its screens.
add_subdirectory(labelprint)
add_subdirectory(tests/fuzz)

# Parsing Qt's headers is most of this build's time: each library parses them once.
target_precompile_headers(plantdb PRIVATE <QtCore/QtCore>)
foreach(library plant_ui zefra_frame zefra_devices)
  target_precompile_headers(${library} PRIVATE <QtWidgets/QtWidgets>)
endforeach()
