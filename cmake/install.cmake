# Installation layout and the Debian package. Included at the end of the top
# CMakeLists.txt, once every target exists.
include(GNUInstallDirs)

install(TARGETS quillmar
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
if(TARGET quillmar-cli)
    install(TARGETS quillmar-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The sample data set, to try the program on (Help › Try the sample data opens a
# copy of the one built into the program), and the user's guide.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmar/samples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmar)
# Debian's place for a package's licence; elsewhere the licence beside the guide.
if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmar)
else()
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmar)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmar/docs)

if(UNIX AND NOT APPLE)
    set(quillmar_app_id io.github.quillmar.Quillmar)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${quillmar_app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${quillmar_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

    set(CPACK_GENERATOR DEB)
endif()

set(CPACK_PACKAGE_CONTACT "Quillmar developers")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmar is a desktop program for psychology researchers who code the free-text
stories that participants typed in Inquisit experiments: annotation codes typed
into the text and highlighted, notes, subjects marked as scored, and exports of
the codes and their counts.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# dpkg-shlibdeps finds the linked libraries, libxlsxwriter4 and libreadstat1 among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins and the SQLite driver of the change journal
# at run time, out of sight of dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
# The standard buttons and dialogs in the language of the program's own texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
include(CPack)
