# Writes what Unicode normalisation form C needs of the character database
# as C++ table rows: each code point's canonical combining class when it is
# not 0, each canonical decomposition (one or two code points), and the
# ranges of Full_Composition_Exclusion, as the arrays unicode_nfc.cpp reads.
#   cmake -DUNICODE_DATA=UnicodeData.txt -DNORMALIZATION_PROPS=DerivedNormalizationProps.txt
#         -DOUTPUT=unicode_nfc_tables.inc -P unicode-nfc-table.cmake
file(STRINGS "${UNICODE_DATA}" lines
  REGEX "^[0-9A-F]+;[^;]*;[^;]*;([1-9][0-9]*;|0;[^;]*;[0-9A-F])")
set(classes "")
set(decompositions "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9A-F]+);[^;]*;[^;]*;([0-9]+);[^;]*;([0-9A-F ]*);")
    continue()
  endif()
  set(cp ${CMAKE_MATCH_1})
  set(class ${CMAKE_MATCH_2})
  set(mapping ${CMAKE_MATCH_3})
  if(NOT class STREQUAL "0")
    string(APPEND classes "{0x${cp}, ${class}},\n")
  endif()
  if(mapping MATCHES "^([0-9A-F]+) ([0-9A-F]+)$")
    string(APPEND decompositions "{0x${cp}, 0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}},\n")
  elseif(mapping MATCHES "^([0-9A-F]+)$")
    string(APPEND decompositions "{0x${cp}, 0x${CMAKE_MATCH_1}, 0},\n")
  endif()
endforeach()

file(STRINGS "${NORMALIZATION_PROPS}" props REGEX "; Full_Composition_Exclusion")
set(exclusions "")
foreach(line IN LISTS props)
  if(line MATCHES "^([0-9A-F]+)\\.\\.([0-9A-F]+) ")
    string(APPEND exclusions "{0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}},\n")
  elseif(line MATCHES "^([0-9A-F]+) ")
    string(APPEND exclusions "{0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_1}},\n")
  endif()
endforeach()

set(out "// Made from ${UNICODE_DATA} and ${NORMALIZATION_PROPS} by scripts/unicode-nfc-table.cmake.\n")
string(APPEND out "const CombiningClass kCombiningClasses[] = {\n${classes}};\n")
string(APPEND out "const Decomposition kDecompositions[] = {\n${decompositions}};\n")
string(APPEND out "const CodePointRange kCompositionExclusions[] = {\n${exclusions}};\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}")
