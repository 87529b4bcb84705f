# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for arm64 with Debian's cross compiler
# (crossbuild-essential-arm64) and the arm64 libraries of a multiarch system
# (dpkg --add-architecture arm64; scripts/deps arm64 installs them):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# Tests and tools built for arm64 run under qemu-user (qemu-user-static), which
# ctest and the test discovery call by themselves. qemu finds the arm64 C
# library of the multiarch system (libc6:arm64, which the arm64 libraries
# bring) in its usual place; with -L /usr/aarch64-linux-gnu it would load the
# cross toolchain's older copy beside the newer one the libraries were built
# for, and a program that starts a thread hangs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Multiarch: the arm64 libraries sit beside the host's in /usr/lib/aarch64-linux-gnu,
# the headers are shared.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
