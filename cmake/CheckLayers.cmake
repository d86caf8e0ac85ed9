# Include graph check:  cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
# A folder of src/ may include its own headers and those of folders on a lower level, never one on
# its own level or above. devtools/ may include src/, devtools/ and the shared test support
# (tests/support/), nothing else of tests/. Every breach is listed; any breach fails.

# Level of each folder of src/: a new folder gets its place here.
set(levels
  core 0
  lang 1 highlighter 1 iss2nsi 1
  ui 2 nsis 2
  editor 3
  build 4 templates 4 tools 4
  help 5 outline 5 convert 5
  app 6)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()

list(LENGTH levels n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET levels ${i} folder)
  list(GET levels ${j} level)
  set(level_${folder} ${level})
endforeach()

set(breaches "")

# Quoted includes of a file, one list entry each.
function(quoted_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(result "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    list(APPEND result "${included}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Includes in angle brackets.
function(angle_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  set(result "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" included "${line}")
    list(APPEND result "${included}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(GLOB srcFolders RELATIVE "${ROOT}/src" "${ROOT}/src/*")
foreach(folder IN LISTS srcFolders)
  if(NOT IS_DIRECTORY "${ROOT}/src/${folder}")
    continue()
  endif()
  if(NOT DEFINED level_${folder})
    list(APPEND breaches "src/${folder}/ has no level: give it one in cmake/CheckLayers.cmake")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/${folder}/*.h" "${ROOT}/src/${folder}/*.cpp")
  foreach(file IN LISTS files)
    quoted_includes("${ROOT}/${file}" includes)
    foreach(included IN LISTS includes)
      if(NOT included MATCHES "^([A-Za-z0-9_]+)/")
        continue() # generated files (moc, ui) sit beside their source
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(target STREQUAL folder)
        continue()
      endif()
      if(NOT DEFINED level_${target})
        list(APPEND breaches "${file} includes ${included}, outside the folders of src/")
      elseif(NOT level_${target} LESS level_${folder})
        list(APPEND breaches
             "${file} includes ${included}: ${folder}/ (level ${level_${folder}}) may include only lower levels, ${target}/ is level ${level_${target}}")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE devFiles RELATIVE "${ROOT}" "${ROOT}/devtools/*.h" "${ROOT}/devtools/*.cpp")
file(GLOB_RECURSE testHeaders RELATIVE "${ROOT}/tests" "${ROOT}/tests/*.h")
foreach(file IN LISTS devFiles)
  get_filename_component(dir "${ROOT}/${file}" DIRECTORY)
  quoted_includes("${ROOT}/${file}" includes)
  foreach(included IN LISTS includes)
    if(EXISTS "${dir}/${included}" OR EXISTS "${ROOT}/src/${included}" OR EXISTS "${ROOT}/devtools/${included}"
       OR (included MATCHES "^support/" AND EXISTS "${ROOT}/tests/${included}") OR included MATCHES "\\.moc$")
      continue()
    endif()
    list(APPEND breaches "${file} includes ${included}, which is none of src/, devtools/ or tests/support/")
  endforeach()
  # <X> found through an include folder of tests/ reaches in just the same.
  angle_includes("${ROOT}/${file}" includes)
  foreach(included IN LISTS includes)
    foreach(testHeader IN LISTS testHeaders)
      if(NOT testHeader MATCHES "^support/" AND (testHeader STREQUAL included OR testHeader MATCHES "/${included}$"))
        list(APPEND breaches "${file} includes <${included}> from tests/${testHeader}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches)
  list(LENGTH breaches count)
  string(REPLACE ";" "\n  " listed "${breaches}")
  message(FATAL_ERROR "${count} include(s) against the layers:\n  ${listed}")
endif()
message(STATUS "include layers: clean")
