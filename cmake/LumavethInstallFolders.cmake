# Included by the install script (cmake --install) of the build folder: which folders an
# installation created, so that uninstall.sh can remove them again and no other.

# lumaveth_note_missing_folders(FOLDERS): FOLDERS are the install's destinations (relative to the
# prefix, or absolute). Notes in LUMAVETH_MISSING_FOLDERS each of them, and each folder above one,
# that does not exist yet (under $DESTDIR when the install is staged; the paths are noted without
# it, as install_manifest.txt names the files).
function(lumaveth_note_missing_folders folders)
  set(missing)
  foreach(folder IN LISTS folders)
    if(IS_ABSOLUTE "${folder}")
      set(path "${folder}")
    else()
      set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
    endif()
    cmake_path(NORMAL_PATH path)
    string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
    while(NOT path STREQUAL "/" AND NOT EXISTS "$ENV{DESTDIR}${path}" AND NOT IS_SYMLINK "$ENV{DESTDIR}${path}")
      list(APPEND missing "${path}")
      get_filename_component(path "${path}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES missing)
  set(LUMAVETH_MISSING_FOLDERS "${missing}" PARENT_SCOPE)
endfunction()

# lumaveth_record_created_folders(RECORD): writes RECORD: a first line destdir=$DESTDIR, then one a
# line the noted folders that are folders now, which this install created, and those an earlier
# record of the same DESTDIR names that still are (a new install over an old one creates none),
# each folder before the folder that holds it. The record is written under a temporary name and
# renamed into place, so it is whole or absent.
# Installs from one build folder may run at the same time (the installation tests do): each holds
# a lock beside the record while it reads and writes it.
function(lumaveth_record_created_folders record)
  file(LOCK "${record}.lock" GUARD FUNCTION TIMEOUT 60)
  set(destdir "$ENV{DESTDIR}")
  set(candidates ${LUMAVETH_MISSING_FOLDERS})
  if(EXISTS "${record}")
    file(STRINGS "${record}" earlier)
    list(POP_FRONT earlier first)
    if(first STREQUAL "destdir=${destdir}")
      list(APPEND candidates ${earlier})
    endif()
  endif()
  set(created)
  foreach(path IN LISTS candidates)
    if(IS_DIRECTORY "${destdir}${path}" AND NOT IS_SYMLINK "${destdir}${path}")
      list(APPEND created "${path}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES created)
  # In descending order a folder's contents come before the folder itself.
  list(SORT created ORDER DESCENDING)
  set(text "destdir=${destdir}\n")
  foreach(path IN LISTS created)
    string(APPEND text "${path}\n")
  endforeach()
  file(WRITE "${record}.new" "${text}")
  file(RENAME "${record}.new" "${record}")
endfunction()
