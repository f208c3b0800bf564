# The HTML export template ships in images/ of the program folder; a change to it re-runs the copy.
configure_file(${CMAKE_SOURCE_DIR}/assets/images/Template.html ${QUARRION_PROGRAM_DIR}/images/Template.html COPYONLY)

# A small driver of the HTML export for the end-to-end test that opens the page in a browser.
if(QUARRION_BUILD_TESTS)
    add_executable(quarrion_export_page ${CMAKE_SOURCE_DIR}/tests/e2e/tools/export_page.cpp)
    target_link_libraries(quarrion_export_page PRIVATE quarrion_core)
    set_target_properties(quarrion_export_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endif()
