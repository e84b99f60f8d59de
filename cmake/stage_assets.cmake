# Stages the assets folder the way an app package carries it: a copy of every file, and beside
# them manifest.txt, one relative path a line, sorted, since a package's files cannot be listed
# at run time. Run by the build: cmake -DSOURCE=<assets> -DDESTINATION=<staged folder> -P stage_assets.cmake
if(NOT SOURCE OR NOT DESTINATION)
  message(FATAL_ERROR "stage_assets.cmake needs -DSOURCE=<assets folder> and -DDESTINATION=<staged folder>")
endif()

file(GLOB_RECURSE files RELATIVE "${SOURCE}" LIST_DIRECTORIES false "${SOURCE}/*")
list(SORT files)
set(manifest "")
foreach(name IN LISTS files)
  if(name STREQUAL "manifest.txt")
    message(FATAL_ERROR "${SOURCE}/manifest.txt: the build writes the manifest; the assets folder must not hold one")
  endif()
  # One path a line, and names the engine accepts: no line breaks, no backslashes, no list separators.
  if(name MATCHES "[\n\r\\\\;]")
    message(FATAL_ERROR "${SOURCE}/${name}: an asset's name may not hold a line break, a backslash or a semicolon")
  endif()
  string(APPEND manifest "${name}\n")
endforeach()

# Built beside the old copy and put in its place whole, so a file removed from the assets is gone
# from the copy too and a failed run leaves no half-staged folder behind.
set(partial "${DESTINATION}.partial")
file(REMOVE_RECURSE "${partial}")
file(MAKE_DIRECTORY "${partial}")
file(COPY "${SOURCE}/" DESTINATION "${partial}")
file(WRITE "${partial}/manifest.txt" "${manifest}")
file(REMOVE_RECURSE "${DESTINATION}")
file(RENAME "${partial}" "${DESTINATION}")
list(LENGTH files count)
message(STATUS "Staged ${count} asset files with their manifest in ${DESTINATION}")
