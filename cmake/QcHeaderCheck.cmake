# Each public header must compile on its own: one generated source per header that includes only
# that header, compiled without the modules' precompiled header and with the module's own usage
# requirements. A header that forgets an include breaks the build here, not in a later user.
# They are a check of the sources, not part of the program or its tests: the `header_checks`
# target builds them (scripts/build.sh without targets and CI do), `all` does not.
option(QC_CHECK_HEADERS "Compile every header of src/ on its own" ON)
# The standard library's headers come precompiled: parsing them was most of the checks' time (a
# record header took 3.1 s alone, 1.5 s with them; a sample of 36 headers 49 s, 35 s). A header
# that forgets one of them is then not caught here; every real user of it has most of them from
# its own precompiled header (QC_PCH_CORE and what nlohmann-json includes). nlohmann-json itself
# stays out: it made the checks slower, not faster. The strict form precompiles nothing.
option(QC_CHECK_HEADERS_STRICT "Compile each header with nothing precompiled before it" OFF)
set(QC_HEADER_CHECK_FLAGS -O0 -g0)
if(QC_CHECK_HEADERS AND NOT QC_CHECK_HEADERS_STRICT)
  qc_pch_host(qc_pch_header_check OPTIONS ${QC_HEADER_CHECK_FLAGS} HEADERS
    <array> <atomic> <chrono> <cstddef> <cstdint> <deque> <filesystem> <functional> <initializer_list>
    <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <unordered_map> <utility>
    <variant> <vector>)
  set_target_properties(qc_pch_header_check PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
add_custom_target(header_checks)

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
    add_library(${target}_headers OBJECT EXCLUDE_FROM_ALL ${sources})
    add_dependencies(header_checks ${target}_headers)
    target_link_libraries(${target}_headers PRIVATE ${target})
    # One header per translation unit is the point: never merged into unity sources.
    set_target_properties(${target}_headers PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
    # Nothing here is run: spare the optimiser and the debug info. -fPIC as the precompiled
    # header's host, or the compiler would not take it.
    target_compile_options(${target}_headers PRIVATE -fPIC ${QC_HEADER_CHECK_FLAGS})
    if(NOT QC_CHECK_HEADERS_STRICT)
      target_precompile_headers(${target}_headers REUSE_FROM qc_pch_header_check)
    endif()
  endforeach()
endfunction()
