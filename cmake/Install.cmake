# Install rules (GNUInstallDirs) and the Debian package (CPack DEB).
set(ZG_APP_ID org.zeitgleichung.zeitgleichung)
# Who answers for the package. No address exists yet: the .invalid domain marks the
# placeholder (README, "Installing"); replace it here when one does.
set(ZG_MAINTAINER "zeitgleichung maintainers <maintainers@zeitgleichung.invalid>")

# The version's date is the one its section in NEWS.md gives: the metainfo's release and
# the man pages' date come from it, and a version without a section stops the build.
file(STRINGS NEWS.md ZG_NEWS_HEADING REGEX "^## ${PROJECT_VERSION} \\([0-9-]+\\)$")
if(NOT ZG_NEWS_HEADING MATCHES "\\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)")
  message(FATAL_ERROR "NEWS.md has no section '## ${PROJECT_VERSION} (YYYY-MM-DD)' for the version of project()")
endif()
set(ZG_RELEASE_DATE ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS NEWS.md)
# The man pages' --lang names the languages of po/LINGUAS (cmake/Translations.cmake).
list(JOIN ZG_LINGUAS ", " ZG_LINGUAS_LIST)
configure_file(dist/${ZG_APP_ID}.metainfo.xml.in ${ZG_APP_ID}.metainfo.xml @ONLY)
configure_file(dist/man/zeitgleichung.1.in man/zeitgleichung.1 @ONLY)
configure_file(dist/man/zeitgleichung.de.1.in man/de/zeitgleichung.1 @ONLY)

# The teachers' guides, one per language, as docs/guides.txt lists them: ZG_GUIDES their
# names (docs/NAME.md), ZG_GUIDE_PICTURES_<NAME> the folder of each one's pictures.
file(STRINGS docs/guides.txt ZG_GUIDE_LINES REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS docs/guides.txt)
set(ZG_GUIDES)
foreach(line IN LISTS ZG_GUIDE_LINES)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 8)
    message(FATAL_ERROR "docs/guides.txt: '${line}' has ${count} fields, not 8")
  endif()
  list(GET fields 1 guide)
  list(GET fields 2 ZG_GUIDE_PICTURES_${guide})
  list(APPEND ZG_GUIDES ${guide})
endforeach()

install(TARGETS zeitgleichung RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZG_TITLE_PAGES} DESTINATION ${ZG_DATA_DIR})
install(DIRECTORY examples DESTINATION ${ZG_DATA_DIR})
install(FILES dist/${ZG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ZG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/icons/zeitgleichung.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES dist/icons/zeitgleichung-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zeitgleichung.png)
endforeach()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The man pages and the changelog (made from NEWS.md) compressed as Debian's policy asks:
# gzip -9 without the name and time of the file, so that every build gives the same bytes.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  find_program(ZG_GZIP gzip REQUIRED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(ZG_DOC_BUILD ${CMAKE_CURRENT_BINARY_DIR}/doc)
  add_custom_command(OUTPUT ${ZG_DOC_BUILD}/changelog
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZG_DOC_BUILD}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/news.py changelog
            ${CMAKE_CURRENT_SOURCE_DIR}/NEWS.md zeitgleichung "${ZG_MAINTAINER}" ${ZG_DOC_BUILD}/changelog
    DEPENDS NEWS.md scripts/news.py
    COMMENT "The changelog from NEWS.md" VERBATIM)
  set(ZG_COMPRESSED)
  foreach(plain man/zeitgleichung.1 man/de/zeitgleichung.1 doc/changelog)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${plain}.gz
      COMMAND ${ZG_GZIP} -9nf -k ${CMAKE_CURRENT_BINARY_DIR}/${plain}
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${plain}
      COMMENT "gzip ${plain}" VERBATIM)
    list(APPEND ZG_COMPRESSED ${CMAKE_CURRENT_BINARY_DIR}/${plain}.gz)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${ZG_COMPRESSED})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/zeitgleichung.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/de/zeitgleichung.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
  install(FILES ${ZG_DOC_BUILD}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The guides registered with doc-base, and what lintian is told about the package.
  foreach(ZG_GUIDE IN LISTS ZG_GUIDES)
    string(TOLOWER ${ZG_GUIDE} entry)
    set(ZG_GUIDE_PICTURES ${ZG_GUIDE_PICTURES_${ZG_GUIDE}})
    configure_file(dist/debian/zeitgleichung-${entry}.in doc-base/zeitgleichung-${entry} @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc-base/zeitgleichung-${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base)
  endforeach()
  install(FILES dist/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME zeitgleichung)
endif()

# The teachers' guides of docs/guides.txt beside the licence: as written, as a page to open
# in a browser, and their pictures (scripts/guide_pictures.sh makes them with the batch mode).
if(NOT WIN32 AND NOT EMSCRIPTEN)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(ZG_GUIDE_PAGES)
  foreach(guide IN LISTS ZG_GUIDES)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/doc/${guide}.html
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/guide.py html
              ${CMAKE_CURRENT_SOURCE_DIR}/docs/${guide}.md ${CMAKE_CURRENT_BINARY_DIR}/doc/${guide}.html
      DEPENDS docs/${guide}.md scripts/guide.py docs/guides.txt
      COMMENT "The teachers' guide ${guide}.md as a page")
    list(APPEND ZG_GUIDE_PAGES ${CMAKE_CURRENT_BINARY_DIR}/doc/${guide}.html)
    install(FILES docs/${guide}.md ${CMAKE_CURRENT_BINARY_DIR}/doc/${guide}.html DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(DIRECTORY docs/${ZG_GUIDE_PICTURES_${guide}} DESTINATION ${CMAKE_INSTALL_DOCDIR}
            FILES_MATCHING PATTERN "*.png")
  endforeach()
  add_custom_target(guide ALL DEPENDS ${ZG_GUIDE_PAGES})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeitgleichung)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The zeitgleichung authors")
set(CPACK_PACKAGE_CONTACT "${ZG_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZG_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching program on the equation of time / Lernprogramm zur Zeitgleichung")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A full-screen teaching program in German and English: it steps through
one year day by day and plots the equation of time and the deviation of the
day length from 24 hours, with the sun on the celestial sphere. Eccentricity
and obliquity can be switched off separately.

Ein Lernprogramm für den ganzen Bildschirm: es geht Tag für Tag durch ein
Jahr und zeichnet die Zeitgleichung und die Abweichung der Tageslänge von
24 Stunden, dazu die Sonne auf der Himmelskugel. Exzentrizität und
Ekliptikschiefe lassen sich einzeln abschalten.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; SDL is loaded when the
# window opens and the fonts are found through fontconfig, so both are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs")
# Stripped as Debian's dh_strip does (the symbols, and the compiler's .comment and
# .note sections), by a script that CPack runs on the staged tree before packing.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianStrip.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(ZG_PACKAGE_OUTPUT ${CMAKE_SOURCE_DIR}/build/package CACHE PATH "The folder the Debian package is written to")
set(CPACK_OUTPUT_FILE_PREFIX ${ZG_PACKAGE_OUTPUT})
include(CPack)
