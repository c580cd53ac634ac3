# QCustomPlot built from its source release (qcustomplot.cpp and qcustomplot.h), for systems
# without a package of it.
#
# The releases up to 2.1.1 show moc a class QCP in place of the namespace QCP, so that Qt 5's
# moc gives the namespace's enums a meta object; Qt 6's moc output then no longer compiles
# ("QCP" is a namespace where it expects a type). The header copied into the build is changed
# into the form Qt 6 has for this: the namespace declares Q_NAMESPACE and each enum and flag
# type with Q_ENUM_NS or Q_FLAG_NS (which also registers it as a meta type). A header without
# the class trick is used as it is.

function(vx_add_qcustomplot_from_source target source_dir)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/qcustomplot-source)
  file(READ ${source_dir}/qcustomplot.h header)
  set(trick_start "#ifndef Q_MOC_RUN\nnamespace QCP {\n#else\nclass QCP {")
  string(FIND "${header}" "${trick_start}" start)
  if(start GREATER_EQUAL 0)
    string(SUBSTRING "${header}" ${start} -1 rest)
    string(FIND "${rest}" "public:\n#endif\n" length)
    if(length LESS 0)
      message(FATAL_ERROR "${source_dir}/qcustomplot.h: the class QCP for moc has no end")
    endif()
    string(SUBSTRING "${rest}" 0 ${length} trick)
    string(REGEX MATCHALL "Q_(ENUMS|FLAGS)\\([A-Za-z]+\\)" declarations "${trick}")
    set(namespace_declarations "")
    foreach(declaration IN LISTS declarations)
      string(REGEX REPLACE "Q_ENUMS\\((.+)\\)" "Q_ENUM_NS(\\1)" declaration "${declaration}")
      string(REGEX REPLACE "Q_FLAGS\\((.+)\\)" "Q_FLAG_NS(\\1)" declaration "${declaration}")
      string(APPEND namespace_declarations "  ${declaration}\n")
    endforeach()
    string(LENGTH "public:\n#endif\n" end_length)
    math(EXPR length "${length} + ${end_length}")
    string(SUBSTRING "${rest}" 0 ${length} trick)
    string(REPLACE "${trick}" "namespace QCP {\n  Q_NAMESPACE\n" header "${header}")
    # After the last enum, where the header declared the class's meta object.
    string(REGEX MATCH "\nextern const QMetaObject staticMetaObject;[^\n]*\n" link "${header}")
    if(NOT link)
      message(FATAL_ERROR "${source_dir}/qcustomplot.h: no declaration of QCP::staticMetaObject")
    endif()
    string(REPLACE "${link}" "\n${namespace_declarations}" header "${header}")
    string(REGEX REPLACE "\nQ_DECLARE_METATYPE\\(QCP::[A-Za-z]+\\)" "" header "${header}")
    message(STATUS "QCustomPlot: qcustomplot.h declares the namespace QCP for Qt 6's moc")
  endif()
  # Written where it is compared, so that an unchanged header compiles nothing again.
  file(WRITE ${out}/qcustomplot.h.new "${header}")
  configure_file(${out}/qcustomplot.h.new ${out}/qcustomplot.h COPYONLY)
  configure_file(${source_dir}/qcustomplot.cpp ${out}/qcustomplot.cpp COPYONLY)
  # A change of the source header configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source_dir}/qcustomplot.h)

  add_library(${target} STATIC ${out}/qcustomplot.cpp ${out}/qcustomplot.h)
  set_target_properties(${target} PROPERTIES AUTOMOC ON DISABLE_PRECOMPILE_HEADERS ON)
  # Not our code: none of our warning flags, none of its warnings.
  set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS $<IF:$<CXX_COMPILER_ID:MSVC>,/W0,-w>)
  target_include_directories(${target} SYSTEM PUBLIC ${out})
  target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::PrintSupport)
endfunction()
