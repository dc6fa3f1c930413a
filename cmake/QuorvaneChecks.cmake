# Build-wide checks, each off unless asked for (CI turns them on):
#   QUORVANE_WARNINGS=ON   -Wall -Wextra -Wpedantic -Wshadow -Wconversion on every target
#   QUORVANE_WERROR=ON     those warnings are errors
#   QUORVANE_FUZZ=ON       (clang) the fuzz/ programs as libFuzzer fuzzers, everything
#                          instrumented for coverage and built with both sanitizers
#   QUORVANE_SANITIZE=ON   AddressSanitizer (with the leak checker) and
#                          UndefinedBehaviorSanitizer; the first finding stops
#                          the program. Use a build folder of its own.
option(QUORVANE_WARNINGS "Strict warnings on every target" OFF)
option(QUORVANE_WERROR "Treat warnings as errors" OFF)
option(QUORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUORVANE_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)

if(QUORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVANE_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  set(QUORVANE_SANITIZE ON)
endif()

if(QUORVANE_WARNINGS OR QUORVANE_WERROR)
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion)
endif()
if(QUORVANE_WERROR)
  add_compile_options(-Werror)
endif()

if(QUORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
  # Tests and the programs they start inherit these.
  set(QUORVANE_SANITIZER_ENV
      "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
else()
  set(QUORVANE_SANITIZER_ENV "")
endif()
