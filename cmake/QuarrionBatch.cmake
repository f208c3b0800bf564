# quarrion-batch: the command-line face of the core (no Qt, no X), built into the program folder
# beside the program so that it finds the same system.db and images/Template.html.
include(GNUInstallDirs)
file(GLOB QUARRION_BATCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/batch/*.cpp)
add_executable(quarrion-batch ${QUARRION_BATCH_SOURCES})
target_link_libraries(quarrion-batch PRIVATE quarrion_core)
target_compile_options(quarrion-batch PRIVATE -Wall -Wextra)
if(WIN32)
    target_link_libraries(quarrion-batch PRIVATE shell32) # CommandLineToArgvW
endif()
if(UNIX AND NOT APPLE)
    # The core library carries the X11 clipboard backend; nothing of it is linked in here, and the
    # executable should not name libxcb either.
    target_link_options(quarrion-batch PRIVATE -Wl,--as-needed)
endif()
set_target_properties(quarrion-batch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUARRION_PROGRAM_DIR})
if(TARGET quarrion_assets)
    add_dependencies(quarrion-batch quarrion_assets)
endif()

# The man page is the --help table written as roff by the executable itself, so a cross build,
# whose executable cannot run here, goes without it.
if(NOT CMAKE_CROSSCOMPILING)
set(QUARRION_BATCH_MAN ${CMAKE_BINARY_DIR}/man/quarrion-batch.1)
add_custom_command(OUTPUT ${QUARRION_BATCH_MAN}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:quarrion-batch> -DOUT=${QUARRION_BATCH_MAN}
            -P ${CMAKE_SOURCE_DIR}/cmake/QuarrionBatchMan.cmake
    DEPENDS quarrion-batch ${CMAKE_SOURCE_DIR}/cmake/QuarrionBatchMan.cmake
    COMMENT "Writing the quarrion-batch man page")
# Installed compressed, as Debian's policy asks of manual pages.
add_custom_command(OUTPUT ${QUARRION_BATCH_MAN}.gz
    COMMAND gzip -9nkf ${QUARRION_BATCH_MAN}
    DEPENDS ${QUARRION_BATCH_MAN})
add_custom_target(quarrion_batch_man ALL DEPENDS ${QUARRION_BATCH_MAN}.gz)
quarrion_install(quarrion_batch_man FILES ${QUARRION_BATCH_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Install rules of the command, kept apart from the program's own.
quarrion_install(quarrion-batch TARGETS quarrion-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The tests run the executable, so they need it built.
foreach(t test_batch_batch_cli_test test_batch_batch_streams_test test_batch_ui_batch_table_test)
    if(TARGET ${t})
        add_dependencies(${t} quarrion-batch)
    endif()
endforeach()

# The link formats read back by readers that are not ours (Python's json and csv, openpyxl).
# A cross build runs the executable through its emulator (Wine), the readers here.
if(QUARRION_BUILD_TESTS)
    add_test(NAME batch_formats_test COMMAND ${CMAKE_SOURCE_DIR}/tests/batch/batch_formats_test.py)
    set(batch_command)
    if(CMAKE_CROSSCOMPILING)
        list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " batch_command)
        string(APPEND batch_command " $<TARGET_FILE:quarrion-batch>")
    endif()
    set_tests_properties(batch_formats_test PROPERTIES LABELS core TIMEOUT 120
        ENVIRONMENT "QUARRION_PROGRAM_DIR=${QUARRION_PROGRAM_DIR};QUARRION_BATCH_COMMAND=${batch_command}")
endif()
