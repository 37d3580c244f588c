# Fails when a folder's CMakeLists.txt names a source that another folder holds. Each folder
# compiles what it holds; a unit that several folders use lives in a folder below all of them
# and is compiled there once. A folder holds its files and those of its sub-folders that have no
# CMakeLists.txt of their own. Include folders and sub-folders added as such are no sources.
#
#   cmake -DROOT=<source tree> -P folder_sources.cmake

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P folder_sources.cmake")
endif()
cmake_path(SET ROOT NORMALIZE "${ROOT}/")
string(REGEX REPLACE "/$" "" ROOT "${ROOT}")

# The folder whose CMakeLists.txt compiles `path`: the nearest one upwards that has one.
function(owner_of path out)
  set(dir "${path}")
  if(NOT IS_DIRECTORY "${dir}")
    cmake_path(GET dir PARENT_PATH dir)
  endif()
  while(NOT EXISTS "${dir}/CMakeLists.txt" AND NOT dir STREQUAL ROOT AND dir MATCHES "^${ROOT}/")
    cmake_path(GET dir PARENT_PATH dir)
  endwhile()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

function(relative path out)
  cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE rel)
  if(rel STREQUAL "" OR rel STREQUAL ".")
    set(rel ".")
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# Every CMakeLists.txt of the tree, build folders (they hold a CMakeCache.txt) and hidden
# folders left out.
set(lists "${ROOT}/CMakeLists.txt")
file(GLOB tops LIST_DIRECTORIES true "${ROOT}/*")
foreach(top ${tops})
  get_filename_component(name "${top}" NAME)
  if(IS_DIRECTORY "${top}" AND NOT name MATCHES "^\\." AND NOT EXISTS "${top}/CMakeCache.txt")
    file(GLOB_RECURSE found "${top}/CMakeLists.txt")
    list(APPEND lists ${found})
  endif()
endforeach()

set(crossings 0)
foreach(list_file ${lists})
  get_filename_component(folder "${list_file}" DIRECTORY)
  file(READ "${list_file}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  # Calls that name folders rather than sources.
  string(REGEX REPLACE "(^|[^A-Za-z0-9_])(target_include_directories|include_directories|add_subdirectory|include)[ \t]*\\([^)]*\\)"
                       "\\1" text "${text}")

  set(named "")
  string(REGEX MATCHALL "\\$\\{(PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR|CMAKE_CURRENT_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR)\\}[^ \t\r\n()\";]*"
                        anchored "${text}")
  foreach(ref ${anchored})
    string(REGEX MATCH "^\\$\\{([A-Z_]+)\\}(.*)$" _ "${ref}")
    set(variable "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
    set(base "${ROOT}")
    if(variable MATCHES "CURRENT")
      set(base "${folder}")
    endif()
    if(NOT rest STREQUAL "")
      list(APPEND named "${base}${rest}")
    endif()
  endforeach()
  # Paths written relative to the folder that step out of it or into a sub-folder.
  string(REGEX MATCHALL "[^ \t\r\n()\";]+" words "${text}")
  foreach(word ${words})
    if(NOT word MATCHES "\\$" AND word MATCHES "/" AND word MATCHES "^\\.\\./|(\\.(c|cc|cpp|cxx|h|hpp)|\\*)$")
      list(APPEND named "${folder}/${word}")
    endif()
  endforeach()

  foreach(path ${named})
    # A glob or a variable stands for what lies in the folder before it.
    if(path MATCHES "^([^*?$]*)[*?$]")
      string(REGEX REPLACE "/[^/]*$" "" path "${CMAKE_MATCH_1}")
    endif()
    cmake_path(SET path NORMALIZE "${path}")
    string(REGEX REPLACE "/$" "" path "${path}")
    owner_of("${path}" owner)
    if(NOT owner STREQUAL folder)
      relative("${list_file}" where)
      relative("${path}" what)
      relative("${owner}" whose)
      message(STATUS "${where} names ${what}, which belongs to ${whose}/")
      math(EXPR crossings "${crossings} + 1")
    endif()
  endforeach()
endforeach()

if(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} sources named outside their folder")
endif()
message(STATUS "every folder builds only what it holds")
