# find_sources(<variable> <folder>)  Every source file below the folder; adding one needs no change to the build.
function(find_sources variable folder)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
    set(${variable} ${found} PARENT_SCOPE)
endfunction()

# add_plugin(<target> NAME <file name> FOLDER <output folder> [RESOURCES <folder>] [SOURCES ...] [LIBRARY <target>])
# A plug-in DLL on the framework, with a copy of its resources beside it as Resources/.
function(add_plugin target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;FOLDER;RESOURCES;LIBRARY" "SOURCES")
    add_library(${target} MODULE ${arg_SOURCES} ${DLL_SOURCES})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${arg_NAME} LIBRARY_OUTPUT_DIRECTORY ${arg_FOLDER})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARY} velk $<$<BOOL:${CORVANE_CHECKED}>:test_heap>)
    if(EXISTS ${arg_RESOURCES})
        copy_resources(${target}_resources ${arg_RESOURCES} ${arg_FOLDER}/Resources)
        add_dependencies(${target} ${target}_resources)
    endif()
endfunction()

# copy_resources(<target> <from> <to>)
function(copy_resources target from to)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${from}/*)
    # The list changes when a file is removed, which no time stamp shows.
    file(CONFIGURE OUTPUT ${target}.list CONTENT "${files}")
    add_custom_command(OUTPUT ${target}.stamp
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${to}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${from} ${to}
        COMMAND ${CMAKE_COMMAND} -E touch ${target}.stamp
        DEPENDS ${files} ${CMAKE_CURRENT_BINARY_DIR}/${target}.list
        COMMENT "Copying the resources of ${target}" VERBATIM)
    add_custom_target(${target} DEPENDS ${target}.stamp)
endfunction()
