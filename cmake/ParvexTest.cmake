# Every test program runs through this launcher: see the script.
set(PARVEX_RUN_ISOLATED ${CMAKE_SOURCE_DIR}/tests/support/run-isolated.sh)

# parvex_add_qtest(<name> SOURCES <files...> LIBS <targets...>)
# A Qt Test executable registered with CTest, run headless with a home and XDG folders of its own.
function(parvex_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    PARVEX_DATA_DIR="${PARVEX_DATA_DIR}"
    PARVEX_PROGRAM_DIR="${PARVEX_PROGRAM_DIR}"
    PARVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${PARVEX_RUN_ISOLATED} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;JOBPRINT_SIM_STATE=:memory:;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# parvex_test_uses_interrupted_save(<name>)
# The test runs the helper of tests/support/InterruptedSave.h, built in tests/settings.
function(parvex_test_uses_interrupted_save name)
  add_dependencies(${name} interrupted_save)
  target_compile_definitions(${name} PRIVATE PARVEX_INTERRUPTED_SAVE="$<TARGET_FILE:interrupted_save>")
endfunction()
