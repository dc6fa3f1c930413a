# Exact shares, the unallocated report and the spreadsheet writers.
qv_add_test(tst_exactshares tst_exactshares.cpp)
qv_add_test(tst_reconcile tst_reconcile.cpp)
qv_add_test(tst_spreadsheets tst_spreadsheets.cpp)
set_tests_properties(tst_spreadsheets PROPERTIES TIMEOUT 900)
find_package(ZLIB REQUIRED)
target_link_libraries(tst_spreadsheets PRIVATE ZLIB::ZLIB)
