# The command-line tool, run as a separate process.
if(TARGET quorvane-split)
  qv_add_test(tst_cli tst_cli.cpp)
  add_dependencies(tst_cli quorvane-split)
  target_compile_definitions(tst_cli PRIVATE QV_SPLIT_PATH="$<TARGET_FILE:quorvane-split>")
endif()
if(TARGET tst_cli AND QUORVANE_SANITIZE)
  target_compile_definitions(tst_cli PRIVATE QV_SANITIZED)
endif()
