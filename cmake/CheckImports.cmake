# cmake -DPROGRAM=file -DOBJDUMP=tool [-DMANIFEST=file] -P CheckImports.cmake
# Fails when the program imports a DLL at load time that Windows could take from
# the program's own folder. Only KnownDLLs are always taken from the system
# folder, so a program started from Downloads (or setup's uninstaller, running as
# administrator) would otherwise run a DLL of that name put beside it. Anything
# else is loaded from the system folder at run time (core/SystemLibraries_win32.h).
#
# The KnownDLLs below are those of Windows 7, 10 and 11 alike that the programs
# use (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs). comctl32
# is none: it is allowed only to a program whose manifest asks for the common
# controls 6, as side-by-side redirection then comes before the program's folder.
cmake_minimum_required(VERSION 3.24)
set(known kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll comdlg32.dll
          msvcrt.dll shlwapi.dll ws2_32.dll imm32.dll)
if(NOT PROGRAM OR NOT OBJDUMP)
  message(FATAL_ERROR "CheckImports.cmake needs -DPROGRAM= and -DOBJDUMP=")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}: ${error}")
endif()
set(side_by_side FALSE)
if(MANIFEST AND EXISTS "${MANIFEST}")
  file(READ "${MANIFEST}" manifest)
  string(FIND "${manifest}" "Microsoft.Windows.Common-Controls" at)
  if(NOT at EQUAL -1)
    set(side_by_side TRUE)
  endif()
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${dump}")
set(refused "")
foreach(line IN LISTS names)
  string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  if(lower IN_LIST known OR (lower STREQUAL "comctl32.dll" AND side_by_side))
    continue()
  endif()
  list(APPEND refused ${dll})
endforeach()
if(NOT names)
  message(FATAL_ERROR "${PROGRAM}: objdump -p lists no imported DLL; the check cannot tell")
endif()
if(refused)
  list(JOIN refused ", " refused)
  message(FATAL_ERROR "${PROGRAM} imports ${refused}, which Windows may load from the program's own folder: "
                      "load it with SystemLibrary() (core/SystemLibraries_win32.h) instead")
endif()
