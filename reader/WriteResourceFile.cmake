# Writes the Qt resource file of the reader: the navigation-bar bitmaps and the icon from
# resources/, and the book's pictures and waves named by the resource list that `velmora build`
# wrote. Run with -DRESOURCE_LIST=... -DBOOK_DIR=... -DPROGRAM_DIR=... -DOUT=...
file(STRINGS "${RESOURCE_LIST}" lines)
set(entries "")
file(GLOB program_bitmaps "${PROGRAM_DIR}/bitmaps/*.bmp")
foreach(bitmap IN LISTS program_bitmaps)
  get_filename_component(name "${bitmap}" NAME)
  string(APPEND entries "    <file alias=\"bitmaps/${name}\">${bitmap}</file>\n")
endforeach()
string(APPEND entries
       "    <file alias=\"icon/420.png\">${PROGRAM_DIR}/icon/velmora-420-256.png</file>\n")
# The sizes a window icon is shown at (title bar, task switcher), registered one by one so that
# the window system picks one instead of Qt scaling the large picture down.
foreach(size 16 32 48 64)
  string(APPEND entries
         "    <file alias=\"icon/420/${size}.png\">${PROGRAM_DIR}/icon/velmora-420-${size}.png</file>\n")
endforeach()
# The list names files relative to the book's folder or absolute. It quotes a path that holds a
# double quote, a backslash or a control character; Qt's resource compiler cannot be given such
# a file name, so the build stops with a message rather than packing the wrong file.
function(book_file path out)
  if(path MATCHES "^\"")
    message(FATAL_ERROR "The book names the file ${path}: a picture or sound file whose name "
                        "holds a double quote, a backslash or a control character cannot be "
                        "built into the reader. Rename the file.")
  endif()
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${BOOK_DIR}/${path}")
  endif()
  # The resource file is XML.
  string(REPLACE "&" "&amp;" path "${path}")
  string(REPLACE "<" "&lt;" path "${path}")
  string(REPLACE ">" "&gt;" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
foreach(line IN LISTS lines)
  if(line MATCHES "^bitmap ([0-9]+) (.+)$")
    set(id "${CMAKE_MATCH_1}")
    book_file("${CMAKE_MATCH_2}" path)
    string(APPEND entries "    <file alias=\"bitmaps/${id}.bmp\">${path}</file>\n")
  elseif(line MATCHES "^wave ([^ ]+) (.+)$")
    set(name "${CMAKE_MATCH_1}")
    book_file("${CMAKE_MATCH_2}" path)
    string(APPEND entries "    <file alias=\"waves/${name}.wav\">${path}</file>\n")
  endif()
endforeach()
set(content "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
# An unchanged file is left alone so that nothing is compiled again needlessly.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${content}")
