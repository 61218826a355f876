# Cross build for 32-bit ARM Linux (armhf) with Debian's cross compiler and
# the armhf builds of the project's libraries (scripts/deps-armhf.sh installs
# both); the tests run under qemu-user:
#   cmake -S . -B build-armhf -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-linux.cmake
# LUMO_ARMHF_ASIDE is where deps-armhf.sh unpacked the armhf 7z.so that
# libbacktrace needs (default /opt/lumo-armhf).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

# Debian's multiarch folders hold the armhf libraries beside the host's; the
# packages' CMake files (GTest, benchmark) are found there too.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

if(NOT DEFINED LUMO_ARMHF_ASIDE)
  if(DEFINED ENV{LUMO_ARMHF_ASIDE})
    set(LUMO_ARMHF_ASIDE $ENV{LUMO_ARMHF_ASIDE})
  else()
    set(LUMO_ARMHF_ASIDE /opt/lumo-armhf)
  endif()
endif()
set(LUMO_ARMHF_7Z_DIR ${LUMO_ARMHF_ASIDE}/usr/lib/p7zip)
if(NOT EXISTS ${LUMO_ARMHF_7Z_DIR}/7z.so)
  message(FATAL_ERROR "${LUMO_ARMHF_7Z_DIR}/7z.so is missing: run scripts/deps-armhf.sh")
endif()
# GCC notes every function whose argument passing changed in GCC 7.1 on ARM;
# nothing here mixes code built before that.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${LUMO_ARMHF_7Z_DIR}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${LUMO_ARMHF_7Z_DIR}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${LUMO_ARMHF_7Z_DIR}")

# Every ARM program of the build, tests and the children they start, runs
# through this prefix (the host's 7z.so is the wrong architecture).
find_program(LUMO_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMO_QEMU_ARM} -E LD_LIBRARY_PATH=${LUMO_ARMHF_7Z_DIR})
