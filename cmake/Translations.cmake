# The catalogues (GNU gettext): po/LINGUAS lists the languages, po/LANG.po holds each
# one's texts (UTF-8). The build extracts the template from the sources
# (zeitgleichung.pot in the build folder) and makes each catalogue in Windows-1252, the
# program's text encoding, in locale/LANG/LC_MESSAGES/zeitgleichung.mo beside the
# programs: a catalogue
# that Windows-1252 cannot hold fails the build. The target update-po writes the template
# to po/zeitgleichung.pot and merges it into every po/LANG.po, for translators.
find_program(ZG_XGETTEXT xgettext REQUIRED)
find_program(ZG_MSGFMT msgfmt REQUIRED)
find_program(ZG_MSGCONV msgconv REQUIRED)
find_program(ZG_MSGMERGE msgmerge REQUIRED)

file(STRINGS po/LINGUAS ZG_LINGUAS REGEX "^[a-z]")
list(JOIN ZG_LINGUAS " " ZG_LINGUAS_TEXT)
target_compile_definitions(zg_platform_text PRIVATE ZG_LINGUAS="${ZG_LINGUAS_TEXT}")

set(ZG_TEXT_SOURCES)
foreach(dir app graphwin diagram sphere state platform)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  list(APPEND ZG_TEXT_SOURCES ${found})
endforeach()
list(SORT ZG_TEXT_SOURCES)
set(ZG_POT ${CMAKE_CURRENT_BINARY_DIR}/po/zeitgleichung.pot)
add_custom_command(OUTPUT ${ZG_POT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/po
  COMMAND ${ZG_XGETTEXT} --from-code=CP1252 --language=C++ --keyword=Tr --keyword=TrNoop --keyword=TrFormat
          --keyword=TrTerminal --keyword=TrTerminalNoop --keyword=TrContext:1c,2 --add-comments=TRANSLATORS: --add-location=file --sort-by-file
          --package-name=zeitgleichung --package-version=${PROJECT_VERSION} "--msgid-bugs-address=The zeitgleichung authors"
          --copyright-holder=The\ zeitgleichung\ authors -o ${ZG_POT} ${ZG_TEXT_SOURCES}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS ${ZG_TEXT_SOURCES}
  COMMENT "The catalogue template from the sources")

# In the build, the catalogues lie in locale/ beside the programs.
if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(ZG_LOCALE_BUILD_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/locale)
else()
  set(ZG_LOCALE_BUILD_DIR ${CMAKE_CURRENT_BINARY_DIR}/locale)
endif()
# The terminal's texts alone (TrTerminal, TrTerminalNoop): German needs each of them.
set(ZG_TERMINAL_POT ${CMAKE_CURRENT_BINARY_DIR}/po/terminal.pot)
add_custom_command(OUTPUT ${ZG_TERMINAL_POT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/po
  COMMAND ${ZG_XGETTEXT} --from-code=CP1252 --language=C++ --keyword --keyword=TrTerminal
          --keyword=TrTerminalNoop --omit-header -o ${ZG_TERMINAL_POT} ${ZG_TEXT_SOURCES}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS ${ZG_TEXT_SOURCES}
  COMMENT "The terminal's texts from the sources")

set(ZG_MO_FILES)
foreach(lang IN LISTS ZG_LINGUAS)
  set(mo ${ZG_LOCALE_BUILD_DIR}/${lang}/LC_MESSAGES/zeitgleichung.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZG_LOCALE_BUILD_DIR}/${lang}/LC_MESSAGES
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts/po_to_mo.sh ${CMAKE_CURRENT_SOURCE_DIR}/po/${lang}.po ${mo}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/${lang}.po ${CMAKE_CURRENT_SOURCE_DIR}/scripts/po_to_mo.sh
    COMMENT "The ${lang} catalogue in Windows-1252")
  list(APPEND ZG_MO_FILES ${mo})
  if(NOT WIN32 AND NOT EMSCRIPTEN)
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
  endif()
endforeach()
add_custom_target(translations ALL DEPENDS ${ZG_POT} ${ZG_TERMINAL_POT} ${ZG_MO_FILES})

add_custom_target(update-po
  COMMAND ${CMAKE_COMMAND} -E copy ${ZG_POT} ${CMAKE_CURRENT_SOURCE_DIR}/po/zeitgleichung.pot
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/po
  DEPENDS ${ZG_POT}
  COMMENT "po/zeitgleichung.pot and po/*.po from the sources")
foreach(lang IN LISTS ZG_LINGUAS)
  add_custom_command(TARGET update-po POST_BUILD
    COMMAND ${ZG_MSGMERGE} --quiet --update --backup=none --no-wrap --add-location=file ${lang}.po zeitgleichung.pot
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/po)
endforeach()
