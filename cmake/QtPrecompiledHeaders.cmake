# Precompiled Qt headers for every target that builds against Qt Widgets: most of a window
# file's compile time is spent reading the Qt headers. One header is compiled in vx_widgets and
# reused by the others.

set(VX_QT_PCH_HEADERS
    <QAction> <QApplication> <QCheckBox> <QFont> <QGroupBox> <QLabel> <QMainWindow> <QObject>
    <QString> <QStringList> <QWidget> <filesystem> <functional> <memory> <optional> <string>
    <vector>)

# Whether `target` links Qt Widgets, itself or through our libraries.
function(vx_links_qt_widgets target result)
  set(found FALSE)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  foreach(link IN LISTS links)
    if(link STREQUAL "Qt6::Widgets")
      set(found TRUE)
    elseif(link MATCHES "^vx_" AND TARGET ${link})
      vx_links_qt_widgets(${link} linked)
      if(linked)
        set(found TRUE)
      endif()
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

function(vx_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vx_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vx_precompile_qt_headers)
  if(NOT TARGET vx_widgets)
    return()
  endif()
  target_precompile_headers(vx_widgets PRIVATE ${VX_QT_PCH_HEADERS})
  set(users vx_widgets)
  vx_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own_flags ${target} DISABLE_PRECOMPILE_HEADERS)
    if(target STREQUAL "vx_widgets" OR NOT type MATCHES "LIBRARY|EXECUTABLE" OR
       type STREQUAL "INTERFACE_LIBRARY" OR own_flags)
      continue()
    endif()
    vx_links_qt_widgets(${target} linked)
    if(linked)
      target_precompile_headers(${target} REUSE_FROM vx_widgets)
      list(APPEND users ${target})
    endif()
  endforeach()
  # ccache caches a compile with a precompiled header only under this sloppiness.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    foreach(target IN LISTS users)
      set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                   ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
                   ${CMAKE_CXX_COMPILER_LAUNCHER})
    endforeach()
  endif()
endfunction()
