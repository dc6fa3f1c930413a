# The installed tree: the files `cmake --install` puts in place, checked by
# the desktop's own validators.
set(qv_stage ${CMAKE_BINARY_DIR}/install-check)
set(qv_root ${qv_stage}${CMAKE_INSTALL_PREFIX})
set(qv_expected ${CMAKE_INSTALL_BINDIR}/quorvane-split ${CMAKE_INSTALL_MANDIR}/man1/quorvane-split.1)
if(TARGET quorvane)
  list(APPEND qv_expected
    ${CMAKE_INSTALL_BINDIR}/quorvane
    ${CMAKE_INSTALL_MANDIR}/man1/quorvane.1
    ${CMAKE_INSTALL_DATADIR}/applications/org.quorvane.Quorvane.desktop
    ${CMAKE_INSTALL_DATADIR}/metainfo/org.quorvane.Quorvane.metainfo.xml
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/org.quorvane.Quorvane.svg)
  foreach(size IN LISTS QV_ICON_SIZES)
    list(APPEND qv_expected ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps/org.quorvane.Quorvane.png)
  endforeach()
endif()
string(REPLACE ";" "|" qv_expected "${qv_expected}")
add_test(NAME install_tree COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSTAGE=${qv_stage}
         -DPREFIX=${CMAKE_INSTALL_PREFIX} -DEXPECTED=${qv_expected} -DVERSION=${PROJECT_VERSION}
         -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/install_tree.cmake)
set_tests_properties(install_tree PROPERTIES FIXTURES_SETUP installed_tree RESOURCE_LOCK install_check)

# qv_add_check(name [REPORT_ON_STDOUT] COMMAND program args...): a validator
# run on the installed tree; any complaint fails it.
function(qv_add_check name)
  cmake_parse_arguments(QC "REPORT_ON_STDOUT" "" "COMMAND" ${ARGN})
  string(REPLACE ";" "|" command "${QC_COMMAND}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DCOMMAND=${command} -DREPORT_ON_STDOUT=${QC_REPORT_ON_STDOUT}
           -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/run_quiet.cmake)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED installed_tree RESOURCE_LOCK install_check
                       ENVIRONMENT "LC_ALL=C.UTF-8")
endfunction()

find_program(QV_MAN man)
qv_add_check(manpage_quorvane_split REPORT_ON_STDOUT
             COMMAND ${QV_MAN} --warnings -l ${qv_root}/${CMAKE_INSTALL_MANDIR}/man1/quorvane-split.1)
if(TARGET quorvane)
  qv_add_check(manpage_quorvane REPORT_ON_STDOUT
               COMMAND ${QV_MAN} --warnings -l ${qv_root}/${CMAKE_INSTALL_MANDIR}/man1/quorvane.1)
  find_program(QV_DESKTOP_FILE_VALIDATE desktop-file-validate)
  qv_add_check(desktop_entry_valid
               COMMAND ${QV_DESKTOP_FILE_VALIDATE} ${qv_root}/${CMAKE_INSTALL_DATADIR}/applications/org.quorvane.Quorvane.desktop)
  find_program(QV_APPSTREAMCLI appstreamcli)
  qv_add_check(metainfo_valid REPORT_ON_STDOUT
               COMMAND ${QV_APPSTREAMCLI} validate --no-net --strict ${qv_root}/${CMAKE_INSTALL_DATADIR}/metainfo/org.quorvane.Quorvane.metainfo.xml)
  qv_add_check(metainfo_tree_valid REPORT_ON_STDOUT
               COMMAND ${QV_APPSTREAMCLI} validate-tree --no-net ${qv_root})
endif()

# The manual pages, the help and the README name the same options.
add_test(NAME manpage_options_in_step COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorvane-split>
         -DMAN=${CMAKE_SOURCE_DIR}/desktop/quorvane-split.1.in -DREADME=${CMAKE_SOURCE_DIR}/README.md
         -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/options_in_step.cmake)
add_test(NAME window_manpage_options_in_step COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorvane>
         -DMAN=${CMAKE_SOURCE_DIR}/desktop/quorvane.1.in -DREADME=${CMAKE_SOURCE_DIR}/README.md -DREADME_FORM=prose
         -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/options_in_step.cmake)

# The icon pictures rendered from the drawing.
if(QV_ICON_SIZES)
  qv_add_test(tst_appicon tst_appicon.cpp)
  target_link_libraries(tst_appicon PRIVATE Qt6::Gui)
  add_dependencies(tst_appicon quorvane_appicon)
  string(REPLACE ";" "," qv_sizes "${QV_ICON_SIZES}")
  target_compile_definitions(tst_appicon PRIVATE QV_ICON_DIR="${CMAKE_BINARY_DIR}/desktop/icons" QV_ICON_SIZES=${qv_sizes})
endif()
