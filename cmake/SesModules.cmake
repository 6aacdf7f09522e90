# The layers, enforced by the include path. No target sees src/ as a whole: each source folder is
# reachable through an include root of its own (build/include/<folder>/<folder> -> src/<folder>),
# and a target gets only the roots of itself and of what it links to. A computation core that
# links Qt Core and ses_lib alone therefore cannot include "data/...": the file is not found.

# ses_module_includes(TARGET FOLDER) makes src/FOLDER includable as "FOLDER/..." by TARGET and by
# everything that links TARGET.
function(ses_module_includes target folder)
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    if(NOT EXISTS ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# ses_layer_library(NAME FOLDER ALLOW REGEX SOURCES... [LINKS targets...] [QT modules...]): a
# static library whose links of ours must match REGEX (Qt and third-party targets are free).
function(ses_layer_library name folder allow)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "SOURCES;LINKS;QT")
    foreach(dep IN LISTS arg_LINKS)
        if(dep MATCHES "^ses_" AND NOT dep MATCHES "${allow}")
            message(FATAL_ERROR "${name} may not link ${dep}")
        endif()
    endforeach()
    add_library(${name} STATIC ${arg_SOURCES})
    ses_module_includes(${name} ${folder})
    target_link_libraries(${name} PUBLIC ${arg_LINKS} ${arg_QT})
endfunction()

# ses_core_library(NAME FOLDER SOURCES... [LINKS targets...]): a computation core with Qt Core
# only. LINKS may name other cores and ses_lib, never the data module or a window target.
function(ses_core_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;LINKS")
    ses_layer_library(${name} ${folder} "^(ses_lib|.*_core)$"
        SOURCES ${arg_SOURCES} LINKS ${arg_LINKS} QT Qt6::Core)
endfunction()

# ses_document_kit(NAME SOURCES...): the document kit in src/document, below every subsystem:
# report writers, document packages and drawing primitives over Qt Gui. It links ses_lib alone.
function(ses_document_kit name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    ses_layer_library(${name} document "^ses_lib$"
        SOURCES ${arg_SOURCES} LINKS ${arg_LINKS} QT Qt6::Gui Qt6::Core)
endfunction()

# ses_drawing_library(NAME FOLDER SOURCES... [LINKS targets...]): a subsystem's pictures (array
# and battery schemes, interval pictures) over the document kit's primitives. LINKS may name
# ses_lib, the document kit, cores and other drawing libraries, never the store or a window.
function(ses_drawing_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;LINKS")
    ses_layer_library(${name} ${folder} "^(ses_lib|ses_document|.*_core|.*_drawing)$"
        SOURCES ${arg_SOURCES} LINKS ${arg_LINKS} QT Qt6::Gui Qt6::Core)
endfunction()
