# The window's workflow, headless.
qv_add_test(tst_splitcontroller tst_splitcontroller.cpp)
target_link_libraries(tst_splitcontroller PRIVATE quorvane_app)
