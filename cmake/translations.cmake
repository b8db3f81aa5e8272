# SPDX-License-Identifier: MIT
# dotfont in the user's language: po/LANGUAGE.po compiled by msgfmt into
# the build tree where the program finds it, installed as
# share/locale/LANGUAGE/LC_MESSAGES/dotfont.mo (packaging.cmake); on
# Windows built into the program instead. Without msgfmt (the gettext
# package) dotfont speaks English alone. `cmake --build build --target
# xgettext` brings po/dotfont.pot up to date with the program's texts.
set(DOTFONT_LANGUAGES ja)
find_program(MSGFMT msgfmt)
find_program(XGETTEXT xgettext)
if(XGETTEXT)
  add_custom_target(xgettext
    COMMAND ${PROJECT_SOURCE_DIR}/po/extract_messages.sh ${XGETTEXT} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/po/dotfont.pot ${PROJECT_VERSION}
    VERBATIM)
endif()
if(NOT MSGFMT)
  message(STATUS "msgfmt not found (the gettext package): dotfont is built without its translations")
  set(DOTFONT_LANGUAGES)
endif()

# Compiles po/LANGUAGE.po into OUTPUT.
function(dotfont_compile_catalogue language output)
  get_filename_component(directory ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${MSGFMT} --check --output-file=${output} ${PROJECT_SOURCE_DIR}/po/${language}.po
    DEPENDS ${PROJECT_SOURCE_DIR}/po/${language}.po
    VERBATIM)
endfunction()

set(DOTFONT_CATALOGUES)
if(WIN32)
  foreach(language IN LISTS DOTFONT_LANGUAGES)
    dotfont_compile_catalogue(${language} ${CMAKE_CURRENT_BINARY_DIR}/catalogues/${language}.mo)
    list(APPEND DOTFONT_CATALOGUES ${CMAKE_CURRENT_BINARY_DIR}/catalogues/${language}.mo)
  endforeach()
  set(embedded ${CMAKE_CURRENT_BINARY_DIR}/built_in_catalogues.cpp)
  add_custom_command(OUTPUT ${embedded}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${embedded} "-DLANGUAGES=${DOTFONT_LANGUAGES}" "-DCATALOGUES=${DOTFONT_CATALOGUES}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/text/embed_catalogues.cmake
    DEPENDS ${DOTFONT_CATALOGUES} ${CMAKE_CURRENT_SOURCE_DIR}/text/embed_catalogues.cmake
            ${PROJECT_SOURCE_DIR}/cmake/bytes_literal.cmake
    VERBATIM)
  target_sources(dotfont_core PRIVATE text/translation_windows.cpp ${embedded})
else()
  include(GNUInstallDirs)
  # The catalogues' directory from the program's: the same in the build
  # tree, where the catalogues are compiled to where the program finds them.
  file(RELATIVE_PATH locale_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
  cmake_path(ABSOLUTE_PATH locale_from_program BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NORMALIZE
    OUTPUT_VARIABLE build_locale_dir)
  # Also for the tests that read the catalogues in their own process.
  set(DOTFONT_BUILD_LOCALE_DIR ${build_locale_dir} CACHE INTERNAL "Where the build compiles the catalogues")
  foreach(language IN LISTS DOTFONT_LANGUAGES)
    set(catalogue ${DOTFONT_BUILD_LOCALE_DIR}/${language}/LC_MESSAGES/dotfont.mo)
    dotfont_compile_catalogue(${language} ${catalogue})
    list(APPEND DOTFONT_CATALOGUES ${catalogue})
  endforeach()
  add_custom_target(dotfont_catalogues ALL DEPENDS ${DOTFONT_CATALOGUES})
  # Built with the program, which a test may run alone.
  add_dependencies(dotfont_core dotfont_catalogues)
  target_sources(dotfont_core PRIVATE text/translation_gettext.cpp)
  set_property(SOURCE text/translation_gettext.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    DOTFONT_LOCALE_FROM_PROGRAM="${locale_from_program}" DOTFONT_INSTALLED_LOCALE_DIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
endif()
# For packaging.cmake, which installs them.
set(DOTFONT_LANGUAGES ${DOTFONT_LANGUAGES} PARENT_SCOPE)
set(DOTFONT_CATALOGUES ${DOTFONT_CATALOGUES} PARENT_SCOPE)
