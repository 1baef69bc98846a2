# The installed libraries, grouped by who may use them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLiteCpp REQUIRED)
pkg_check_modules(PLATFORM REQUIRED IMPORTED_TARGET
  sdl2 SDL2_image glesv2 pangocairo fontconfig libcurl pugixml libzip zlib libcrypto libpcre2-8 spdlog fmt)
# FFmpeg is opened when the first sound or video is decoded (src/platform/media/ffmpeg_library.cpp): only its headers
# are used at build time.
pkg_check_modules(FFMPEG REQUIRED libavformat libavcodec libavutil libswscale libswresample)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(platform_libraries INTERFACE)
target_link_libraries(platform_libraries INTERFACE PkgConfig::PLATFORM Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(platform_libraries INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
target_include_directories(platform_libraries SYSTEM INTERFACE ${FFMPEG_INCLUDE_DIRS})
target_compile_definitions(platform_libraries INTERFACE MSGPACK_NO_BOOST)

add_library(server_libraries INTERFACE)
target_link_libraries(server_libraries INTERFACE SQLiteCpp PkgConfig::HTTPLIB)
