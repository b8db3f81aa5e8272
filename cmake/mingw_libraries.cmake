# SPDX-License-Identifier: MIT
# The libraries dotfont.exe links, all static, so that it needs no DLL but
# the system's: zlib from Debian's libz-mingw-w64-dev, FreeType and libpng
# built by tools/build_mingw_libraries.sh into DOTASM_MINGW_LIBRARIES, with
# the header-only cpp-httplib and nlohmann-json. Without them dotfont.exe
# is built without sheet, import and edit.
set(DOTASM_MINGW_LIBRARIES "" CACHE PATH "FreeType, libpng, cpp-httplib and nlohmann-json for MinGW-w64 (tools/build_mingw_libraries.sh)")
if(DOTASM_MINGW_LIBRARIES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${DOTASM_MINGW_LIBRARIES})
endif()
# The import library beside libz.a would make the program need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB)
find_package(Freetype)
find_package(PNG)
if(ZLIB_FOUND AND TARGET Freetype::Freetype)
  # A static FreeType reads compressed fonts through zlib, which CMake's
  # module does not know of.
  set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
endif()
