# The shipped program: 32-bit, with the win32 thread model, whose runtime
# imports nothing that Windows XP lacks (the posix one needs GetTickCount64).
set(MINGW_ARCH i686)
set(MINGW_THREAD_MODEL win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
