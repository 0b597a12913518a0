# Checks shared by the install scripts' tests (cmake -P), included by path.

# Fails unless <installed> is a finished copy of <built>: present, the same
# bytes, and no staged copy (<installed>.installing) left beside it.
function(expect_installed_copy built installed)
  if(NOT EXISTS "${installed}")
    message(FATAL_ERROR "nothing was installed at ${installed}")
  endif()
  file(SHA256 "${built}" built_hash)
  file(SHA256 "${installed}" installed_hash)
  if(NOT built_hash STREQUAL installed_hash)
    message(FATAL_ERROR "the installed ${installed} differs from the built ${built}")
  endif()
  if(EXISTS "${installed}.installing")
    message(FATAL_ERROR "the staged copy of ${installed} was left behind")
  endif()
endfunction()
