# The Debian release this build runs on. A .deb names the libraries of the
# release it is built on, so its name says which:
# plasma_1.0.0_debian12_amd64.deb (Debian's unstable release has no version
# number of its own). The tests install it into a clean root of that release.
file(STRINGS /etc/os-release os_release_lines REGEX "^(VERSION_ID|VERSION_CODENAME)=")
set(PLASMA_DEB_RELEASE debian-sid)
set(PLASMA_RELEASE_CODENAME sid)
foreach(line IN LISTS os_release_lines)
  if(line MATCHES "^VERSION_ID=\"?([0-9]+)")
    set(PLASMA_DEB_RELEASE debian${CMAKE_MATCH_1})
  elseif(line MATCHES "^VERSION_CODENAME=\"?([a-z]+)")
    set(PLASMA_RELEASE_CODENAME ${CMAKE_MATCH_1})
  endif()
endforeach()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE PLASMA_DEB_ARCHITECTURE
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(PLASMA_DEB_STEM plasma_${PROJECT_VERSION})
