# The texts of Qt Designer forms (.ui) as a template catalog, for
# scripts/catalogs.sh (cmake -P, on the build host):
#   cmake -DUI_FILES="a.ui|b.ui" -DROOT=<source root> -DOUTPUT=forms.pot -P FormTexts.cmake
# Every <string> of a form but those marked notr="true", each with the
# form's class as its msgctxt: uic asks for each so, as
# QCoreApplication::translate("<class>", "<text>"). An extracomment goes to
# the translator as a comment. A disambiguating comment (comment="...") is
# refused: the form's catalog (cmake/CompileFormCatalog.cmake) could not
# keep it apart.
cmake_minimum_required(VERSION 3.25)

# A text of XML as its characters, and as a .po string.
function(_orbisk_xml_text text out)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  if(text MATCHES "&#")
    message(FATAL_ERROR "a character reference in a form's text is not read: ${text}")
  endif()
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(_orbisk_po_quoted text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" ui_files "${UI_FILES}")
set(pot "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n")
foreach(ui IN LISTS ui_files)
  file(READ "${ui}" content)
  file(RELATIVE_PATH where "${ROOT}" "${ui}")
  if(NOT content MATCHES "<class>([^<]*)</class>")
    message(FATAL_ERROR "${where}: no form class")
  endif()
  set(context "${CMAKE_MATCH_1}")
  # No ";" of a text ("&amp;") may split the list of matches.
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" content "${content}")
  string(REGEX MATCHALL "<string( [^>]*)?>[^<]*</string>" found "${content}")
  set(rest "${content}")
  set(line 1)
  foreach(element IN LISTS found)
    # The element's line: the newlines before it.
    string(FIND "${rest}" "${element}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(REGEX REPLACE "[^\n]" "" newlines "${before}")
    string(LENGTH "${newlines}" count)
    math(EXPR line "${line} + ${count}")
    string(LENGTH "${element}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    string(REGEX REPLACE "[^\n]" "" newlines "${element}")
    string(LENGTH "${newlines}" count)
    math(EXPR line "${line} + ${count}")
    math(EXPR start "${line} - ${count}")

    string(REGEX MATCH "^<string( [^>]*)?>([^<]*)</string>$" parts "${element}")
    set(attributes "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    if(attributes MATCHES "notr=\"true\"" OR text STREQUAL "")
      continue()
    endif()
    if(attributes MATCHES " comment=")
      message(FATAL_ERROR "${where}:${start}: a disambiguating comment is not kept: word the text to stand alone")
    endif()
    string(REPLACE "${semicolon}" ";" text "${text}")
    _orbisk_xml_text("${text}" text)
    _orbisk_po_quoted("${text}" msgid)
    string(APPEND pot "\n")
    if(attributes MATCHES "extracomment=\"([^\"]*)\"")
      _orbisk_xml_text("${CMAKE_MATCH_1}" note)
      string(APPEND pot "#. ${note}\n")
    endif()
    string(APPEND pot "#: ${where}:${start}\nmsgctxt \"${context}\"\nmsgid ${msgid}\nmsgstr \"\"\n")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${pot}")
