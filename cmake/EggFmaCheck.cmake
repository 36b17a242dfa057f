# The build holds no fused multiply-add: the game's executable, libeggcore.so and the Box2D it
# links (the packaged one, or one rebuilt by scripts/box2d-build). And the check itself finds
# them in a probe built with contraction on, so it cannot pass by seeing nothing.
if(CMAKE_OBJDUMP)
  set(egg_fma_files $<TARGET_FILE:egg> $<TARGET_FILE:box2d::box2d>)
  if(TARGET eggcore)
    list(APPEND egg_fma_files $<TARGET_FILE:eggcore>)
  endif()
  add_test(NAME build.NoFusedMultiplyAdd
    COMMAND bash ${EGG_SOURCE_DIR}/cmake/check-no-fma.sh ${CMAKE_OBJDUMP} ${egg_fma_files})

  add_library(egg_fma_probe OBJECT ${EGG_SOURCE_DIR}/cmake/fma_probe.cpp)
  target_compile_options(egg_fma_probe PRIVATE -O2 -ffp-contract=fast)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|amd64|i.86")
    target_compile_options(egg_fma_probe PRIVATE -mfma)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm" AND NOT CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
    target_compile_options(egg_fma_probe PRIVATE -mfpu=neon-vfpv4)
  endif()
  add_test(NAME build.FusedMultiplyAddCheckFindsTheProbe
    COMMAND bash ${EGG_SOURCE_DIR}/cmake/check-no-fma.sh ${CMAKE_OBJDUMP} $<TARGET_OBJECTS:egg_fma_probe>)
  set_tests_properties(build.FusedMultiplyAddCheckFindsTheProbe PROPERTIES
    PASS_REGULAR_EXPRESSION "[1-9][0-9]* fused multiply-add instructions")
endif()
