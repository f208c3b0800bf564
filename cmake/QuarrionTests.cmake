# One executable and one ctest entry per test file, labelled by tier:
#   tests/<subsystem>/*_test.cpp      label core (GoogleTest, no display)
#   tests/<subsystem>/ui/*_test.cpp   label ui   (GoogleTest + QApplication on the offscreen platform)
#   tests/e2e/*_test.sh|*_test.py     label e2e  (the real program under its own Xvfb)
#   fuzz/*_fuzz.cpp                   label core (seed corpus and random inputs; libFuzzer when enabled)
find_package(GTest REQUIRED)

set(QUARRION_TEST_DATA ${CMAKE_SOURCE_DIR}/tests/data)

# Qt's offscreen platform on Windows takes its fonts from one folder (QT_QPA_FONTDIR) and from
# nowhere else: without it every glyph is an empty box of the same width. The widget tests get
# Windows' own folder, so the layouts are measured in 宋体 (the cross build run under Wine names a
# folder with a face of 宋体's metrics).
if(WIN32)
    set(windows_fonts "")
    if(DEFINED ENV{WINDIR})
        file(TO_CMAKE_PATH "$ENV{WINDIR}/Fonts" windows_fonts)
    endif()
    set(QUARRION_TEST_FONT_DIR "${windows_fonts}" CACHE PATH "Fonts folder of the widget tests on Windows")
endif()

function(quarrion_add_gtest file label)
    get_filename_component(name ${file} NAME_WE)
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(sub ${dir} NAME)
    if(sub STREQUAL "ui")
        get_filename_component(parent ${dir} DIRECTORY)
        get_filename_component(sub ${parent} NAME)
        set(sub ${sub}_ui)
    endif()
    set(target test_${sub}_${name})
    add_executable(${target} ${file})
    target_compile_definitions(${target} PRIVATE QUARRION_TEST_DATA="${QUARRION_TEST_DATA}"
                                                 QUARRION_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                 QUARRION_PROGRAM_DIR="${QUARRION_PROGRAM_DIR}"
                                                 QUARRION_VERSION="${PROJECT_VERSION}"
                                                 QUARRION_RELEASE_DATE="${QUARRION_RELEASE_DATE}")
    if(label STREQUAL "ui")
        target_link_libraries(${target} PRIVATE quarrion_ui Qt6::Test GTest::gtest GTest::gmock quarrion_test_ui_main)
    else()
        target_link_libraries(${target} PRIVATE quarrion_core GTest::gtest GTest::gmock GTest::gtest_main)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    # A test that forgets to point the program at a scratch folder writes under the build tree,
    # never into the user's own data folder.
    set(env "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home")
    if(label STREQUAL "ui")
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${target} PROPERTIES LABELS ${label} TIMEOUT 300 ENVIRONMENT "${env}")
endfunction()

if(QUARRION_BUILD_UI)
    add_library(quarrion_test_ui_main STATIC ${CMAKE_SOURCE_DIR}/tests/ui_main.cpp)
    target_link_libraries(quarrion_test_ui_main PUBLIC quarrion_ui GTest::gtest)
    # Set by the test program itself: Wine does not hand QT_* variables to Windows programs.
    if(QUARRION_TEST_FONT_DIR)
        target_compile_definitions(quarrion_test_ui_main PRIVATE QUARRION_TEST_FONT_DIR="${QUARRION_TEST_FONT_DIR}")
    endif()
endif()

file(GLOB core_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*_test.cpp)
list(FILTER core_tests EXCLUDE REGEX "/tests/e2e/")
if(WIN32)
    # These tests start the command through a POSIX shell and check POSIX files (FIFOs, device nodes,
    # signals, other users); its Windows behaviour is batch_streams_test's.
    list(FILTER core_tests EXCLUDE REGEX "/tests/batch/batch_cli_test\\.cpp$")
endif()
foreach(t ${core_tests})
    quarrion_add_gtest(${t} core)
endforeach()
if(QUARRION_BUILD_UI)
file(GLOB ui_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/ui/*_test.cpp)
foreach(t ${ui_tests})
    quarrion_add_gtest(${t} ui)
endforeach()

# End-to-end tests get the program folder and the source tree; each starts its own X server
# through tests/e2e/with-xvfb so that parallel tests never share a clipboard.
if(UNIX AND NOT APPLE)
file(GLOB e2e_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*_test.sh ${CMAKE_SOURCE_DIR}/tests/e2e/*_test.py)
foreach(t ${e2e_tests})
    get_filename_component(name ${t} NAME_WE)
    add_test(NAME e2e_${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/with-xvfb ${t})
    set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 600
        ENVIRONMENT "QUARRION_PROGRAM_DIR=${QUARRION_PROGRAM_DIR};QUARRION_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUARRION_BINARY_DIR=${CMAKE_BINARY_DIR}")
endforeach()
# The package test configures and builds the program in a folder of its own: give it cores of its
# own, so the tests beside it keep their pace.
if(TEST e2e_package_test)
    set_property(TEST e2e_package_test PROPERTY PROCESSORS 6)
    set_property(TEST e2e_package_test PROPERTY TIMEOUT 1200)
    set_property(TEST e2e_package_test APPEND PROPERTY ENVIRONMENT CMAKE_BUILD_PARALLEL_LEVEL=6)
endif()
endif()
endif()

# Fuzz targets: under g++ they run their seeds and a bounded stream of random inputs as a test.
file(GLOB fuzz_targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(f ${fuzz_targets})
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f})
    target_link_libraries(${name} PRIVATE quarrion_core)
    if(QUARRION_LIBFUZZER)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/standalone_main.cpp)
        add_test(NAME fuzz_${name} COMMAND ${name} ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name})
        set_tests_properties(fuzz_${name} PROPERTIES LABELS core TIMEOUT 300)
    endif()
endforeach()

include(cmake/QuarrionExtraTests.cmake)
