# Exact shares, the unallocated report and the spreadsheet writers.
qv_add_test(tst_exactshares tst_exactshares.cpp)
