# Windows test exes run under Wine, in throwaway prefixes inside the build
# tree, each session with a virtual display of its own. A fixture starts a
# session before the tests that need it and ends it after them.
set(WINE_SESSION ${PROJECT_SOURCE_DIR}/tools/wine-session.sh)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(WINE_ARCH win64)
else()
  set(WINE_ARCH win32)
endif()

function(add_wine_session fixture dir)
  add_test(NAME ${fixture}_start COMMAND ${WINE_SESSION} start ${dir} ${WINE_ARCH})
  set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 300)
  add_test(NAME ${fixture}_stop COMMAND ${WINE_SESSION} stop ${dir})
  set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture})
endfunction()

# The session of the unit tests and most end-to-end scenarios; they take
# turns at its display.
set(SUNDREVEL_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
add_wine_session(wine ${SUNDREVEL_WINE_DIR})

# Runs a test exe in that session (through the cross-compiling emulator).
function(add_wine_test target)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    FIXTURES_REQUIRED wine
    RESOURCE_LOCK wine_display
    ENVIRONMENT "SUNDREVEL_WINE_DIR=${SUNDREVEL_WINE_DIR}"
    TIMEOUT 300)
endfunction()
