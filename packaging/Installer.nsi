; The Windows installer. packaging/make-installer supplies VERSION, OUTPUT, PAYLOAD and REMOVAL_LIST.
;
;   <VST folder>\Corvane Equalizer.dll
;   <VST folder>\Corvane Equalizer\      Resources, the licence notices and the uninstaller
;
; It is a 32-bit program, so Windows gives it the same view of the registry as the 32-bit plug-in.
; /S installs silently, and /D=folder, last and without quotes, names the VST folder.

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

; Offers the folder of the last installation, else the one that hosts agree on, else the customary one.
Function .onInit
    ${IfThen} $INSTDIR == "" ${|} ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" InstallLocation ${|}
    ${IfThen} $INSTDIR == "" ${|} ReadRegStr $INSTDIR HKLM "Software\VST" VSTPluginsPath ${|}
    ${IfThen} $INSTDIR == "" ${|} StrCpy $INSTDIR "$PROGRAMFILES32\VSTPlugins" ${|}
FunctionEnd

Section
    SetOutPath $INSTDIR
    File /r "${PAYLOAD}/*"
    WriteUninstaller "${HOME}\Uninstall.exe"

    ClearErrors
    WriteRegStr HKLM "${PRODUCT_KEY}" InstallPath "${HOME}"
    WriteRegStr HKLM "${PRODUCT_KEY}" ResourcesDir "Resources"
    ${IfThen} ${Errors} ${|} Abort "The plug-in could not be entered in the registry." ${|}

    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${VENDOR}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation $INSTDIR
    WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"${HOME}\Uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

; Removes what was installed, file by file. Presets, skins and preferences of the user's own stay.
Section Uninstall
    GetFullPathName $INSTDIR "$INSTDIR\.."
    Delete "$INSTDIR\${PRODUCT}.dll"
    ${If} ${FileExists} "$INSTDIR\${PRODUCT}.dll"
        Abort "${PRODUCT} is in use. Please close your host and try again."
    ${EndIf}
    Delete "${HOME}\Uninstall.exe"
    !include "${REMOVAL_LIST}"

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${PRODUCT_KEY}"
    DeleteRegKey /ifempty HKLM "Software\${VENDOR}"
SectionEnd
