# Helpers shared by every module and test folder.

set(QC_PCH_CORE <string> <vector> <map> <memory> <optional> <functional> <nlohmann/json.hpp>)
set(QC_PCH_QT ${QC_PCH_CORE} <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QVariant>
    <QtCore/QList> <QtCore/QTimer>)

# Warnings are errors: a build prints none. An exception is local to the code a library's header
# forces it on, and says why.
function(qc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Werror)
endfunction()

# Each precompiled header is built once, by a host target, and reused by every module or test
# of its kind: building one per target cost about a tenth of a cold build. The compiler takes a
# header only when it was made with the same code-generation flags, so hosts and users agree on
# -fPIC; macros a user defines beyond its host's (QT_GUI_LIB, …) do not appear in these headers.
set(QC_PCH_HOST_SOURCE ${CMAKE_BINARY_DIR}/pch_host.cpp)
file(CONFIGURE OUTPUT ${QC_PCH_HOST_SOURCE} CONTENT "// Builds the shared precompiled header.\n")
function(qc_pch_host target)
  cmake_parse_arguments(H "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  add_library(${target} OBJECT ${QC_PCH_HOST_SOURCE})
  target_link_libraries(${target} PRIVATE ${H_LIBS})
  target_precompile_headers(${target} PRIVATE ${H_HEADERS})
  target_compile_options(${target} PRIVATE -fPIC ${H_OPTIONS})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  qc_warnings(${target})
endfunction()
qc_pch_host(qc_pch_core HEADERS ${QC_PCH_CORE} LIBS nlohmann_json::nlohmann_json Threads::Threads)
qc_pch_host(qc_pch_qt HEADERS ${QC_PCH_QT} LIBS nlohmann_json::nlohmann_json Threads::Threads Qt6::Core)
# Test code is built for building speed (the code under test keeps the modules' flags): at -O2 -g
# the tests took as long to compile as all the modules, and -O1 took a fifth longer than -O0.
set(QC_TEST_CODE_FLAGS -O0 -g1)
qc_pch_host(qc_pch_test HEADERS <gtest/gtest.h> ${QC_PCH_CORE}
  LIBS GTest::gtest GTest::gmock nlohmann_json::nlohmann_json Threads::Threads OPTIONS ${QC_TEST_CODE_FLAGS})
# The views, their tests and benchmarks all parse Qt Gui, Qml and Quick: about three seconds a
# translation unit, once more for each. Their own headers, the most used, go into a header of
# their own (a larger header costs every user more to load, so the others keep theirs).
set(QC_PCH_QUICK ${QC_PCH_QT} <QtCore/QPointer> <QtCore/QCoreApplication> <QtCore/QElapsedTimer> <QtCore/QDir>
    <QtCore/QUrl> <QtCore/QAbstractListModel> <QtGui/QGuiApplication> <QtGui/QColor> <QtGui/QImage>
    <QtQml/QQmlEngine> <QtQml/QQmlComponent> <QtQuick/QQuickItem> <QtQuick/QQuickWindow>)
qc_pch_host(qc_pch_quick HEADERS ${QC_PCH_QUICK} LIBS nlohmann_json::nlohmann_json Threads::Threads Qt6::Quick)
qc_pch_host(qc_pch_test_quick HEADERS <gtest/gtest.h> ${QC_PCH_QUICK}
  LIBS GTest::gtest GTest::gmock nlohmann_json::nlohmann_json Threads::Threads Qt6::Quick OPTIONS ${QC_TEST_CODE_FLAGS})

# qc_module(<target> [QT] [SOURCES ...] [LIBS ...])
# A static library from the *.cpp files of the current folder (or the given SOURCES).
# QT chooses the Qt precompiled header; modules without it should link Qt Core at most.
function(qc_module target)
  cmake_parse_arguments(M "QT" "" "SOURCES;LIBS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC nlohmann_json::nlohmann_json Threads::Threads ${M_LIBS})
  # One translation unit for the whole module: each batch of eight parsed the module's Qt and
  # project headers again (the sidebar's five batches took a third more compile time than one).
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD_BATCH_SIZE 0)
  target_compile_options(${target} PRIVATE -fPIC)
  if(M_QT)
    set_target_properties(${target} PROPERTIES QC_PCH qc_pch_qt QC_PCH_QUICK qc_pch_quick)
    # At the end of its folder's list, where the build rules of its metadata must be made (and
    # a module may have turned its moc off by then).
    # (A deferred call's arguments are read when it runs: the target's name is written in now.)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL qc_metatypes ${target})")
  else()
    set_target_properties(${target} PROPERTIES QC_PCH qc_pch_core)
  endif()
  qc_warnings(${target})
  set_target_properties(${target} PROPERTIES QC_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY QC_MODULES ${target})
  set_property(GLOBAL APPEND PROPERTY QC_MOC_TARGETS ${target})
endfunction()

# qc_test(<target> [GUI] [SOURCES ...] [LIBS ...])
# One GoogleTest binary from the *_test.cpp files of the current folder (or SOURCES).
# GUI tests run on the offscreen platform, like every other test, in the same runner.
function(qc_test target)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${target} ${T_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock ${T_LIBS})
  if(NOT T_GUI)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_compile_options(${target} PRIVATE -fPIC ${QC_TEST_CODE_FLAGS})
  set_target_properties(${target} PROPERTIES QC_PCH qc_pch_test QC_PCH_QUICK qc_pch_test_quick)
  qc_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY QC_MOC_TARGETS ${target})
  # Each test runs through env with these variables: a list in the ENVIRONMENT property of
  # discovered tests would be split apart on its way to CTest.
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
    /usr/bin/env QT_QPA_PLATFORM=offscreen QC_SOURCE_DIR=${CMAKE_SOURCE_DIR} QC_BUILD_DIR=${CMAKE_BINARY_DIR})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# qc_benchmark(<target> SOURCES ... LIBS ...): a Google Benchmark binary, never run by CTest. Built
