# The web build, compiled to WebAssembly with emscripten: FreeType, ERFA, libpng, zlib and
# libxlsxwriter come from ZG_THIRD_PARTY, where scripts/third_party.sh web builds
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
    __unordtf2 __fixtfsi __fixtfdi __fixunstfsi __trunctfdf2 sinl cosl atanl atan2l asinl sqrtl fmodl floorl ceill
    truncl nearbyintl llrintl vfprintf strtold)
foreach(function IN LISTS ZG_ROUNDED_FUNCTIONS)
  add_link_options("-Wl,--wrap=${function}")
endforeach()
# The routines whose binary128 result is the 80-bit type's by itself, so they need no
# wrapper: a whole number of up to 64 bits or a double made long double (every one is a
# value of the 80-bit type), frexpl (the same significand, another exponent), fminl and
# fmaxl (one of their operands).
set(ZG_EXACT_FUNCTIONS __floatsitf __floatunsitf __floatditf __floatunditf __extenddftf2 frexpl fminl fmaxl)

# Before each program is linked, math/web/check_wrapped.py checks that its objects and
# those of the program's libraries call no other soft-float routine (__*tf*) and no other
# long double function of <cmath>: one would compute unrounded; the build fails naming it.
# The objects are read with emscripten's own llvm-nm (emnm).
function(zg_check_wrapped target)
  set(libraries)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET "${current}")
      continue()
    endif()
    list(APPEND seen "${current}")
    get_target_property(type "${current}" TYPE)
    if(type STREQUAL "STATIC_LIBRARY" AND current MATCHES "^zg_")
      list(APPEND libraries "$<TARGET_FILE:${current}>")
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links "${current}" ${property})
      if(links)
        foreach(link IN LISTS links)
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
          list(APPEND pending "${link}")
        endforeach()
      endif()
    endforeach()
  endwhile()
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/math/web/check_wrapped.py" "${EMSCRIPTEN_ROOT_PATH}/emnm"
            --wrapped ${ZG_ROUNDED_FUNCTIONS} --exact ${ZG_EXACT_FUNCTIONS}
            --objects "$<TARGET_OBJECTS:${target}>" ${libraries}
    COMMENT "The binary128 routines of ${target}: each rounded to the 80-bit type (math/web/check_wrapped.py)"
    VERBATIM COMMAND_EXPAND_LISTS)
endfunction()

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
  target_link_libraries(zeitgleichung-node PRIVATE zg_app zg_platform_browser)
  zg_warnings(zeitgleichung-node)
  # The node program reads its own WebAssembly code (node_loader.js) and takes the language
  # from the process's LANG, LANGUAGE, LC_ALL and LC_MESSAGES (node_environment.js).
  target_link_options(zeitgleichung-node PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
    "--pre-js=${PROJECT_SOURCE_DIR}/app/web/node_loader.js"
    "--pre-js=${PROJECT_SOURCE_DIR}/app/web/node_environment.js")
  set_property(TARGET zeitgleichung-node APPEND PROPERTY LINK_DEPENDS
    "${PROJECT_SOURCE_DIR}/app/web/node_loader.js" "${PROJECT_SOURCE_DIR}/app/web/node_environment.js")
  set_target_properties(zeitgleichung-node PROPERTIES OUTPUT_NAME zeitgleichung
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/node")
  # The fonts cut down to Windows-1252 and renamed (platform/raster/web/fonts.py), for
  # both programs.
  set(ZG_WEB_FONTS)
  foreach(font IN LISTS ZG_FONT_FILES)
    string(REPLACE "Liberation" "Zg" web_font "${font}")
    string(REGEX REPLACE "^Liberation(Mono|Sans).*" "Zg \\1" family "${font}")
    set(out "${CMAKE_BINARY_DIR}/fonts/${web_font}")
    add_custom_command(OUTPUT "${out}" "${CMAKE_BINARY_DIR}/node/${web_font}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/fonts" "${CMAKE_BINARY_DIR}/node"
      COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/platform/raster/web/fonts.py" "${ZG_FONT_DIR}/${font}" "${out}"
              "${family}"
      COMMAND ${CMAKE_COMMAND} -E copy "${out}" "${CMAKE_BINARY_DIR}/node/${web_font}"
      DEPENDS "${ZG_FONT_DIR}/${font}" "${PROJECT_SOURCE_DIR}/platform/raster/web/fonts.py"
      COMMENT "The web program's ${web_font}")
    list(APPEND ZG_WEB_FONTS "${out}")
  endforeach()
  set(ZG_WEB_FONTS "${ZG_WEB_FONTS}" PARENT_SCOPE)
  add_custom_target(zg_web_fonts DEPENDS ${ZG_WEB_FONTS})
  add_dependencies(zeitgleichung zg_web_fonts)
  add_dependencies(zeitgleichung-node zg_web_fonts)
  # The catalogues come from cmake/Translations.cmake, which the project includes later.
  cmake_language(DEFER CALL zg_web_files)
  # When every library's links are known.
  cmake_language(DEFER CALL zg_check_wrapped zeitgleichung)
  cmake_language(DEFER CALL zg_check_wrapped zeitgleichung-node)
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
  configure_file("${PROJECT_SOURCE_DIR}/platform/screens/browser/page/index.html" "${CMAKE_BINARY_DIR}/site/index.html"
                 @ONLY)
endfunction()
