# Installation as a desktop application: the program folder in PREFIX/lib/tavora/ (the programs
# find their data beside their own executable), links to the programs and the tools in
# PREFIX/bin/, and a Debian package of the same layout made by CPack.
include(GNUInstallDirs)

set(TAVORA_INSTALL_PROGRAM_DIR lib/tavora)

install(TARGETS Tavora Lindel update RUNTIME DESTINATION ${TAVORA_INSTALL_PROGRAM_DIR})
install(TARGETS Didiza32 LIBRARY DESTINATION ${TAVORA_INSTALL_PROGRAM_DIR})
# Everything else the build assembled there: databases, font, sounds, help, pictures, the demo
# film's subtitles. A favourites file written by a run of the build tree is the user's, not ours.
# The binaries were installed above, and help/Tavora/ is a folder of the same name.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" program_dir_pattern ${TAVORA_PROGRAM_DIR})
install(DIRECTORY ${TAVORA_PROGRAM_DIR}/ DESTINATION ${TAVORA_INSTALL_PROGRAM_DIR}
  USE_SOURCE_PERMISSIONS
  REGEX "^${program_dir_pattern}/(Tavora|Lindel|update|libDidiza32\\.so)$" EXCLUDE
  PATTERN *.ini EXCLUDE)

# The commands in PREFIX/bin are relative links into the program folder, made here once and
# installed as links.
set(links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${links})
foreach(pair tavora:Tavora lindel:Lindel tavora-update:update)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 command)
  list(GET pair 1 program)
  file(CREATE_LINK ../${TAVORA_INSTALL_PROGRAM_DIR}/${program} ${links}/${command} SYMBOLIC)
  install(FILES ${links}/${command} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The tools read and write only the files named on their command lines.
install(TARGETS tavora-reg subtool xdbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tavora developers")
set(CPACK_PACKAGE_CONTACT "The Tavora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "film classroom and Video CD player for studying English")
set(CPACK_PACKAGE_DESCRIPTION
  "Tavora plays films with their English and Chinese subtitles sentence by sentence, repeats and\n\
hides sentences for listening practice, and looks up clicked words in its English-Chinese\n\
dictionary. Lindel is a plain Video CD player. The user interface is in Traditional Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The players load libmpv.so.2 at run time, where dpkg-shlibdeps does not look.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmpv2")
# Found by no library lookup: the fonts the windows are drawn with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-dejavu-core")
include(CPack)
