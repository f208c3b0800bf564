# Sources generated at build time into ${CMAKE_BINARY_DIR}/generated.

# The simplified/traditional tables, made from OpenCC's installed dictionaries.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(OPENCC_DICT opencc_dict REQUIRED)
# The dictionaries lie in share/opencc beside the tool's bin/ (/usr on Debian, the MSYS2 prefix on Windows).
get_filename_component(opencc_prefix ${OPENCC_DICT} DIRECTORY)
get_filename_component(opencc_prefix ${opencc_prefix} DIRECTORY)
set(QUARRION_OPENCC_DIR ${opencc_prefix}/share/opencc CACHE PATH "Folder of OpenCC's .ocd2 dictionaries")
set(zh_tables_cpp ${CMAKE_BINARY_DIR}/generated/preprocess/ZhTablesData.cpp)
set(zh_dicts STCharacters STPhrases TSCharacters TSPhrases TWVariantsRevPhrases)
list(TRANSFORM zh_dicts PREPEND ${QUARRION_OPENCC_DIR}/)
list(TRANSFORM zh_dicts APPEND .ocd2)
add_custom_command(
    OUTPUT ${zh_tables_cpp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/preprocess
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen-zh-tables --opencc-dir ${QUARRION_OPENCC_DIR}
            --opencc-dict ${OPENCC_DICT} --output ${zh_tables_cpp}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen-zh-tables ${zh_dicts}
    COMMENT "Generating the simplified/traditional tables"
    VERBATIM)
target_sources(quarrion_core PRIVATE ${zh_tables_cpp})

# The HTML named character references, from the complete list in Python's standard library.
set(html_entities_inc ${CMAKE_BINARY_DIR}/generated/text/HtmlEntityTable.inc)
add_custom_command(
    OUTPUT ${html_entities_inc}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/text
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen-html-entities ${html_entities_inc}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen-html-entities
    COMMENT "Generating the table of HTML named character references"
    VERBATIM)
target_sources(quarrion_core PRIVATE ${html_entities_inc})
