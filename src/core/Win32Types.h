#pragma once

// The system's handle types, declared as <windows.h> declares them, so that headers can name them without it.

using HANDLE = void*;
using HBITMAP = struct HBITMAP__*;
using HBRUSH = struct HBRUSH__*;
using HDC = struct HDC__*;
using HFONT = struct HFONT__*;
using HINSTANCE = struct HINSTANCE__*;
using HKEY = struct HKEY__*;
using HMENU = struct HMENU__*;
using HMODULE = HINSTANCE;
using HPEN = struct HPEN__*;
using HRGN = struct HRGN__*;
using HWND = struct HWND__*;
