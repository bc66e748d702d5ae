; The Windows installer. packaging/make-installer supplies VERSION, OUTPUT, PAYLOAD, LONGEST (the length of the longest
; path that the installation writes), FILE_LIST, FOLDER_LIST, FOLDERS_DEEPEST_FIRST, NEW_ENDING and OLD_ENDING; STOPS,
; given for the test, makes an installer that ends or waits at a named point.
;
;   <VST folder>\Corvane Equalizer.dll
;   <VST folder>\Corvane Equalizer\      Resources, the licence notices and the uninstaller
;
; It is a 32-bit program, so Windows gives it the same view of the registry as the 32-bit plug-in.
; /S installs silently, and /D=folder, last, names the VST folder; any other option is refused. A folder whose name no
; folder can have, in which a path of the installation would be too long for Windows to run or load it, or that cannot
; be made or written, is refused with exit code 2, and so is an installation while another runs, or while a program
; holds a file that it would replace or remove: then nothing changes. A failure after that takes away what was written
; and puts back what it replaced. Each file is written beside its place and renamed into it, so that one that stops
; leaves each file whole, old or new, and a run again completes it. The uninstaller runs from a copy of itself and
; answers at once, unless _?=<VST folder>\Corvane Equalizer stands last and unquoted: then it runs in place and answers
; when it is done, with exit code 2 where it removed nothing, and leaves its own file, which a running program cannot
; delete. It removes nothing while a program holds a file of the installation, and the keys before its own file.

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define VENDOR "Quorl"
!define PRODUCT "Corvane Equalizer"
!define PRODUCT_KEY "Software\${VENDOR}\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define HOME "$INSTDIR\${PRODUCT}"
; Only one installer or uninstaller of the plug-in runs at a time, in any session.
!define MUTEX "Global\${VENDOR} ${PRODUCT} Setup"
!define OPTIONS "The installer takes /S, to install silently, and last /D=folder, to name the VST folder."
; NSIS's strings hold NSIS_MAX_STRLEN characters with the final zero.
!define /math LONGEST_STRING ${NSIS_MAX_STRLEN} - 1
; Windows starts no program, and a host loads no DLL, whose path passes MAX_PATH (260) with the final zero.
!define LONGEST_PATH 259
; The longest folder whose files' paths, after a separator, fit.
!define /math LONGEST_FOLDER ${LONGEST_PATH} - 1
!define /redef /math LONGEST_FOLDER ${LONGEST_FOLDER} - ${LONGEST}
; CreateFileW's access and sharing: write and delete, while others may do anything.
!define WRITE_AND_DELETE 0x40010000
!define SHARE_ALL 7
!define OPEN_EXISTING 3
!define MOVEFILE_REPLACE_EXISTING 1
!define ERROR_ALREADY_EXISTS 183

Unicode true
Name "${PRODUCT} ${VERSION}"
OutFile "${OUTPUT}"
BrandingText "${VENDOR}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
AllowSkipFiles off  ; Half an installation would only fail later, inside a host.

VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey CompanyName "${VENDOR}"
VIAddVersionKey FileDescription "${PRODUCT} Setup"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey LegalCopyright "${VENDOR}"

!define MUI_PAGE_HEADER_TEXT "Choose your VST folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where does your host look for 32-bit VST 2 plug-ins?"
!define MUI_DIRECTORYPAGE_TEXT_TOP "${PRODUCT} will be put into this folder. Please close your host first."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST folder"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE LeaveFolderPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

Var Old     ; the folder of the earlier installation, or ""
Var Moving  ; the folder that a move which stopped came from, or ""
Var Made    ; the outermost folder above $INSTDIR that this installation made, or ""
Var Folders ; a bit for each folder of FOLDER_LIST that this installation made
Var Stage   ; how far the installation is, as the STAGE_ values say
Var Done    ; how many files of FILE_LIST, and the uninstaller, are in their place
Var OldVersion

; What a failed installation has to put right.
!define STAGE_CHECKING 0  ; nothing has changed
!define STAGE_WRITING 1   ; new files are beside their places
!define STAGE_RENAMING 2  ; $Done of them are in their places
!define STAGE_ENTERED 3   ; the registry names the new folder, and the earlier installation is whole
!define STAGE_DONE 4      ; the earlier installation's DLL is gone: there is no way back

; Sets RESULT to 1 where PATH, as the registry holds it, names the existing folder FOLDER in whatever case or form, else
; to 0.
!macro SAME_FOLDER RESULT PATH FOLDER
    GetFullPathName /SHORT ${RESULT} "${PATH}"
    GetFullPathName /SHORT $R9 "${FOLDER}"
    ${If} $R9 != ""
    ${AndIf} ${RESULT} == $R9
        StrCpy ${RESULT} 1
    ${Else}
        StrCpy ${RESULT} 0
    ${EndIf}
