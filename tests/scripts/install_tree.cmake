# cmake -DBUILD_DIR=... -DSTAGE=... -DPREFIX=... -DEXPECTED=a|b|... -DVERSION=... -P install_tree.cmake
# Installs the build into the staging folder STAGE (as DESTDIR) and checks
# that exactly the EXPECTED files (relative to PREFIX) were installed and that
# the installed quorvane-split runs.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${STAGE}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(root "${STAGE}${PREFIX}")
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
set(found)
foreach(file IN LISTS installed)
  file(RELATIVE_PATH rel "${root}" "${STAGE}/${file}")
  list(APPEND found "${rel}")
endforeach()
string(REPLACE "|" ";" expected "${EXPECTED}")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${found})
  set(extra ${found})
  list(REMOVE_ITEM extra ${expected})
  message(FATAL_ERROR "Installed files differ from the expected ones.\nMissing: ${missing}\nUnexpected: ${extra}")
endif()

execute_process(COMMAND "${root}/bin/quorvane-split" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "quorvane-split ${VERSION}\n")
  message(FATAL_ERROR "The installed quorvane-split --version gave status ${rc}: '${out}' '${err}'")
endif()
