qv_add_test(tst_settings tst_settings.cpp)
qv_add_test(tst_colortext tst_colortext.cpp)
qv_add_test(tst_xls tst_xls.cpp)
qv_add_test(tst_importtext tst_importtext.cpp)