!macroend

; Says why, unless silent, and ends the installation, or keeps the page that it is called from.
!macro REFUSE TEXT
    MessageBox MB_ICONSTOP "${TEXT}" /SD IDOK
    Abort
!macroend

; With STOPS, ends the program at the point NAME where CORVANE_STOP_AT names it, as a kill there would, or waits there
; while the file that CORVANE_STOP_NOTE names exists where CORVANE_STOP_HOW is "wait". Either way it first makes that
; file, to say that it is there.
!macro STOP_FUNCTION UN
    !ifdef STOPS
        Function ${UN}StopAt
            Exch $0
            Push $1
            ReadEnvStr $1 CORVANE_STOP_AT
            ${If} $1 S== $0
                ReadEnvStr $0 CORVANE_STOP_NOTE
                FileOpen $1 $0 w
                FileClose $1
                ReadEnvStr $1 CORVANE_STOP_HOW
                ${If} $1 == "wait"
                    ${DoWhile} ${FileExists} $0
                        Sleep 50
                    ${Loop}
                ${Else}
                    System::Call "kernel32::GetCurrentProcess() p .r1"
                    System::Call "kernel32::TerminateProcess(p r1, i 9)"
                ${EndIf}
            ${EndIf}
            Pop $1
            Pop $0
        FunctionEnd
    !endif
!macroend
!insertmacro STOP_FUNCTION ""
!insertmacro STOP_FUNCTION "un."

!macro STOP_POINT UN NAME
    !ifdef STOPS
        Push "${NAME}"
        Call ${UN}StopAt
    !endif
!macroend

; Sets $R8 to 1 where FILE is missing, or where no program holds it, so that it can be replaced or deleted, else to 0. A
; host that has loaded the DLL holds it.
!macro CHANGEABLE FILE
    StrCpy $R8 "${FILE}"
    ${If} ${FileExists} $R8
        System::Call "kernel32::CreateFileW(w R8, i ${WRITE_AND_DELETE}, i ${SHARE_ALL}, p 0, i ${OPEN_EXISTING}, \
            i 0, p 0) p .R8"
        ${If} $R8 = -1
            StrCpy $R8 0
        ${Else}
            System::Call "kernel32::CloseHandle(p R8)"
            StrCpy $R8 1
        ${EndIf}
    ${Else}
        StrCpy $R8 1
    ${EndIf}
!macroend

; What the installer writes, in the order of its renaming: the DLL last.
!macro EACH_FILE MACRO
    !define /redef EACH ${MACRO}
    !insertmacro ${EACH} 0 "${PRODUCT}\Uninstall.exe"
    !include "${FILE_LIST}"
!macroend

; Refuses where a program holds the file NUMBER, PATH of FILE_LIST in $R1, or the uninstaller there.
!macro REFUSE_HELD NUMBER PATH
    !insertmacro CHANGEABLE "$R1\${PATH}"
    ${IfThen} $R8 = 0 ${|} Abort "$R1\${PATH} is in use. Please close the program that holds it, and try again." ${|}
!macroend

Function RefuseHeld
    !insertmacro EACH_FILE REFUSE_HELD
FunctionEnd

Function un.RefuseHeld
    !define /redef EACH REFUSE_HELD
    !include "${FILE_LIST}"
FunctionEnd

; The UTF-16 units, named as characters, that PlainFolder reads one by one.
!define CHAR_END 0
!define CHAR_FIRST_PRINTABLE 32
!define CHAR_BLANK 32
!define CHAR_QUOTE 34
!define CHAR_STAR 42
!define CHAR_DOT 46
!define CHAR_SLASH 47
!define CHAR_COLON 58
!define CHAR_LESS 60
!define CHAR_GREATER 62
!define CHAR_QUESTION 63
!define CHAR_BACKSLASH 92
!define CHAR_BAR 124

