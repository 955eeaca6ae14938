#pragma once

#include <QByteArray>
#include <QRect>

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
};

inline constexpr int kTwipsPerPixel = 15; // at 96 dots per inch
inline constexpr int kWindowWidth = 10440; // twips
inline constexpr int kWindowHeight = 6270;

// In tab order: the tab index of a control is its row.
inline constexpr std::array<Control, 15> kControls{{
    {"Picture1", ControlKind::Surface, nullptr, 240, 120, 8175, 4335, 0},
    {"Command1", ControlKind::Button, "Start", 240, 4560, 1095, 375, 0},
    {"Check1", ControlKind::CheckBox, "COM4", 3240, 4680, 855, 255, 0},
    {"Check2", ControlKind::CheckBox, "COM3", 4440, 4680, 855, 255, 0},
    {"Command2", ControlKind::Button, "Auto", 1680, 4560, 975, 375, 0},
    {"Text1", ControlKind::TextField, "Text1", 6240, 4560, 3855, 495, 0},
    {"Command3", ControlKind::Button, "OPEN", 360, 5280, 1575, 495, 0},
    {"Command4", ControlKind::Button, "SAVE", 2520, 5280, 1575, 495, 0},
    {"Command5", ControlKind::Button, "MUTE", 4800, 5280, 1455, 495, 0},
    {"Command6", ControlKind::Button, "CLR", 6840, 5280, 1095, 495, 0},
    {"Label1", ControlKind::Label, "Label1", 8520, 240, 1455, 375, 0},
    {"Combo1", ControlKind::ComboBox, "Combo1", 8520, 960, 1815, 315, 0},
    {"Command7", ControlKind::Button, "IN-DATA", 8520, 5280, 1215, 495, 9.75},
    {"Command8", ControlKind::Button, "BPF", 8880, 2880, 1215, 615, 13.5},
    {"Command9", ControlKind::Button, "BPF-1", 8880, 1800, 1215, 735, 13.5},
}};

// Where a control sits in window pixels.
QRect PixelRect(const Control& control);

// The window's size and every control's name, kind, caption, pixel rectangle
// and tab index as JSON, with the plot's inner area and its unit across.
QByteArray ControlsJson();

} // namespace app
