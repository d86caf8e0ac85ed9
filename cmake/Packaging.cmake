# A Debian package from the same install rules: `cpack -G DEB` in the build folder, after the
# build. Packaging takes what is built rather than building everything, tests included, first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumix)
set(CPACK_PACKAGE_VENDOR Vellumix)
set(CPACK_PACKAGE_CONTACT "Vellumix developers <vellumix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for NSIS installer scripts")
set(CPACK_PACKAGE_DESCRIPTION "Colours NSIS scripts as you type, compiles them with makensis and\nlinks the compiler's report to the script's lines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debug information stays in the build tree; the package carries stripped programs.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The linked libraries are found by dpkg-shlibdeps; these are loaded at run time instead:
# the display plug-ins and the SVG icon reader.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "nsis")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "nsis-doc, wine")
include(CPack)
