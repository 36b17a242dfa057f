# Compiler flags that keep the simulation the same on every CPU, and the ones 32-bit targets
# need. Included by the top-level CMakeLists.txt before any target is made, so that every
# target of the project (engine, core, platforms, tests, tools) gets them.
#
# -ffp-contract=off: GCC fuses a*b+c into one multiply-add instruction wherever the target has
#   one (arm64 always, armv7 with VFPv4/NEON, x86-64 only with -mfma). A fused multiply-add
#   rounds once instead of twice, so a Box2D step gives other bits, contacts diverge after a
#   few hundred frames and recorded solutions stop winning. With contraction off, every float
#   operation is rounded as the source says, on every CPU; the packaged Box2D must be built the
#   same way where it was not (scripts/box2d-build, EGG_BOX2D_PREFIX).
# -fno-fast-math is GCC's default; it is stated so that a CMAKE_CXX_FLAGS with -Ofast or
#   -ffast-math (which reorders float sums and drops denormals) cannot slip in unseen.
# -fexcess-precision=standard: float expressions are rounded to float at every assignment and
#   cast even on a target whose FPU computes wider (x87); GCC's C++ default is "fast".
add_compile_options(-ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 13)
  add_compile_options(-fexcess-precision=standard)
endif()

# 32-bit targets (armhf): without 64-bit file offsets, readdir/stat fail with EOVERFLOW on file
# systems whose inode numbers or sizes do not fit 32 bits (tmpfs, overlayfs and ext4 on big
# disks under qemu-user, large files anywhere). Harmless on 64-bit targets, where off_t is
# 64 bits already.
add_compile_definitions(_FILE_OFFSET_BITS=64 _LARGEFILE64_SOURCE)
