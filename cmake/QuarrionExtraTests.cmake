# Tests that need more than a test file: the clipboard probe the end-to-end script drives, the
# Windows clipboard backend (run on Windows, compile-checked on Linux), a check that no path goes
# through a narrow string, one that the hand-written versions agree with the build's, and one that
# no include runs up the folders' floors.

if(UNIX AND NOT APPLE)
    add_executable(clipboard_probe ${CMAKE_SOURCE_DIR}/tests/e2e/clipboard_probe.cpp)
    target_link_libraries(clipboard_probe PRIVATE quarrion_core)
endif()

# On Windows (or under Wine, scripts/test-windows) the backend is tested against the real API.
if(WIN32)
    quarrion_add_gtest(${CMAKE_SOURCE_DIR}/tests/clipboard/win32/Win32Clipboard_test.cpp core)
    # The end-to-end test's other program on the clipboard (scripts/test-windows drives it).
    add_executable(put_clipboard ${CMAKE_SOURCE_DIR}/tests/e2e/windows/put_clipboard.cpp)
    target_link_libraries(put_clipboard PRIVATE quarrion_core)
    return()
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

# path::string() and QString::fromStdString on a path use the ANSI code page on Windows, which
# garbles or throws on a Chinese folder; paths must travel as wide/UTF-16/UTF-8 text.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
    add_test(NAME narrow_path_conversions
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/common/narrow_paths_check.py ${CMAKE_SOURCE_DIR}/src)
    set_tests_properties(narrow_path_conversions PROPERTIES LABELS core TIMEOUT 60)
    # The files that write the version out by hand agree with project().
    add_test(NAME version_agrees
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/common/version_check.py ${CMAKE_SOURCE_DIR}
                     ${PROJECT_VERSION} ${QUARRION_RELEASE_DATE})
    set_tests_properties(version_agrees PROPERTIES LABELS core TIMEOUT 60)
    # The folders stand on floors (tests/common/layers_check.py): an include may only go down.
    add_test(NAME include_layers
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/common/layers_check.py ${CMAKE_SOURCE_DIR}/src)
    set_tests_properties(include_layers PROPERTIES LABELS core TIMEOUT 60)
endif()
