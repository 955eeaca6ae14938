// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/outcome.h"

#include <QString>

#include <functional>

namespace app {

// How the window asks and tells a person things. The window fills it with
// dialogs and standard error; a test puts in its own.
struct Dialogs {
    // A modal message with an OK button, and details behind a button of their
    // own when there are any; returns once it is dismissed.
    using MessageSink = std::function<void(const QString& text, const QString& details)>;
    // Asks for a line of text (title, label); empty: cancelled.
    using TextAsker = std::function<QString(const QString& title, const QString& label)>;
    // Asks where to save a file (title, suggested path, name filters); empty: cancelled.
    using FileChooser = std::function<QString(const QString& title, const QString& suggested, const QString& filters)>;

    MessageSink message;
    TextAsker askText;
    FileChooser chooseFile;
    // Opens a folder in the desktop's file manager; false when none started.
    std::function<bool(const QString& path)> openFolder;
    // A line for the log.
    std::function<void(const QString& line)> log;

    // A failed step's message; nothing when it went well.
    void report(const panel::Outcome& outcome) const
    {
        if (!outcome.ok())
            message(outcome.message(), QString());
    }
};

} // namespace app
