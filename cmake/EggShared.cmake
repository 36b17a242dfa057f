# libeggcore.so: the JNI platform with the whole game, one shared library for an app's
# System.loadLibrary("eggcore"). Only JNI_OnLoad and JNI_OnUnload are exported (the natives
# are registered there), so the app sees no C++ symbol and the library's copies of the
# engine and the game cannot clash with anything else in the process.
if(EGG_SHARED)
  if(NOT TARGET egg_jni)
    message(FATAL_ERROR "EGG_SHARED needs the JNI platform: EGG_JNI=ON and a JDK (or the NDK)")
  endif()
  add_library(eggcore SHARED ${EGG_SOURCE_DIR}/src/platform/jni/cJniEntry.cpp)
  target_link_libraries(eggcore PRIVATE egg_jni)
  target_link_options(eggcore PRIVATE
    -Wl,--version-script=${EGG_SOURCE_DIR}/cmake/eggcore.map -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  set_target_properties(eggcore PROPERTIES LINK_DEPENDS ${EGG_SOURCE_DIR}/cmake/eggcore.map
    CXX_VISIBILITY_PRESET hidden)
endif()
