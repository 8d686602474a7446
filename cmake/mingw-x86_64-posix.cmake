# The test exes as 64-bit code, for machines that cannot run 32-bit
# programs and so only have 64-bit Wine.
set(MINGW_ARCH x86_64)
set(MINGW_THREAD_MODEL posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
