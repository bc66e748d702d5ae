; The Windows installer. packaging/make-installer supplies VERSION, OUTPUT, PAYLOAD, LONGEST (the length of the longest
; path in the payload), REMOVAL_LIST and FOUND_LIST.
;
;   <VST folder>\Corvane Equalizer.dll
;   <VST folder>\Corvane Equalizer\      Resources, the licence notices and the uninstaller
;
; It is a 32-bit program, so Windows gives it the same view of the registry as the 32-bit plug-in.
; /S installs silently, and /D=folder, last, names the VST folder. A folder whose name no folder can have, that is too
; long for NSIS's strings, or that cannot be made or written, is refused with exit code 2, and so is an installation
; while a host holds the plug-in in either folder: then nothing changes. The uninstaller runs from a copy of itself and
; answers at once, unless _?=<VST folder>\Corvane Equalizer stands last and unquoted: then it runs in place and answers
; when it is done, with exit code 2 where it removed nothing, and leaves its own file, which a running program cannot
; delete.

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define VENDOR "Quorl"
!define PRODUCT "Corvane Equalizer"
!define PRODUCT_KEY "Software\${VENDOR}\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define HOME "$INSTDIR\${PRODUCT}"
; NSIS's strings hold NSIS_MAX_STRLEN characters with the final zero.
!define /math LONGEST_STRING ${NSIS_MAX_STRLEN} - 1
; The longest folder whose files' paths, after a separator, fit.
!define /math LONGEST_FOLDER ${LONGEST_STRING} - 1
!define /redef /math LONGEST_FOLDER ${LONGEST_FOLDER} - ${LONGEST}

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

Var Old   ; the folder of the earlier installation, or ""
Var Made  ; the outermost folder that this installation made, or ""
Var Undo  ; 1 while a failure is to take the new files away again, where they replace no installation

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

; Removes what the installer put into $INSTDIR besides the plug-in's DLL, file by file. Presets, skins and preferences
; of the user's own stay.
!macro REMOVE_FILES
    Delete "${HOME}\Uninstall.exe"
    !include "${REMOVAL_LIST}"
!macroend

; FOUND_LIST names each of the installation's files in $INSTDIR; this sets $R7 to 1 where one is there.
!macro FOUND FILE
    ${IfThen} ${FileExists} "${FILE}" ${|} StrCpy $R7 1 ${|}
!macroend

; Says why, unless silent, and ends the installation, or keeps the page that it is called from.
!macro REFUSE TEXT
    MessageBox MB_ICONSTOP "${TEXT}" /SD IDOK
    Abort
!macroend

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
; into another folder than the one named. Uses $2 to $7.
Function PlainFolder
    StrCpy $1 ""
    ; It may have been cut short.
    StrLen $2 $0
    ${IfThen} $2 >= ${LONGEST_STRING} ${|} StrCpy $1 "it is too long" ${|}
    StrCpy $2 $0 8
    StrCpy $3 $0 4
    ${If} $2 == "\\?\UNC\"
        StrCpy $0 $0 "" 8
        StrCpy $0 "\\$0"
    ${ElseIf} $3 == "\\?\"
        StrCpy $0 $0 "" 4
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
            ${IfThen} $7 = ${CHAR_SLASH} ${|} System::Call "*$6(&i2 ${CHAR_BACKSLASH})" ${|}
            IntOp $6 $3 - $4
            StrCpy $6 $0 $6 $4
            ${If} $5 = ${CHAR_BLANK}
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

; As PlainFolder, and refuses a folder in which NSIS's strings could not hold the paths of the files: NSIS would cut
; them short.
Function ChooseFolder
    Call PlainFolder
    StrLen $2 $0
    ${If} $2 > ${LONGEST_FOLDER}
        StrCpy $0 ""
        StrCpy $1 "it is too long"
    ${EndIf}
FunctionEnd

