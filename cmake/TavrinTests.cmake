# tavrin_add_test(NAME SOURCES ... LIBS ...): one GoogleTest executable whose cases CTest lists one by one.
find_package(GTest REQUIRED)
include(GoogleTest)

# Leaks of outside libraries, for the sanitizer build (other builds ignore LSAN_OPTIONS); the file names those
# libraries only.
set(TAVRIN_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/twain/sources/sane/libsane-leaks.supp)

function(tavrin_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "TAVRIN_BACKEND=headless"
               ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=string_append::suppressions=${TAVRIN_LSAN_SUPPRESSIONS}"
    DISCOVERY_TIMEOUT 120)
endfunction()