; Sets $0, a folder as given, to the plain full form in which it is worked with and stored: backslashes alone, no "\\?\"
; in front and no separator at the end, "." and ".." gone. Where no folder can have that name, sets $0 to "" and $1 to
; why. Windows takes "/" for "\", and drops a blank or a dot at the end of a name; NSIS drops "/" and every character
; that a name cannot have from what $INSTDIR is given, and the separators and blanks at its end: either would install
; into another folder than the one named. In the long form, "\\?\", Windows takes "/", "." and ".." as they stand, and
; no name can be them. Uses $2 to $8.
Function PlainFolder
    StrCpy $1 ""
    ; It may have been cut short.
    StrLen $2 $0
    ${IfThen} $2 >= ${LONGEST_STRING} ${|} StrCpy $1 "it is too long" ${|}
    StrCpy $2 $0 8
    StrCpy $3 $0 4
    StrCpy $8 1
    ${If} $2 == "\\?\UNC\"
        StrCpy $0 $0 "" 8
        StrCpy $0 "\\$0"
    ${ElseIf} $3 == "\\?\"
        StrCpy $0 $0 "" 4
    ${Else}
        StrCpy $8 0
    ${EndIf}

    ; One UTF-16 unit at a time, in a copy at $2: $3 counts them, $4 is where the current name began, $5 is the unit
    ; before.
    System::Call "*(&w${NSIS_MAX_STRLEN} r0) p .r2"
    StrCpy $3 0
    StrCpy $4 0
    StrCpy $5 0
    ${DoWhile} $1 == ""
        IntOp $6 $3 * 2
        IntOp $6 $2 + $6
        System::Call "*$6(&i2 .r7)"
        IntOp $7 $7 & 0xFFFF
        ${If} $7 = ${CHAR_END}
        ${OrIf} $7 = ${CHAR_SLASH}
        ${OrIf} $7 = ${CHAR_BACKSLASH}
            ${If} $7 = ${CHAR_SLASH}
            ${AndIf} $8 = 1
                StrCpy $1 "a name cannot hold /"
            ${EndIf}
            ${IfThen} $7 = ${CHAR_SLASH} ${|} System::Call "*$6(&i2 ${CHAR_BACKSLASH})" ${|}
            IntOp $6 $3 - $4
            StrCpy $6 $0 $6 $4
            ${If} $8 = 1
            ${AndIf} $6 == "."
                StrCpy $1 'in the long form, "\\?\", a name cannot be "$6"'
            ${ElseIf} $8 = 1
            ${AndIf} $6 == ".."
                StrCpy $1 'in the long form, "\\?\", a name cannot be "$6"'
            ${ElseIf} $5 = ${CHAR_BLANK}
                StrCpy $1 'the name "$6" ends in a blank'
            ${ElseIf} $5 = ${CHAR_DOT}
            ${AndIf} $6 != "."
            ${AndIf} $6 != ".."
                StrCpy $1 'the name "$6" ends in a dot'
            ${EndIf}
            ${IfThen} $7 = ${CHAR_END} ${|} ${ExitDo} ${|}
            IntOp $4 $3 + 1
        ${ElseIf} $7 < ${CHAR_FIRST_PRINTABLE}
            StrCpy $1 "it holds a control character"
        ${Else}
            StrCpy $6 $0 1 $3
            ${Select} $7
            ${Case5} ${CHAR_QUOTE} ${CHAR_STAR} ${CHAR_LESS} ${CHAR_GREATER} ${CHAR_QUESTION}
                StrCpy $1 "a name cannot hold $6"
            ${Case} ${CHAR_BAR}
                StrCpy $1 "a name cannot hold $6"
            ${Case} ${CHAR_COLON}
                ${IfThen} $3 != 1 ${|} StrCpy $1 "a name cannot hold $6" ${|}
            ${EndSelect}
        ${EndIf}
        StrCpy $5 $7
        IntOp $3 $3 + 1
    ${Loop}
    System::Call "*$2(&w${NSIS_MAX_STRLEN} .r0)"
    System::Free $2

    StrCpy $2 $0 2 1
    StrCpy $3 $0 2
    ${If} $1 == ""
    ${AndIf} $2 != ":\"
    ${AndIf} $3 != "\\"
        StrCpy $1 "it is not a full path, from a drive or a server"
    ${EndIf}
    ${If} $1 == ""
        System::Call "kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r0, p 0) i .r2"
        ${If} $2 = 0
        ${OrIf} $2 > ${LONGEST_STRING}
            StrCpy $1 "it is too long"
        ${EndIf}
        ; NUL, CON and their like name a device in every folder.
        StrCpy $3 $0 4
        ${IfThen} $3 == "\\.\" ${|} StrCpy $1 "it names a device" ${|}
    ${EndIf}
    ${DoWhile} $1 == ""
        StrCpy $2 $0 1 -1
        ${IfThen} $2 != "\" ${|} ${ExitDo} ${|}
        StrCpy $0 $0 -1
    ${Loop}
    ; The root of a drive, or of a share: \\server\share has two separators after its first two.
    StrLen $2 $0
    StrCpy $3 0
    ${For} $4 2 $2
        StrCpy $5 $0 1 $4
        ${IfThen} $5 == "\" ${|} IntOp $3 $3 + 1 ${|}
    ${Next}
    StrCpy $4 $0 2
    ${If} $4 == "\\"
        ${IfThen} $3 < 2 ${|} StrCpy $1 "it is the root of a share" ${|}
    ${ElseIf} $2 <= 2
        StrCpy $1 "it is the root of a drive"
    ${EndIf}
    ${IfThen} $1 != "" ${|} StrCpy $0 "" ${|}
