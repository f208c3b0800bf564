# Installing and packaging. `cmake --install` lays out, after GNUInstallDirs, the executable, the
# files it reads (share/quarrion), a menu entry, the icon in the hicolor sizes and AppStream
# metainfo; `cpack -G DEB` (or the `package` target) builds a .deb whose dependencies come from
# dpkg-shlibdeps. On Windows the program folder is the whole installation: nothing here applies.
include(GNUInstallDirs)

# Every install rule goes through quarrion_install(), which names the target that makes what the
# rule installs (SOURCE for a file of the source tree or one made when configuring).
# quarrion_install_components depends on all of them and the package on it, so the package never
# meets an installed file its build did not make.
add_custom_target(quarrion_install_components)
function(quarrion_install made_by)
    install(${ARGN})
    if(NOT made_by STREQUAL "SOURCE")
        add_dependencies(quarrion_install_components ${made_by})
    endif()
endfunction()

# The program finds its shipped files at this path relative to its own folder, so an unpacked or
# relocated tree works as well as /usr.
file(RELATIVE_PATH QUARRION_SHARE_RELATIVE ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quarrion)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/common/ProgramPath.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS QUARRION_SHARE_RELATIVE="${QUARRION_SHARE_RELATIVE}")

if(WIN32 OR APPLE OR NOT QUARRION_BUILD_UI)
    return()
endif()

set(QUARRION_APP_ID com.example.quarrion)
set(QUARRION_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/quarrion)
set(linux_dir ${CMAKE_SOURCE_DIR}/assets/linux)
set(generated_dir ${CMAKE_BINARY_DIR}/generated/linux)

# ---- files made for the installation: the hicolor icons and the compressed changelog -------------
set(QUARRION_ICON_SIZES 16 22 24 32 48 64 128)
set(icon_outputs)
foreach(size ${QUARRION_ICON_SIZES})
    list(APPEND icon_outputs ${generated_dir}/hicolor/${size}x${size}/apps/${QUARRION_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_outputs}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-app-icons ${generated_dir}/hicolor ${QUARRION_APP_ID} edit-paste
            ${QUARRION_ICON_SIZES}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-app-icons
    COMMENT "Making the menu icons")
# The man page and the metainfo name the project's version and the day it was released.
configure_file(${linux_dir}/quarrion.1.in ${generated_dir}/quarrion.1 @ONLY)
configure_file(${linux_dir}/${QUARRION_APP_ID}.metainfo.xml.in ${generated_dir}/${QUARRION_APP_ID}.metainfo.xml @ONLY)
configure_file(${linux_dir}/changelog ${generated_dir}/changelog COPYONLY)
foreach(file changelog quarrion.1)
    add_custom_command(OUTPUT ${generated_dir}/${file}.gz
        COMMAND gzip -9nkf ${generated_dir}/${file}
        DEPENDS ${generated_dir}/${file})
endforeach()
add_custom_target(quarrion_install_files ALL
    DEPENDS ${icon_outputs} ${generated_dir}/changelog.gz ${generated_dir}/quarrion.1.gz)

# ---- what is installed -------------------------------------------------------------------------
quarrion_install(quarrion TARGETS quarrion RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
quarrion_install(quarrion_assets DIRECTORY ${QUARRION_PROGRAM_DIR}/images DESTINATION ${QUARRION_SHARE_DIR}
                 PATTERN ".*" EXCLUDE)
foreach(entry ${QUARRION_SHIPPED_FILES})
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 1 dst)
    get_filename_component(dst_dir "${dst}" DIRECTORY)
    quarrion_install(quarrion_assets FILES ${QUARRION_PROGRAM_DIR}/${dst} DESTINATION ${QUARRION_SHARE_DIR}/${dst_dir})
endforeach()
quarrion_install(SOURCE FILES ${linux_dir}/${QUARRION_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
quarrion_install(SOURCE FILES ${generated_dir}/${QUARRION_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
quarrion_install(quarrion_install_files DIRECTORY ${generated_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
quarrion_install(quarrion_install_files FILES ${generated_dir}/quarrion.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
quarrion_install(quarrion_install_files FILES ${linux_dir}/copyright ${generated_dir}/changelog.gz
                 DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarrion)

# ---- the .deb ---------------------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarrion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quarrion developers")
set(CPACK_PACKAGE_CONTACT "The Quarrion developers <quarrion@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard harvester for download links and text")
# One line each of the extended description, at most 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quarrion watches the clipboard and harvests what its user copies from web"
    "pages and documents. Link mode finds download links with their extraction"
    "codes, archive passwords and remarks by user-defined link rules; text mode"
    "cleans copied text or HTML, cuts it by keywords or line length and numbers"
    "it as chapters. Results export to text, xlsx workbooks and HTML pages."
    "The user interface is in Chinese.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quarrion.example.com/download)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese user interface needs a CJK font; the libraries come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
# Qt's own buttons and dialogs in Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)

# The .deb from exactly what the install rules install: ./scripts/package builds this target.
# (CMake's own `package` target builds everything first, the tests of a test build included.)
add_custom_target(quarrion_package
    COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Making the Debian package in ${CPACK_PACKAGE_DIRECTORY}"
    USES_TERMINAL)
add_dependencies(quarrion_package quarrion_install_components)
