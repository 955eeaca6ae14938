// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <array>
#include <string_view>

namespace app {

// The window's controls, the one place they are written down: the window is
// built from this table, and --dump-controls hands it to the scripts that
// click the real program.
enum class ControlKind { Surface, Button, CheckBox, TextField, Label, ComboBox };

struct Control {
    const char* name; // object name
    ControlKind kind;
    const char* caption; // caption or text at start; none for the surface
    int left, top, width, height; // twips from the client area's top left
    double boldPoints; // a bold font of this size; 0: the window's font
    const char* shortcut = nullptr; // a key that presses the button
    const char* help = nullptr; // what the button does and which files it reads or writes
};

inline constexpr int kTwipsPerPixel = 15; // at 96 dots per inch
inline constexpr int kWindowWidth = 10440; // twips
inline constexpr int kWindowHeight = 6270;

// In tab order: the tab index of a control is its row.
inline constexpr std::array<Control, 15> kControls{{
    {"Picture1", ControlKind::Surface, nullptr, 240, 120, 8175, 4335, 0},
    {"Command1", ControlKind::Button, "Start", 240, 4560, 1095, 375, 0, "F5",
     QT_TRANSLATE_NOOP("app::Controls",
                       "One acquisition: asks the board for 513 samples and draws them on the grid. No files.")},
    {"Check1", ControlKind::CheckBox, "COM4", 3240, 4680, 855, 255, 0},
    {"Check2", ControlKind::CheckBox, "COM3", 4440, 4680, 855, 255, 0},
    {"Command2", ControlKind::Button, "Auto", 1680, 4560, 975, 375, 0, "F6",
     QT_TRANSLATE_NOOP("app::Controls",
                       "Runs Start every 500 ms; Escape (or right-click: Stop Auto) stops it. No files.")},
    {"Text1", ControlKind::TextField, "Text1", 6240, 4560, 3855, 495, 0},
    {"Command3", ControlKind::Button, "OPEN", 360, 5280, 1575, 495, 0, "Ctrl+O",
     QT_TRANSLATE_NOOP(
         "app::Controls",
         "Shows the saved files in Text1 and walks the stored values. Reads index.dat and indexCH2.dat.")},
    {"Command4", ControlKind::Button, "SAVE", 2520, 5280, 1575, 495, 0, "Ctrl+S",
     QT_TRANSLATE_NOOP("app::Controls",
                       "Stores the last acquisition as numbered lines and adds them to the list. Writes index.dat and "
                       "indexCH2.dat.")},
    {"Command5", ControlKind::Button, "MUTE", 4800, 5280, 1455, 495, 0, nullptr,
     QT_TRANSLATE_NOOP("app::Controls", "Redraws the grid with the trace of the stored values. Reads index.dat.")},
    {"Command6", ControlKind::Button, "CLR", 6840, 5280, 1095, 495, 0, nullptr,
     QT_TRANSLATE_NOOP("app::Controls",
                       "Clears the plot to the bare grid and shows the saved values in Text1. Reads indexCH2.dat.")},
    {"Label1", ControlKind::Label, "Label1", 8520, 240, 1455, 375, 0},
    {"Combo1", ControlKind::ComboBox, "Combo1", 8520, 960, 1815, 315, 0},
    {"Command7", ControlKind::Button, "IN-DATA", 8520, 5280, 1215, 495, 9.75, nullptr,
     QT_TRANSLATE_NOOP(
         "app::Controls",
         "Redraws the grid with the trace of the stored values, walking the first 256. Reads indexCH2.dat.")},
    {"Command8", ControlKind::Button, "BPF", 8880, 2880, 1215, 615, 13.5, nullptr,
     QT_TRANSLATE_NOOP(
         "app::Controls",
         "Spectrum of the stored values by direct correlation, drawn over the plot. Reads indexCH2.dat; writes "
         "X.dat, indexREX.dat, indexIMX.dat and SPEKTR-M.dat.")},
    {"Command9", ControlKind::Button, "BPF-1", 8880, 1800, 1215, 735, 13.5, nullptr,
     QT_TRANSLATE_NOOP(
         "app::Controls",
         "The same spectrum by a 512-point FFT. Reads indexCH2.dat; writes X.dat, indexREX.dat, indexIMX.dat and "
         "SPEKTR-M.dat.")},
}};

// Where a control sits in window pixels.
QRect PixelRect(const Control& control);

// A button's tooltip: its caption, its key, and what it does (empty without help).
QString ButtonToolTip(const Control& control);

// The window's size and every control's name, kind, caption, pixel rectangle
// and tab index as JSON, with the plot's inner area and its unit across.
QByteArray ControlsJson();

} // namespace app
