# The bare baseline program of the whole-process benchmarks (bench/startup.sh)
# and of the end-to-end harness's self-test. Not part of the program folder.
include_guard(GLOBAL)
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
set_target_properties(bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)

# The start-up benchmark's event-driven "first window mapped" timer.
find_library(KIRIMO_XCB_LIBRARY xcb)
if(KIRIMO_XCB_LIBRARY)
  enable_language(C)
  add_executable(mapwatch ${CMAKE_CURRENT_LIST_DIR}/mapwatch.c)
  set_target_properties(mapwatch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(mapwatch PRIVATE ${KIRIMO_XCB_LIBRARY})
endif()

# The floor for programs that show text: the same window with one line of
# Japanese in the installed Japanese family, set directly.
add_executable(bare_text_window ${CMAKE_CURRENT_LIST_DIR}/bare_text_window.cpp)
set_target_properties(bare_text_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(bare_text_window PRIVATE Qt6::Widgets)
