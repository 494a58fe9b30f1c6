# The suites of the Windows build under Wine. Wine's start-up costs seconds,
# so each suite is one test, which runs all its cases in one process, and all
# share one Wine prefix made afresh in the build folder by the first test of
# the run and shut down by the last.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(WINE_ENVIRONMENT WINEPREFIX=${WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
add_test(NAME wine_prefix_start
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh start ${WINE_PREFIX})
add_test(NAME wine_prefix_stop
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh stop ${WINE_PREFIX})
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine)

# The cases that Windows cannot set up are in tests/<layer>/posix/, which
# the Windows build leaves out (tests/CMakeLists.txt).
function(add_wine_suite target)
  add_test(NAME ${target} COMMAND wine $<TARGET_FILE:${target}> --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${WINE_ENVIRONMENT}" TIMEOUT 600)
endfunction()

# The command line under Wine beside the Linux build's, whose folder (with
# the samples it drew) the Windows build is given.
set(LINUX_BIN ${LINUX_BUILD}/bin)
add_test(NAME command_line_under_wine
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_under_wine.sh ${CMAKE_BINARY_DIR}/bin ${LINUX_BIN})
set_tests_properties(command_line_under_wine PROPERTIES
  FIXTURES_REQUIRED wine ENVIRONMENT "${WINE_ENVIRONMENT}" TIMEOUT 300)

# The Win32 wizard in real windows under Wine and Xvfb, once it is built. Alone:
# Wine's desktop process takes the display of the program that starts it, and
# the other tests' programs have none.
if(TARGET stereogram-wizard)
  add_test(NAME wizard_under_wine
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wizard_under_wine.sh ${CMAKE_BINARY_DIR}/bin ${LINUX_BIN})
  set_tests_properties(wizard_under_wine PROPERTIES
    FIXTURES_REQUIRED wine ENVIRONMENT "${WINE_ENVIRONMENT}" TIMEOUT 300 RUN_SERIAL TRUE)
endif()

# What users download: the zip and the MSI (make windows, make msi), their
# files, the programs' resources and the console's code page.
add_test(NAME windows_downloads
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/downloads_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_downloads PROPERTIES
  FIXTURES_REQUIRED wine ENVIRONMENT "${WINE_ENVIRONMENT}" TIMEOUT 120)

# The MSI installed, its wizard run through the three pages in the user's
# folder, and uninstalled. Alone, as the wizard's test.
if(TARGET stereogram-wizard)
  add_test(NAME installer_under_wine
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/installer_under_wine.sh ${CMAKE_BINARY_DIR}/stereogram.msi ${LINUX_BIN})
  set_tests_properties(installer_under_wine PROPERTIES
    FIXTURES_REQUIRED wine ENVIRONMENT "${WINE_ENVIRONMENT}" TIMEOUT 300 RUN_SERIAL TRUE)
endif()