; Offers the folder of the last installation, else the one that hosts agree on, else the customary one; /D= overrides
; them. NSIS cuts "/D=folder" out of $CMDLINE; it does not see a "/D=folder" that a launcher quoted because of a blank.
Function .onInit
    ; A longer command line would be read cut short.
    System::Call "kernel32::GetCommandLineW() p .r0"
    System::Call "kernel32::lstrlenW(p r0) i .r0"
    ${If} $0 >= ${LONGEST_STRING}
        !insertmacro REFUSE "The command line is too long."
    ${EndIf}
    System::Call "kernel32::GetCommandLineW() w .r0"
    StrLen $1 $CMDLINE
    StrCpy $0 $0 "" $1
    ${If} $0 != ""
        StrCpy $0 $0 "" 4
        ; Blanks at the end of the command line separate nothing.
        ${Do}
            StrCpy $1 $0 1 -1
            ${IfThen} $1 != " " ${|} ${ExitDo} ${|}
            StrCpy $0 $0 -1
        ${Loop}
    ${Else}
        Call ReadQuotedFolder
    ${EndIf}
    ${If} $0 != ""
        StrCpy $R0 $0
        Call ChooseFolder
        ${If} $0 == ""
            !insertmacro REFUSE "The folder $R0 cannot be used: $1."
        ${EndIf}
        StrCpy $INSTDIR $0
        Return
    ${EndIf}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${IfThen} $0 != "" ${|} Call ChooseFolder ${|}
    ${If} $0 == ""
        ReadRegStr $0 HKLM "Software\VST" VSTPluginsPath
        ${IfThen} $0 != "" ${|} Call ChooseFolder ${|}
    ${EndIf}
    ${IfThen} $0 == "" ${|} StrCpy $0 "$PROGRAMFILES32\VSTPlugins" ${|}
    StrCpy $INSTDIR $0
FunctionEnd

; Sets $0 to the folder of the first quoted "/D=folder" in $CMDLINE, else to "".
Function ReadQuotedFolder
    StrLen $1 $CMDLINE
    ${For} $0 0 $1
        StrCpy $2 $CMDLINE 5 $0
        ${If} $2 S== ' "/D='
            IntOp $0 $0 + 5
            ${For} $2 $0 $1
                StrCpy $3 $CMDLINE 1 $2
                ${IfThen} $3 == '"' ${|} ${ExitFor} ${|}
            ${Next}
            IntOp $2 $2 - $0
            StrCpy $0 $CMDLINE $2 $0
            Return
        ${EndIf}
    ${Next}
    StrCpy $0 ""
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

; Refuses while a program holds the plug-in in FOLDER: its DLL cannot be written then.
!macro REFUSE_IN_USE FOLDER
    ${If} ${FileExists} "${FOLDER}\${PRODUCT}.dll"
        ClearErrors
        FileOpen $0 "${FOLDER}\${PRODUCT}.dll" a
        ${IfThen} ${Errors} ${|} Abort "${PRODUCT} is in use in ${FOLDER}. Please close your host and try again." ${|}
        FileClose $0
    ${EndIf}
!macroend

; A failed installation takes away what it wrote where it replaced no installation, and the folders that it made. One
; that failed in the folder of the earlier installation leaves that.
Function .onInstFailed
    ${If} $Undo == 1
        Delete "$INSTDIR\${PRODUCT}.dll"
        !insertmacro REMOVE_FILES
    ${EndIf}
    StrCpy $0 $INSTDIR
    ${DoWhile} $Made != ""
        RMDir $0
        ${IfThen} $0 == $Made ${|} ${ExitDo} ${|}
        ${GetParent} $0 $0
    ${LoopUntil} $0 == ""
FunctionEnd

