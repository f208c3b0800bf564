# The About window's logo and QR code, made at build time and compiled into quarrion_ui as a Qt
# resource (":/about/logo.png", ":/about/qrcode.png"). The QR code encodes the download address
# written in src/common/constant.h, so the two never disagree.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/common/constant.h address_line REGEX "STR_DOWNLOAD_ADDRESS = \"")
string(REGEX REPLACE ".*STR_DOWNLOAD_ADDRESS = \"([^\"]+)\".*" "\\1" QUARRION_DOWNLOAD_ADDRESS "${address_line}")
if(NOT QUARRION_DOWNLOAD_ADDRESS)
    message(FATAL_ERROR "STR_DOWNLOAD_ADDRESS not found in src/common/constant.h")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/common/constant.h)

set(about_dir ${CMAKE_BINARY_DIR}/generated/about)
# Newer Adwaita releases moved the full-colour icons the logo is cut from into a separate
# "legacy" theme folder; name that folder here when the usual Adwaita lacks them.
set(QUARRION_LOGO_THEME "" CACHE PATH "Icon theme folder holding the full-colour edit-paste icon (empty: Adwaita)")
add_custom_command(OUTPUT ${about_dir}/logo.png ${about_dir}/qrcode.png
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-about-images ${about_dir} "${QUARRION_DOWNLOAD_ADDRESS}"
            ${QUARRION_LOGO_THEME}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-about-images
    COMMENT "Making the About window's pictures"
    VERBATIM)
file(CONFIGURE OUTPUT ${about_dir}/quarrion_about.qrc
     CONTENT "<RCC><qresource prefix=\"/about\"><file>logo.png</file><file>qrcode.png</file></qresource></RCC>\n")
add_custom_command(OUTPUT ${about_dir}/qrc_quarrion_about.cpp
    COMMAND Qt6::rcc ${QUARRION_RCC_OPTIONS} --name quarrion_about -o ${about_dir}/qrc_quarrion_about.cpp ${about_dir}/quarrion_about.qrc
    DEPENDS ${about_dir}/quarrion_about.qrc ${about_dir}/logo.png ${about_dir}/qrcode.png
    WORKING_DIRECTORY ${about_dir})
set_source_files_properties(${about_dir}/qrc_quarrion_about.cpp PROPERTIES
    GENERATED TRUE SKIP_AUTOMOC TRUE SKIP_AUTOUIC TRUE SKIP_AUTORCC TRUE)
target_sources(quarrion_ui PRIVATE ${about_dir}/qrc_quarrion_about.cpp)
