# GoogleTest is built from the sources that Debian ships.
enable_language(C)
set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(gtest PRIVATE -O0 -w)
target_compile_options(gmock PRIVATE -O0 -w)
add_compile_options(-Wa,-mbig-obj)

set(ZEL_WINE ${PROJECT_SOURCE_DIR}/tests/wine ${PROJECT_BINARY_DIR}/wine)
get_property(servers GLOBAL PROPERTY ZEL_SERVERS)
list(TRANSFORM servers REPLACE ".+" "$<TARGET_FILE:\\0>")
add_test(NAME wine_start COMMAND ${ZEL_WINE} start ${servers})
add_test(NAME wine_stop COMMAND ${ZEL_WINE} stop)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)

# Runs a command under Wine as a test. These tests share a registry, so they take turns.
function(zel_wine_test name)
    add_test(NAME ${name} COMMAND ${ZEL_WINE} run ${ARGN})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 600)
endfunction()

# Hands a test program to ctest. Starting a process is slow under Wine, so it runs as one test.
function(zel_add_tests program)
    zel_wine_test(${program} $<TARGET_FILE:${program}> --gtest_brief=1)
endfunction()
