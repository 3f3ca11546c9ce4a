# Run by CPack on the staged package tree before it packs it: strips every executable
# as Debian's dh_strip does, the symbols and the compiler's .comment and .note sections
# (which differ between compiler builds, not between programs).
find_program(ZG_STRIP strip REQUIRED)
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
if(NOT programs)
  message(FATAL_ERROR "DebianStrip: no program in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${ZG_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "DebianStrip: strip ${program} failed")
  endif()
endforeach()
