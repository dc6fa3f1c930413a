# The window's languages: English without a translation, German with the one
# built into the program; and every text of the window translated.
if(TARGET quorvane_ui)
  qv_add_test(tst_translations tst_translations.cpp MainWindowFixture.h GUI)

  get_property(qv_tr_sources GLOBAL PROPERTY QV_TRANSLATED_SOURCES)
  get_property(qv_ts_files GLOBAL PROPERTY QV_TS_FILES)
  get_property(qv_lupdate_options GLOBAL PROPERTY QV_LUPDATE_OPTIONS)
  string(REPLACE ";" "|" qv_tr_sources "${qv_tr_sources}")
  string(REPLACE ";" "|" qv_ts_files "${qv_ts_files}")
  string(REPLACE ";" "|" qv_lupdate_options "${qv_lupdate_options}")
  add_test(NAME translations_complete
           COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt6::lupdate> -DTS_FILES=${qv_ts_files}
                   -DSOURCES=${qv_tr_sources} -DINCLUDE=${PROJECT_SOURCE_DIR} -DOPTIONS=${qv_lupdate_options}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/translations-check
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/translations_complete.cmake)
  set_tests_properties(translations_complete PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8")
endif()
