# Files of the runnable program folder that are made or copied at build time, and the
# application icon built into the program.

# ---- images/: icons made from the Tango theme after assets/images/icons.txt ---------------------
set(QUARRION_ICON_TABLE ${CMAKE_SOURCE_DIR}/assets/images/icons.txt)
set(QUARRION_ICON_THEME "" CACHE PATH "Folder of the Tango icon theme (empty: the usual places)")
set(QUARRION_IMAGE_OUTPUTS)
file(STRINGS ${QUARRION_ICON_TABLE} icon_lines REGEX "^[^# ]")
foreach(line ${icon_lines})
    string(REGEX MATCH "^[^ ]+" icon_file "${line}")
    list(APPEND QUARRION_IMAGE_OUTPUTS ${QUARRION_PROGRAM_DIR}/images/${icon_file})
endforeach()
add_custom_command(OUTPUT ${QUARRION_IMAGE_OUTPUTS}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-images ${QUARRION_ICON_TABLE} ${QUARRION_PROGRAM_DIR}/images ${QUARRION_ICON_THEME}
    DEPENDS ${QUARRION_ICON_TABLE} ${CMAKE_SOURCE_DIR}/scripts/make-images
    COMMENT "Making the program's images")

# ---- files shipped as they are: add "source|destination under the program folder" entries ------
set(QUARRION_SHIPPED_FILES "assets/readme.txt|readme.txt")
set(QUARRION_SHIPPED_OUTPUTS)
foreach(entry ${QUARRION_SHIPPED_FILES})
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 src)
    list(GET pair 1 dst)
    add_custom_command(OUTPUT ${QUARRION_PROGRAM_DIR}/${dst}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${src} ${QUARRION_PROGRAM_DIR}/${dst}
        DEPENDS ${CMAKE_SOURCE_DIR}/${src})
    list(APPEND QUARRION_SHIPPED_OUTPUTS ${QUARRION_PROGRAM_DIR}/${dst})
endforeach()

# On Windows the program looks for Qt's Chinese texts beside itself (a Linux program uses the
# system's). MSYS2 keeps them in its qt6-translations package; any Qt's .qm files serve.
if(WIN32)
    find_file(QUARRION_QTBASE_QM qtbase_zh_CN.qm
        PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} ${QT6_INSTALL_PREFIX}/share/qt6/translations
              /usr/share/qt6/translations
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "Qt's qtbase_zh_CN.qm, copied beside the program")
    if(NOT QUARRION_QTBASE_QM)
        message(FATAL_ERROR "qtbase_zh_CN.qm not found: install Qt's translations or set QUARRION_QTBASE_QM")
    endif()
    add_custom_command(OUTPUT ${QUARRION_PROGRAM_DIR}/qtbase_zh_CN.qm
        COMMAND ${CMAKE_COMMAND} -E copy ${QUARRION_QTBASE_QM} ${QUARRION_PROGRAM_DIR}/qtbase_zh_CN.qm
        DEPENDS ${QUARRION_QTBASE_QM})
    list(APPEND QUARRION_SHIPPED_OUTPUTS ${QUARRION_PROGRAM_DIR}/qtbase_zh_CN.qm)
endif()

add_custom_target(quarrion_assets ALL DEPENDS ${QUARRION_IMAGE_OUTPUTS} ${QUARRION_SHIPPED_OUTPUTS})
add_dependencies(quarrion quarrion_assets)

# ---- the application icon, compiled into quarrion_ui as a Qt resource -----------------------------
set(QUARRION_APPICON_DIR ${CMAKE_BINARY_DIR}/generated/appicon)
set(QUARRION_APPICON_TABLE ${CMAKE_SOURCE_DIR}/assets/images/appicon.txt)
add_custom_command(OUTPUT ${QUARRION_APPICON_DIR}/quarrion.ico
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-images ${QUARRION_APPICON_TABLE} ${QUARRION_APPICON_DIR} ${QUARRION_ICON_THEME}
    DEPENDS ${QUARRION_APPICON_TABLE} ${CMAKE_SOURCE_DIR}/scripts/make-images
    COMMENT "Making the application icon")
file(CONFIGURE OUTPUT ${QUARRION_APPICON_DIR}/quarrion_app.qrc
     CONTENT "<RCC><qresource prefix=\"/quarrion\"><file>quarrion.ico</file></qresource></RCC>\n")
add_custom_command(OUTPUT ${QUARRION_APPICON_DIR}/qrc_quarrion_app.cpp
    COMMAND Qt6::rcc ${QUARRION_RCC_OPTIONS} --name quarrion_app -o ${QUARRION_APPICON_DIR}/qrc_quarrion_app.cpp
            ${QUARRION_APPICON_DIR}/quarrion_app.qrc
    DEPENDS ${QUARRION_APPICON_DIR}/quarrion_app.qrc ${QUARRION_APPICON_DIR}/quarrion.ico
    WORKING_DIRECTORY ${QUARRION_APPICON_DIR})
set_source_files_properties(${QUARRION_APPICON_DIR}/qrc_quarrion_app.cpp PROPERTIES
    GENERATED TRUE SKIP_AUTOMOC TRUE SKIP_AUTOUIC TRUE SKIP_AUTORCC TRUE)
target_sources(quarrion_ui PRIVATE ${QUARRION_APPICON_DIR}/qrc_quarrion_app.cpp)
