# The Windows build, cross-compiled with mingw-w64: SDL2, FreeType, ERFA, libpng, zlib and
# libxlsxwriter come from ZG_THIRD_PARTY, where scripts/third_party.sh windows builds them
# from Debian's source packages; no fontconfig (the fonts lie beside the executable).
set(ZG_THIRD_PARTY "${PROJECT_SOURCE_DIR}/build/windows/third_party" CACHE PATH
    "Prefix of the Windows builds of SDL2, FreeType and ERFA")
list(APPEND CMAKE_FIND_ROOT_PATH "${ZG_THIRD_PARTY}")

find_package(SDL2 CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
find_library(ZG_ERFA_LIBRARY erfa PATHS "${ZG_THIRD_PARTY}/lib" NO_DEFAULT_PATH REQUIRED)
# ERFA as the target ERFA::erfa, which the Linux build makes from pkg-config's erfa.
add_library(ERFA::erfa STATIC IMPORTED GLOBAL)
set_target_properties(ERFA::erfa PROPERTIES IMPORTED_LOCATION "${ZG_ERFA_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${ZG_THIRD_PARTY}/include")
# libpng and zlib, static.
find_library(ZG_PNG_LIBRARY png16 PATHS "${ZG_THIRD_PARTY}/lib" NO_DEFAULT_PATH REQUIRED)
find_library(ZG_ZLIB_LIBRARY zlibstatic z PATHS "${ZG_THIRD_PARTY}/lib" NO_DEFAULT_PATH REQUIRED)
add_library(ZG::zlib STATIC IMPORTED GLOBAL)
set_target_properties(ZG::zlib PROPERTIES IMPORTED_LOCATION "${ZG_ZLIB_LIBRARY}")
# libxlsxwriter, static, with the zlib above.
find_library(ZG_XLSXWRITER_LIBRARY xlsxwriter PATHS "${ZG_THIRD_PARTY}/lib" NO_DEFAULT_PATH REQUIRED)
add_library(XLSX::xlsxwriter STATIC IMPORTED GLOBAL)
set_target_properties(XLSX::xlsxwriter PROPERTIES IMPORTED_LOCATION "${ZG_XLSXWRITER_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${ZG_THIRD_PARTY}/include" INTERFACE_LINK_LIBRARIES ZG::zlib)
# GNU libintl, static, without iconv: the catalogues come in Windows-1252 already.
find_library(ZG_INTL_LIBRARY intl PATHS "${ZG_THIRD_PARTY}/lib" NO_DEFAULT_PATH REQUIRED)
add_library(ZG::intl STATIC IMPORTED GLOBAL)
set_target_properties(ZG::intl PROPERTIES IMPORTED_LOCATION "${ZG_INTL_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${ZG_THIRD_PARTY}/include")
add_library(ZG::png STATIC IMPORTED GLOBAL)
set_target_properties(ZG::png PROPERTIES IMPORTED_LOCATION "${ZG_PNG_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${ZG_THIRD_PARTY}/include" INTERFACE_LINK_LIBRARIES ZG::zlib)

# 80-bit long double in printf and friends (mingw's own stdio, not msvcrt's); the
# wide-character system functions; the C and C++ runtimes and winpthread linked in.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 _USE_MATH_DEFINES UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                        _WIN32_WINNT=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++)
# GCC 12 warns falsely about overlapping copies in libstdc++'s string concatenation when
# it inlines it for this target (GCC bug 105329).
add_compile_options(-Wno-restrict)

# Every program of the build lies in one folder, with the fonts beside it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
foreach(font IN LISTS ZG_FONT_FILES)
  configure_file("${ZG_FONT_DIR}/${font}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${font}" COPYONLY)
endforeach()

# What each part of the platform layer takes from the system (see CMakeLists.txt): on
# Windows the command line from shell32, the pictures folder from shell32, ole32 and
# uuid, SDL and libintl linked in.
set(ZG_TEXT_LIBS ZG::intl)
set(ZG_FONT_LIBS freetype)
set(ZG_PNG_LIBS ZG::png)
set(ZG_SDL_LIBS SDL2::SDL2-static)
set(ZG_FILES_LIBS shell32)
set(ZG_APP_LIBS shell32 ole32 uuid)