; Everything that can be checked is checked before anything changes, and an earlier installation in another folder
; goes only once the new one is complete: from there, a host would go on loading the old plug-in.
Section
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${IfThen} $0 != "" ${|} Call PlainFolder ${|}
    StrCpy $Old $0
    ${If} $Old != ""
        !insertmacro REFUSE_IN_USE $Old
    ${EndIf}

    ; A folder that cannot be made, on a missing drive or under a file, or written, is refused.
    Call MakeFolder
    GetTempFileName $0 $INSTDIR
    ${IfNotThen} ${FileExists} $0 ${|} Abort "The folder $INSTDIR cannot be written." ${|}
    ; The file just made shows whether the earlier installation's folder is this one, by whatever name. $R0 is 1 where
    ; the new files replace no installation.
    ${GetFileName} $0 $1
    ${If} $Old != ""
    ${AndIf} ${FileExists} "$Old\$1"
        StrCpy $Old ""
        StrCpy $R0 0
    ${Else}
        StrCpy $R0 1
    ${EndIf}
    Delete $0
    !insertmacro REFUSE_IN_USE $INSTDIR
    ; Once the old installation is gone, the registry has to take the new one: a write that changes nothing tells.
    ${If} $Old != ""
        ClearErrors
        WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
        ${IfThen} ${Errors} ${|} Abort "The plug-in could not be entered in the registry." ${|}
    ${EndIf}

    StrCpy $Undo $R0
    SetOutPath $INSTDIR
    File /r "${PAYLOAD}/*"
    ClearErrors
    WriteUninstaller "${HOME}\Uninstall.exe"
    ${IfThen} ${Errors} ${|} Abort "The uninstaller could not be written into ${HOME}." ${|}

    ${If} $Old != ""
        ; A host may have loaded it since the check.
        Delete "$Old\${PRODUCT}.dll"
        ${If} ${FileExists} "$Old\${PRODUCT}.dll"
            Abort "${PRODUCT} is in use in $Old. Please close your host and try again."
        ${EndIf}
        StrCpy $1 $INSTDIR
        StrCpy $INSTDIR $Old
        !insertmacro REMOVE_FILES
        StrCpy $INSTDIR $1
        StrCpy $Undo 0
    ${EndIf}

    ClearErrors
    WriteRegStr HKLM "${PRODUCT_KEY}" InstallPath "${HOME}"
    WriteRegStr HKLM "${PRODUCT_KEY}" ResourcesDir "Resources"
    ${IfThen} ${Errors} ${|} Abort "The plug-in could not be entered in the registry." ${|}

    SectionGetSize 0 $0
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "${HOME}\Uninstall.exe"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0  ; KiB
    WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${VENDOR}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation $INSTDIR
    WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"${HOME}\Uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

; Removes what was installed, and the registry's entries only where they name this folder: an installation in another
; folder owns them since. Where there was nothing to remove, it says so.
Section Uninstall
    GetFullPathName $INSTDIR "$INSTDIR\.."
    StrCpy $R7 0
    !insertmacro FOUND "$INSTDIR\${PRODUCT}.dll"
    !include "${FOUND_LIST}"
    Delete "$INSTDIR\${PRODUCT}.dll"
    ${If} ${FileExists} "$INSTDIR\${PRODUCT}.dll"
        Abort "${PRODUCT} is in use. Please close your host and try again."
    ${EndIf}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    !insertmacro SAME_FOLDER $0 $0 $INSTDIR
    ReadRegStr $1 HKLM "${PRODUCT_KEY}" InstallPath
    !insertmacro SAME_FOLDER $1 $1 "${HOME}"
    !insertmacro REMOVE_FILES

    ${IfThen} $0 == 1 ${|} DeleteRegKey HKLM "${UNINSTALL_KEY}" ${|}
    ${IfThen} $1 == 1 ${|} DeleteRegKey HKLM "${PRODUCT_KEY}" ${|}
    DeleteRegKey /ifempty HKLM "Software\${VENDOR}"
    ${If} $R7 == 0
    ${AndIf} $0 == 0
    ${AndIf} $1 == 0
        Abort "There was nothing of ${PRODUCT} to remove in $INSTDIR."
    ${EndIf}
SectionEnd
