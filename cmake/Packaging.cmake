# Packages: on Linux a .tar.gz and a .deb of the five programs, the preview
# renderer and the web pages; for Windows a .zip of the five executables, the
# web pages and a short readme.
set(CPACK_PACKAGE_NAME plasma)
set(CPACK_PACKAGE_VENDOR "the plasma project")
# The project has no mailing address: the reserved .invalid domain says so
# rather than inventing one.
set(CPACK_PACKAGE_CONTACT "plasma project <maintainers@plasma.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Five small programs, ripple, ripple2, swirl, swirl2 and arcs, each taking
over the screen with one animated palette plasma drawn by an OpenGL fragment
shader until Escape is pressed; plasma-render, which draws the same effects
offscreen into PNG stills, frame sequences and video clips without a display;
the five effects as hacks for the X screen-saver daemon, which also
draw on the layers of a Wayland desktop as a screen saver or a live
wallpaper; and a GNOME Shell extension that shows them as a live wallpaper
on every monitor and as an idle screen saver.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-i686)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows-readme.txt DESTINATION . RENAME README.txt)
  # The web pages, made by a native build of the page generator from the same
  # records.
  include(ExternalProject)
  set(web_build ${PROJECT_BINARY_DIR}/web-pages-native)
  ExternalProject_Add(web_pages_native
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${web_build}
    CMAKE_ARGS -DPLASMA_WEB_PAGES_ONLY=ON -DCMAKE_BUILD_TYPE=Release
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${web_build} --target web_pages
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  install(DIRECTORY ${web_build}/web/ DESTINATION web)
else()
  set(CPACK_GENERATOR "TGZ;DEB")
  set(CPACK_DEBIAN_FILE_NAME ${PLASMA_DEB_STEM}_${PLASMA_DEB_RELEASE}_${PLASMA_DEB_ARCHITECTURE}.deb)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The extension's settings schema is compiled by the system's trigger for
  # /usr/share/glib-2.0/schemas; the extension itself needs the Shell.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-shell (>= 43)")
  include(cmake/DebianDocuments.cmake)
endif()

include(CPack)
