# Writes the page: src/index.html with its three marks replaced by the
# style, the module and the page's script, each inlined whole.
#   cmake -DSOURCE_DIR=web/src -DMODULE=velt_web.js -DPAGE=dist/index.html -P assemble.cmake
cmake_minimum_required(VERSION 3.20)  # "@MARK@" read as it stands, not as a variable
file(READ ${SOURCE_DIR}/index.html page)
file(READ ${SOURCE_DIR}/page.css style)
file(READ ${SOURCE_DIR}/page.js script)
file(READ ${MODULE} module)
# A script or style element ends at the first "</" of its closing tag: an
# inlined text holding one would cut the page short.
foreach(part style script module)
  string(FIND "${${part}}" "</" cut)
  if(NOT cut EQUAL -1)
    message(FATAL_ERROR "the page's ${part} holds \"</\" at ${cut}: it cannot be inlined")
  endif()
endforeach()
foreach(mark STYLE MODULE SCRIPT)
  string(FIND "${page}" "@${mark}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no @${mark}@")
  endif()
endforeach()
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@MODULE@" "${module}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE ${PAGE} "${page}")
