qv_add_test(tst_amount tst_amount.cpp)
qv_add_test(tst_agentlist tst_agentlist.cpp)
qv_add_test(tst_engine tst_engine.cpp)
