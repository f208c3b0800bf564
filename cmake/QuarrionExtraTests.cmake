# Tests that need more than a test file: the clipboard probe the end-to-end script drives, and a
# cross-compile of the Windows clipboard backend so that it cannot rot unnoticed on Linux.

if(UNIX AND NOT APPLE)
    add_executable(clipboard_probe ${CMAKE_SOURCE_DIR}/tests/e2e/clipboard_probe.cpp)
    target_link_libraries(clipboard_probe PRIVATE quarrion_core)
endif()

find_program(QUARRION_MINGW_CXX x86_64-w64-mingw32-g++)
if(QUARRION_MINGW_CXX)
    add_test(NAME win32_clipboard_compiles
             COMMAND ${QUARRION_MINGW_CXX} -std=c++20 -Wall -Wextra -Werror -fsyntax-only
                     -I${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/clipboard/win32/Win32Clipboard.cpp)
    set_tests_properties(win32_clipboard_compiles PROPERTIES LABELS core TIMEOUT 120)
else()
    message(STATUS "x86_64-w64-mingw32-g++ not found: the Win32 clipboard backend is not compile-checked")
endif()
