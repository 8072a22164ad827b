# Shared build rules: warnings, sanitizers and the helpers every folder uses.

if(VELKOR_SANITIZE)
    add_compile_options(-fsanitize=${VELKOR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${VELKOR_SANITIZE})
endif()

# Fuzz builds instrument every library for coverage; the fuzz targets link libFuzzer itself.
if(VELKOR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VELKOR_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link
                        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/coverage-ignore.txt)
endif()

find_program(VELKOR_CCACHE ccache)
if(VELKOR_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VELKOR_CCACHE})
endif()

# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(velkor_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wpedantic)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC 12 reports false -Wrestrict overlaps inside std::string at -O3 (GCC bug 105329).
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(VELKOR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# velkor_include_folder(<name>): the include folder of library <name>, which holds only the library's own folder
# (a link to it), so code includes "model/Telemetry.h", "platform/SceneManager.h" and so on and sees the headers of
# the library itself and of the libraries it links, never those of a library above it.
function(velkor_include_folder name)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    endif()
    set(VELKOR_INCLUDE_FOLDER ${root} PARENT_SCOPE)
endfunction()

# velkor_library(<name> [DEPS libs...])
# One static library per folder, built from every .cpp in that folder (subfolders that are libraries of their own
# add themselves). It exposes its own include folder (velkor_include_folder) to the libraries that link it.
function(velkor_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    velkor_include_folder(${name})
    if(NOT cpp)
        # A folder whose code has not been written yet still takes part in the link graph.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${VELKOR_INCLUDE_FOLDER})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${VELKOR_INCLUDE_FOLDER})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    velkor_warnings(${name})
endfunction()

# velkor_test(<name> [DEPS libs...]): one test executable per folder from its *.cpp files.
function(velkor_test name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE VELKOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    velkor_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# The app's one JSON value type (model dump, companion messages, stored files).
find_package(nlohmann_json 3.10 REQUIRED)

# The build writes the generated artwork, sounds and fonts here (tools/artwork); the app also looks in
# "assets" beside its executable and in the repository's assets folder.
set(VELKOR_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
