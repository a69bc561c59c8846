# The folder rule, checked on the source tree:
#   - a window (Qt Widgets or Qt Print Support) is included only in a
#     screens/ folder and in the layers made of windows: app/, reports/,
#     print/ and platform/; also not by way of the project's own headers: a
#     logic file that includes a header that (at any depth) includes a
#     window header breaks the rule as much as one that includes it itself,
#     and the chain of headers is named; a project header counts however
#     it is included ("…" or <…>: the source tree is a public include
#     folder);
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

# The project header an include line names: in `path` its place in the
# tree, in `out` that place written as the line includes it (<…> or "…").
# Looked for from the top of the tree, which is a public include folder and
# so answers <…> as well as "…", else ("…" only) beside the including file;
# both empty when the header is not the project's.
function(project_header root rel line out path)
  set(${out} "" PARENT_SCOPE)
  set(${path} "" PARENT_SCOPE)
  string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
  set(quoted FALSE)
  if(line MATCHES "#[ \t]*include[ \t]*\"")
    set(quoted TRUE)
  endif()
  get_filename_component(dir "${rel}" DIRECTORY)
  set(found "")
  if(EXISTS "${root}/${header}" AND NOT IS_DIRECTORY "${root}/${header}")
    set(found "${header}")
  elseif(quoted AND dir AND EXISTS "${root}/${dir}/${header}" AND NOT IS_DIRECTORY "${root}/${dir}/${header}")
    set(found "${dir}/${header}")
  endif()
  if(NOT found)
    return()
  endif()
  if(quoted)
    set(${out} "\"${found}\"" PARENT_SCOPE)
  else()
    set(${out} "<${found}>" PARENT_SCOPE)
  endif()
  set(${path} "${found}" PARENT_SCOPE)
endfunction()

# The first way a project file reaches a window header, through its own
# includes at any depth, as a chain: "platform/Controls.h" -> <QPushButton>;
# empty when it reaches none. Each file's answer is kept for the run.
function(window_chain root rel out)
  get_property(known GLOBAL PROPERTY "layout_chain_${rel}" SET)
  if(known)
    get_property(chain GLOBAL PROPERTY "layout_chain_${rel}")
    set(${out} "${chain}" PARENT_SCOPE)
    return()
  endif()
  # A file being followed counts as reaching nothing, so a cycle ends.
  set_property(GLOBAL PROPERTY "layout_chain_${rel}" "")
  set(chain "")
  file(STRINGS "${root}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    if(header IN_LIST window_headers)
      set(chain "<${header}>")
      break()
    endif()
  endforeach()
  if(NOT chain)
    foreach(line IN LISTS lines)
      project_header("${root}" "${rel}" "${line}" next path)
      if(next)
        window_chain("${root}" "${path}" below)
        if(below)
          set(chain "${next} -> ${below}")
          break()
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY "layout_chain_${rel}" "${chain}")
  set(${out} "${chain}" PARENT_SCOPE)
endfunction()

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
    elseif(NOT may_show_windows)
      project_header("${root}" "${rel}" "${line}" next path)
      if(next)
        window_chain("${root}" "${path}" chain)
        if(chain)
          list(APPEND found "${rel}: reaches a window header through ${next} -> ${chain}, outside screens/")
        endif()
      endif()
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
  # Windows reached through the project's own headers: one step down, two
  # steps down, and a logic header that reaches none (with a cycle).
  file(WRITE "${WORK_DIR}/platform/Screens.h" "#pragma once\n#include <QWidget>\n")
  file(WRITE "${WORK_DIR}/platform/Kit.h" "#pragma once\n#include \"platform/Screens.h\"\n")
  file(WRITE "${WORK_DIR}/platform/Plain.h" "#pragma once\n#include <QString>\n#include \"company/Store.h\"\n")
  file(WRITE "${WORK_DIR}/company/Store.h" "#pragma once\n#include \"platform/Plain.h\"\n")
  file(WRITE "${WORK_DIR}/company/Store.cpp" "#include \"company/Store.h\"\n#include \"platform/Screens.h\"\n")
  file(WRITE "${WORK_DIR}/company/Deep.cpp" "#include \"Store.h\"\n#include \"platform/Kit.h\"\n")
  # The same reached through <…>, the tree being a public include folder.
  file(WRITE "${WORK_DIR}/platform/Wrap.h" "#pragma once\n#include <platform/Screens.h>\n")
  file(WRITE "${WORK_DIR}/company/Angle.cpp" "#include <company/Store.h>\n#include <platform/Wrap.h>\n")
  file(WRITE "${WORK_DIR}/company/screens/Frm_B.cpp" "#include \"platform/Kit.h\"\n")
  check_tree("${WORK_DIR}" found)
  set(expected
    "analysis/Model.cpp: includes <QWidget>, a window header, outside screens/"
    "analysis/Print.h: includes <QtPrintSupport/QPrinter>, a window header, outside screens/"
    "company/Angle.cpp: reaches a window header through <platform/Wrap.h> -> <platform/Screens.h> -> <QWidget>, outside screens/"
    "company/Deep.cpp: reaches a window header through \"platform/Kit.h\" -> \"platform/Screens.h\" -> <QWidget>, outside screens/"
    "company/Store.cpp: reaches a window header through \"platform/Screens.h\" -> <QWidget>, outside screens/"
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
