# Run by CPack before it packs: the newest release listed in the AppStream metadata must be the
# version being packaged, so that a version bump cannot ship stale release information.
file(READ "${CPACK_VELMORA_METAINFO}" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
  message(FATAL_ERROR "${CPACK_VELMORA_METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "${CPACK_VELMORA_METAINFO}: the newest release is ${CMAKE_MATCH_1}, "
                      "the package is ${CPACK_PACKAGE_VERSION}; add a <release> entry first")
endif()