FunctionEnd

; As PlainFolder, and refuses a folder in which a path of the installation would be too long for Windows to start or
; load it, or NSIS's strings to hold it.
Function ChooseFolder
    Call PlainFolder
    StrLen $2 $0
    ${If} $2 > ${LONGEST_FOLDER}
        StrCpy $0 ""
        StrCpy $1 "it is too long; a folder of the plug-in may have up to ${LONGEST_FOLDER} characters"
    ${EndIf}
FunctionEnd

; Sets $0, a folder that an earlier installation entered in the registry as it was given, to the folder that Windows
; made of it, without the blanks and dots at the end of its names, and then to its plain form as PlainFolder does. The
; first release kept them. Uses $1 to $8.
Function EarlierFolder
    StrCpy $1 ""  ; what is read so far
    StrCpy $2 ""  ; the name being read
    StrLen $3 $0
    ${For} $4 0 $3
        StrCpy $5 $0 1 $4
        ${If} $5 == "\"
        ${OrIf} $5 == "/"
        ${OrIf} $5 == ""
            ${If} $2 != "."
            ${AndIf} $2 != ".."
                ${Do}
                    StrCpy $6 $2 1 -1
                    ${If} $6 != " "
                    ${AndIf} $6 != "."
                        ${ExitDo}
                    ${EndIf}
                    StrCpy $2 $2 -1
                ${Loop}
            ${EndIf}
            StrCpy $1 "$1$2$5"
            StrCpy $2 ""
        ${Else}
            StrCpy $2 "$2$5"
        ${EndIf}
    ${Next}
    StrCpy $0 $1
    Call PlainFolder
FunctionEnd

; Refuses a command line that holds anything but /S, NSIS's /NCRC and, last, /D=folder, which a launcher may have quoted
; because of a blank: NSIS would ignore it and install elsewhere. Sets $0 to the folder that it names, or to "". The
; case of the letters counts, as it does for NSIS.
Function ReadCommandLine
    ; A longer command line would be read cut short.
    System::Call "kernel32::GetCommandLineW() p .r0"
    System::Call "kernel32::lstrlenW(p r0) i .r0"
    ${If} $0 >= ${LONGEST_STRING}
        !insertmacro REFUSE "The command line is too long."
    ${EndIf}
    System::Call "kernel32::GetCommandLineW() w .r0"
    ; The program's name, quoted or not.
    StrCpy $1 $0 1
    ${If} $1 == '"'
        StrCpy $2 '"'
        StrCpy $0 $0 "" 1
    ${Else}
        StrCpy $2 " "
    ${EndIf}
    Push $2
    Call CutAtChar
    StrCpy $R0 ""
    ${Do}
        ${Do}
            StrCpy $1 $0 1
            ${IfThen} $1 != " " ${|} ${ExitDo} ${|}
            StrCpy $0 $0 "" 1
        ${Loop}
        ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
        StrCpy $1 $0 3
        StrCpy $2 $0 4
        ${If} $1 S== "/D="
            ; The rest, without the blanks at its end, which separate nothing.
            StrCpy $0 $0 "" 3
            Call TrimBlanks
        ${ElseIf} $2 S== '"/D='
            StrCpy $0 $0 "" 4
            Push '"'
            Call CutAtChar
            ; Nothing may follow the quoted folder.
            Call TrimBlanks
            ${IfThen} $0 != "" ${|} Call RefuseOption ${|}
            StrCpy $0 $1
        ${Else}
            StrCpy $1 $0 1
            ${If} $1 == '"'
                StrCpy $0 $0 "" 1
                Push '"'
            ${Else}
                Push " "
            ${EndIf}
            Call CutAtChar
            ${If} $1 S== "/S"
            ${OrIf} $1 S== "/NCRC"
                ${Continue}
            ${EndIf}
            ; Where NSIS did not see /S, the refusal would open a window that nobody may be there to close.
            ${IfThen} $1 == "/S" ${|} SetSilent silent ${|}
            StrCpy $0 $1
            Call RefuseOption
        ${EndIf}
        ${If} $0 == ""
            !insertmacro REFUSE "/D= names no folder. ${OPTIONS}"
        ${EndIf}
        StrCpy $R0 $0
        ${ExitDo}
    ${Loop}
    StrCpy $0 $R0
FunctionEnd

