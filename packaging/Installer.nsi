; The Windows installer. packaging/make-installer supplies VERSION, OUTPUT, PAYLOAD and REMOVAL_LIST.
;
;   <VST folder>\Corvane Equalizer.dll
;   <VST folder>\Corvane Equalizer\      Resources, the licence notices and the uninstaller
;
; It is a 32-bit program, so Windows gives it the same view of the registry as the 32-bit plug-in.
; /S installs silently, and /D=folder, last, names the VST folder; a silent installation refuses a folder that cannot
; be made. The uninstaller runs from a copy of itself and answers at once, unless _?=<VST folder>\Corvane Equalizer
; stands last and unquoted: then it runs in place and answers when it is done, with exit code 2 where it removed
; nothing, and leaves its own file, which a running program cannot delete.

!include LogicLib.nsh
!include MUI2.nsh

!define VENDOR "Quorl"
!define PRODUCT "Corvane Equalizer"
!define PRODUCT_KEY "Software\${VENDOR}\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define HOME "$INSTDIR\${PRODUCT}"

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
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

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

; Offers the folder of the last installation, else the one that hosts agree on, else the customary one; /D= overrides
; them, even with a folder that cannot be used, which a silent installation then refuses. NSIS cuts "/D=folder" out of
; $CMDLINE, and leaves $INSTDIR empty where the folder would not do; it does not see a "/D=folder" that a launcher
; quoted because of a blank.
Function .onInit
    System::Call 'kernel32::GetCommandLineW() w .r0'
    StrLen $1 $CMDLINE
    StrCpy $0 $0 "" $1
    ${If} $0 != ""
        StrCpy $INSTDIR $0 "" 4
    ${Else}
        Call ReadQuotedFolder
    ${EndIf}
    ${DoWhile} $INSTDIR != ""
        StrCpy $0 $INSTDIR 1 -1
        ${IfThen} $0 != "\" ${|} ${ExitDo} ${|}
        StrCpy $INSTDIR $INSTDIR -1
    ${Loop}
    ${If} $INSTDIR != ""
    ${AndIf} ${Silent}
        ; A folder relative to the current one, or a drive's root, which the folder page refuses too. The section makes
        ; the folder, and refuses it where that fails.
        StrCpy $0 $INSTDIR 2 1
        StrCpy $1 $INSTDIR 2
        ${If} $0 != ":\"
        ${AndIf} $1 != "\\"
            Abort
        ${EndIf}
    ${EndIf}
    ${IfThen} $INSTDIR == "" ${|} ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" InstallLocation ${|}
    ${IfThen} $INSTDIR == "" ${|} ReadRegStr $INSTDIR HKLM "Software\VST" VSTPluginsPath ${|}
    ${IfThen} $INSTDIR == "" ${|} StrCpy $INSTDIR "$PROGRAMFILES32\VSTPlugins" ${|}
FunctionEnd

; Sets $INSTDIR to the folder of the first quoted "/D=folder" in $CMDLINE, if there is one.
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
            StrCpy $INSTDIR $CMDLINE $2 $0
            Return
        ${EndIf}
    ${Next}
FunctionEnd

Section
    ; A folder that cannot be made, on a missing drive or under a file, is refused before anything is written.
    StrCpy $2 ""
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        ClearErrors
        CreateDirectory $INSTDIR
        ${IfThen} ${Errors} ${|} Abort "The folder $INSTDIR cannot be made." ${|}
        StrCpy $2 $INSTDIR
    ${EndIf}

    ; From the folder of an earlier installation, a host would go on loading the old plug-in. Its files go as the
    ; uninstaller takes them, but the old plug-in first: while a host holds it, nothing changes.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    !insertmacro SAME_FOLDER $1 $0 $INSTDIR
    ${If} $0 != ""
    ${AndIf} $1 == 0
        Delete "$0\${PRODUCT}.dll"
        ${If} ${FileExists} "$0\${PRODUCT}.dll"
            ${IfThen} $2 != "" ${|} RMDir $2 ${|}
            Abort "${PRODUCT} is in use in $0. Please close your host and try again."
        ${EndIf}
        StrCpy $1 $INSTDIR
        StrCpy $INSTDIR $0
        !insertmacro REMOVE_FILES
        StrCpy $INSTDIR $1
    ${EndIf}

    SetOutPath $INSTDIR
    File /r "${PAYLOAD}/*"
    WriteUninstaller "${HOME}\Uninstall.exe"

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
; folder owns them since.
Section Uninstall
    GetFullPathName $INSTDIR "$INSTDIR\.."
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
SectionEnd
