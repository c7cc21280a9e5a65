# Copies the shipped data into the program folder, leaving files that are already there alone:
# the program rewrites its printer.ini, and a rebuild must not undo the operator's settings.
file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/*")
foreach(f IN LISTS _files)
  if(NOT EXISTS "${DST}/${f}")
    get_filename_component(_dir "${DST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${_dir}")
    file(COPY "${SRC}/${f}" DESTINATION "${_dir}")
  endif()
endforeach()
