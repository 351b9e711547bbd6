# The bare baseline program of the whole-process benchmarks (bench/startup.sh)
# and of the end-to-end harness's self-test. Not part of the program folder.
include_guard(GLOBAL)
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
set_target_properties(bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
