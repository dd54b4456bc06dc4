# Fails when an include crosses the layout's rules:
# - nothing under src/core includes a header of src/gui, src/app or src/cli,
#   nor a QtGui or QtWidgets header;
# - nothing under src/gui includes a header of src/cli or src/app;
# - nothing at all includes a header of src/app;
# - the areas of src/core stand on each other in one order, so no two of
#   them include each other: settings, storage (the durable write), data,
#   history, coding, then export, agreement and scores, each including only
#   areas before it. The history sits above the records and is reached from
#   them only through data/editrecorder.h and data/recordersource.h, which
#   whoever loads fills with a history;
# - the coding session (src/gui/coding/codingsession.*) includes no widget.
# Run as: cmake -DSOURCE_DIR=... -DGUI_HEADERS=dir|dir -P checklayout.cmake
set(violations "")
string(REPLACE "|" ";" GUI_HEADERS "${GUI_HEADERS}")

function(check_folder folder forbidden_pattern)
    file(GLOB_RECURSE files "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "${forbidden_pattern}")
                file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
                list(APPEND violations "${rel}: ${line}")
            endif()
        endforeach()
    endforeach()
    set(violations "${violations}" PARENT_SCOPE)
endfunction()

check_folder(core "[<\"](gui|app|cli)/|<Qt(Gui|Widgets)[/>]")
check_folder(gui "[<\"](app|cli)/")
check_folder(cli "[<\"](app|gui)/")
check_folder(core/settings "[<\"]core/(storage|history|data|coding|export|agreement|scores)/")
check_folder(core/storage "[<\"]core/(data|history|coding|export|agreement|scores)/")
check_folder(core/data "[<\"]core/(history|coding|export|agreement|scores)/")
check_folder(core/history "[<\"]core/(coding|export|agreement|scores)/")
check_folder(core/coding "[<\"]core/(export|agreement|scores)/")
check_folder(core/export "[<\"]core/(agreement|scores)/")
check_folder(core/agreement "[<\"]core/scores/")

# A bare Qt class header (<QWidget>) belongs to QtGui or QtWidgets when it is
# found in their include folders.
file(GLOB_RECURSE core_files "${SOURCE_DIR}/src/core/*.h" "${SOURCE_DIR}/src/core/*.cpp")
foreach(file IN LISTS core_files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q[A-Za-z]+>")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ".*<(Q[A-Za-z]+)>.*" "\\1" header "${line}")
        foreach(dir IN LISTS GUI_HEADERS)
            if(EXISTS "${dir}/${header}")
                file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
                list(APPEND violations "${rel}: ${line} (a ${dir} header)")
            endif()
        endforeach()
    endforeach()
endforeach()

# The coding session is tested without a window: it includes no widget header.
file(GLOB session_files "${SOURCE_DIR}/src/gui/coding/codingsession.*")
foreach(file IN LISTS session_files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        if(line MATCHES "<QtWidgets[/>]|[<\"]gui/(mainwindow|coding/(codespanel|highlighter|responseedit|codecompleter)|subjects/dataview)")
            list(APPEND violations "${rel}: ${line} (a widget)")
        elseif(line MATCHES "<(Q[A-Za-z]+)>")
            set(header "${CMAKE_MATCH_1}")
            foreach(dir IN LISTS GUI_HEADERS)
                if(dir MATCHES "QtWidgets$" AND EXISTS "${dir}/${header}")
                    list(APPEND violations "${rel}: ${line} (a widget)")
                endif()
            endforeach()
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n" text)
    message(FATAL_ERROR "Includes that break the layout:\n${text}")
endif()
message(STATUS "Layout rules hold.")