; Takes the character on the stack, and sets $1 to what of $0 lies before its first occurrence, and $0 to what follows
; it. Uses $2 and $3.
Function CutAtChar
    Exch $2
    StrLen $3 $0
    ${For} $1 0 $3
        StrCpy $R9 $0 1 $1
        ${IfThen} $R9 == $2 ${|} ${ExitFor} ${|}
        ${IfThen} $R9 == "" ${|} ${ExitFor} ${|}
    ${Next}
    StrCpy $2 $1
    StrCpy $1 $0 $2
    IntOp $2 $2 + 1
    StrCpy $0 $0 "" $2
    Pop $2
FunctionEnd

; Refuses the option $0.
Function RefuseOption
    !insertmacro REFUSE "The installer does not know the option $0. ${OPTIONS}"
FunctionEnd

; Takes the blanks from the end of $0. Uses $R9.
Function TrimBlanks
    ${Do}
        StrCpy $R9 $0 1 -1
        ${IfThen} $R9 != " " ${|} ${ExitDo} ${|}
        StrCpy $0 $0 -1
    ${Loop}
FunctionEnd

; Lets one installer or uninstaller run at a time; the system releases the mutex when the program ends, however.
!macro TAKE_TURN UN
    System::Call "kernel32::CreateMutexW(p 0, i 1, w '${MUTEX}') p .r0 ?e"
    Pop $1
    ${If} $0 = 0
    ${OrIf} $1 = ${ERROR_ALREADY_EXISTS}
        !insertmacro REFUSE "Another installation or removal of ${PRODUCT} is running. Please try again once it ends."
    ${EndIf}
!macroend

; Offers the folder of the last installation, else the one that hosts agree on, else the customary one; /D= overrides
; them.
Function .onInit
    Call ReadCommandLine
    !insertmacro TAKE_TURN ""
    ${If} $R0 != ""
        StrCpy $0 $R0
        Call ChooseFolder
        ${If} $0 == ""
            !insertmacro REFUSE "The folder $R0 cannot be used: $1."
        ${EndIf}
        StrCpy $INSTDIR $0
        Return
    ${EndIf}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 != ""
        Call EarlierFolder
        ${IfThen} $0 != "" ${|} Call ChooseFolder ${|}
    ${EndIf}
    ${If} $0 == ""
        ReadRegStr $0 HKLM "Software\VST" VSTPluginsPath
        ${IfThen} $0 != "" ${|} Call ChooseFolder ${|}
    ${EndIf}
    ${IfThen} $0 == "" ${|} StrCpy $0 "$PROGRAMFILES32\VSTPlugins" ${|}
    StrCpy $INSTDIR $0
FunctionEnd

Function un.onInit
    !insertmacro TAKE_TURN "un."
FunctionEnd

; The page gives $INSTDIR its text as NSIS changes it, and after this, so the text itself is read, and then written in
; plain form.
Function LeaveFolderPage
    FindWindow $R1 "#32770" "" $HWNDPARENT
    GetDlgItem $R1 $R1 1019
    System::Call "user32::GetWindowTextW(p R1, w .r0, i ${NSIS_MAX_STRLEN})"
    StrCpy $R0 $0
    Call ChooseFolder
    ${If} $0 == ""
        !insertmacro REFUSE "The folder $R0 cannot be used: $1."
    ${EndIf}
    SendMessage $R1 ${WM_SETTEXT} 0 "STR:$0"
    StrCpy $INSTDIR $0
FunctionEnd

; Makes $INSTDIR where it is missing, noting in $Made the outermost folder that it makes.
Function MakeFolder
    StrCpy $0 $INSTDIR
    ${Do}
        ${If} ${FileExists} "$0\*.*"
        ${OrIf} ${FileExists} $0
            ${ExitDo}
        ${EndIf}
        StrCpy $Made $0
        ${GetParent} $0 $0
    ${LoopUntil} $0 == ""
    ${If} $Made != ""
        ClearErrors
        CreateDirectory $INSTDIR
        ${IfThen} ${Errors} ${|} Abort "The folder $INSTDIR cannot be made." ${|}
    ${EndIf}
FunctionEnd

; Makes the folder NUMBER, PATH of FOLDER_LIST in $INSTDIR where it is missing, and notes it in $Folders.
!macro MAKE_FOLDER NUMBER PATH
    ${IfNot} ${FileExists} "$INSTDIR\${PATH}\*.*"
        ClearErrors
        CreateDirectory "$INSTDIR\${PATH}"
        ${IfThen} ${Errors} ${|} Abort "The folder $INSTDIR\${PATH} cannot be made." ${|}
        IntOp $0 1 << ${NUMBER}
        IntOp $Folders $Folders | $0
    ${EndIf}
