# The web build, compiled to WebAssembly with emscripten: FreeType, ERFA, libpng, zlib and
# libxlsxwriter come from ZG_THIRD_PARTY, where scripts/windows/third_party.sh web builds
# them from Debian's source packages; no fontconfig (the fonts lie beside the program in
# its file system) and no SDL (the page is the screen).
set(ZG_THIRD_PARTY "${PROJECT_SOURCE_DIR}/build/web/third_party" CACHE PATH
    "Prefix of the web builds of FreeType, ERFA, libpng, zlib and libxlsxwriter")

# A static library of the third-party prefix as an imported target.
function(zg_third_party target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${ZG_THIRD_PARTY}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${ZG_THIRD_PARTY}/include;${ARGN}")
endfunction()
zg_third_party(ZG::zlib libzlibstatic.a)
zg_third_party(ZG::png libpng16.a)
set_target_properties(ZG::png PROPERTIES INTERFACE_LINK_LIBRARIES ZG::zlib)
zg_third_party(ZG::freetype libfreetype.a "${ZG_THIRD_PARTY}/include/freetype2")
set_target_properties(ZG::freetype PROPERTIES INTERFACE_LINK_LIBRARIES ZG::zlib)
zg_third_party(ERFA::erfa liberfa.a)
zg_third_party(XLSX::xlsxwriter libxlsxwriter.a)
set_target_properties(XLSX::xlsxwriter PROPERTIES INTERFACE_LINK_LIBRARIES ZG::zlib)

# C++ exceptions (the program reports its errors through them), long double in printf,
# and the memory a screen of any size needs.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -sPRINTF_LONG_DOUBLE=1 -sALLOW_MEMORY_GROWTH=1)

# The 80-bit arithmetic of Real (math/web/Rounding_web.cpp): the linker sends these
# functions to their wrappers there.
set(ZG_ROUNDED_FUNCTIONS __addtf3 __subtf3 __multf3 __divtf3 __eqtf2 __netf2 __lttf2 __letf2 __gttf2 __getf2
    __unordtf2 __fixtfsi __fixtfdi __trunctfdf2 sinl cosl atanl atan2l sqrtl fmodl floorl ceill truncl
    nearbyintl llrintl vfprintf strtold)
foreach(function IN LISTS ZG_ROUNDED_FUNCTIONS)
  add_link_options("-Wl,--wrap=${function}")
endforeach()

# What each part of the platform layer takes from the system (see CMakeLists.txt).
set(ZG_FONT_LIBS ZG::freetype)
set(ZG_PNG_LIBS ZG::png)

# The program twice: zeitgleichung for the page, zeitgleichung-node for node (the batch
# mode and the table on the machine's own files, for the tests; it reads its WebAssembly
# code itself, so that every Node.js runs it as it is). The page's program is a
# module (Zeitgleichung) that its script starts; its title pages, fonts and catalogues
# lie in its own file system beside it, in /zeitgleichung; its wait for events gives the
# browser back its turn (Asyncify). The one-file page (scripts/web.sh) is the same
# program, its WebAssembly code written into the page.
function(zg_web_programs)
  set(page_options -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sMODULARIZE=1 -sEXPORT_NAME=Zeitgleichung
      -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']")
  target_link_options(zeitgleichung PRIVATE ${page_options})
  set_target_properties(zeitgleichung PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/site")
  add_executable(zeitgleichung-node main_web.cpp)
  target_link_libraries(zeitgleichung-node PRIVATE zg_app zg_platform_web)
  zg_warnings(zeitgleichung-node)
  # The node program reads its own WebAssembly code (node-pre.js) and takes the language
  # from the process's LANG, LANGUAGE, LC_ALL and LC_MESSAGES (node_environment.js).
  target_link_options(zeitgleichung-node PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
    "--pre-js=${PROJECT_SOURCE_DIR}/platform/screens/web/node-pre.js"
    "--pre-js=${PROJECT_SOURCE_DIR}/app/web/node_environment.js")
  set_property(TARGET zeitgleichung-node APPEND PROPERTY LINK_DEPENDS
    "${PROJECT_SOURCE_DIR}/platform/screens/web/node-pre.js" "${PROJECT_SOURCE_DIR}/app/web/node_environment.js")
  set_target_properties(zeitgleichung-node PROPERTIES OUTPUT_NAME zeitgleichung
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/node")
  # The fonts cut down to Windows-1252 and renamed (platform/screens/web/fonts.py), for
  # both programs.
  set(ZG_WEB_FONTS)
  foreach(font IN LISTS ZG_FONT_FILES)
    string(REPLACE "Liberation" "Zg" web_font "${font}")
    string(REGEX REPLACE "^Liberation(Mono|Sans).*" "Zg \\1" family "${font}")
    set(out "${CMAKE_BINARY_DIR}/fonts/${web_font}")
    add_custom_command(OUTPUT "${out}" "${CMAKE_BINARY_DIR}/node/${web_font}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/fonts" "${CMAKE_BINARY_DIR}/node"
      COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/platform/screens/web/fonts.py" "${ZG_FONT_DIR}/${font}" "${out}"
              "${family}"
      COMMAND ${CMAKE_COMMAND} -E copy "${out}" "${CMAKE_BINARY_DIR}/node/${web_font}"
      DEPENDS "${ZG_FONT_DIR}/${font}" "${PROJECT_SOURCE_DIR}/platform/screens/web/fonts.py"
      COMMENT "The web program's ${web_font}")
    list(APPEND ZG_WEB_FONTS "${out}")
  endforeach()
  set(ZG_WEB_FONTS "${ZG_WEB_FONTS}" PARENT_SCOPE)
  add_custom_target(zg_web_fonts DEPENDS ${ZG_WEB_FONTS})
  add_dependencies(zeitgleichung zg_web_fonts)
  add_dependencies(zeitgleichung-node zg_web_fonts)
  # The catalogues come from cmake/Translations.cmake, which the project includes later.
  cmake_language(DEFER CALL zg_web_files)
endfunction()

# The page's program carries its files in its own file system (FILE@PATH): the title
# pages, the fonts and the catalogues of po/LINGUAS; the node program finds the
# catalogues in locale/ beside it, as it finds its fonts. The page learns the languages
# from index.html, into which the build writes them.
function(zg_web_files)
  set(files)
  foreach(page IN LISTS ZG_TITLE_PAGES)
    get_filename_component(name "${page}" NAME)
    list(APPEND files "${page}@/zeitgleichung/${name}")
  endforeach()
  foreach(font IN LISTS ZG_WEB_FONTS)
    get_filename_component(name "${font}" NAME)
    list(APPEND files "${font}@/zeitgleichung/${name}")
  endforeach()
  set(node_catalogues)
  foreach(lang IN LISTS ZG_LINGUAS)
    set(mo "${ZG_LOCALE_BUILD_DIR}/${lang}/LC_MESSAGES/zeitgleichung.mo")
    list(APPEND files "${mo}@/zeitgleichung/locale/${lang}/LC_MESSAGES/zeitgleichung.mo")
    set(node_mo "${CMAKE_BINARY_DIR}/node/locale/${lang}/LC_MESSAGES/zeitgleichung.mo")
    add_custom_command(OUTPUT "${node_mo}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/node/locale/${lang}/LC_MESSAGES"
      COMMAND ${CMAKE_COMMAND} -E copy "${mo}" "${node_mo}"
      DEPENDS "${mo}"
      COMMENT "The ${lang} catalogue beside the node program")
    list(APPEND node_catalogues "${node_mo}")
  endforeach()
  add_custom_target(zg_node_catalogues DEPENDS ${node_catalogues})
  add_dependencies(zg_node_catalogues translations)
  add_dependencies(zeitgleichung-node zg_node_catalogues)
  set(embedded)
  set(sources)
  foreach(file IN LISTS files)
    list(APPEND embedded "--embed-file=${file}")
    string(REGEX REPLACE "@.*" "" source "${file}")
    list(APPEND sources "${source}")
  endforeach()
  target_link_options(zeitgleichung PRIVATE ${embedded})
  # Linked again when one of them changes.
  set_property(TARGET zeitgleichung APPEND PROPERTY LINK_DEPENDS ${sources})
  add_dependencies(zeitgleichung translations)
  configure_file("${PROJECT_SOURCE_DIR}/platform/screens/web/page/index.html" "${CMAKE_BINARY_DIR}/site/index.html"
                 @ONLY)
endfunction()
