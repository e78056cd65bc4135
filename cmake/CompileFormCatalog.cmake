# The texts of the planning window's forms in one catalog of po/, as a Qt
# .qm file for the window's QTranslator (cmake -P, on the build host;
# cmake/OrbiskCatalogs.cmake orbisk_add_form_catalogs):
#   cmake -DMSGFMT=msgfmt -DPO=de.po -DOUTPUT=de.qm -P CompileFormCatalog.cmake
# The forms' texts are the messages with a msgctxt, the form's class
# (cmake/FormTexts.cmake); the catalog's check is CompileCatalogs.cmake's.
#
# msgfmt --qt writes a msgid in ISO-8859-1 and refuses any other character
# in it ("…"), while Qt looks a form's text up by its UTF-8 bytes. So the
# catalog is handed to it read as ISO-8859-1, each byte of its UTF-8 one
# character (iconv), which msgfmt writes back as the same bytes; the
# translations, which a .qm holds as Unicode, are read back as they were
# (msgfilter).
cmake_minimum_required(VERSION 3.25)

get_filename_component(gettext_tools "${MSGFMT}" DIRECTORY)
find_program(MSGGREP msggrep HINTS "${gettext_tools}" REQUIRED)
find_program(MSGFILTER msgfilter HINTS "${gettext_tools}" REQUIRED)
find_program(ICONV iconv REQUIRED)

execute_process(
  COMMAND "${MSGGREP}" --msgctxt --regexp=. "${PO}"
  COMMAND "${ICONV}" -f ISO-8859-1 -t UTF-8
  COMMAND "${MSGFILTER}" --keep-header -o - "${ICONV}" -f UTF-8 -t ISO-8859-1
  COMMAND "${MSGFMT}" --qt -o "${OUTPUT}" -
  RESULT_VARIABLE failed ERROR_VARIABLE said)
if(failed)
  message(FATAL_ERROR "${PO}: the forms' catalog could not be written:\n${said}")
endif()
