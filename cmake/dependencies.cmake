find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Test)
find_package(GTest REQUIRED)

if(WIN32)
    add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN WINVER=0x0A00 _WIN32_WINNT=0x0A00)

    # Of libmpv only the headers are used, and they are the same on every system.
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/portable")
    file(CREATE_LINK /usr/include/mpv "${CMAKE_BINARY_DIR}/portable/mpv" SYMBOLIC)
    include_directories(SYSTEM "${CMAKE_BINARY_DIR}/portable")
endif()
find_package(SQLiteCpp REQUIRED)
find_package(ZLIB REQUIRED)

# Found by hand: libzip's own package file also demands its command-line tools.
find_path(LIBZIP_INCLUDE_DIR zip.h REQUIRED)
find_library(LIBZIP_LIBRARY zip REQUIRED)
add_library(libzip INTERFACE IMPORTED)
target_include_directories(libzip INTERFACE "${LIBZIP_INCLUDE_DIR}")
target_link_libraries(libzip INTERFACE "${LIBZIP_LIBRARY}")

if(NOT WIN32)
    find_package(OpenSSL REQUIRED)
    find_package(Qt6 REQUIRED COMPONENTS DBus)
    find_package(Qt6Keychain REQUIRED)
endif()

# Found by hand: Debian's libwebp has no package file of CMake, and its build of CMake gives other target names.
find_path(WEBP_INCLUDE_DIR webp/demux.h REQUIRED)
find_library(WEBP_LIBRARY webp REQUIRED)
find_library(WEBP_DEMUX_LIBRARY webpdemux REQUIRED)
add_library(libwebp INTERFACE IMPORTED)
target_include_directories(libwebp INTERFACE "${WEBP_INCLUDE_DIR}")
target_link_libraries(libwebp INTERFACE "${WEBP_DEMUX_LIBRARY}" "${WEBP_LIBRARY}")
