# Cross-building the Linux programs for arm64 on Debian: the aarch64 compiler
# with the arm64 libraries of Debian's multiarch (dpkg --add-architecture
# arm64; libfltk1.3-dev:arm64 and the others beside their amd64 twins, in
# /usr/lib/aarch64-linux-gnu). qemu-user runs what the build runs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 libraries only, never the host's; programs from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# The arm64 libraries of multiarch bring their C library with its own loader
# (/lib/ld-linux-aarch64.so.1): qemu-aarch64 -L /usr/aarch64-linux-gnu would
# start the cross toolchain's older loader with it, and programs hang.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
