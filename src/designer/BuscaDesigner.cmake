# Finds Qt Designer's CMake package for the plugin. Sets QUELMIRA_DESIGNER_DISPONIBLE.
# Designer not installed: the plugin is left out, with a status line. Designer installed but its
# package not loadable (a missing dependency, such as Qt OpenGL's development package): the
# configuration stops, rather than leave the plugin and its tests out without a word.
option(QUELMIRA_DESIGNER "Build the Qt Designer plugin where Qt Designer is installed" ON)
set(QUELMIRA_DESIGNER_DISPONIBLE OFF)
if(NOT QUELMIRA_DESIGNER)
  message(STATUS "QUELMIRA_DESIGNER is OFF: quelmira_designer is not built")
  return()
endif()
find_package(Qt6 QUIET COMPONENTS Designer)
if(Qt6Designer_FOUND)
  set(QUELMIRA_DESIGNER_DISPONIBLE ON)
  return()
endif()
if(Qt6Designer_DIR AND EXISTS "${Qt6Designer_DIR}/Qt6DesignerConfig.cmake")
  message(FATAL_ERROR
    "Qt Designer is installed (${Qt6Designer_DIR}) but its CMake package cannot be loaded:\n"
    "  ${Qt6Designer_NOT_FOUND_MESSAGE}\n"
    "Install what scripts/deps lists (libqt6opengl6-dev among others), or configure with "
    "-DQUELMIRA_DESIGNER=OFF to build without the Designer plugin.")
endif()
message(STATUS "Qt Designer not installed: quelmira_designer is not built")
