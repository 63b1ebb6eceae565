# Each public header must compile on its own: one generated source per header that includes only
# that header, compiled without the precompiled header and with the module's own usage
# requirements. A header that forgets an include breaks the build here, not in a later user.
option(QC_CHECK_HEADERS "Compile every header of src/ on its own" ON)

function(qc_check_headers)
  if(NOT QC_CHECK_HEADERS)
    return()
  endif()
  get_property(modules GLOBAL PROPERTY QC_MODULES)
  foreach(target IN LISTS modules)
    get_target_property(dir ${target} QC_SOURCE_DIR)
    file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${dir}/*.h)
    if(NOT headers)
      continue()
    endif()
    set(sources)
    foreach(header IN LISTS headers)
      string(MAKE_C_IDENTIFIER ${header} name)
      set(source ${CMAKE_BINARY_DIR}/header_check/${name}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
      list(APPEND sources ${source})
    endforeach()
    add_library(${target}_headers OBJECT ${sources})
    target_link_libraries(${target}_headers PRIVATE ${target})
    # One header per translation unit is the point: never merged into unity sources.
    set_target_properties(${target}_headers PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
    # Nothing here is run: spare the optimiser and the debug info.
    target_compile_options(${target}_headers PRIVATE -O0 -g0)
  endforeach()
endfunction()
