# test_jni_tsan: the JNI and ads-callback tests again, with ThreadSanitizer on everything that
# several threads touch: the JNI platform, the callback queue, the platform bridge and the
# tests themselves. The single-threaded game core is linked from the normal build as it is
# (its objects are not rebuilt), which keeps this target small enough for every CI run.
# Included from egg_add_jni_test (tsrc, classes and target are that function's).
option(EGG_TSAN_TESTS "Build test_jni_tsan (the JNI tests under ThreadSanitizer)" ON)
if(EGG_TSAN_TESTS AND NOT EGG_SANITIZE AND NOT EGG_TSAN AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|amd64|aarch64")
  file(GLOB egg_tsan_jni CONFIGURE_DEPENDS ${EGG_SOURCE_DIR}/src/platform/jni/*.cpp)
  add_executable(test_jni_tsan ${tsrc} ${egg_tsan_jni}
    ${EGG_SOURCE_DIR}/src/services/cAdsCallbacks.cpp ${EGG_SOURCE_DIR}/src/core/cPlatformBridge.cpp)
  target_include_directories(test_jni_tsan PRIVATE ${EGG_SOURCE_DIR}/tests ${EGG_SOURCE_DIR}/src/platform/jni
    ${JNI_INCLUDE_DIRS})
  target_compile_options(test_jni_tsan PRIVATE -fsanitize=thread -fno-omit-frame-pointer -O1 -g)
  target_link_options(test_jni_tsan PRIVATE -fsanitize=thread)
  target_link_libraries(test_jni_tsan PRIVATE egg_headless GTest::gtest GTest::gtest_main ${JAVA_JVM_LIBRARY})
  target_compile_definitions(test_jni_tsan PRIVATE EGG_HAVE_JNI=1 EGG_JNI_CLASS_DIR="${classes}"
    EGG_SOURCE_DIR="${EGG_SOURCE_DIR}" EGG_BINARY_DIR="${CMAKE_BINARY_DIR}" EGG_COMMAND="$<TARGET_FILE:egg>")
  add_dependencies(test_jni_tsan ${target}_java egg)
  # halt_on_error: a race fails the test; the JVM's own signal use needs TSan's handlers off.
  gtest_discover_tests(test_jni_tsan WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_PREFIX "tsan."
    DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0")
endif()
