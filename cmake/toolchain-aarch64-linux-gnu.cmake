# Cross build for aarch64-linux-gnu with Debian's cross compiler (g++-aarch64-linux-gnu) and the
# foreign-architecture packages of the dependencies (libfreetype-dev:ARCH, ...), as
# scripts/cross-test installs them. Test programs run under qemu-user through
# CMAKE_CROSSCOMPILING_EMULATOR, so ctest works from the host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr/lib/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
find_program(EGG_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(EGG_QEMU)
  # No -L prefix: the target's libc comes with its foreign-architecture packages (libc6:ARCH,
  # in /lib/TRIPLE); loading the cross compiler's copy from /usr/aarch64-linux-gnu instead mixes two
  # builds of glibc in one process, and threaded programs hang.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${EGG_QEMU})
endif()
