# SPDX-License-Identifier: MIT
# GoogleTest for a cross build, compiled from the sources that Debian's
# googletest package installs; the libgtest-dev libraries are the host's.
set(DOTASM_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for cross builds")
if(EXISTS ${DOTASM_GTEST_SOURCE}/CMakeLists.txt)
  set(CMAKE_POLICY_DEFAULT_CMP0069 NEW) # the policy its old minimum version lacks, which CMake warns of
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${DOTASM_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Its own warnings are not ours to keep clean; optimized across files it
  # warns at link time, where -w does not reach.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF)
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
  set(GTest_FOUND TRUE)
elseif(DOTASM_TESTS STREQUAL "ON")
  message(FATAL_ERROR "DOTASM_TESTS is ON but ${DOTASM_GTEST_SOURCE} holds no GoogleTest (apt-get install googletest)")
else()
  message(STATUS "GoogleTest sources not found: the tests are not built")
endif()
