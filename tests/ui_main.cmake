# The main window, driven by object name.
qv_add_test(tst_mainwindow tst_mainwindow.cpp MainWindowFixture.h GUI)
qv_add_test(tst_mainwindow_split tst_mainwindow_split.cpp MainWindowFixture.h GUI)
qv_add_test(tst_mainwindow_settings tst_mainwindow_settings.cpp MainWindowFixture.h GUI)
