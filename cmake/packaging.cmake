# SPDX-License-Identifier: MIT
# What a build installs, and its packages: `cpack -G DEB` in a Linux build
# makes dotasm_<version>_<arch>.deb, `cpack -G ZIP` in a Windows build
# dotasm-<version>-win64.zip (tools/make_packages.sh makes both).
set(DOTASM_PACKAGE_MAINTAINER "The dotasm developers <dotasm@example.org>" CACHE STRING
  "Name and address in the Maintainer field of the Debian package")
set(DOTASM_PROGRAMS dotasm)
if(TARGET dotfont)
  list(APPEND DOTASM_PROGRAMS dotfont)
endif()

if(WIN32)
  # One folder, as a Windows user unpacks it: the programs, the documents
  # as text, and the sample font with its sheet.
  install(TARGETS ${DOTASM_PROGRAMS} RUNTIME DESTINATION .)
  # The README of the zip, written for cmd and PowerShell: CR LF, and UTF-8
  # with a byte-order mark, without which an older Notepad takes it for the
  # ANSI code page.
  file(READ packaging/README-windows.txt readme)
  string(ASCII 239 187 191 utf8_byte_order_mark)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/README.txt CONTENT "${utf8_byte_order_mark}${readme}" @ONLY
    NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/README-windows.txt)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES examples/ascii_kana8x8.txt DESTINATION .)
  # The sample's sheet, once the documentation holds it.
  if(EXISTS ${PROJECT_SOURCE_DIR}/docs/ascii_kana8x8.png)
    install(FILES docs/ascii_kana8x8.png DESTINATION .)
  endif()
else()
  # Man pages and the changelog compressed, as Debian keeps them; gzip -n
  # leaves out the time, so that two builds make the same files.
  find_program(GZIP gzip REQUIRED)
  function(dotasm_gzip source output)
    get_filename_component(directory ${output} DIRECTORY)
    file(MAKE_DIRECTORY ${directory})
    add_custom_command(OUTPUT ${output}
      COMMAND ${GZIP} -9 -n -c ${source} > ${output}
      DEPENDS ${source}
      VERBATIM)
  endfunction()
  set(man_pages dotasm/dotasm.1)
  if(TARGET dotfont)
    list(APPEND man_pages dotfont/dotfont.1)
  endif()
  set(compressed)
  foreach(page IN LISTS man_pages)
    get_filename_component(name ${page} NAME)
    dotasm_gzip(${PROJECT_SOURCE_DIR}/${page} ${CMAKE_BINARY_DIR}/man/${name}.gz)
    install(FILES ${CMAKE_BINARY_DIR}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  endforeach()
  # dotfont's translations: the catalogues, and its man page in Japanese
  # beside the English one, where man -L ja finds it.
  if(TARGET dotfont)
    foreach(language catalogue IN ZIP_LISTS DOTFONT_LANGUAGES DOTFONT_CATALOGUES)
      install(FILES ${catalogue} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
    endforeach()
    dotasm_gzip(${PROJECT_SOURCE_DIR}/dotfont/dotfont.ja.1 ${CMAKE_BINARY_DIR}/man/ja/dotfont.1.gz)
    install(FILES ${CMAKE_BINARY_DIR}/man/ja/dotfont.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
    list(APPEND compressed ${CMAKE_BINARY_DIR}/man/ja/dotfont.1.gz)
  endif()
  configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
  dotasm_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_target(compressed_documents ALL DEPENDS ${compressed})

  install(TARGETS ${DOTASM_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/ascii_kana8x8.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

set(CPACK_PACKAGE_NAME dotasm)
set(CPACK_PACKAGE_VENDOR "The dotasm developers")
set(CPACK_PACKAGE_CONTACT ${DOTASM_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "8x8 bitmap font source to H8 and SuperH assembler, and font tools")
set(CPACK_PACKAGE_DESCRIPTION "dotasm turns an 8x8 bitmap font, drawn in a Shift-JIS text file with
one full-width character a dot, into assembler source for the H8 and SuperH
assemblers: one line of eight bytes per glyph, in ANK8H.FNT.
.
dotfont checks such a font source and lists its glyphs, shows them on the
terminal or draws a sheet of them as a PNG image, and makes a font source
from an existing font (PSF, BDF, PCF, FONTX2, Unifont .hex, the bitmap
strikes of TrueType and OpenType fonts) or from an ANK8H.FNT.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DOTASM_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
