find_package(GTest REQUIRED)
include(GoogleTest)

# Hands a test program to ctest: each of its tests runs in a process of its own.
function(zel_add_tests program)
    gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
endfunction()
