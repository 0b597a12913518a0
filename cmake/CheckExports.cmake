# Fails unless LIBRARY exports exactly the symbols of EXPORTS (a list) and
# nothing else of its own: a plug-in module or engine library shares its host's
# process, so any other dynamic symbol could bind to another module's.
#
#   cmake -DLIBRARY=<file> -DNM=<nm> -DEXPORTS=<symbol;...> -P CheckExports.cmake
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

string(REPLACE "\n" ";" lines "${symbols}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
    set(name "${CMAKE_MATCH_1}")
    if(name IN_LIST EXPORTS)
      list(APPEND found "${name}")
    elseif(NOT name MATCHES "^(_init|_fini|_edata|_end|__bss_start)$")
      message(FATAL_ERROR "${LIBRARY} exports ${name}")
    endif()
  endif()
endforeach()
foreach(name IN LISTS EXPORTS)
  if(NOT name IN_LIST found)
    message(FATAL_ERROR "${LIBRARY} does not export ${name}")
  endif()
endforeach()
message(STATUS "${LIBRARY} exports ${EXPORTS} only")
