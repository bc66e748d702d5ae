# Third-party libraries, built from the sources that scripts/setup unpacks into build/deps.
if(NOT EXISTS ${DEPS}/include)
    message(FATAL_ERROR "The third-party sources are missing: run scripts/setup.")
endif()

add_library(boost INTERFACE)
target_include_directories(boost SYSTEM INTERFACE ${DEPS}/include)

set(sources png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite
    pngwtran pngwutil)
list(TRANSFORM sources REPLACE ".+" "${DEPS}/libpng/\\0.c")
add_library(png STATIC ${sources})
target_include_directories(png SYSTEM PUBLIC ${DEPS}/libpng ${DEPS}/include)
target_link_libraries(png PUBLIC z)

set(sources tinyxml tinyxmlerror tinyxmlparser)
list(TRANSFORM sources REPLACE ".+" "${DEPS}/tinyxml/\\0.cpp")
add_library(tinyxml STATIC ${sources})
target_include_directories(tinyxml SYSTEM PUBLIC ${DEPS}/tinyxml)
# The files that include TinyXML's header see a stand-in for <iostream>; the stand-in says why.
set(TINYXML_IOSTREAM ${CMAKE_CURRENT_LIST_DIR}/tinyxml)
target_include_directories(tinyxml SYSTEM BEFORE PRIVATE ${TINYXML_IOSTREAM})
target_compile_definitions(tinyxml PUBLIC TIXML_USE_STL)

# Gzip and Base64 alone: the whole library would add 1.6 MB to the DLL.
set(sources cryptlib algparam allocate base64 basecode crc filters fips140 gzip misc mqueue queue zdeflate zinflate)
list(TRANSFORM sources REPLACE ".+" "${DEPS}/cryptopp/\\0.cpp")
add_library(cryptopp STATIC ${sources} ${CMAKE_CURRENT_LIST_DIR}/CryptoppInstances.cpp)
target_include_directories(cryptopp SYSTEM PUBLIC ${DEPS}/include)
target_compile_definitions(cryptopp PUBLIC CRYPTOPP_DISABLE_ASM CRYPTOPP_NO_ASSIGN_TO_INTEGER)
target_compile_options(cryptopp PRIVATE -w)

# Its functions are static, so the C file that wraps it includes pffft.c itself.
add_library(pffft INTERFACE)
target_include_directories(pffft SYSTEM INTERFACE ${DEPS}/pffft)

set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL)

# Built from its sources directly: its own project spends longer probing the compiler than compiling. Only the
# benchmarks need it, so scripts/setup unpacks it only for them; the next build after that configures anew.
file(GLOB sources CONFIGURE_DEPENDS ${DEPS}/benchmark/src/*.cc)
list(FILTER sources EXCLUDE REGEX "benchmark_main")
if(sources)
    add_library(benchmark STATIC EXCLUDE_FROM_ALL ${sources})
    target_include_directories(benchmark SYSTEM PUBLIC ${DEPS}/benchmark/include)
    target_compile_definitions(benchmark PUBLIC BENCHMARK_STATIC_DEFINE PRIVATE HAVE_STD_REGEX HAVE_STEADY_CLOCK)
    target_compile_options(benchmark PRIVATE -w)
    target_link_libraries(benchmark PUBLIC shlwapi)
endif()
