# What every target is built with, third-party code included.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)

# No contraction into fused operations and no x87: both widths compute the same bits.
add_compile_options(-O2 -ffp-contract=off -fno-math-errno)
add_link_options(-static -Wl,--gc-sections)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Hosts promise only a 4-byte aligned stack, and the 32-bit heap aligns to 8 bytes where GCC assumes 16.
    add_compile_options(-msse2 -mfpmath=sse -mstackrealign $<$<COMPILE_LANGUAGE:CXX>:-faligned-new=8>)
else()
    # Many times faster than the GNU linker, which still links the product. This cross compiler ignores -fuse-ld.
    add_link_options(-specs=${CMAKE_CURRENT_LIST_DIR}/lld.specs -fno-use-linker-plugin)
endif()

if(CORVANE_CHECKED)
    add_compile_definitions(_GLIBCXX_ASSERTIONS CORVANE_CHECKED)
else()
    add_compile_definitions(NDEBUG)
endif()

# Paths are made relative, so that working copies in different folders share their results.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# Thin archives name their objects instead of copying them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

# What our own code is built with besides.
add_library(project_options INTERFACE)
target_compile_definitions(project_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wformat-security -Werror -Wno-missing-field-initializers
    $<$<COMPILE_LANGUAGE:CXX>:-Wsuggest-override>
    # GCC 12 reports overlapping copies inside std::string that cannot happen.
    -Wno-restrict)
if(CORVANE_CHECKED)
    target_compile_options(project_options INTERFACE
        -O1 -g1 -fsanitize=undefined,float-cast-overflow -fsanitize-undefined-trap-on-error)
endif()
