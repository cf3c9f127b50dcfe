# Every folder with a CMakeLists.txt is one target that finds its own sources and lists what it depends on.

function(dizur_add_folders)
    foreach(root IN LISTS ARGN)
        file(GLOB lists CONFIGURE_DEPENDS
            "${root}/CMakeLists.txt" "${root}/*/CMakeLists.txt" "${root}/*/*/CMakeLists.txt")
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory("${folder}")
        endforeach()
    endforeach()
endfunction()

# A precompiled header of system headers, shared by many targets.
function(dizur_precompiled name)
    cmake_parse_arguments(ARG "" "" "LIBRARIES;HEADERS" ${ARGN})
    file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/${name}.cpp" CONTENT "")
    add_library(${name} OBJECT "${CMAKE_BINARY_DIR}/${name}.cpp")
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    list(TRANSFORM ARG_HEADERS REPLACE "(.+)" "<\\1>")
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "") # it holds this tree's paths
    string(SHA256 sum "${ARG_HEADERS} ${Qt6_VERSION} ${CMAKE_CXX_COMPILER_VERSION}")
    file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch.sum" CONTENT "${sum}")
endfunction()

set(core_headers algorithm array chrono cmath coroutine functional map memory optional ranges set span unordered_map
    variant vector QByteArray QDateTime QDir QFile QFileInfo QHash QMap QObject QPointer QRegularExpression QSet QString
    QStringList QUrl)
set(widget_headers ${core_headers} QImage QKeyEvent QPainter QPainterPath QWidget)
dizur_precompiled(pch_core LIBRARIES Qt6::Core HEADERS ${core_headers})
dizur_precompiled(pch_widgets LIBRARIES Qt6::Widgets HEADERS ${widget_headers})
dizur_precompiled(pch_tests LIBRARIES Qt6::Widgets GTest::gtest HEADERS ${widget_headers} gtest/gtest.h)

# Gives `target` the sources below the current folder. A *_linux.cpp or *_windows.cpp is for that system only.
function(dizur_sources target pch)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_linux\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
    endif()
    target_sources(${target} PRIVATE ${sources})
    target_precompile_headers(${target} REUSE_FROM ${pch})
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

# Executables compile with the flags of the libraries, or they could not share the precompiled headers.
set(CMAKE_CXX_COMPILE_OPTIONS_PIE ${CMAKE_CXX_COMPILE_OPTIONS_PIC})

# dizur_module([DEPENDS target...] [PRIVATE target...] [RESOURCES folder])
# src/models/stock becomes the library models_stock. The files of resources/<folder> are embedded as :/<folder>/...
function(dizur_module)
    cmake_parse_arguments(ARG "" "RESOURCES" "DEPENDS;PRIVATE" ${ARGN})
    file(RELATIVE_PATH path "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REPLACE "/" "_" target "${path}")
    add_library(${target} STATIC)
    if(path MATCHES "^(widgets|screens|shell)")
        dizur_sources(${target} pch_widgets)
    else()
        dizur_sources(${target} pch_core)
    endif()
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
    if(ARG_RESOURCES)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/${ARG_RESOURCES}/*")
        qt_add_resources(${target} ${target} PREFIX / BASE "${CMAKE_SOURCE_DIR}/resources" FILES ${files})
    endif()
endfunction()

# dizur_tests(DEPENDS target... [SHARDS n]): tests/stock becomes the program test_stock. A slow program runs as n
# tests, stock-0 to stock-(n-1), which ctest can run side by side.
function(dizur_tests)
    cmake_parse_arguments(ARG "" "SHARDS" "DEPENDS" ${ARGN})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME feature)
    add_executable(test_${feature} EXCLUDE_FROM_ALL)
    dizur_sources(test_${feature} pch_tests)
    target_link_libraries(test_${feature} PRIVATE test_main ${ARG_DEPENDS})
    add_dependencies(tests test_${feature})
    if(NOT ARG_SHARDS)
        add_test(NAME ${feature} COMMAND test_${feature} --gtest_brief=1)
        set_tests_properties(${feature} PROPERTIES TIMEOUT 900)
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${feature}-${shard} COMMAND test_${feature} --gtest_brief=1)
        set_tests_properties(${feature}-${shard} PROPERTIES TIMEOUT 900
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()

# dizur_bench(DEPENDS target...): bench/stock becomes the program bench_stock.
function(dizur_bench)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME feature)
    add_executable(bench_${feature} EXCLUDE_FROM_ALL)
    dizur_sources(bench_${feature} pch_tests)
    target_link_libraries(bench_${feature} PRIVATE bench_support ${ARG_DEPENDS})
    add_dependencies(benchmarks bench_${feature})
endfunction()
