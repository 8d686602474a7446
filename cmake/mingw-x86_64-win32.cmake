# The program as 64-bit code, to run it under 64-bit Wine on machines that
# cannot run 32-bit programs.
set(MINGW_ARCH x86_64)
set(MINGW_THREAD_MODEL win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