!macroend

; Removes the folder NUMBER, PATH of FOLDER_LIST from $INSTDIR where this installation made it.
!macro REMOVE_MADE_FOLDER NUMBER PATH
    IntOp $0 1 << ${NUMBER}
    IntOp $0 $Folders & $0
    ${IfThen} $0 != 0 ${|} RMDir "$INSTDIR\${PATH}" ${|}
!macroend

; Writes the file NUMBER, PATH of FILE_LIST beside its place in $INSTDIR.
!macro WRITE_FILE NUMBER PATH
    ClearErrors
    File "/oname=$INSTDIR\${PATH}${NEW_ENDING}" "${PAYLOAD}\${PATH}"
    ${IfThen} ${Errors} ${|} Abort "$INSTDIR\${PATH} could not be written." ${|}
!macroend

; Puts the file NUMBER, PATH, written beside its place in $INSTDIR, into it. What it replaces stays as a second name of
; the same file, or else a copy, until the installation is done.
!macro RENAME_FILE NUMBER PATH
    StrCpy $R8 "$INSTDIR\${PATH}"
    StrCpy $R9 "$R8${OLD_ENDING}"
    Delete $R9
    ${If} ${FileExists} $R8
        System::Call "kernel32::CreateHardLinkW(w R9, w R8, p 0) i .r0"
        ${IfThen} $0 = 0 ${|} System::Call "kernel32::CopyFileW(w R8, w R9, i 1) i .r0" ${|}
        ${IfThen} $0 = 0 ${|} Abort "$R8 could not be kept until the installation is done." ${|}
    ${EndIf}
    StrCpy $R6 "$R8${NEW_ENDING}"
    System::Call "kernel32::MoveFileExW(w R6, w R8, i ${MOVEFILE_REPLACE_EXISTING}) i .r0"
    ${IfThen} $0 = 0 ${|} Abort "$R8 could not be replaced. Please close the program that holds it, and try again." ${|}
    IntOp $Done ${NUMBER} + 1
!macroend

; Takes back what the installation did to the file NUMBER, PATH in $INSTDIR: puts back what it replaced.
!macro UNDO_FILE NUMBER PATH
    StrCpy $R8 "$INSTDIR\${PATH}"
    ${If} ${NUMBER} < $Done
        StrCpy $R6 "$R8${OLD_ENDING}"
        ${If} ${FileExists} $R6
            System::Call "kernel32::MoveFileExW(w R6, w R8, i ${MOVEFILE_REPLACE_EXISTING}) i .r0"
        ${Else}
            Delete $R8
        ${EndIf}
    ${Else}
        Delete "$R8${NEW_ENDING}"
    ${EndIf}
!macroend

; Removes the files that a stopped installation left beside the file NUMBER, PATH in $INSTDIR; or, once an installation
; is done, what it replaced.
!macro REMOVE_SPARES NUMBER PATH
    Delete "$INSTDIR\${PATH}${NEW_ENDING}"
    Delete "$INSTDIR\${PATH}${OLD_ENDING}"
!macroend

; Removes the file NUMBER, PATH of the installation in $INSTDIR, and what a stopped installation left beside it.
!macro REMOVE_FILE NUMBER PATH
    Delete "$INSTDIR\${PATH}"
    !insertmacro REMOVE_SPARES ${NUMBER} "${PATH}"
!macroend

; Removes the folder NUMBER, PATH of FOLDER_LIST from $INSTDIR where it is empty.
!macro REMOVE_FOLDER NUMBER PATH
    RMDir "$INSTDIR\${PATH}"
!macroend

; Removes the installation in $INSTDIR but for the uninstaller: the DLL first, since a host loads what it finds of the
; plug-in. Presets, skins and preferences of the user's own stay.
!macro REMOVE_INSTALLATION
    !insertmacro REMOVE_FILE 0 "${PRODUCT}.dll"
    !define /redef EACH REMOVE_FILE
    !include "${FILE_LIST}"
    !insertmacro REMOVE_SPARES 0 "${PRODUCT}\Uninstall.exe"
    !define /redef EACH REMOVE_FOLDER
    !include "${FOLDERS_DEEPEST_FIRST}"
!macroend

