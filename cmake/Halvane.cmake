# halvane_windows_program(target DESCRIPTION text [LEVEL asInvoker|requireAdministrator]
#                         [ICON file] [PER_MONITOR_DPI] [CHECK_IMPORTS])
# Gives a Windows program its version resource (8.0.1.0, from core/Version.h) and
# its manifest: common controls 6, DPI awareness (the system's scaling, or with
# PER_MONITOR_DPI each monitor's, for a program that scales itself when moved) and
# the execution level. CHECK_IMPORTS (the programs a user runs): every link is
# followed by cmake/CheckImports.cmake, which fails the build on an import that
# is not a KnownDLL.
function(halvane_windows_program target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(P "PER_MONITOR_DPI;CHECK_IMPORTS" "DESCRIPTION;LEVEL;ICON" "" ${ARGN})
  set(HALVANE_DPI_AWARE "true")
  set(HALVANE_DPI_AWARENESS "")
  if(P_PER_MONITOR_DPI)
    set(HALVANE_DPI_AWARE "true/pm")
    set(HALVANE_DPI_AWARENESS
        "\n      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>")
  endif()
  if(NOT P_LEVEL)
    set(P_LEVEL asInvoker)
  endif()
  set(HALVANE_PROGRAM_NAME ${target})
  get_target_property(out_name ${target} OUTPUT_NAME)
  if(out_name)
    set(HALVANE_PROGRAM_NAME ${out_name})
  endif()
  set(HALVANE_PROGRAM_DESCRIPTION "${P_DESCRIPTION}")
  set(HALVANE_EXECUTION_LEVEL ${P_LEVEL})
  set(HALVANE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(HALVANE_ICON_LINE "")
  if(P_ICON)
    set(HALVANE_ICON_LINE "MAINICON ICON \"${P_ICON}\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/resources/program.manifest.in ${HALVANE_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/resources/program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc APPEND PROPERTY
               OBJECT_DEPENDS ${HALVANE_MANIFEST} ${PROJECT_SOURCE_DIR}/core/Version.h)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/core)
  if(P_CHECK_IMPORTS)
    if(NOT CMAKE_OBJDUMP)
      message(FATAL_ERROR "${target}: no objdump found to check its imports (mingw-w64's binutils)")
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DOBJDUMP=${CMAKE_OBJDUMP}
              -DMANIFEST=${HALVANE_MANIFEST} -P ${PROJECT_SOURCE_DIR}/cmake/CheckImports.cmake
      VERBATIM)
  endif()
endfunction()

# The player carried behind "ApEX" (core/PlayerCarrier.h) is attached after
# linking by tools/appendplayer. The step runs on the build machine, so in a cross
# build the tool is compiled with the build machine's own compiler.
set(HALVANE_HOST_CXX c++ CACHE STRING "C++ compiler of the build machine, for tools run during the build")

# halvane_appendplayer_tool(): defines the tool once (target halvane_appendplayer);
# its path is kept in the global property HALVANE_APPENDPLAYER.
function(halvane_appendplayer_tool)
  get_property(tool GLOBAL PROPERTY HALVANE_APPENDPLAYER)
  if(tool)
    return()
  endif()
  set(src ${PROJECT_SOURCE_DIR}/tools/appendplayer/AppendPlayer.cpp ${PROJECT_SOURCE_DIR}/core/PlayerCarrier.cpp)
  if(CMAKE_CROSSCOMPILING)
    set(tool ${CMAKE_BINARY_DIR}/host/appendplayer)
    add_custom_command(OUTPUT ${tool}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
      COMMAND ${HALVANE_HOST_CXX} -std=c++17 -O2 -I${PROJECT_SOURCE_DIR}/core ${src} -o ${tool}
      DEPENDS ${src} ${PROJECT_SOURCE_DIR}/core/PlayerCarrier.h
      COMMENT "Building appendplayer for the build machine"
      VERBATIM)
    add_custom_target(halvane_appendplayer DEPENDS ${tool})
  else()
    add_executable(halvane_appendplayer ${src})
    set_target_properties(halvane_appendplayer PROPERTIES OUTPUT_NAME appendplayer)
    target_include_directories(halvane_appendplayer PRIVATE ${PROJECT_SOURCE_DIR}/core)
    set(tool $<TARGET_FILE:halvane_appendplayer>)
  endif()
  set_property(GLOBAL PROPERTY HALVANE_APPENDPLAYER ${tool})
endfunction()

# halvane_append_player(target player_target)
# After every link of target, attaches the executable of player_target behind it
# (replacing an earlier copy), and relinks target when the player changes. Only
# Windows programs carry a player. player_target may be defined anywhere in the
# project, before or after this call; without it, target is built without a
# player and the configure step says so.
function(halvane_append_player target player_target)
  if(NOT WIN32)
    return()
  endif()
  halvane_appendplayer_tool()
  get_property(tool GLOBAL PROPERTY HALVANE_APPENDPLAYER)
  set(player "$<TARGET_PROPERTY:${target},HALVANE_CARRIED_PLAYER>")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "$<IF:$<BOOL:${player}>,${tool};$<TARGET_FILE:${target}>;$<TARGET_GENEX_EVAL:${target},${player}>,${CMAKE_COMMAND};-E;true>"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_dependencies(${target} halvane_appendplayer)
  # Whether the player exists is known only when the whole project is read.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _halvane_link_player [[${target}]] [[${player_target}]])")
endfunction()

function(_halvane_link_player target player_target)
  if(NOT TARGET ${player_target})
    message(STATUS "${target} is built without a carried player: there is no target ${player_target}")
    return()
  endif()
  set_property(TARGET ${target} PROPERTY HALVANE_CARRIED_PLAYER "$<TARGET_FILE:${player_target}>")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:${player_target}>")
  add_dependencies(${target} ${player_target})
endfunction()
