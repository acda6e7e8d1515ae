# Packages: on Linux a .tar.gz and a .deb of the five programs and the preview
# renderer; for Windows a .zip of the five executables with a short readme.
set(CPACK_PACKAGE_NAME plasma)
set(CPACK_PACKAGE_VENDOR "plasma developers")
set(CPACK_PACKAGE_CONTACT "plasma developers <plasma@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libx11-6, libxi6, libxfixes3, libgl1, libgl1-mesa-dri, libegl1, libegl-mesa0, libpng16-16, libavformat59, libavcodec59, libavfilter8, libswscale6, libavutil57, libwebp7, libwebpmux3")
endif()

include(CPack)
