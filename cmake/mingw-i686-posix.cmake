# The 32-bit test exes: GoogleTest needs std::thread and std::mutex, which
# only the posix thread model has.
set(MINGW_ARCH i686)
set(MINGW_THREAD_MODEL posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