; Moves what is left in the folder $R1 of an earlier installation, the user's own files, into the same place in $R2,
; never over a file there, and removes the folders that it empties. Uses $R3 and $R4.
Function MoveLeft
    Push $R3
    Push $R4
    FindFirst $R3 $R4 "$R1\*.*"
    ${DoWhile} $R4 != ""
        ${If} $R4 == "."
        ${OrIf} $R4 == ".."
        ${ElseIf} ${FileExists} "$R1\$R4\*.*"
            CreateDirectory "$R2\$R4"
            Push $R1
            Push $R2
            StrCpy $R1 "$R1\$R4"
            StrCpy $R2 "$R2\$R4"
            Call MoveLeft
            Pop $R2
            Pop $R1
            RMDir "$R1\$R4"
        ${ElseIfNot} ${FileExists} "$R2\$R4"
            Rename "$R1\$R4" "$R2\$R4"
        ${EndIf}
        FindNext $R3 $R4
    ${Loop}
    FindClose $R3
    Pop $R4
    Pop $R3
FunctionEnd

; Enters the installation in $INSTDIR in the registry, of the version $1, and $2 as the folder that it moves from.
; Uses $0.
Function WriteKeys
    ClearErrors
    WriteRegStr HKLM "${PRODUCT_KEY}" InstallPath "${HOME}"
    WriteRegStr HKLM "${PRODUCT_KEY}" ResourcesDir "Resources"
    ${IfThen} ${Errors} ${|} Abort "The plug-in could not be entered in the registry." ${|}

    SectionGetSize 0 $0
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion $1
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "${HOME}\Uninstall.exe"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0  ; KiB
    WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${VENDOR}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation $INSTDIR
    WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"${HOME}\Uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
    ${If} $2 != ""
        WriteRegStr HKLM "${UNINSTALL_KEY}" MovingFrom $2
    ${Else}
        DeleteRegValue HKLM "${UNINSTALL_KEY}" MovingFrom
    ${EndIf}
FunctionEnd

; A failed installation takes away what it wrote and puts back what it replaced, enters the earlier installation again
; where it had entered the new one, and removes the folders that it made.
Function .onInstFailed
    ${If} $Stage = ${STAGE_ENTERED}
        StrCpy $3 $INSTDIR
        StrCpy $INSTDIR $Old
        StrCpy $1 $OldVersion
        StrCpy $2 ""
        Call WriteKeys
        StrCpy $INSTDIR $3
    ${EndIf}
    ${If} $Stage >= ${STAGE_WRITING}
    ${AndIf} $Stage < ${STAGE_DONE}
        !insertmacro EACH_FILE UNDO_FILE
        !define /redef EACH REMOVE_MADE_FOLDER
        !include "${FOLDERS_DEEPEST_FIRST}"
    ${EndIf}
    ${If} $Stage < ${STAGE_DONE}
        StrCpy $0 $INSTDIR
        ${DoWhile} $Made != ""
            RMDir $0
            ${IfThen} $0 == $Made ${|} ${ExitDo} ${|}
            ${GetParent} $0 $0
        ${LoopUntil} $0 == ""
    ${EndIf}
FunctionEnd

