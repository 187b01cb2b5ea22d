# Installation of Lumaveth as a desktop program, and its Debian package (CPack DEB).
#
# Under the prefix: the program in libexec/lumaveth/ (users start it through the launcher), its
# data (init.txt, Earth.JPG, SOURCES.md) in share/lumaveth/, the launcher bin/lumaveth, the menu
# entry, the icons of the hicolor theme, the AppStream metainfo, the manual page lumaveth.6 and
# the package's copyright and changelog. Only these are installed: no test or benchmark.
include(GNUInstallDirs)

set(LUMAVETH_VERSION 0.1.0)
set(LUMAVETH_APP_ID org.lumaveth.Lumaveth)
set(LUMAVETH_HOMEPAGE "https://lumaveth.org" CACHE STRING "Web address of the project, for the metainfo and the package")
set(LUMAVETH_MAINTAINER "Lumaveth developers <maintainers@lumaveth.org>" CACHE STRING "Maintainer of the Debian package")

set(lumaveth_libexecdir ${CMAKE_INSTALL_LIBEXECDIR}/lumaveth)
set(lumaveth_datadir ${CMAKE_INSTALL_DATADIR}/lumaveth)
set(lumaveth_docdir ${CMAKE_INSTALL_DATADIR}/doc/lumaveth)
set(LUMAVETH_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/lumaveth)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

# The folders the rules below install into. The install notes first which of them (and of the
# folders above them) do not exist yet and, after the last rule, writes those it created into
# install_folders.txt beside install_manifest.txt: uninstall.sh in the build folder removes the
# manifest's files and then these folders, each once it is empty (see LumavethInstallFolders.cmake).
set(icon_sizes 16 32 48 64 128 256)
set(lumaveth_install_folders ${CMAKE_INSTALL_BINDIR} ${lumaveth_libexecdir} ${lumaveth_datadir}
  ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man6
  ${lumaveth_docdir} ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
foreach(size IN LISTS icon_sizes)
  list(APPEND lumaveth_install_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "include(\"${CMAKE_SOURCE_DIR}/cmake/LumavethInstallFolders.cmake\")
  lumaveth_note_missing_folders(\"${lumaveth_install_folders}\")")
configure_file(${CMAKE_SOURCE_DIR}/cmake/uninstall.sh.in ${CMAKE_BINARY_DIR}/uninstall.sh @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The message boxes are shown by a helper program beside it, which dies with the program.
install(TARGETS lumaveth lumaveth_message_box RUNTIME DESTINATION ${lumaveth_libexecdir})
install(FILES ${CMAKE_SOURCE_DIR}/data/init.txt ${CMAKE_SOURCE_DIR}/data/Earth.JPG
  ${CMAKE_SOURCE_DIR}/data/SOURCES.md DESTINATION ${lumaveth_datadir})

# The launcher knows the program and the data by their paths relative to its own folder, so the
# installed tree can be staged (DESTDIR) or moved.
file(RELATIVE_PATH LAUNCHER_LIBEXEC_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/lumaveth)
file(RELATIVE_PATH LAUNCHER_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${LUMAVETH_FULL_DATADIR})
configure_file(${packaging}/lumaveth.sh.in ${generated}/lumaveth @ONLY)
install(PROGRAMS ${generated}/lumaveth DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${packaging}/${LUMAVETH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/${LUMAVETH_APP_ID}.metainfo.xml.in ${generated}/${LUMAVETH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${LUMAVETH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons: the window icon's drawing, rendered by resources/make_icon.py at the theme's sizes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${generated}/icons/${size}x${size}/${LUMAVETH_APP_ID}.png)
  install(FILES ${generated}/icons/${size}x${size}/${LUMAVETH_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/resources/make_icon.py --png ${generated}/icons ${LUMAVETH_APP_ID}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/make_icon.py
  COMMENT "Drawing the desktop icons"
  VERBATIM)

# The manual page and the package's changelog, compressed as Debian keeps them: gzip -9 without
# name or time stamp, so the same sources give the same bytes.
find_program(LUMAVETH_GZIP gzip REQUIRED)
configure_file(${packaging}/lumaveth.6.in ${generated}/lumaveth.6 @ONLY)
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
configure_file(${packaging}/copyright.in ${generated}/copyright @ONLY)
set(compressed)
foreach(file lumaveth.6 changelog)
  add_custom_command(OUTPUT ${generated}/${file}.gz
    COMMAND ${LUMAVETH_GZIP} -9nf -k ${generated}/${file}
    DEPENDS ${generated}/${file}
    VERBATIM)
  list(APPEND compressed ${generated}/${file}.gz)
endforeach()
install(FILES ${generated}/lumaveth.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${generated}/copyright ${generated}/changelog.gz DESTINATION ${lumaveth_docdir})
# Why the Debian package depends on an X font package, for lintian.
install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME lumaveth)

add_custom_target(lumaveth_desktop_files ALL DEPENDS ${icon_files} ${compressed})

# Last of the rules: the folders this install created.
install(CODE "lumaveth_record_created_folders(\"${CMAKE_BINARY_DIR}/install_folders.txt\")")

# The Debian package: `cpack -G DEB` in the build folder (packaging/build-deb.sh builds one for
# /usr). Its library dependencies come from the libraries the binary links (dpkg-shlibdeps);
# libGL is opened at run time by libepoxy and SDL, so no linked library names it.
set(CPACK_PACKAGE_NAME lumaveth)
set(CPACK_PACKAGE_VERSION ${LUMAVETH_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumaveth developers")
set(CPACK_PACKAGE_CONTACT ${LUMAVETH_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "textured Earth spinning in 3D")
set(CPACK_PACKAGE_DESCRIPTION "A small interactive 3D demonstration program: a textured Earth
spinning at 90 degrees per second, with the frame rate and a help panel
written over it in a bold TrueType font. It reads its display settings from
an editable settings file, switches between windowed and fullscreen, writes
numbered 24-bit BMP screenshots and speaks English or Slovak.
.
The command lumaveth runs it in the user's folder ~/.local/share/lumaveth,
where its settings live and its screenshots go.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${LUMAVETH_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics) # Debian keeps section games for /usr/games
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libGL, which libepoxy and SDL open at run time; the core X fonts SDL's X11 message boxes draw
# with, without which the X server shows no box (its built-in fonts have none of their size).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, xfonts-base")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2 | fonts-liberation")
include(CPack)
