# The folder rule, checked on the source tree:
#   - a window (Qt Widgets or Qt Print Support) is included only in a
#     screens/ folder and in the layers made of windows: app/, reports/,
#     print/ and platform/;
#   - the engine includes nothing of Qt and nothing of another folder of src/.
# Every breach is named with its file and header, and the run fails.
#
#   cmake -DSRC_DIR=<src> -DQT_HEADER_DIRS=<QtWidgets dir|QtPrintSupport dir> -P check_layout.cmake
#   cmake -DSELF_TEST=ON -DWORK_DIR=<scratch> -DQT_HEADER_DIRS=... -P check_layout.cmake
#     plants breaches in a scratch tree and fails unless each one is named.
cmake_minimum_required(VERSION 3.25)

if(NOT QT_HEADER_DIRS)
  message(FATAL_ERROR "QT_HEADER_DIRS is not set")
endif()
# Folders come separated by "|" (a ";" would not survive the test's command line).
string(REPLACE "|" ";" QT_HEADER_DIRS "${QT_HEADER_DIRS}")

# The headers of Qt Widgets and Qt Print Support, as a file includes them:
# <QWidget>, <qwidget.h>, <QtWidgets/QWidget>, <QtWidgets>.
set(window_headers "")
foreach(dir IN LISTS QT_HEADER_DIRS)
  if(NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "No Qt header folder ${dir}")
  endif()
  get_filename_component(module "${dir}" NAME)
  list(APPEND window_headers "${module}")
  file(GLOB names RELATIVE "${dir}" "${dir}/*")
  foreach(name IN LISTS names)
    list(APPEND window_headers "${name}" "${module}/${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES window_headers)

# Folders whose files may include windows.
set(window_layers app reports print platform)

# Appends to `out` the breaches of one file (`rel` relative to `root`).
function(check_file root rel folders out)
  set(found "")
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 top)
  set(may_show_windows FALSE)
  if(top IN_LIST window_layers OR rel MATCHES "(^|/)screens/" OR NOT rel MATCHES "/")
    set(may_show_windows TRUE)
  endif()
  file(STRINGS "${root}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    if(NOT may_show_windows AND header IN_LIST window_headers)
      list(APPEND found "${rel}: includes <${header}>, a window header, outside screens/")
    endif()
    if(top STREQUAL "engine")
      string(REPLACE "/" ";" hparts "${header}")
      list(GET hparts 0 htop)
      if(header MATCHES "^(Q|Qt[A-Za-z]*/|q[a-z0-9_]*\\.h$)")
        list(APPEND found "${rel}: includes <${header}>, in the engine, which is plain C++ without Qt")
      elseif(header MATCHES "/" AND NOT htop STREQUAL "engine" AND htop IN_LIST folders)
        list(APPEND found "${rel}: includes \"${header}\", in the engine, which reaches no other folder")
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The breaches of a whole tree.
function(check_tree root out)
  file(GLOB folders RELATIVE "${root}" "${root}/*")
  set(dirs "")
  foreach(f IN LISTS folders)
    if(IS_DIRECTORY "${root}/${f}")
      list(APPEND dirs "${f}")
    endif()
  endforeach()
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  list(SORT files)
  set(all "")
  foreach(rel IN LISTS files)
    check_file("${root}" "${rel}" "${dirs}" found)
    list(APPEND all ${found})
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  # A small tree with one breach of each kind, and their allowed twins.
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(WRITE "${WORK_DIR}/engine/Score.h" "#pragma once\n#include <cstdint>\n#include \"engine/Rounding.h\"\n")
  file(WRITE "${WORK_DIR}/engine/Rounding.h" "#pragma once\n")
  file(WRITE "${WORK_DIR}/engine/Uses.cpp" "#include <QString>\n#include \"database/Database.h\"\n")
  file(WRITE "${WORK_DIR}/database/Database.h" "#pragma once\n#include <QString>\n")
  file(WRITE "${WORK_DIR}/analysis/Model.cpp" "#include <QString>\n  #  include <QWidget>\n")
  file(WRITE "${WORK_DIR}/analysis/Print.h" "#include <QtPrintSupport/QPrinter>\n")
  file(WRITE "${WORK_DIR}/analysis/screens/Frm_A.cpp" "#include <QWidget>\n#include <QPrinter>\n")
  file(WRITE "${WORK_DIR}/reports/Rpt_A.cpp" "#include <QPrinter>\n")
  check_tree("${WORK_DIR}" found)
  set(expected
    "analysis/Model.cpp: includes <QWidget>, a window header, outside screens/"
    "analysis/Print.h: includes <QtPrintSupport/QPrinter>, a window header, outside screens/"
    "engine/Uses.cpp: includes <QString>, in the engine, which is plain C++ without Qt"
    "engine/Uses.cpp: includes \"database/Database.h\", in the engine, which reaches no other folder")
  if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " f "${found}")
    string(REPLACE ";" "\n  " e "${expected}")
    message(FATAL_ERROR "The check named\n  ${f}\nwhere it should name\n  ${e}")
  endif()
  message(STATUS "Every planted breach is named, and only those")
  return()
endif()

check_tree("${SRC_DIR}" found)
if(found)
  string(REPLACE ";" "\n  " f "${found}")
  message(FATAL_ERROR "Folder rule broken (logic at a folder's root, windows in screens/):\n  ${f}")
endif()
message(STATUS "Folder rule kept")
