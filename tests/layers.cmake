# The shared text tools (common/) and the percentage check with the split
# rules the settings hand to the engine.
qv_add_test(tst_common tst_common.cpp)
qv_add_test(tst_percentages tst_percentages.cpp)