# by the `benchmarks` target, not by `all`: the test command does not wait for programs it never
# runs (CI builds them in a step of its own, so they keep compiling).
add_custom_target(benchmarks)
function(qc_benchmark target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${target} EXCLUDE_FROM_ALL ${B_SOURCES})
  add_dependencies(benchmarks ${target})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${B_LIBS})
  # The modules' code-generation flags, so that it can share their precompiled headers.
  target_compile_options(${target} PRIVATE -fPIC)
  set_target_properties(${target} PROPERTIES QC_PCH qc_pch_qt QC_PCH_QUICK qc_pch_quick)
  qc_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY QC_MOC_TARGETS ${target})
endfunction()

# qc_metatypes(<target>): a Qt module's classes described for the QML modules that link it, whose
# type information then knows the C++ bases and the types they register from it (QML_FOREIGN).
function(qc_metatypes target)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    qt6_extract_metatypes(${target})
  endif()
endfunction()

# qc_unity_mocs(): the moc output of each module, test and benchmark compiles inside the target's
# unity sources instead of as a translation unit of its own, which parsed all the target's headers
# again (about a tenth of a cold build). Called once all targets exist: their AUTOMOC is final.
function(qc_unity_mocs)
  if(NOT QC_UNITY_BUILD)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY QC_MOC_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(mocs ${binary_dir}/${target}_autogen/mocs_compilation.cpp)
    set(wrapper ${binary_dir}/${target}_mocs.cpp)
    file(CONFIGURE OUTPUT ${wrapper} CONTENT "// The target's moc output, compiled in its unity sources.\n#include \"${mocs}\"\n")
    target_sources(${target} PRIVATE ${wrapper})
    set_source_files_properties(${wrapper} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
    set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
endfunction()

# qc_precompiled_headers(): each module, test and benchmark reuses the precompiled header of its
# kind, the Qt Quick one when it links Qt Quick (directly or through a module). Called once all
# targets exist: their links are final.
function(qc_links target library out)
  get_property(known GLOBAL PROPERTY QC_LINKS_${library}_${target} SET)
  if(NOT known)
    set(result OFF)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link STREQUAL library)
        set(result ON)
      elseif(TARGET ${link})
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          qc_links(${link} ${library} result)
        endif()
      endif()
      if(result)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY QC_LINKS_${library}_${target} ${result})
  endif()
  get_property(result GLOBAL PROPERTY QC_LINKS_${library}_${target})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(qc_precompiled_headers)
  get_property(targets GLOBAL PROPERTY QC_MOC_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(pch ${target} QC_PCH)
    get_target_property(quick_pch ${target} QC_PCH_QUICK)
    if(quick_pch)
      qc_links(${target} Qt6::Quick quick)
      if(quick)
        set(pch ${quick_pch})
      endif()
    endif()
    if(pch STREQUAL "qc_pch_qt")
      # A benchmark without Qt: the Qt header would not even be valid for it.
      qc_links(${target} Qt6::Core qt)
      if(NOT qt)
        set(pch qc_pch_core)
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endforeach()
endfunction()
