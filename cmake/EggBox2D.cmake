# Box2D: Debian's packaged library, or one rebuilt from Debian's source package with the flags
# of EggCompileFlags.cmake (scripts/box2d-build) when EGG_BOX2D_PREFIX names its install folder.
# The packaged arm64 and armhf binaries are built with contraction on (fused multiply-adds), so
# a simulation there differs from x86-64; the rebuilt one does not.
set(EGG_BOX2D_PREFIX "" CACHE PATH "Install folder of a Box2D built by scripts/box2d-build (empty: the system's)")
if(EGG_BOX2D_PREFIX)
  find_package(box2d CONFIG REQUIRED PATHS ${EGG_BOX2D_PREFIX} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(box2d CONFIG QUIET)
endif()
if(NOT TARGET box2d::box2d)
  find_library(BOX2D_LIB box2d REQUIRED)
  add_library(box2d::box2d UNKNOWN IMPORTED)
  set_target_properties(box2d::box2d PROPERTIES IMPORTED_LOCATION ${BOX2D_LIB})
endif()
