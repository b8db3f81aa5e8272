# SPDX-License-Identifier: MIT
# The font sources that the repository holds, which the tests and the
# fuzzers take as inputs: the sample fonts (examples/*.txt) and the fuzz
# seeds (fuzz/seeds/*). In a clone, only those of them that git tracks: a
# run of dotasm, a recipe or a user leaves other files there. A tree
# without .git (an export) holds no others. The list is
# DOTASM_FONT_SOURCES, of absolute paths, and the file font_sources.list in
# the build directory, one a line.
set(font_source_patterns examples/*.txt fuzz/seeds/*)
list(TRANSFORM font_source_patterns PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE font_source_globs)
file(GLOB DOTASM_FONT_SOURCES LIST_DIRECTORIES false CONFIGURE_DEPENDS ${font_source_globs})
if(EXISTS "${PROJECT_SOURCE_DIR}/.git")
  find_package(Git REQUIRED)
  list(TRANSFORM font_source_patterns PREPEND ":(glob)" OUTPUT_VARIABLE git_pathspecs)
  # Names as they are, one a line (a name with a line end in it is quoted,
  # and so left out).
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" -c core.quotePath=false ls-files -- ${git_pathspecs}
    OUTPUT_VARIABLE tracked ERROR_VARIABLE git_error RESULT_VARIABLE git_status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT git_status EQUAL 0)
    message(FATAL_ERROR "git cannot list the files of ${PROJECT_SOURCE_DIR}: ${git_error}")
  endif()
  string(REPLACE "\n" ";" tracked "${tracked}")
  list(TRANSFORM tracked PREPEND "${PROJECT_SOURCE_DIR}/")
  set(untracked ${DOTASM_FONT_SOURCES})
  if(tracked)
    list(REMOVE_ITEM untracked ${tracked})
  endif()
  if(untracked)
    list(REMOVE_ITEM DOTASM_FONT_SOURCES ${untracked})
  endif()
  # A file tracked from now on, or no longer, changes the list.
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-parse --path-format=absolute --git-path index
    OUTPUT_VARIABLE git_index OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_index}")
endif()
list(JOIN DOTASM_FONT_SOURCES "\n" font_source_lines)
file(WRITE "${CMAKE_BINARY_DIR}/font_sources.list" "${font_source_lines}\n")
