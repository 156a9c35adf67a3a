# Writes the ICANN section of the public suffix list as a C++ table of
# string literals, one rule each as the list writes it ("co.uk", "*.ck",
# "!www.ck"; internationalised rules in UTF-8).
#   cmake -DINPUT=public_suffix_list.dat -DOUTPUT=public_suffix_rules.inc -P public-suffix-table.cmake
file(STRINGS "${INPUT}" lines ENCODING UTF-8)
set(out "// Made from ${INPUT} by scripts/public-suffix-table.cmake.\n")
foreach(line IN LISTS lines)
  if(line MATCHES "===END ICANN DOMAINS===")
    break()
  endif()
  string(STRIP "${line}" rule)
  if(rule STREQUAL "" OR rule MATCHES "^//")
    continue()
  endif()
  string(TOLOWER "${rule}" rule)
  string(APPEND out "\"${rule}\",\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${out}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}")
