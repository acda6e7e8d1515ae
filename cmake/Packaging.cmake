# Packages: on Linux a .tar.gz and a .deb of the five programs and the preview
# renderer; for Windows a .zip of the five executables with a short readme.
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
and the five effects as hacks for the X screen-saver daemon.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-i686)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows-readme.txt DESTINATION . RENAME README.txt)
else()
  set(CPACK_GENERATOR "TGZ;DEB")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  include(cmake/DebianDocuments.cmake)
endif()

include(CPack)
