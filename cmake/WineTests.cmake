# Windows test exes run under Wine, in a throwaway prefix inside the build
# tree, with a virtual display of their own. One Wine session serves every
# test: a fixture starts it first and ends it last.
set(SUNDREVEL_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(WINE_SESSION ${PROJECT_SOURCE_DIR}/tools/wine-session.sh)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(WINE_ARCH win64)
else()
  set(WINE_ARCH win32)
endif()

add_test(NAME wine_session_start COMMAND ${WINE_SESSION} start ${SUNDREVEL_WINE_DIR} ${WINE_ARCH})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
add_test(NAME wine_session_stop COMMAND ${WINE_SESSION} stop ${SUNDREVEL_WINE_DIR})
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)

# Runs a test exe in that session (through the cross-compiling emulator).
function(add_wine_test target)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    FIXTURES_REQUIRED wine
    ENVIRONMENT "SUNDREVEL_WINE_DIR=${SUNDREVEL_WINE_DIR}"
    TIMEOUT 300)
endfunction()
