# Build guards: display-free libraries stay display-free, and warnings can fail the build.

option(VELLUMIX_WERROR "Treat compiler warnings as errors (CI turns this on)" OFF)
option(VELLUMIX_STRICT_WARNINGS "Warn on shadowing, non-virtual destructors, hidden overloads and the like" ON)

# What the code is clean under; CI builds with VELLUMIX_WERROR=ON so a new warning fails there.
# Aggregates are often given only their first members on purpose, so that -Wextra check is off.
add_compile_options(-Wall -Wextra)
if(VELLUMIX_STRICT_WARNINGS OR VELLUMIX_WERROR)
  add_compile_options(-Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wpointer-arith -Wcast-qual
                      -Wmissing-declarations -Wno-missing-field-initializers)
endif()
if(VELLUMIX_WERROR)
  add_compile_options(-Werror)
endif()

# Qt's include root comes with Qt6::Core, and every Qt module's headers sit under it, so a
# display-free library could write #include <QtWidgets/QWidget> and still compile. Stand-in
# headers of the same names, searched first by those libraries only, turn each such include
# into an error.
set(VX_DISPLAY_FREE_GUARD ${CMAKE_BINARY_DIR}/display-free-guard)

function(vx_make_display_free_guard)
  get_target_property(dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  set(root "")
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${dir}/QtCore" AND IS_DIRECTORY "${dir}/QtGui")
      set(root "${dir}")
    endif()
  endforeach()
  if(NOT root)
    message(FATAL_ERROR "Qt's include root (the folder holding QtCore/ and QtGui/) was not found")
  endif()
  set(stamp "${VX_DISPLAY_FREE_GUARD}/.made-for")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" madeFor)
    if(madeFor STREQUAL root)
      return()
    endif()
  endif()
  file(REMOVE_RECURSE "${VX_DISPLAY_FREE_GUARD}")
  foreach(module QtGui QtWidgets QtPrintSupport QtOpenGL QtOpenGLWidgets QtSvg QtSvgWidgets Qsci)
    file(GLOB headers RELATIVE "${root}/${module}" "${root}/${module}/*")
    foreach(header IN LISTS headers)
      if(NOT IS_DIRECTORY "${root}/${module}/${header}")
        file(WRITE "${VX_DISPLAY_FREE_GUARD}/${module}/${header}"
             "#error \"display-free library: <${module}/${header}> is a display header; link Qt6::Core only\"\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE "${stamp}" "${root}")
endfunction()

# Puts the guard before every other include folder of each vx_*_core library defined under dir.
function(vx_guard_display_free_libraries dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(target MATCHES "^vx_.*_core$")
      target_include_directories(${target} BEFORE PRIVATE ${VX_DISPLAY_FREE_GUARD})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vx_guard_display_free_libraries("${sub}")
  endforeach()
endfunction()
