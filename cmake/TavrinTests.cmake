# tavrin_add_test(NAME SOURCES ... LIBS ...): one GoogleTest executable whose cases CTest lists one by one.
find_package(GTest REQUIRED)
include(GoogleTest)

function(tavrin_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "TAVRIN_BACKEND=headless"
    DISCOVERY_TIMEOUT 120)
endfunction()
