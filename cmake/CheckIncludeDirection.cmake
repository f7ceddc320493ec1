# Fails when a source folder includes a folder above it, or when a logic
# folder includes a Qt Widgets header.
#   cmake -DSOURCE_DIR=<src> -DWIDGETS_INCLUDE_DIR=<.../QtWidgets> -P CheckIncludeDirection.cmake
#   cmake -DSELF_TEST_DIR=<scratch folder> -DWIDGETS_INCLUDE_DIR=<...> -P CheckIncludeDirection.cmake
# The self test writes a small tree with two faults and expects both found.

cmake_minimum_required(VERSION 3.25)

# Each folder's rank: a file may include its own folder and folders of a lower
# rank only. Folders of one rank (the windows of card, database, analysis and
# reports) stay apart.
set(folder_ranks
    "common=0" "platform=1" "card=2" "database=3" "analysis=4" "reports=5" "app=6"
    "widgets=7" "card/ui=8" "database/ui=8" "analysis/ui=8" "reports/ui=8" "app/ui=9")
# Logic folders: below the widget kit, Qt Core and Qt Gui only.
set(first_widget_rank 7)
# main() starts the windows or the command line: it may include anything.
set(top_files "app/main.cpp")

function(rank_of folder out)
    set(${out} "" PARENT_SCOPE)
    foreach(entry IN LISTS folder_ranks)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 name)
        list(GET pair 1 rank)
        if(name STREQUAL folder)
            set(${out} ${rank} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Sets `faults` in the caller to the list of faults found under root.
function(check_tree root widgets_dir)
    set(found "")
    file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
    foreach(source IN LISTS sources)
        if(source IN_LIST top_files)
            continue()
        endif()
        get_filename_component(folder "${source}" DIRECTORY)
        rank_of("${folder}" rank)
        if(rank STREQUAL "")
            list(APPEND found "${source}: its folder ${folder} has no place in the layer order")
            continue()
        endif()
        file(STRINGS "${root}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
                set(target "${CMAKE_MATCH_1}")
                if(NOT target MATCHES "/")
                    continue()
                endif()
                get_filename_component(target_folder "${target}" DIRECTORY)
                rank_of("${target_folder}" target_rank)
                if(target_rank STREQUAL "")
                    continue()
                endif()
                if(NOT target_folder STREQUAL folder AND NOT target_rank LESS rank)
                    list(APPEND found "${source} (${folder}) includes ${target} (${target_folder}), which is not below it")
                endif()
            elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>" AND rank LESS first_widget_rank)
                set(header "${CMAKE_MATCH_1}")
                string(REGEX REPLACE "^QtWidgets/" "" header "${header}")
                if(header MATCHES "^Q" AND EXISTS "${widgets_dir}/${header}")
                    list(APPEND found "${source} (${folder}) is logic but includes the widget header <${CMAKE_MATCH_1}>")
                endif()
            endif()
        endforeach()
    endforeach()
    set(faults "${found}" PARENT_SCOPE)
endfunction()

if(NOT WIDGETS_INCLUDE_DIR OR NOT EXISTS "${WIDGETS_INCLUDE_DIR}/QWidget")
    message(FATAL_ERROR "WIDGETS_INCLUDE_DIR must name Qt's QtWidgets include folder")
endif()

if(SELF_TEST_DIR)
    set(root "${SELF_TEST_DIR}/src")
    file(REMOVE_RECURSE "${root}")
    file(WRITE "${root}/card/Good.h" "#include \"platform/RawVolume.h\"\n#include <QByteArray>\n")
    file(WRITE "${root}/card/ui/Good.cpp" "#include \"widgets/HandlerGuard.h\"\n#include \"database/DbFile.h\"\n#include <QWidget>\n")
    file(WRITE "${root}/card/UpTo.cpp" "#include \"app/ui/TfMain.h\"\n")
    file(WRITE "${root}/card/ui/Sideways.cpp" "#include \"database/ui/TfNewTH.h\"\n")
    file(WRITE "${root}/common/Widget.cpp" "#include <QWidget>\n")
    check_tree("${root}" "${WIDGETS_INCLUDE_DIR}")
    list(LENGTH faults count)
    if(NOT count EQUAL 3)
        message(FATAL_ERROR "the check found ${count} faults in a tree with 3: ${faults}")
    endif()
    message(STATUS "the check finds the 3 faults of its own test tree")
    return()
endif()

check_tree("${SOURCE_DIR}" "${WIDGETS_INCLUDE_DIR}")
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "include direction:\n  ${text}")
endif()
message(STATUS "every include points down the layers")
