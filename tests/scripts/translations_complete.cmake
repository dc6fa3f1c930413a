# Every text of the window has a translation in every .ts file: no entry is
# left unfinished, and reading the sources again (as update_translations does,
# into a copy) finds no text the .ts file lacks.
#   -DLUPDATE=lupdate -DTS_FILES=a.ts|b.ts -DSOURCES=x.cpp|y.h -DINCLUDE=dir
#   -DOPTIONS=-no-obsolete|... -DWORK=scratch folder

# The source texts of the entries of `ts` without a finished translation.
function(untranslated ts out)
  file(READ "${ts}" text)
  # One list item per message.
  string(REPLACE ";" "&#59;" text "${text}")
  string(REPLACE "[" "&#91;" text "${text}")
  string(REPLACE "]" "&#93;" text "${text}")
  string(REPLACE "</message>" ";" messages "${text}")
  set(sources "")
  foreach(message IN LISTS messages)
    if(message MATCHES "<translation type=\"(unfinished|vanished|obsolete)\""
       OR message MATCHES "<translation */>" OR message MATCHES "<translation>[ \t\r\n]*</translation>")
      string(REGEX MATCH "<source>[^<]*</source>" source "${message}")
      string(REGEX REPLACE "</?source>" "\"" source "${source}")
      list(APPEND sources "${source}")
    endif()
  endforeach()
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" ts_files "${TS_FILES}")
string(REPLACE "|" ";" sources "${SOURCES}")
string(REPLACE "|" ";" options "${OPTIONS}")
if(NOT ts_files)
  message(FATAL_ERROR "no translation files given")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE ";" "\n" list_text "${sources}")
file(WRITE "${WORK}/sources.lst" "-I${INCLUDE}\n${list_text}\n")

set(failed FALSE)
foreach(ts IN LISTS ts_files)
  get_filename_component(name "${ts}" NAME)
  untranslated("${ts}" missing)
  if(missing)
    list(JOIN missing ", " missing)
    message(SEND_ERROR "${name}: entries without a translation: ${missing}")
    set(failed TRUE)
  endif()

  configure_file("${ts}" "${WORK}/${name}" COPYONLY)
  execute_process(COMMAND "${LUPDATE}" -silent ${options} "@${WORK}/sources.lst" -ts "${WORK}/${name}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${result}): ${output}")
  endif()
  untranslated("${WORK}/${name}" fresh)
  list(REMOVE_ITEM fresh ${missing})
  if(fresh)
    list(JOIN fresh ", " fresh)
    message(SEND_ERROR "${name} lacks texts of the window: ${fresh}. Run "
            "`cmake --build build --target update_translations` and translate the new entries.")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "translations incomplete")
endif()
message(STATUS "every text translated in: ${TS_FILES}")
