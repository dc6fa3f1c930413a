# Window widgets: grid view, column fitting, cell fill rules, caption panel, colour button,
# dialog wrappers.
if(TARGET quorvane_ui)
  qv_add_test(tst_gridpainting tst_gridpainting.cpp GUI)
  qv_add_test(tst_gridview tst_gridview.cpp GUI)
  qv_add_test(tst_columnfit tst_columnfit.cpp GUI)
endif()
