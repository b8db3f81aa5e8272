# SPDX-License-Identifier: MIT
# Wine runs the built programs of a Windows cross build: the tests through
# CMake's emulator, and the end-to-end tests of a Linux build through
# dotasm-wine and dotfont-wine, stand-ins for the Linux binaries
# (DOTASM_TEST_BINARY and DOTFONT_TEST_BINARY there).
# Both use a Wine prefix of this build's own, quiet, which must have been
# created (wineboot -i) before output is captured: a first run that creates
# it writes its news to standard error.
find_program(WINE_PROGRAM wine REQUIRED)
# Wine takes its code pages from the Unix locale: the programs run in
# ja_JP.UTF-8, built here from the system's locale sources, so that they
# get code page 932 as on a Japanese Windows, in which dotfont.exe writes
# redirected text in Shift-JIS as dotfont does on POSIX systems, and UTF-8
# file names, in which any name passes.
find_program(LOCALEDEF localedef REQUIRED)
set(DOTASM_WINE_LOCALES ${CMAKE_BINARY_DIR}/locales)
if(NOT EXISTS ${DOTASM_WINE_LOCALES}/ja_JP.UTF-8)
  file(MAKE_DIRECTORY ${DOTASM_WINE_LOCALES})
  execute_process(COMMAND ${LOCALEDEF} -i ja_JP -f UTF-8 ${DOTASM_WINE_LOCALES}/ja_JP.UTF-8 RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "localedef cannot build ja_JP.UTF-8 (the locales package has its sources)")
  endif()
endif()
set(DOTASM_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "The Wine prefix of the tests")
configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
foreach(program dotasm dotfont)
  if(TARGET ${program})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/${program}-wine
      CONTENT "#!/bin/sh\nexec '${CMAKE_BINARY_DIR}/wine-run' '$<TARGET_FILE:${program}>' \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
