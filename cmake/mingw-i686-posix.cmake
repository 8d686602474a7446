# The test exes: GoogleTest needs std::thread and std::mutex, which only the
# posix thread model has.
set(MINGW_THREAD_MODEL posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
