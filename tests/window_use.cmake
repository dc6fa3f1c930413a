# The window as people use it: cancelled file dialog, fitted columns and
# tooltips, percentage popups, focus and hover, dark palettes, start-up
# without a display.
if(TARGET quorvane_ui)
  qv_add_test(tst_window_use tst_window_use.cpp MainWindowFixture.h TestFiles.h GUI)
endif()
if(TARGET quorvane)
  target_compile_definitions(tst_window_use PRIVATE QUORVANE_BIN="$<TARGET_FILE:quorvane>")
  add_dependencies(tst_window_use quorvane)
endif()