; Everything that can be checked is checked before anything changes. The new files are put in place only once all are
; written, and an earlier installation in another folder goes only once the registry names the new one: till then, a
; host would go on loading the old plug-in.
Section
    StrCpy $Stage ${STAGE_CHECKING}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${IfThen} $0 != "" ${|} Call EarlierFolder ${|}
    StrCpy $Old $0
    ReadRegStr $OldVersion HKLM "${UNINSTALL_KEY}" DisplayVersion
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" MovingFrom
    ${IfThen} $0 != "" ${|} Call PlainFolder ${|}
    StrCpy $Moving $0

    ; A folder that cannot be made, on a missing drive or under a file, or written, is refused.
    Call MakeFolder
    GetTempFileName $0 $INSTDIR
    ${IfNotThen} ${FileExists} $0 ${|} Abort "The folder $INSTDIR cannot be written." ${|}
    ; The file just made shows whether the earlier installation's folder is this one, by whatever name. Where it is, a
    ; move that stopped may have left files in the folder that it came from.
    ${GetFileName} $0 $1
    ${If} $Old != ""
    ${AndIf} ${FileExists} "$Old\$1"
        StrCpy $Old ""
        ${If} $Moving != ""
        ${AndIfNot} ${FileExists} "$Moving\$1"
            StrCpy $Old $Moving
        ${EndIf}
    ${EndIf}
    Delete $0
    StrCpy $R1 $INSTDIR
    Call RefuseHeld
    ${If} $Old != ""
        StrCpy $R1 $Old
        Call RefuseHeld
        ; Once the old installation is gone, the registry has to take the new one: a write that changes nothing tells.
        ClearErrors
        WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
        ${IfThen} ${Errors} ${|} Abort "The plug-in could not be entered in the registry." ${|}
    ${EndIf}
    !insertmacro STOP_POINT "" checked

    StrCpy $Done 0
    StrCpy $Folders 0
    StrCpy $Stage ${STAGE_WRITING}
    !insertmacro EACH_FILE REMOVE_SPARES
    !define /redef EACH MAKE_FOLDER
    !include "${FOLDER_LIST}"
    ClearErrors
    WriteUninstaller "${HOME}\Uninstall.exe${NEW_ENDING}"
    ${IfThen} ${Errors} ${|} Abort "The uninstaller could not be written into ${HOME}." ${|}
    !define /redef EACH WRITE_FILE
    !include "${FILE_LIST}"
    !insertmacro STOP_POINT "" written

    StrCpy $Stage ${STAGE_RENAMING}
    !insertmacro RENAME_FILE 0 "${PRODUCT}\Uninstall.exe"
    !insertmacro STOP_POINT "" renaming
    !define /redef EACH RENAME_FILE
    !include "${FILE_LIST}"
    !insertmacro STOP_POINT "" renamed

    StrCpy $1 ${VERSION}
    StrCpy $2 $Old
    ${If} $Old != ""
        ; A host may have loaded it since the check.
        !insertmacro CHANGEABLE "$Old\${PRODUCT}.dll"
        ${IfThen} $R8 = 0 ${|} Abort "${PRODUCT} is in use in $Old. Please close your host and try again." ${|}
        StrCpy $Stage ${STAGE_ENTERED}
    ${EndIf}
    Call WriteKeys
    !insertmacro STOP_POINT "" entered
    ${If} $Old != ""
        Delete "$Old\${PRODUCT}.dll"
        ${If} ${FileExists} "$Old\${PRODUCT}.dll"
            Abort "${PRODUCT} is in use in $Old. Please close your host and try again."
        ${EndIf}
    ${EndIf}
    StrCpy $Stage ${STAGE_DONE}
    !insertmacro STOP_POINT "" moving

    ${If} $Old != ""
        StrCpy $0 $INSTDIR
        StrCpy $INSTDIR $Old
        !insertmacro REMOVE_INSTALLATION
        StrCpy $INSTDIR $0
        StrCpy $R1 "$Old\${PRODUCT}"
        StrCpy $R2 "${HOME}"
        Call MoveLeft
        Delete "$Old\${PRODUCT}\Uninstall.exe"
        RMDir "$Old\${PRODUCT}"
        DeleteRegValue HKLM "${UNINSTALL_KEY}" MovingFrom
    ${EndIf}
    !insertmacro EACH_FILE REMOVE_SPARES
SectionEnd

; Sets $R7 to 1 where the file NUMBER, PATH of FILE_LIST is in $INSTDIR.
!macro FOUND NUMBER PATH
    ${IfThen} ${FileExists} "$INSTDIR\${PATH}" ${|} StrCpy $R7 1 ${|}
!macroend

; Removes what was installed, and the registry's entries only where they name this folder: an installation in another
; folder owns them since. Nothing goes while a program holds a file of the installation; the uninstaller goes last, so
; that one which stops leaves either an entry in the programs list whose uninstaller runs, or neither. Where there was
; nothing to remove, it says so.
Section Uninstall
    GetFullPathName $INSTDIR "$INSTDIR\.."
    StrCpy $R1 $INSTDIR
    Call un.RefuseHeld
    StrCpy $R7 0
    !define /redef EACH FOUND
    !include "${FILE_LIST}"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    !insertmacro SAME_FOLDER $0 $0 $INSTDIR
    ReadRegStr $1 HKLM "${PRODUCT_KEY}" InstallPath
    !insertmacro SAME_FOLDER $1 $1 "${HOME}"
    !insertmacro STOP_POINT "un." checked

    Delete "$INSTDIR\${PRODUCT}.dll"
    ${If} ${FileExists} "$INSTDIR\${PRODUCT}.dll"
        Abort "${PRODUCT} is in use. Please close your host and try again."
    ${EndIf}
    !insertmacro STOP_POINT "un." removing
    !insertmacro REMOVE_INSTALLATION
    !insertmacro STOP_POINT "un." removed

    ${IfThen} $0 == 1 ${|} DeleteRegKey HKLM "${UNINSTALL_KEY}" ${|}
    ${IfThen} $1 == 1 ${|} DeleteRegKey HKLM "${PRODUCT_KEY}" ${|}
    DeleteRegKey /ifempty HKLM "Software\${VENDOR}"
    !insertmacro STOP_POINT "un." unregistered
    Delete "${HOME}\Uninstall.exe"
    RMDir "${HOME}"
    ${If} $R7 == 0
    ${AndIf} $0 == 0
    ${AndIf} $1 == 0
        Abort "There was nothing of ${PRODUCT} to remove in $INSTDIR."
    ${EndIf}
SectionEnd
