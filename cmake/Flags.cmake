# Compiler settings for every build of the project's own code: the main tree
# and the fuzz project both include this file, so the two cannot drift apart.

# compile_commands.json in each build tree, read by clang-tidy and clazy.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Results must be identical from one build to the next: no fused multiply-add,
# no fast-math reordering of the 80-bit arithmetic.
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -ffp-contract=off)

# `make check` turns warnings into errors; a plain build only shows them, so
# that a newer compiler's new warning does not stop someone from building.
# Qt's and GoogleTest's headers come through -isystem (imported targets and
# /usr/include), so only our own code is held to this.
option(SOLMARIN_WERROR "Treat compiler warnings as errors" OFF)
if(SOLMARIN_WERROR)
    add_compile_options(-Werror)
endif()

# Qt API deprecated in 6.4 or earlier is not even declared. Qt 6.4 reads the
# cut-off from the first name, Qt 6.5 and later from the second.
add_compile_definitions(QT_DISABLE_DEPRECATED_BEFORE=0x060400 QT_DISABLE_DEPRECATED_UP_TO=0x060400)

# solmarin_include_folders(TARGET PUBLIC|PRIVATE FOLDER...): lets TARGET include
# "FOLDER/Name.h" for each FOLDER of the source tree, and no other folder.
# Each target gets an include directory of its own in the build tree holding
# a link to each folder it may use, so a library cannot reach a layer above
# it: solar/ sees solar/, chart/ sees chart/ and (through solar) solar/, and
# app/ sees all three. An include of a folder not granted fails to compile.
get_filename_component(SOLMARIN_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
function(solmarin_include_folders cible portee)
    set(dossier ${CMAKE_BINARY_DIR}/include/${cible})
    file(MAKE_DIRECTORY ${dossier})
    foreach(nom IN LISTS ARGN)
        file(CREATE_LINK ${SOLMARIN_SOURCE_ROOT}/${nom} ${dossier}/${nom} SYMBOLIC)
    endforeach()
    target_include_directories(${cible} ${portee} ${dossier})
endfunction()
