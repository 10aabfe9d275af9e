# `cmake --install`: the libraries, their headers, the tip dialog's resource script with its header
# and bitmap, and the package files with which another project writes
#   find_package(Pelorin CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE Pelorin::tips Pelorin::afx_winmain)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PELORIN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/pelorin)
set(PELORIN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pelorin)

install(TARGETS afx afx_winmain links markup tips EXPORT PelorinTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/pelorin
    INCLUDES DESTINATION ${PELORIN_INSTALL_INCLUDEDIR})

# One folder of headers: the controls' headers include each other and the class layer's by name,
# and tips.rc finds TipRes.h, tipbulb.bmp and tipbulb2x.bmp beside it.
file(GLOB PELORIN_AFX_HEADERS ${PROJECT_SOURCE_DIR}/afx/*.h)
install(FILES
    ${PELORIN_AFX_HEADERS}
    ${PROJECT_SOURCE_DIR}/links/GotoURL.h ${PROJECT_SOURCE_DIR}/links/LinkLabel.h
    ${PROJECT_SOURCE_DIR}/markup/MarkupStatic.h ${PROJECT_SOURCE_DIR}/markup/ColorText.h
    ${PROJECT_SOURCE_DIR}/tips/TipDlg.h ${PROJECT_SOURCE_DIR}/tips/SymbolButton.h
    ${PROJECT_SOURCE_DIR}/tips/TipRes.h ${PROJECT_SOURCE_DIR}/tips/tips.rc
    ${PROJECT_BINARY_DIR}/tips/tipbulb.bmp ${PROJECT_BINARY_DIR}/tips/tipbulb2x.bmp
    DESTINATION ${PELORIN_INSTALL_INCLUDEDIR})

install(EXPORT PelorinTargets NAMESPACE Pelorin:: DESTINATION ${PELORIN_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PelorinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/PelorinConfig.cmake INSTALL_DESTINATION ${PELORIN_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PelorinConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
# The toolchain file goes with the package: a project using it is built the way the package was.
install(FILES ${PROJECT_BINARY_DIR}/PelorinConfig.cmake ${PROJECT_BINARY_DIR}/PelorinConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake
    DESTINATION ${PELORIN_INSTALL_CMAKEDIR})
