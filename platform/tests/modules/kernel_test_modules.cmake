# Two small libraries for the module tests: libtestmod.so, loaded by name at run time, and liblinkmod.so,
# linked into the tests the way IMGBANK is linked into the program. Both land beside the tests in bin/.
add_library(testmod SHARED ${CMAKE_CURRENT_LIST_DIR}/testmod.cpp)
target_include_directories(testmod PRIVATE ${PROJECT_SOURCE_DIR}/platform/include)
add_library(linkmod SHARED ${CMAKE_CURRENT_LIST_DIR}/linkmod.cpp)
target_include_directories(linkmod PRIVATE ${PROJECT_SOURCE_DIR}/platform/include)
if(TARGET platform_tests)
  add_dependencies(platform_tests testmod)
  target_link_libraries(platform_tests PRIVATE linkmod)
endif()
