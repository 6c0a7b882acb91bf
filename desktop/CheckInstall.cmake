# Installs the build into DESTDIR under PREFIX and checks the layout a desktop expects: the program
# on the path, a launcher entry whose Exec and Icon name what was installed, and metadata that
# points at that entry. Validators that are missing are left out.
file(REMOVE_RECURSE ${DESTDIR})
set(ENV{DESTDIR} ${DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result})")
endif()
set(root ${DESTDIR}${PREFIX})

set(problems)
macro(expect condition text)
  if(NOT (${condition}))
    list(APPEND problems "${text}")
  endif()
endmacro()

set(program ${root}/bin/kavlo)
set(entry ${root}/share/applications/kavlo.desktop)
set(metainfo ${root}/share/metainfo/kavlo.metainfo.xml)
set(icon ${root}/share/icons/hicolor/scalable/apps/kavlo.svg)
foreach(path program entry metainfo icon)
  expect("EXISTS ${${path}}" "missing ${${path}}")
endforeach()
if(EXISTS ${program})
  execute_process(COMMAND test -x ${program} RESULT_VARIABLE notExecutable)
  expect("notExecutable EQUAL 0" "${program} is not executable")
endif()

# Nothing but the program and its desktop files: no static libraries, headers or test programs.
file(GLOB_RECURSE installed RELATIVE ${root} ${root}/*)
list(SORT installed)
set(wanted bin/kavlo share/applications/kavlo.desktop share/icons/hicolor/scalable/apps/kavlo.svg
  share/metainfo/kavlo.metainfo.xml)
expect("\"${installed}\" STREQUAL \"${wanted}\"" "installed files are \"${installed}\", expected \"${wanted}\"")

if(EXISTS ${entry})
  file(STRINGS ${entry} lines)
  expect("\"Exec=kavlo\" IN_LIST lines" "the launcher entry does not start kavlo from the path")
  expect("\"Icon=kavlo\" IN_LIST lines" "the launcher entry does not name the icon kavlo")
  if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry} RESULT_VARIABLE result)
    expect("result EQUAL 0" "desktop-file-validate refuses the installed entry")
  endif()
endif()
if(EXISTS ${metainfo})
  file(READ ${metainfo} text)
  expect("text MATCHES \"<launchable type=\\\"desktop-id\\\">kavlo.desktop</launchable>\""
         "the metadata does not launch kavlo.desktop")
  if(APPSTREAMCLI)
    # The installed tree as a software centre reads it: metadata, launcher entry and icon together.
    execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${APPSTREAM_OVERRIDES} ${root}
      RESULT_VARIABLE result)
    expect("result EQUAL 0" "appstreamcli validate-tree refuses the installed tree")
  endif()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The installed layout is wrong:\n  ${text}")
endif()
message("installed layout under ${root}: ${installed}")
