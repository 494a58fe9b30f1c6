# The arm64 build under qemu-user beside the x86-64 build (LINUX_BUILD): the
# suites case by case (gtest_discover_tests runs them through the build's
# emulator), the depth sample's digests, the command line's results byte for
# byte, the wizard in real windows under Xvfb, and the package.
set(QEMU ${CMAKE_CROSSCOMPILING_EMULATOR})
list(JOIN QEMU " " QEMU_COMMAND)
set(LINUX_BIN ${LINUX_BUILD}/bin)

add_test(NAME depth_sample_under_qemu
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/same_output.sh "${QEMU_COMMAND} $<TARGET_FILE:print_depth_sample>"
          ${LINUX_BIN}/print_depth_sample)
add_test(NAME command_line_under_qemu
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_under_qemu.sh ${CMAKE_BINARY_DIR}/bin ${LINUX_BIN})
set_tests_properties(command_line_under_qemu PROPERTIES ENVIRONMENT "QEMU=${QEMU_COMMAND}" TIMEOUT 600)
# The wizard's result is compared with the x86-64 command line's; the
# real-window tools are the x86-64 build's.
add_test(NAME wizard_under_qemu COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../e2e/wizard_e2e.sh ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(wizard_under_qemu PROPERTIES LABELS e2e TIMEOUT 300
  ENVIRONMENT "WIZARD_LAUNCHER=${QEMU_COMMAND};STEREOGRAM=${LINUX_BIN}/stereogram;E2E_TOOLS=${LINUX_BIN};DISPLAY_FROM=80;TIMEOUT=60")

# The arm64 package, made, checked and run from a temporary root as the
# x86-64 one is (tests/package/).
add_test(NAME package_under_qemu
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../package/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(package_under_qemu PROPERTIES LABELS package TIMEOUT 300 SKIP_RETURN_CODE 77
  ENVIRONMENT "DEB_ARCHITECTURE=arm64;LAUNCHER=${QEMU_COMMAND};STEREOGRAM=${LINUX_BIN}/stereogram;E2E_TOOLS=${LINUX_BIN};DISPLAY_FROM=100;TIMEOUT=60")
