# Checks every include of the product's folders against the layer table (IncludeLayers.cmake).
#
#   cmake -DSOURCE_DIR=<tree> [-DSTAMP=<file>] -P CheckIncludes.cmake
#
# Prints one line per wrong-way include and fails; on success touches STAMP, so that the build
# runs the check again only when a source changes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/IncludeLayers.cmake)

set(violations "")
list(JOIN VELMORA_QT_FOLDERS ", " qtFolders)
foreach(rule IN LISTS VELMORA_INCLUDE_LAYERS)
  string(REGEX MATCH "^([^:]+): (.*)$" _ "${rule}")
  set(folder "${CMAKE_MATCH_1}")
  set(allowedText "${CMAKE_MATCH_2}")
  string(REPLACE " " ";" allowed "${allowedText}")
  file(GLOB sources LIST_DIRECTORIES false "${SOURCE_DIR}/${folder}/*.h"
       "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        cmake_path(GET header PARENT_PATH headerFolder)
        if(NOT headerFolder IN_LIST allowed)
          list(APPEND violations "${shown} includes ${header}: ${folder}/ may include only from ${allowedText}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)" AND NOT folder IN_LIST VELMORA_QT_FOLDERS)
        list(APPEND violations "${shown} includes <${CMAKE_MATCH_1}>: only ${qtFolders} may include Qt")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" report)
  message(FATAL_ERROR "wrong-way includes:\n${report}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
