# Every tests/<area>/tst_<name>.cpp is one QtTest executable, registered with ctest.
# Helpers shared by the tests of all areas live in tests/common/.
file(GLOB TEST_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/common/*.cpp ${CMAKE_SOURCE_DIR}/tests/common/*.h)
add_library(testcommon STATIC ${TEST_COMMON_SOURCES})
target_include_directories(testcommon PUBLIC ${CMAKE_SOURCE_DIR}/tests/common)
target_link_libraries(testcommon PUBLIC panel Qt5::Test)
target_compile_options(testcommon PRIVATE -Wall -Wextra)
# Qt's headers compiled once for the helpers and every test program.
target_precompile_headers(testcommon PRIVATE <QtWidgets> <QtNetwork> <QtTest>)
target_compile_definitions(testcommon PUBLIC
  PANEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PANEL_BINARY_DIR="${CMAKE_BINARY_DIR}")

# A test that outlives its limit has hung. The sanitizers run the same waits
# several times slower, so their builds allow three times as long.
if(PANEL_ASAN OR PANEL_TSAN)
  set(PANEL_TEST_TIMEOUT 900)
else()
  set(PANEL_TEST_TIMEOUT 300)
endif()

file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tst_*.cpp)
foreach(src ${TEST_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  get_filename_component(dir ${src} DIRECTORY)
  get_filename_component(area ${dir} NAME)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PRIVATE testcommon)
  target_precompile_headers(${name} REUSE_FROM testcommon)
  # A test's moc output is included by its source: the generated file beside
  # it is empty and needs no headers. No test uses a form of its own.
  set_source_files_properties(${CMAKE_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  set_target_properties(${name} PROPERTIES AUTOUIC OFF)
  add_test(NAME ${area}.${name} COMMAND ${name})
  set_tests_properties(${area}.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PANEL_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output"
    TIMEOUT ${PANEL_TEST_TIMEOUT}
    # A style sheet that Qt cannot parse only warns: no test may print such a warning.
    FAIL_REGULAR_EXPRESSION "QCssParser")
  # Tests of worker threads (the link's, the remote server's and any a test
  # starts), and of the screens and stores beside them, also run under
  # ThreadSanitizer on demand (scripts/sanitize.sh tsan -L threaded).
  file(READ ${src} test_text)
  if(area MATCHES "^(link|work|e2e|remote)$" OR
     test_text MATCHES "std::thread|pthread_create|: public Manager|LinkRig|RemoteRig|ThreadCommunication")
    set_property(TEST ${area}.${name} APPEND PROPERTY LABELS threaded)
  endif()
  # Tests that run the program binary take turns with it.
  if(area STREQUAL "e2e")
    set_tests_properties(${area}.${name} PROPERTIES RESOURCE_LOCK panel_binary)
  endif()
endforeach()
# The power-cut test kills a helper 600 times: slow under the sanitizers.
if(TEST stores.tst_powercut)
  math(EXPR _powercut_timeout "3 * ${PANEL_TEST_TIMEOUT}")
  set_tests_properties(stores.tst_powercut PROPERTIES TIMEOUT ${_powercut_timeout})
endif()

# The link thread's rows run one after another at the machine's timing (a 1 s
# reply wait, three tries): over four minutes on a loaded machine.
if(TEST link.tst_linkthread)
  math(EXPR _linkthread_timeout "2 * ${PANEL_TEST_TIMEOUT}")
  set_tests_properties(link.tst_linkthread PROPERTIES TIMEOUT ${_linkthread_timeout})
endif()
# The link-loss test runs whole jobs at the machine's timing, one a row.
if(TEST work.tst_lossoverblade)
  math(EXPR _lossoverblade_timeout "2 * ${PANEL_TEST_TIMEOUT}")
  set_tests_properties(work.tst_lossoverblade PROPERTIES TIMEOUT ${_lossoverblade_timeout})
endif()

# Tests that run the program binary use its fixed ports and files: one at a time.
set_tests_properties(e2e.tst_mainroad e2e.tst_remotebinary PROPERTIES RESOURCE_LOCK panel_binary)

# Helper processes that tests start.
add_executable(store-saver ${CMAKE_SOURCE_DIR}/tests/helpers/storesaver.cpp)
target_compile_options(store-saver PRIVATE -Wall -Wextra)
target_link_libraries(store-saver PRIVATE testcommon)
