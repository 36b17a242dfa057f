# Cross build for arm-linux-gnueabihf with Debian's cross compiler (g++-arm-linux-gnueabihf) and the
# foreign-architecture packages of the dependencies (libfreetype-dev:ARCH, ...), as
# scripts/cross-test installs them. Test programs run under qemu-user through
# CMAKE_CROSSCOMPILING_EMULATOR, so ctest works from the host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf /usr/lib/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
find_program(EGG_QEMU NAMES qemu-arm qemu-arm-static)
if(EGG_QEMU)
  # No -L prefix: the target's libc comes with its foreign-architecture packages (libc6:ARCH,
  # in /lib/TRIPLE); loading the cross compiler's copy from /usr/arm-linux-gnueabihf instead mixes two
  # builds of glibc in one process, and threaded programs hang.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${EGG_QEMU})
endif()
